#include "tests/print/lacking_host.h"

namespace {

using hand_print::Printout;

// No ColumnHeaders, QuantityFormat, ItemKeyLow or ItemKeyHigh: no item can be
// selected, so no line has packages; the header stays the host's; the units
// take the thousandths' three decimals.
TEST_F(LackingHost, PrintsWithoutHeadersFormatOrItemKey) {
    StandinAddItem(1, 7, "Towar", "6");
    StandinSetAuxText("uwagi");
    int16_t high = 0, low = 0;
    StandinCurrentItemKey(&high, &low);
    Printout print({{1, 7, 12000, nullptr}, {0, 0, 5500, nullptr}});
    print.Begin();
    for (uint32_t ordinal : {ItemKeyLowOrdinal, ItemKeyHighOrdinal, ColumnHeadersOrdinal})
        EXPECT_TRUE(Reported(ordinal)) << ordinal;
    EXPECT_FALSE(Called("LoadItem"));
    EXPECT_STREQ(StandinAuxText(), "0.00");
    EXPECT_EQ(print.columnCode(), 10);
    EXPECT_EQ(print.Cell(0), "  12,000");
    EXPECT_EQ(print.Cell(1), "  5,500");
    EXPECT_TRUE(Reported(QuantityFormatOrdinal));
    print.End();
    EXPECT_EQ(print.columnCode(), StandinColumnCode);
    EXPECT_STREQ(StandinAuxText(), "uwagi");
    int16_t highAfter = 0, lowAfter = 0;
    StandinCurrentItemKey(&highAfter, &lowAfter);
    EXPECT_EQ(highAfter, high);
    EXPECT_EQ(lowAfter, low);
    EXPECT_EQ(StandinLiveBlocks(), 0);

    // The host's own printout: its header, its cells from the callback.
    StandinClearLogs();
    const StandinLine lines[] = {{1, 7, 12000, nullptr}};
    const StandinDocument document{"FV 1", lines, 1, "uwagi", 3, 2009};
    const std::string printout = StandinPrint(document);
    EXPECT_NE(printout.find(Mazovia("           Ilość\n")), std::string::npos) << printout;
    EXPECT_NE(printout.find("        12,000\n"), std::string::npos) << printout;
    EXPECT_NE(printout.find("Uwagi: 0.00\n"), std::string::npos) << printout;
}

} // namespace
