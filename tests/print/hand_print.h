// A printout that a test drives by hand, step by step as the host drives one:
// the begin event through table 45's callback slot, single cells through the
// render slot, then 2013. Between the steps the test looks at the host.
//
// The records are laid out here from the contract's offsets alone, apart from
// the plug-in's and the stand-in's own headers, so that a layout mistake on
// either side shows. The host's own bytes carry a pattern that no value of the
// plug-in's is likely to match.
#pragma once

#include "frame/host_ordinals.h"
#include "tests/support/host_column.h"
#include "tests/support/host_entry.h"
#include "tests/support/plugin_under_test.h"

#include <cstring>
#include <string>
#include <vector>

namespace hand_print {

// The number of decimals with which the host prints quantities.
inline void SetQuantityDecimals(int16_t decimals) {
    auto *record = static_cast<uint8_t *>(HostEntryPoint<void *(__stdcall *)()>(QuantityFormatOrdinal)());
    std::memcpy(record + 61, &decimals, sizeof decimals);
}

inline const char **HeaderArray() { return HostEntryPoint<const char **(__stdcall *)()>(ColumnHeadersOrdinal)(); }

template <typename T>
T Read(const uint8_t *at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
template <typename T>
void Write(uint8_t *at, T value) {
    std::memcpy(at, &value, sizeof value);
}

struct Line {
    alignas(4) uint8_t bytes[300];
    uint8_t *quantity() { return bytes + 140; }
};

class Printout {
public:
    explicit Printout(const std::vector<StandinLine> &lines) : lines_(lines.size()) {
        for (size_t i = 0; i < lines.size(); ++i) {
            std::memset(lines_[i].bytes, static_cast<int>(0x40 + i), sizeof lines_[i].bytes);
            Write<int32_t>(lines_[i].bytes + 140, lines[i].quantity);
            Write<int16_t>(lines_[i].bytes + 292, lines[i].itemKeyLow);
            Write<int16_t>(lines_[i].bytes + 294, lines[i].itemKeyHigh);
            pointers_.push_back(&lines_[i]);
        }
        lineCount_ = static_cast<int32_t>(lines.size());
        std::memset(column_, 0x31, sizeof column_);
        std::memset(definition_, 0x32, sizeof definition_);
        std::memset(format_, 0x33, sizeof format_);
        std::memset(style_, 0x34, sizeof style_);
        std::memset(attributes_, 0x35, sizeof attributes_);
        Write<int16_t>(column_ + 30, StandinColumnCode);
        Write<void *>(column_ + 38, definition_);
        Write<void *>(column_ + 42, format_);
        Write<void *>(column_ + 46, style_);
        Write<void *>(column_ + 50, attributes_);
        Write<int16_t>(definition_ + 22, StandinQuantityHeaderIndex);
        Write<int16_t>(format_ + 6, StandinColumnFormatFlags);
        style_[3] = StandinColumnStyleCode;
        attributes_[3] = StandinColumnAttributeCode;
    }

    // The column's settings as the host sets them.
    void SetColumn(int16_t columnCode, int16_t formatFlags, uint8_t styleCode, uint8_t attributeCode) {
        Write<int16_t>(column_ + 30, columnCode);
        Write<int16_t>(format_ + 6, formatFlags);
        style_[3] = styleCode;
        attributes_[3] = attributeCode;
    }

    // A line count of the event's own, for counts that no line array matches.
    void SetLineCount(int32_t count) { lineCount_ = count; }

    int32_t Begin(int32_t event = 2009) { return Raise(event, true); }
    int32_t End() { return Raise(2013, false); }

    // The text the render callback writes for a line at request 4, read up to
    // its terminator; the buffer is the host's 1,024 bytes.
    std::string Cell(size_t line) {
        char text[1024];
        EXPECT_EQ(Render(4, lines_[line].quantity(), text), 0);
        EXPECT_NE(std::memchr(text, 0, sizeof text), nullptr) << "the cell ran past the host's buffer";
        return std::string(text, strnlen(text, sizeof text));
    }

    // One render request; the buffer is filled beforehand with the byte the
    // host leaves in a cell nobody wrote.
    int32_t Render(int32_t request, void *field, char (&text)[1024]) {
        std::memset(text, 0xCC, sizeof text);
        text[sizeof text - 1] = '\0';
        const uint32_t arguments[4] = {static_cast<uint32_t>(request), Address(field), Address(text),
                                       StandinRenderArg4};
        int32_t removed = 0;
        const int32_t result = StandinCallStdcall(StandinRenderSlot(), arguments, 4, &removed);
        EXPECT_EQ(removed, 16);
        return result;
    }

    Line &line(size_t i) { return lines_[i]; }
    int16_t columnCode() const { return Read<int16_t>(column_ + 30); }
    int16_t formatFlags() const { return Read<int16_t>(format_ + 6); }
    uint8_t styleCode() const { return style_[3]; }
    uint8_t attributeCode() const { return attributes_[3]; }
    // The column as the host would see it now, with its header entry.
    StandinColumn column() const {
        return {columnCode(), formatFlags(), styleCode(), attributeCode(),
                HeaderArray()[Read<int16_t>(definition_ + 22)], nullptr};
    }

private:
    static uint32_t Address(const void *pointer) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
    }
    int32_t Raise(int32_t event, bool withLines) {
        const uint32_t arguments[11] = {static_cast<uint32_t>(event),
                                        StandinEventArg2,
                                        withLines ? Address(&lineCount_) : 0u,
                                        withLines ? Address(pointers_.data()) : 0u,
                                        StandinEventArg5,
                                        Address(column_),
                                        StandinEventArg7,
                                        StandinEventArg8,
                                        StandinEventArg9,
                                        StandinEventArg10,
                                        StandinEventArg11};
        int32_t removed = 0;
        const int32_t result = StandinCallStdcall(SalesTableCallbackSlot(), arguments, 11, &removed);
        EXPECT_EQ(removed, 44);
        return result;
    }

    std::vector<Line> lines_;
    std::vector<Line *> pointers_;
    int32_t lineCount_;
    alignas(4) uint8_t column_[64];
    alignas(4) uint8_t definition_[32];
    alignas(4) uint8_t format_[16];
    alignas(4) uint8_t style_[8];
    alignas(4) uint8_t attributes_[8];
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
