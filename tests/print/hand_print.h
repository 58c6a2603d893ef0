// A printout that a test drives by hand, step by step as the host drives one:
// the begin event through table 45's callback slot, single cells through the
// render slot, then 2013. Between the steps the test looks at the host.
#pragma once

#include "frame/host_ordinals.h"
#include "tests/support/host_column.h"
#include "tests/support/host_entry.h"
#include "tests/support/host_print_records.h"
#include "tests/support/plugin_under_test.h"
#include "tests/support/print_event.h"

#include <cstring>
#include <string>
#include <vector>

namespace hand_print {

// The number of decimals with which the host prints quantities.
inline void SetQuantityDecimals(int16_t decimals) { StandinSetQuantityDecimals(decimals); }

inline const char **HeaderArray() { return HostEntryPoint<const char **(__stdcall *)()>(ColumnHeadersOrdinal)(); }

using host_print_records::ColumnRecord;
using host_print_records::DocumentLines;
using host_print_records::LineRecord;

class Printout {
public:
    explicit Printout(const std::vector<StandinLine> &lines)
        : lines_(lines.size()), lineCount_(static_cast<int32_t>(lines.size())) {
        for (size_t i = 0; i < lines.size(); ++i)
            lines_.Set(i, lines[i].quantity, lines[i].itemKeyLow, lines[i].itemKeyHigh);
        SetColumn(StandinColumnCode, StandinColumnFormatFlags, StandinColumnStyleCode, StandinColumnAttributeCode);
    }

    // The column's settings as the host sets them.
    void SetColumn(int16_t columnCode, int16_t formatFlags, uint8_t styleCode, uint8_t attributeCode) {
        column_.setColumnCode(columnCode);
        column_.setFormatFlags(formatFlags);
        column_.setStyleCode(styleCode);
        column_.setAttributeCode(attributeCode);
    }

    // A line count of the event's own, for counts that no line array matches.
    void SetLineCount(int32_t count) { lineCount_ = count; }

    int32_t Begin(int32_t event = 2009) { return Raise(event, true); }
    int32_t End() { return Raise(2013, false); }

    // The text the render callback writes for a line at request 4, read up to
    // its terminator; the buffer is the host's 1,024 bytes.
    std::string Cell(size_t line) {
        char text[1024];
        EXPECT_EQ(Render(4, lines_.lines[line].quantity(), text), 0);
        EXPECT_NE(std::memchr(text, 0, sizeof text), nullptr) << "the cell ran past the host's buffer";
        return std::string(text, strnlen(text, sizeof text));
    }

    // One render request; the buffer is filled beforehand with the byte the
    // host leaves in a cell nobody wrote.
    int32_t Render(int32_t request, void *field, char (&text)[1024]) {
        std::memset(text, 0xCC, sizeof text);
        text[sizeof text - 1] = '\0';
        int32_t removed = 0;
        const int32_t result = RaiseRender(request, field, text, &removed);
        EXPECT_EQ(removed, 16);
        return result;
    }

    LineRecord &line(size_t i) { return lines_.lines[i]; }
    int16_t columnCode() const { return column_.columnCode(); }
    int16_t formatFlags() const { return column_.formatFlags(); }
    uint8_t styleCode() const { return column_.styleCode(); }
    uint8_t attributeCode() const { return column_.attributeCode(); }
    // The column as the host would see it now, with its header entry.
    StandinColumn column() const {
        return {columnCode(), formatFlags(), styleCode(), attributeCode(), HeaderArray()[column_.headerIndex()],
                nullptr};
    }

private:
    int32_t Raise(int32_t event, bool withLines) {
        const PrintEvent sent(event, withLines ? &lineCount_ : nullptr,
                              withLines ? lines_.pointers.data() : nullptr, column_.column);
        int32_t removed = 0;
        const int32_t result = RaisePrintEvent(sent, &removed);
        EXPECT_EQ(removed, 44);
        return result;
    }

    DocumentLines lines_;
    int32_t lineCount_;
    ColumnRecord column_;
};

// The plug-in registered (without its first-run notice) in a fresh stand-in,
// with empty logs. Every test ends its printouts, after which the host has
// noticed no fault and holds no block of the plug-in's.
class PrintTest : public ::testing::Test {
protected:
    PluginUnderTest plugin;
    void SetUp() override {
        ASSERT_TRUE(plugin.Loaded());
        ASSERT_EQ(plugin.RegisterQuietly(), 0);
        StandinClearLogs();
    }
    void TearDown() override {
        for (const std::string &fault : StandinFaults())
            ADD_FAILURE() << "the host noticed: " << fault;
        EXPECT_EQ(StandinLiveBlocks(), 0);
    }
};

// The calls of the plug-in into the host, without the table's own callback.
inline std::vector<std::string> PluginCalls() {
    std::vector<std::string> calls;
    for (const std::string &call : StandinCalls())
        if (call.compare(0, 11, "TableEvent(") != 0)
            calls.push_back(call);
    return calls;
}

inline std::vector<StandinDialog> Messages() {
    std::vector<StandinDialog> messages;
    for (const StandinDialog &dialog : StandinDialogs())
        if (dialog.kind == StandinDialogHostMessage)
            messages.push_back(dialog);
    return messages;
}

} // namespace hand_print
