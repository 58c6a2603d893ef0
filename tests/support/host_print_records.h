// The host's records of a printout, as tests lay them out for the events and
// render calls they raise themselves: document lines and the quantity
// column with its sub-records.
//
// They are laid out here from the contract's offsets alone, apart from the
// plug-in's and the stand-in's own headers, so that a layout mistake on
// either side shows. The host's own bytes carry a pattern that no value of
// the plug-in's is likely to match; a seed shifts it, so that two columns of
// one test differ in every byte.
#pragma once

#include "standin/standin_control.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace host_print_records {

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
    uint8_t *quantity() { return bytes + 140; }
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
        Write<int32_t>(lines[line].bytes + 140, quantity);
        Write<int16_t>(lines[line].bytes + 292, itemKeyLow);
        Write<int16_t>(lines[line].bytes + 294, itemKeyHigh);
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
        Write<void *>(column + 38, definition);
        Write<void *>(column + 42, format);
        Write<void *>(column + 46, style);
        Write<void *>(column + 50, attributes);
        Write<int16_t>(definition + 22, StandinQuantityHeaderIndex);
    }

    int16_t columnCode() const { return Read<int16_t>(column + 30); }
    int16_t formatFlags() const { return Read<int16_t>(format + 6); }
    uint8_t styleCode() const { return style[3]; }
    uint8_t attributeCode() const { return attributes[3]; }
    int16_t headerIndex() const { return Read<int16_t>(definition + 22); }

    void setColumnCode(int16_t code) { Write<int16_t>(column + 30, code); }
    void setFormatFlags(int16_t flags) { Write<int16_t>(format + 6, flags); }
    void setStyleCode(uint8_t code) { style[3] = code; }
    void setAttributeCode(uint8_t code) { attributes[3] = code; }
};

} // namespace host_print_records
