// Printing a document: the events the host raises, the cells it formats
// itself, the cells it asks a render callback for, and the faults it notices.
// The test plays the plug-in's part by hooking table 45 itself.
#include "standin/standin_control.h"
#include "tests/support/host_column.h"
#include "tests/support/host_entry.h"
#include "tests/support/host_print_records.h"
#include "tests/support/print_event.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace host_print_records;
using EventCallback = int32_t(__stdcall *)(int32_t, uint32_t, int32_t *, void **, uint32_t, uint8_t *, uint32_t,
                                           uint32_t, uint32_t, uint32_t, uint32_t);
using RenderCallback = int32_t(__stdcall *)(int32_t, void *, char *, uint32_t);

std::vector<std::string> PrintedLines(const std::string &printout) {
    std::vector<std::string> lines;
    std::istringstream stream(printout);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What the test's hook does at the begin event, before passing it on.
std::function<void(int32_t *lineCount, void **lines, uint8_t *column)> atBegin;
std::function<void(uint8_t *column)> atEnd;
EventCallback hostCallback;

int32_t __stdcall TestHook(int32_t event, uint32_t a2, int32_t *lineCount, void **lines, uint32_t a5,
                           uint8_t *column, uint32_t a7, uint32_t a8, uint32_t a9, uint32_t a10, uint32_t a11) {
    if ((event == 2009 || event == 2010) && atBegin)
        atBegin(lineCount, lines, column);
    if (event == 2013 && atEnd)
        atEnd(column);
    return hostCallback(event, a2, lineCount, lines, a5, column, a7, a8, a9, a10, a11);
}

class Printing : public testing::Test {
protected:
    void SetUp() override {
        StandinReset();
        StandinAddItem(1, 101, "Woda", "6");
        StandinAddItem(1, 102, "Sok", "");
        atBegin = nullptr;
        atEnd = nullptr;
    }
    void Hook() {
        hostCallback = reinterpret_cast<EventCallback>(StandinSalesEventCallback());
        StandinSetSalesEventCallback(reinterpret_cast<void *>(&TestHook));
    }
    std::string Print(std::vector<StandinLine> lines, int16_t decimals = 3, int32_t event = 0) {
        const StandinDocument document{"Faktura 1", lines.data(), static_cast<int32_t>(lines.size()), "Stare uwagi",
                                       decimals, event};
        return StandinPrint(document);
    }
};

TEST_F(Printing, HostFormatsQuantitiesItselfWhenNothingTakesTheColumnOver) {
    const struct {
        int16_t decimals;
        int32_t quantity;
        const char *cell;
    } cases[] = {
        {3, 24000, " 24,000"}, {3, -2050, " -2,050"}, {2, 1005, " 1,01"}, {2, -1005, " -1,01"},
        {2, 1004, " 1,00"},    {2, -4, " 0,00"},      {0, 2500, " 3"},    {0, 2499, " 2"},
        {0, -500, " -1"},      {5, 1, " 0,00100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.quantity) + " with " + std::to_string(c.decimals) + " decimals");
        const std::vector<std::string> lines = PrintedLines(Print({{1, 101, c.quantity, nullptr}}, c.decimals));
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[2].substr(0, 4), "Lp. ");
        EXPECT_TRUE(EndsWith(lines[2], " Ilo\x9e\x8d")) << lines[2];
        EXPECT_TRUE(EndsWith(lines[4], c.cell)) << lines[4];
        EXPECT_EQ(lines[4].substr(0, 8), "  1 Woda");
        EXPECT_EQ(lines[6], "Uwagi: Stare uwagi");
    }
    EXPECT_EQ(StandinFaults(), std::vector<std::string>{});
}

TEST_F(Printing, EventsCarryTheirArgumentsAndTheirResultReachesTheHost) {
    const std::vector<StandinLine> lines = {{1, 101, 1000, nullptr}, {0, 7, 2000, "Transport"}};
    StandinSetEventResult(-5);
    Print(lines, 3, 2010);
    ASSERT_EQ(StandinEventCount(), 2);
    StandinEvent begin, end;
    StandinGetEvent(0, &begin);
    StandinGetEvent(1, &end);
    EXPECT_EQ(begin.arguments[0], 2010u);
    EXPECT_EQ(end.arguments[0], 2013u);
    const uint32_t fixed[][2] = {{1, StandinEventArg2}, {4, StandinEventArg5}, {6, StandinEventArg7},
                                 {7, StandinEventArg8}, {8, StandinEventArg9}, {9, StandinEventArg10},
                                 {10, StandinEventArg11}};
    for (const auto &argument : fixed) {
        EXPECT_EQ(begin.arguments[argument[0]], argument[1]) << "argument " << argument[0] + 1;
        EXPECT_EQ(end.arguments[argument[0]], argument[1]) << "argument " << argument[0] + 1;
    }
    EXPECT_EQ(end.arguments[2], 0u) << "2013 carries no line count";
    EXPECT_EQ(end.arguments[3], 0u) << "2013 carries no lines";
    EXPECT_EQ(end.arguments[5], begin.arguments[5]) << "the same column";
    int32_t beginResult = 0, endResult = 0;
    StandinPrintResults(&beginResult, &endResult);
    EXPECT_EQ(beginResult, -5);
    EXPECT_EQ(endResult, -5);
    EXPECT_EQ(StandinCalls(), (std::vector<std::string>{"TableEvent(2010)", "TableEvent(2013)"}));
}

// The take-over as the plug-in does it: render slot, column code, header.
const char PackHeader[] = "Ilo\x9e\x8d/Opak.";
const char *savedHeader;
std::vector<std::string> renderCalls;

int32_t __stdcall TestRender(int32_t request, void *field, char *text, uint32_t fourth) {
    const auto *line = static_cast<uint8_t *>(field) - LineQuantityAt;
    int16_t keyLow, keyHigh;
    std::memcpy(&keyLow, line + LineItemKeyLowAt, 2);
    std::memcpy(&keyHigh, line + LineItemKeyHighAt, 2);
    const int32_t quantity = *static_cast<int32_t *>(field);
    renderCalls.push_back(std::to_string(request) + ":" + std::to_string(keyHigh) + "/" + std::to_string(keyLow) +
                          ":" + std::to_string(quantity) + ":" + std::to_string(fourth == StandinRenderArg4));
    std::strcpy(text, ("  <" + std::to_string(quantity) + ">").c_str());
    return 0;
}

TEST_F(Printing, ColumnRenderedByCallbackWhileTakenOver) {
    Hook();
    renderCalls.clear();
    atBegin = [](int32_t *, void **, uint8_t *column) {
        *HostEntryPoint<RenderCallback *(__stdcall *)()>(41600)() = &TestRender;
        const char **headers = HostEntryPoint<const char **(__stdcall *)()>(33700)();
        int16_t headerIndex;
        std::memcpy(&headerIndex, *reinterpret_cast<uint8_t **>(column + ColumnDefinitionAt) + HeaderIndexAt, 2);
        savedHeader = headers[headerIndex];
        headers[headerIndex] = PackHeader;
        const int16_t code = 10;
        std::memcpy(column + ColumnCodeAt, &code, 2);
    };
    atEnd = [](uint8_t *column) {
        const int16_t code = StandinColumnCode;
        std::memcpy(column + ColumnCodeAt, &code, 2);
        HostEntryPoint<const char **(__stdcall *)()>(33700)()[StandinQuantityHeaderIndex] = savedHeader;
    };
    const std::vector<std::string> lines = PrintedLines(Print({{1, 101, 12000, nullptr}, {1, 102, -500, nullptr}}));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_TRUE(EndsWith(lines[2], " Ilo\x9e\x8d/Opak.")) << lines[2];
    // Number, name in 40, the cell right-aligned in 16.
    EXPECT_EQ(lines[4], "  1 Woda" + std::string(36 + 1 + 7, ' ') + "  <12000>");
    EXPECT_TRUE(EndsWith(lines[5], "  <-500>")) << lines[5];
    EXPECT_EQ(renderCalls, (std::vector<std::string>{"4:1/101:12000:1", "4:1/102:-500:1"}));

    StandinColumn during, after;
    StandinColumnDuringPrint(&during);
    StandinColumnAfterPrint(&after);
    EXPECT_EQ(during.columnCode, 10);
    EXPECT_STREQ(during.header, PackHeader);
    EXPECT_TRUE(IsTheHostsOwnColumn(after, savedHeader));
    EXPECT_STREQ(after.header, "Ilo\x9e\x8d");
    EXPECT_EQ(StandinFaults(), std::vector<std::string>{});

    // With the slot set but the column given back, the host formats again.
    atBegin = nullptr;
    EXPECT_TRUE(EndsWith(PrintedLines(Print({{1, 101, 12000, nullptr}}))[4], " 12,000"));
}

TEST_F(Printing, NoticesWhatBreaksTheContract) {
    const struct {
        const char *label;
        std::function<void(int32_t *, void **, uint8_t *)> breach;
        const char *fault;
    } cases[] = {
        {"a write into the column's own bytes", [](int32_t *, void **, uint8_t *column) { column[ColumnCodeAt - 1] ^= 1; },
         "damaged: the print column at +29"},
        {"a write into a document line", [](int32_t *, void **lines, uint8_t *) { static_cast<uint8_t *>(lines[0])[LineQuantityAt] ^= 1; },
         "damaged: the document lines at +140"},
        {"the field written without an edit",
         [](int32_t *, void **, uint8_t *) {
             auto *table = static_cast<uint8_t *>(StandinTableObject(62));
             HostEntryPoint<int32_t(__stdcall *)(void *, int32_t)>(52465)(table, 255);
             (*reinterpret_cast<char **>(table + offsetof(TableObject, recordBuffer)))[offsetof(AuxiliaryRecord, uwagi1_40x1)] = 'X';
         },
         "damaged: table 62's record buffer at +63"},
        {"a byte past uwagi1_40x1, stored in its edit",
         [](int32_t *, void **, uint8_t *) {
             auto *table = static_cast<uint8_t *>(StandinTableObject(62));
             const auto edit = HostEntryPoint<int32_t(__stdcall *)(int32_t, void *)>(52466);
             edit(-1, table);
             (*reinterpret_cast<char **>(table + offsetof(TableObject, recordBuffer)))[offsetof(AuxiliaryRecord, uwagi2_40x1)] = 'X';
             edit(1, table);
         },
         "damaged: table 62's record buffer at +104"},
        {"a key cell written 32 bits wide",
         [](int32_t *, void **, uint8_t *) {
             *reinterpret_cast<int32_t *>(HostEntryPoint<int16_t *(__stdcall *)()>(52265)()) = 5;
         },
         "damaged: the item key cells' neighbours"},
        {"a block freed twice",
         [](int32_t *, void **, uint8_t *) {
             void *block = HostEntryPoint<void *(__stdcall *)(uint32_t)>(21284)(0);
             HostEntryPoint<void(__stdcall *)(void *)>(21287)(block);
             HostEntryPoint<void(__stdcall *)(void *)>(21287)(block);
         },
         "HostFree of a block"},
        {"an edit left open",
         [](int32_t *, void **, uint8_t *) {
             HostEntryPoint<int32_t(__stdcall *)(int32_t, void *)>(52466)(-1, StandinTableObject(62));
         },
         "an edit was left open"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        StandinReset();
        StandinAddItem(1, 101, "Woda", "6");
        Hook();
        atBegin = c.breach;
        Print({{1, 101, 1000, nullptr}});
        const std::vector<std::string> faults = StandinFaults();
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
    }
}

// A benchmark's host: the same answers and records, nothing recorded, and no
// stale copy of the item buffer left behind for the checks once it speaks again.
TEST_F(Printing, QuietHostAnswersAlikeAndRecordsNothing) {
    StandinSetQuiet(1);
    auto *itemKeyHigh = HostEntryPoint<int16_t *(__stdcall *)()>(52266)();
    auto *itemKeyLow = HostEntryPoint<int16_t *(__stdcall *)()>(52265)();
    *itemKeyHigh = 1;
    *itemKeyLow = 101;
    EXPECT_EQ(HostEntryPoint<int32_t(__stdcall *)(int32_t, int32_t)>(52412)(-1, 0), 1);
    const char *record =
        *reinterpret_cast<char **>(static_cast<uint8_t *>(StandinTableObject(49)) + offsetof(TableObject, recordBuffer));
    EXPECT_STREQ(record + offsetof(StockItemRecord, name), "Woda");
    EXPECT_STREQ(record + offsetof(StockItemRecord, tillShortName), "6");
    EXPECT_EQ(HostEntryPoint<int32_t(__stdcall *)(double, int32_t)>(52178)(6.0, 1), 1);
    EXPECT_EQ(HostEntryPoint<double(__stdcall *)(double, int32_t)>(52179)(2.5, 1), 3.0);
    EXPECT_NE(HostEntryPoint<void *(__stdcall *)()>(32500)(), nullptr);
    void *block = HostEntryPoint<void *(__stdcall *)(uint32_t)>(21284)(24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(StandinLiveBlocks(), 1);
    HostEntryPoint<void(__stdcall *)(void *)>(21287)(block);
    EXPECT_EQ(StandinLiveBlocks(), 0);
    EXPECT_EQ(CallPrintEvent(PrintEvent(2013, 0u, 0u, 0u)), StandinDefaultEventResult);
    EXPECT_EQ(StandinCallCount(), 0);
    EXPECT_EQ(StandinEventCount(), 0);

    StandinSetQuiet(0);
    Print({{1, 102, 1000, nullptr}});
    EXPECT_EQ(StandinFaults(), std::vector<std::string>{});
    EXPECT_EQ(StandinEventCount(), 2);
    EXPECT_GT(StandinCallCount(), 0);
}

} // namespace
