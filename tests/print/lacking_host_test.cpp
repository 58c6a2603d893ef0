// A host that lacks entry points whose results the plug-in uses as pointers.
// The lazy binding reports each missing entry and then answers 0 for it; the
// printout goes on without what the entry would have given. Built once for
// each kind of host (see CMakeLists.txt).
#include "tests/print/hand_print.h"

namespace {

using hand_print::PrintTest;
using hand_print::Printout;

class LackingHost : public PrintTest {
protected:
    // The missing-entry reports shown so far, by the ordinal they name.
    bool Reported(uint32_t ordinal) {
        for (const StandinDialog &dialog : StandinDialogs())
            if (std::string(dialog.text).find(std::to_string(ordinal)) != std::string::npos)
                return true;
        return false;
    }
};

#if HOST_LACKS_RECORD_ENTRIES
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
#endif

#if HOST_LACKS_RENDER_SLOT
// No ColumnRenderSlot: the column is taken over, but the host has no callback
// to ask and formats the quantities itself.
TEST_F(LackingHost, PrintsWithoutRenderSlot) {
    StandinAddItem(1, 7, "Towar", "6");
    const StandinLine lines[] = {{1, 7, 12000, nullptr}};
    const StandinDocument document{"FV 1", lines, 1, "uwagi", 3, 2009};
    const std::string printout = StandinPrint(document);
    EXPECT_TRUE(Reported(ColumnRenderSlotOrdinal));
    EXPECT_EQ(StandinRenderSlot(), nullptr);
    EXPECT_NE(printout.find(Mazovia("Ilość/Opak.\n")), std::string::npos) << printout;
    EXPECT_NE(printout.find("Uwagi: 2.00\n"), std::string::npos) << printout;
    StandinColumn after;
    StandinColumnAfterPrint(&after);
    EXPECT_EQ(after.columnCode, StandinColumnCode);
    EXPECT_EQ(std::string(after.header), Mazovia("Ilość"));
    EXPECT_STREQ(StandinAuxText(), "uwagi");
    EXPECT_EQ(StandinLiveBlocks(), 0);
}
#endif

} // namespace
