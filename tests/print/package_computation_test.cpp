// The document's bulk packages, computed when printing begins: the factors
// read from the items' texts, the total in uwagi1_40x1 while the document
// prints, the host calls that get them, and the failures.
#include "tests/print/hand_print.h"

#include <climits>

namespace {

using hand_print::Messages;
using hand_print::PluginCalls;
using hand_print::PrintTest;
using hand_print::Printout;

class PackageComputation : public PrintTest {
protected:
    // Items with these factor texts, keys (1, 100), (1, 101), ...
    std::vector<StandinLine> LinesOf(const std::vector<std::pair<int32_t, const char *>> &lines) {
        std::vector<StandinLine> result;
        for (const auto &line : lines) {
            const int16_t keyLow = nextKey_++;
            StandinAddItem(1, keyLow, "Towar", line.second);
            result.push_back({1, keyLow, line.first, nullptr});
        }
        return result;
    }

private:
    int16_t nextKey_ = 100;
};

TEST_F(PackageComputation, FactorTextsAreReadAsTheirLeadingNumber) {
    const struct {
        const char *text;
        const char *cell; // of 12 units
    } cases[] = {
        {"12", "  12,000/1,00"},   {"12 szt", "  12,000/1,00"}, {" 24", "  12,000/0,50"},
        {"1.5", "  12,000/8,00"},  {".5", "  12,000/24,00"},   {"1,5", "  12,000/12,00"},
        {"2e1", "  12,000/0,60"},  {"2d1", "  12,000/0,60"},    {"0x10", "  12,000"},
        {"abc", "  12,000"},       {"-6", "  12,000/-2,00"},    {"inf", "  12,000"},
        {"nan", "  12,000"},
    };
    std::vector<std::pair<int32_t, const char *>> lines;
    for (const auto &c : cases)
        lines.emplace_back(12000, c.text);
    StandinSetAuxText("uwagi");
    Printout print(LinesOf(lines));
    print.Begin();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(print.Cell(i), cases[i].cell);
    }
    // 1 + 1 + 0.5 + 8 + 24 + 12 + 0.6 + 0.6 - 2
    EXPECT_STREQ(StandinAuxText(), "45.70");
    print.End();
    EXPECT_STREQ(StandinAuxText(), "uwagi");
}

// The total is the unrounded sum of the lines' packages, written with '.' and
// two decimals by the host's rule: 17 significant digits, then half away
// from zero. A total too long for the field's 40 characters shows that it
// does not fit rather than a cut number.
TEST_F(PackageComputation, TotalIsWrittenWithTwoDecimals) {
    const struct {
        std::vector<std::pair<int32_t, const char *>> lines;
        const char *total;
    } cases[] = {
        {{{10000, "8"}, {7000, "8"}}, "2.13"},   // 2.125 exactly
        {{{-10000, "8"}, {-7000, "8"}}, "-2.13"},
        {{{1000, "8"}}, "0.13"},
        {{{5, "1"}}, "0.01"},
        {{{1000000, "1e-12"}, {1000, "8"}}, "1000000000000000.10"}, // 1e15 + 0.125
        // Each line prints 0,33; their sum is 1.
        {{{1000, "3"}, {1000, "3"}, {1000, "3"}}, "1.00"},
        {{{0, "6"}}, "0.00"},
        {{{1000, "1e-36"}}, "1000000000000000000000000000000000000.00"}, // 40 characters
        {{{-1000, "1e-36"}}, "########################################"},
        {{{1000, "1e-300"}}, "########################################"},
        {{{1000, "1e-320"}}, "########################################"}, // infinite
        {{{1000, "1e-320"}, {-1000, "1e-320"}}, "########################################"}, // not a number
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.total);
        StandinSetAuxText("uwagi");
        Printout print(LinesOf(c.lines));
        print.Begin();
        EXPECT_STREQ(StandinAuxText(), c.total);
        print.End();
        EXPECT_STREQ(StandinAuxText(), "uwagi");
    }
}

TEST_F(PackageComputation, LinesOfOneItemEachCount) {
    StandinAddItem(1, 5, "Towar", "4");
    Printout print({{1, 5, 8000, nullptr}, {1, 5, 4000, nullptr}});
    print.Begin();
    EXPECT_EQ(print.Cell(0), "  8,000/2,00");
    EXPECT_EQ(print.Cell(1), "  4,000/1,00");
    EXPECT_STREQ(StandinAuxText(), "3.00");
    print.End();
}

// The whole conversation with the host for one printout, and the item key
// the host had selected, which the computation borrows and gives back.
TEST_F(PackageComputation, HostCallsComeInOrder) {
    StandinAddItem(1, 101, "Woda", "6");
    StandinAddItem(1, 102, "Sok", "");
    StandinSetCurrentItemKey(3, -2);
    const StandinLine lines[] = {
        {1, 101, 12000, nullptr}, // a factor
        {0, 7, 5000, "Transport"}, // no stock item: neither the key nor LoadItem
        {1, 102, 1000, nullptr},   // an empty 'nazwa skr. dla kasy'
        {1, 999, 2000, "Dawny"},   // an item the host cannot load
    };
    const StandinDocument document{"FV 1", lines, 4, "uwagi", 3, 2009};
    ASSERT_GT(StandinPrintDocument(&document), 0);
    const std::vector<std::string> expected = {
        "OpenTable(62)", "ReadRecord(62,255)", "OpenTable(49)", "ReadRecord(49,255)", "ReadRecord(62,255)",
        "HostAlloc(48)", "ItemKeyLow", "ItemKeyHigh",
        "ItemKeyHigh", "ItemKeyLow", "LoadItem(-1,0)", "IsUsable(6,1)",
        "ItemKeyHigh", "ItemKeyLow", "LoadItem(-1,0)",
        "ItemKeyHigh", "ItemKeyLow", "LoadItem(-1,0)",
        "EditRecord(-1,62)", "EditRecord(1,62)", "ItemKeyLow", "ItemKeyHigh",
        "ColumnRenderSlot", "ColumnHeaders", "ColumnHeaders",
        "TableEvent(2009)",
        "IsUsable(6,1)", "RoundValue(2000,1)", "RoundValue(12000,1)", "QuantityFormat",
        "RoundValue(5000,1)", "QuantityFormat",
        "IsUsable(0,1)", "RoundValue(1000,1)", "QuantityFormat",
        "IsUsable(0,1)", "RoundValue(2000,1)", "QuantityFormat",
        "ColumnHeaders", "HostFree(48)",
        "OpenTable(62)", "ReadRecord(62,255)", "EditRecord(-1,62)", "CopyBounded(40)", "EditRecord(1,62)",
        "ReadRecord(62,255)",
        "TableEvent(2013)",
    };
    EXPECT_EQ(StandinCalls(), expected);
    int16_t high = 0, low = 0;
    StandinCurrentItemKey(&high, &low);
    EXPECT_EQ(high, 3);
    EXPECT_EQ(low, -2);
    EXPECT_NE(std::string(StandinLastPrintout()).find("Uwagi: 2.00\n"), std::string::npos);
    EXPECT_STREQ(StandinAuxText(), "uwagi");
    EXPECT_EQ(StandinLiveBlocks(), 0);
}

// A document without lines still asks for its (empty) block.
TEST_F(PackageComputation, EmptyDocument) {
    StandinSetAuxText("uwagi");
    {
        Printout print({});
        print.Begin();
        EXPECT_STREQ(StandinAuxText(), "0.00");
        EXPECT_TRUE(Messages().empty());
        print.End();
        EXPECT_STREQ(StandinAuxText(), "uwagi");
        EXPECT_TRUE(Called("HostAlloc(0)"));
        EXPECT_TRUE(Called("HostFree(0)"));
    }
    StandinClearLogs();
    StandinSetAllocMode(2); // a 0-byte request gets nothing
    {
        Printout print({});
        print.Begin();
        EXPECT_STREQ(StandinAuxText(), "uwagi");
        const std::vector<StandinDialog> messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(std::string(messages[0].text), Mazovia("Błąd rezerwowania pamięci w ObliczIloscOpakowanZbiorczych!"));
        print.End();
        EXPECT_STREQ(StandinAuxText(), "uwagi");
    }
    EXPECT_EQ(StandinLiveBlocks(), 0);
}

TEST_F(PackageComputation, FailuresAreShownAndChangeNothing) {
    const struct {
        const char *name;
        int32_t missingTable; // or 0
        int32_t allocMode;
        const char *message; // UTF-8
        std::vector<std::string> calls; // of the begin event, up to the message
    } cases[] = {
        {"table 62", 62, 0, "Błąd operacji dyskowej w ObliczIloscOpakowanZbiorczych!",
         {"OpenTable(62)"}},
        {"table 49", 49, 0, "Błąd nr 1 operacji dyskowej w ObliczIloscOpakowanZbiorczych!",
         {"OpenTable(62)", "ReadRecord(62,255)", "OpenTable(49)"}},
        {"memory", 0, 1, "Błąd rezerwowania pamięci w ObliczIloscOpakowanZbiorczych!",
         {"OpenTable(62)", "ReadRecord(62,255)", "OpenTable(49)", "ReadRecord(49,255)", "ReadRecord(62,255)",
          "HostAlloc(12)"}},
    };
    StandinAddItem(1, 7, "Towar", "6");
    StandinSetCurrentItemKey(3, -2);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StandinSetAuxText("uwagi");
        for (int32_t table : {49, 62})
            StandinSetTableMissing(table, table == c.missingTable);
        StandinSetAllocMode(c.allocMode);
        StandinClearLogs();

        Printout print({{1, 7, 12000, nullptr}});
        print.Begin();
        std::vector<std::string> calls = c.calls;
        calls.push_back(Mazovia("HostMessage(Błąd,0x1)"));
        std::vector<std::string> got = PluginCalls();
        got.resize(std::min(got.size(), calls.size()));
        EXPECT_EQ(got, calls);
        const std::vector<StandinDialog> messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(std::string(messages[0].caption), Mazovia("Błąd"));
        EXPECT_EQ(std::string(messages[0].text), Mazovia(c.message));
        EXPECT_EQ(messages[0].style, 1);
        // The column is taken over all the same; the line has no factor.
        EXPECT_EQ(print.columnCode(), 10);
        EXPECT_EQ(print.Cell(0), "  12,000");
        EXPECT_STREQ(StandinAuxText(), "uwagi");
        int16_t high = 0, low = 0;
        StandinCurrentItemKey(&high, &low);
        EXPECT_EQ(high, 3);
        EXPECT_EQ(low, -2);
        EXPECT_FALSE(Called("ItemKey"));

        print.End();
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_EQ(print.columnCode(), StandinColumnCode);
        EXPECT_STREQ(StandinAuxText(), "uwagi");
        EXPECT_EQ(StandinLiveBlocks(), 0);
    }
}

// A line count whose block would not fit 32 bits (or a negative one) is a
// block that cannot be had: nothing is asked of HostAlloc that would wrap to
// a small block for the lines to overrun.
TEST_F(PackageComputation, LineCountsBeyondOneBlockFailAsMemory) {
    const struct {
        int32_t count;
        const char *allocation; // the request made, or null for none
    } cases[] = {
        {357913941, "HostAlloc(4294967292)"}, // the largest that fits; the host has no such block
        {357913942, nullptr},
        {INT32_MAX, nullptr},
        {-1, nullptr},
        {INT32_MIN, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        StandinClearLogs();
        StandinSetAuxText("uwagi");
        Printout print({});
        print.SetLineCount(c.count);
        print.Begin();
        std::vector<std::string> allocations;
        for (const std::string &call : StandinCalls())
            if (call.compare(0, 10, "HostAlloc(") == 0)
                allocations.push_back(call);
        EXPECT_EQ(allocations, c.allocation ? std::vector<std::string>{c.allocation} : std::vector<std::string>{});
        const std::vector<StandinDialog> messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(std::string(messages[0].text), Mazovia("Błąd rezerwowania pamięci w ObliczIloscOpakowanZbiorczych!"));
        print.End();
        EXPECT_STREQ(StandinAuxText(), "uwagi");
    }
}

// The field's 40 characters are kept whole and put back whole.
TEST_F(PackageComputation, FullFieldTextIsPutBackWhole) {
    const std::string text = "0123456789abcdefghijABCDEFGHIJ0123456789";
    ASSERT_EQ(text.size(), 40u);
    StandinSetAuxText(text.c_str());
    StandinAddItem(1, 7, "Towar", "6");
    Printout print({{1, 7, 12000, nullptr}});
    print.Begin();
    EXPECT_STREQ(StandinAuxText(), "2.00");
    print.End();
    EXPECT_EQ(std::string(StandinAuxText()), text);
    EXPECT_TRUE(Called("CopyBounded(40)"));
}

} // namespace
