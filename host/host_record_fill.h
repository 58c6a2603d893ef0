// How the hosts fill their records before the plug-in sees them: the host's
// own bytes with a pattern that no plug-in value is likely to match, so that
// reads of them give nonsense and writes show, and the print column with its
// own settings. No library headers: the host core uses it.
#pragma once

#include "host/host_layout.h"
#include "host/host_values.h"

// The seeds of the host's own records: each table object's is its number.
inline constexpr uint8_t SalesRecordSeed = 0x45;
inline constexpr uint8_t ItemRecordSeed = 0x49;
inline constexpr uint8_t StoredAuxRecordSeed = 0x62;
inline constexpr uint8_t AuxBufferSeed = 0x26; // until ReadRecord the buffer holds some other record
inline constexpr uint8_t QuantityFormatSeed = 0x32;

inline void FillOwnBytes(void *object, size_t size, uint8_t seed) {
    auto *bytes = static_cast<uint8_t *>(object);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((seed + i * 0x9D) ^ 0xA5);
}

// The quantity column of a printout and its four sub-records, as the host's
// print template has them.
inline void FillPrintColumn(PrintColumnRecord &column, ColumnDefinitionRecord &definition,
                            ColumnFormatRecord &format, ColumnStyleRecord &style,
                            ColumnAttributesRecord &attributes) {
    FillOwnBytes(&column, sizeof column, 0x31);
    FillOwnBytes(&definition, sizeof definition, 0x32);
    FillOwnBytes(&format, sizeof format, 0x33);
    FillOwnBytes(&style, sizeof style, 0x34);
    FillOwnBytes(&attributes, sizeof attributes, 0x35);
    column.columnCode = StandinColumnCode;
    column.definition = &definition;
    column.format = &format;
    column.style = &style;
    column.attributes = &attributes;
    definition.headerIndex = StandinQuantityHeaderIndex;
    format.formatFlags = StandinColumnFormatFlags;
    style.styleCode = StandinColumnStyleCode;
    attributes.attributeCode = StandinColumnAttributeCode;
}

// The seed of a printout's line i.
inline uint8_t LineFillSeed(int i) { return static_cast<uint8_t>(0x40 + i); }
