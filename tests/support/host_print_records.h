// The host's records of a printout, as tests lay them out for the events and
// render calls they raise themselves: document lines and the quantity
// column with its sub-records.
//
// They are laid out here from the contract's offsets alone, apart from the
// plug-in's and the hosts' own headers, so that a layout mistake on either
// side shows; static assertions below hold them to the hosts' layout
// (host/host_layout.h), so that the build stops where the two part. The host's own bytes carry a pattern that no value of
// the plug-in's is likely to match; a seed shifts it, so that two columns of
// one test differ in every byte.
#pragma once

#include "host/host_layout.h"
#include "standin/standin_control.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace host_print_records {

// The contract's offsets.
inline constexpr size_t LineQuantityAt = 140, LineItemKeyLowAt = 292, LineItemKeyHighAt = 294;
inline constexpr size_t ColumnCodeAt = 30, ColumnDefinitionAt = 38, ColumnFormatAt = 42, ColumnStyleAt = 46,
                        ColumnAttributesAt = 50, HeaderIndexAt = 22, FormatFlagsAt = 6, StyleCodeAt = 3,
                        AttributeCodeAt = 3;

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

struct LineRecord {
    alignas(4) uint8_t bytes[300];
    uint8_t *quantity() { return bytes + LineQuantityAt; }
};

// A document's lines as an event hands them over: the records, and the array
// of pointers to them that the event's fourth argument points at.
struct DocumentLines {
    std::vector<LineRecord> lines;
    std::vector<LineRecord *> pointers;

    explicit DocumentLines(size_t count) : lines(count) {
        for (size_t i = 0; i < count; ++i) {
            std::memset(lines[i].bytes, static_cast<int>(0x40 + i), sizeof lines[i].bytes);
            pointers.push_back(&lines[i]);
        }
    }
    void Set(size_t line, int32_t quantity, int16_t itemKeyLow, int16_t itemKeyHigh) {
        Write<int32_t>(lines[line].bytes + LineQuantityAt, quantity);
        Write<int16_t>(lines[line].bytes + LineItemKeyLowAt, itemKeyLow);
        Write<int16_t>(lines[line].bytes + LineItemKeyHighAt, itemKeyHigh);
    }
};

// The printout's column record and the four sub-records it points at, with
// the quantity header's index.
struct ColumnRecord {
    alignas(4) uint8_t column[64];
    alignas(4) uint8_t definition[32];
    alignas(4) uint8_t format[16];
    alignas(4) uint8_t style[8];
    alignas(4) uint8_t attributes[8];

    explicit ColumnRecord(uint8_t seed = 0) {
        std::memset(column, 0x31 ^ seed, sizeof column);
        std::memset(definition, 0x32 ^ seed, sizeof definition);
        std::memset(format, 0x33 ^ seed, sizeof format);
        std::memset(style, 0x34 ^ seed, sizeof style);
        std::memset(attributes, 0x35 ^ seed, sizeof attributes);
        Write<void *>(column + ColumnDefinitionAt, definition);
        Write<void *>(column + ColumnFormatAt, format);
        Write<void *>(column + ColumnStyleAt, style);
        Write<void *>(column + ColumnAttributesAt, attributes);
        Write<int16_t>(definition + HeaderIndexAt, StandinQuantityHeaderIndex);
    }

    int16_t columnCode() const { return Read<int16_t>(column + ColumnCodeAt); }
    int16_t formatFlags() const { return Read<int16_t>(format + FormatFlagsAt); }
    uint8_t styleCode() const { return style[StyleCodeAt]; }
    uint8_t attributeCode() const { return attributes[AttributeCodeAt]; }
    int16_t headerIndex() const { return Read<int16_t>(definition + HeaderIndexAt); }

    void setColumnCode(int16_t code) { Write<int16_t>(column + ColumnCodeAt, code); }
    void setFormatFlags(int16_t flags) { Write<int16_t>(format + FormatFlagsAt, flags); }
    void setStyleCode(uint8_t code) { style[StyleCodeAt] = code; }
    void setAttributeCode(uint8_t code) { attributes[AttributeCodeAt] = code; }
};

static_assert(LineQuantityAt == offsetof(SalesLine, quantity) && LineItemKeyLowAt == offsetof(SalesLine, itemKeyLow) &&
                  LineItemKeyHighAt == offsetof(SalesLine, itemKeyHigh),
              "the tests' document line and the hosts' part");
static_assert(ColumnCodeAt == offsetof(PrintColumnRecord, columnCode) &&
                  ColumnDefinitionAt == offsetof(PrintColumnRecord, definition) &&
                  ColumnFormatAt == offsetof(PrintColumnRecord, format) &&
                  ColumnStyleAt == offsetof(PrintColumnRecord, style) &&
                  ColumnAttributesAt == offsetof(PrintColumnRecord, attributes) &&
                  sizeof ColumnRecord::column == sizeof(PrintColumnRecord),
              "the tests' print column and the hosts' part");
static_assert(HeaderIndexAt == offsetof(ColumnDefinitionRecord, headerIndex) &&
                  FormatFlagsAt == offsetof(ColumnFormatRecord, formatFlags) &&
                  StyleCodeAt == offsetof(ColumnStyleRecord, styleCode) &&
                  AttributeCodeAt == offsetof(ColumnAttributesRecord, attributeCode),
              "the tests' column sub-records and the hosts' part");

} // namespace host_print_records
