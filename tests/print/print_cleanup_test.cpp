// The end of printing puts back what its start changed, also when the host's
// events come out of their order: after the last 2013 the host has exactly
// what it had before the first 2009.
#include "tests/print/hand_print.h"

namespace {

using hand_print::HeaderArray;
using hand_print::Messages;
using hand_print::PrintTest;
using hand_print::Printout;

class PrintCleanup : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        StandinAddItem(1, 7, "Towar", "6");
        StandinSetAuxText("uwagi");
        ownHeader = HeaderArray()[StandinQuantityHeaderIndex];
        StandinClearLogs();
    }
    // The column, its header and the field as they were before any printout.
    void ExpectAsBefore(const Printout &print) {
        EXPECT_TRUE(IsTheHostsOwnColumn(print.column(), ownHeader));
        EXPECT_STREQ(StandinAuxText(), "uwagi");
        EXPECT_EQ(StandinLiveBlocks(), 0);
    }
    int Count(const std::string &prefix) {
        int count = 0;
        for (const std::string &call : StandinCalls())
            count += call.compare(0, prefix.size(), prefix) == 0;
        return count;
    }
    // A printout whose end cannot open table 62: its total stays in the field.
    void PrintLeavingTheTotal(Printout &print) {
        print.Begin();
        StandinSetTableMissing(62, 1);
        print.End();
        StandinSetTableMissing(62, 0);
        ASSERT_STREQ(StandinAuxText(), "2.00");
    }
    const char *ownHeader = nullptr;
};

TEST_F(PrintCleanup, SecondEndChangesNothing) {
    Printout print({{1, 7, 12000, nullptr}});
    print.Begin();
    print.End();
    ExpectAsBefore(print);
    StandinClearLogs();
    print.End();
    ExpectAsBefore(print);
    EXPECT_EQ(Count("HostFree"), 0);
}

TEST_F(PrintCleanup, AuxiliaryTableMissingAtTheEnd) {
    Printout print({{1, 7, 12000, nullptr}});
    print.Begin();
    StandinSetTableMissing(62, 1);
    print.End();
    const std::vector<StandinDialog> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(std::string(messages[0].caption), Mazovia("Błąd"));
    EXPECT_EQ(std::string(messages[0].text), Mazovia("Błąd operacji dyskowej w ZwolnijDane!"));
    EXPECT_EQ(messages[0].style, 1);
    // The column and its header are back and the factors gone; the field
    // keeps the total, which nothing could take out.
    EXPECT_TRUE(IsTheHostsOwnColumn(print.column(), ownHeader));
    EXPECT_EQ(StandinLiveBlocks(), 0);
    EXPECT_EQ(print.Cell(0), "  12,000");
    EXPECT_STREQ(StandinAuxText(), "2.00");

    // The next printout that ends well puts back the text from before the
    // total, not the total.
    StandinSetTableMissing(62, 0);
    Printout next({{1, 7, 6000, nullptr}});
    next.Begin();
    EXPECT_STREQ(StandinAuxText(), "1.00");
    next.End();
    ExpectAsBefore(next);
}

// The end could not take the total out, and the next begin's total the host
// did not store: the field still holds the first total, which the next end
// takes out all the same.
TEST_F(PrintCleanup, BeginNotStoredOverAnOutstandingTotal) {
    Printout print({{1, 7, 12000, nullptr}});
    ASSERT_NO_FATAL_FAILURE(PrintLeavingTheTotal(print));
    Printout next({{1, 7, 6000, nullptr}});
    StandinFailNthCall(StandinCallEditRecord, 2, 0); // the begin's EditRecord(1)
    next.Begin();
    EXPECT_STREQ(StandinAuxText(), "2.00");
    next.End();
    ExpectAsBefore(next);
}

// Printing that begins again before it ended keeps the column's own settings
// and the field's own text from the first time.
TEST_F(PrintCleanup, SecondBeginBeforeTheEnd) {
    for (int32_t again : {2009, 2010}) {
        SCOPED_TRACE(again);
        Printout print({{1, 7, 12000, nullptr}});
        print.Begin();
        print.Begin(again);
        EXPECT_STREQ(StandinAuxText(), "2.00");
        EXPECT_EQ(print.columnCode(), 10);
        EXPECT_EQ(print.Cell(0), "  12,000/2,00");
        EXPECT_EQ(StandinLiveBlocks(), 1);
        print.End();
        ExpectAsBefore(print);
    }
}

// The second begin fails: the first one's total is still no text of the
// user's, and the end puts the text from before it back.
TEST_F(PrintCleanup, SecondBeginFailsBeforeTheEnd) {
    Printout print({{1, 7, 12000, nullptr}});
    print.Begin();
    StandinSetAllocMode(1);
    print.Begin();
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(StandinLiveBlocks(), 0);
    EXPECT_EQ(print.Cell(0), "  12,000");
    print.End();
    ExpectAsBefore(print);
}

// An end with nothing begun finds nothing of its own to put back: no zero
// settings, no null header and no text reach the host.
TEST_F(PrintCleanup, EndWithoutBeginWritesNothing) {
    Printout print({{1, 7, 12000, nullptr}});
    print.End();
    EXPECT_EQ(Count("ColumnHeaders"), 0);
    EXPECT_EQ(Count("OpenTable"), 0);
    EXPECT_EQ(Count("CopyBounded"), 0);
    ExpectAsBefore(print);
}

// A begin whose computation failed saved no text of the field's; the end
// then leaves the field alone instead of writing an older document's text
// (or an empty one) into it.
TEST_F(PrintCleanup, EndAfterFailedComputationLeavesTheField) {
    for (bool earlierPrintout : {false, true}) {
        SCOPED_TRACE(earlierPrintout ? "after an earlier printout" : "first printout");
        if (earlierPrintout) {
            Printout earlier({{1, 7, 12000, nullptr}});
            earlier.Begin();
            earlier.End();
            EXPECT_STREQ(StandinAuxText(), "uwagi");
        }
        StandinSetAuxText("nowe uwagi");
        StandinSetTableMissing(49, 1);
        Printout print({{1, 7, 12000, nullptr}});
        print.Begin();
        print.End();
        StandinSetTableMissing(49, 0);
        EXPECT_STREQ(StandinAuxText(), "nowe uwagi");
        EXPECT_EQ(print.columnCode(), StandinColumnCode);
        EXPECT_EQ(HeaderArray()[StandinQuantityHeaderIndex], ownHeader);
        StandinSetAuxText("uwagi");
    }
}

// Every printout gives its block back, however it went.
TEST_F(PrintCleanup, NoBlockOutlivesAPrintout) {
    const StandinLine lines[] = {{1, 7, 12000, nullptr}, {0, 0, 1000, "Transport"}};
    for (int32_t allocMode : {0, 1}) {
        for (int32_t count : {0, 1, 2}) {
            SCOPED_TRACE(count);
            StandinSetAllocMode(allocMode);
            const StandinDocument document{"FV 1", lines, count, "uwagi", 3, 2009};
            ASSERT_GE(StandinPrintDocument(&document), 0);
            EXPECT_EQ(StandinLiveBlocks(), 0);
            EXPECT_STREQ(StandinAuxText(), "uwagi");
        }
    }
}

// What the user or the host put into the field or the column while the
// plug-in's values stood there is theirs: no later begin or end replaces it
// with a text or a setting saved before.
class ChangedWhileTakenOver : public PrintCleanup {};

// An end that could not take the total out of the field, then the user's new
// text: the next printout puts the new text back, not the one from before.
TEST_F(ChangedWhileTakenOver, UserTextAfterAFailedEnd) {
    Printout print({{1, 7, 12000, nullptr}});
    ASSERT_NO_FATAL_FAILURE(PrintLeavingTheTotal(print));
    StandinSetAuxText("nowe uwagi");
    print.Begin();
    EXPECT_STREQ(StandinAuxText(), "2.00");
    print.End();
    EXPECT_STREQ(StandinAuxText(), "nowe uwagi");
}

// Between a begin with no end and the next begin (or the end itself), the
// host changes two settings and rebuilds its header array; the user types a
// text. The end leaves the host's settings and header, puts back the others
// from before the first begin, and leaves the user's text.
TEST_F(ChangedWhileTakenOver, HostAndUserChangesBeforeTheEnd) {
    static const char newHeader[] = "Ilo\x9e\x8d";
    for (bool beginAgain : {true, false}) {
        SCOPED_TRACE(beginAgain ? "begin again, then the end" : "the end alone");
        const char *ownHeader = HeaderArray()[StandinQuantityHeaderIndex];
        Printout print({{1, 7, 12000, nullptr}});
        print.Begin();
        print.SetColumn(7, 0x0BAD, print.styleCode(), print.attributeCode());
        HeaderArray()[StandinQuantityHeaderIndex] = newHeader;
        StandinSetAuxText("nowe uwagi");
        if (beginAgain) {
            print.Begin();
            EXPECT_STREQ(StandinAuxText(), "2.00");
            EXPECT_EQ(print.columnCode(), 10);
        }
        print.End();
        EXPECT_EQ(print.columnCode(), 7);
        EXPECT_EQ(print.formatFlags(), 0x0BAD);
        EXPECT_EQ(print.styleCode(), StandinColumnStyleCode);
        EXPECT_EQ(print.attributeCode(), StandinColumnAttributeCode);
        EXPECT_EQ(HeaderArray()[StandinQuantityHeaderIndex], newHeader);
        EXPECT_STREQ(StandinAuxText(), "nowe uwagi");
        HeaderArray()[StandinQuantityHeaderIndex] = ownHeader;
        StandinSetAuxText("uwagi");
    }
}

// A host that now and then answers without its header array: a begin that
// finds none keeps the header saved before, and an end that finds none leaves
// the plug-in's header for the next printout's end to put back.
TEST_F(ChangedWhileTakenOver, HeaderArrayMissingAtABeginOrAnEnd) {
    {
        SCOPED_TRACE("no array at a second begin");
        Printout print({{1, 7, 12000, nullptr}});
        print.Begin();
        StandinSetHeadersMissing(1);
        print.Begin();
        StandinSetHeadersMissing(0);
        print.End();
        EXPECT_TRUE(IsTheHostsOwnColumn(print.column(), ownHeader));
    }
    {
        SCOPED_TRACE("no array at an end, then a printout of its own");
        Printout print({{1, 7, 12000, nullptr}});
        print.Begin();
        StandinSetHeadersMissing(1);
        print.End();
        StandinSetHeadersMissing(0);
        print.Begin();
        print.End();
        EXPECT_TRUE(IsTheHostsOwnColumn(print.column(), ownHeader));
    }
}

// Each printout saves its own column's settings, even where a column's own
// settings are the take-over values themselves.
TEST_F(ChangedWhileTakenOver, TwoPrintoutsOnDifferentColumns) {
    Printout first({{1, 7, 12000, nullptr}});
    first.Begin();
    first.End();
    Printout second({{1, 7, 12000, nullptr}});
    const uint8_t takeOverStyle = static_cast<uint8_t>(StandinStyleCodeResult);
    second.SetColumn(10, 0x6000, takeOverStyle, 16);
    second.Begin();
    EXPECT_EQ(second.Cell(0), "  12,000/2,00");
    second.End();
    EXPECT_EQ(second.columnCode(), 10);
    EXPECT_EQ(second.formatFlags(), 0x6000);
    EXPECT_EQ(second.styleCode(), takeOverStyle);
    EXPECT_EQ(second.attributeCode(), 16);
    EXPECT_STREQ(StandinAuxText(), "uwagi");
}

} // namespace
