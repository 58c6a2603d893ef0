#include "print/print_texts.h"
#include "tests/print/lacking_host.h"

namespace {

// No ColumnRenderSlot: the column is taken over, but the host has no callback
// to ask and formats the quantities itself.
TEST_F(LackingHost, PrintsWithoutRenderSlot) {
    StandinAddItem(1, 7, "Towar", "6");
    const StandinLine lines[] = {{1, 7, 12000, nullptr}};
    const StandinDocument document{"FV 1", lines, 1, "uwagi", 3, 2009};
    const std::string printout = StandinPrint(document);
    EXPECT_TRUE(Reported(ColumnRenderSlotOrdinal));
    EXPECT_EQ(StandinRenderSlot(), nullptr);
    EXPECT_NE(printout.find(std::string(print_texts::QuantityPackHeader) + "\n"), std::string::npos) << printout;
    EXPECT_NE(printout.find("Uwagi: 2.00\n"), std::string::npos) << printout;
    StandinColumn after;
    StandinColumnAfterPrint(&after);
    EXPECT_EQ(after.columnCode, StandinColumnCode);
    EXPECT_EQ(std::string(after.header), Mazovia("Ilość"));
    EXPECT_STREQ(StandinAuxText(), "uwagi");
    EXPECT_EQ(StandinLiveBlocks(), 0);
}

} // namespace
