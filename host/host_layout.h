// The hosts' own objects as the plug-in sees them: table objects, the
// records of a printout and the stock and auxiliary records. Only the
// offsets and widths that the contract fixes are named; everything else is
// the host's own (the core fills it with a pattern and checks after every
// call into the plug-in that nobody wrote there, host/host_core.cpp).
#pragma once

#include <stddef.h>
#include <stdint.h>

struct SalesLine;
struct PrintColumnRecord;

// What stands at +0x68 of a table object: eleven 32-bit arguments, the callee
// removes them.
using EventCallback = int32_t(__stdcall *)(int32_t event, uint32_t arg2, int32_t *lineCount,
                                           SalesLine **lines, uint32_t arg5,
                                           PrintColumnRecord *column, uint32_t arg7, uint32_t arg8,
                                           uint32_t arg9, uint32_t arg10, uint32_t arg11);

// What the render slot holds: four 32-bit arguments, the callee removes them.
using RenderCallback = int32_t(__stdcall *)(int32_t request, void *field, char *text, uint32_t unused);

struct TableObject {
    uint8_t ownBytes0[6];
    int16_t version;          // +6: structure version
    uint8_t *recordBuffer;    // +8: the current record
    uint8_t ownBytes1[0x68 - 12];
    EventCallback callback;   // +0x68
    uint8_t ownBytes2[0x80 - 0x6c];
};
static_assert(offsetof(TableObject, version) == 6, "table object");
static_assert(offsetof(TableObject, recordBuffer) == 8, "table object");
static_assert(offsetof(TableObject, callback) == 0x68, "table object");
static_assert(sizeof(TableObject) == 0x80, "table object");

// A line of a document being printed.
struct SalesLine {
    char name[48];            // the host's copy of the line's name
    uint8_t ownBytes0[140 - 48];
    int32_t quantity;         // +140: thousandths of a base unit
    uint8_t ownBytes1[292 - 144];
    int16_t itemKeyLow;       // +292
    int16_t itemKeyHigh;      // +294: 0 = no stock item
    uint8_t ownBytes2[320 - 296];
};
static_assert(offsetof(SalesLine, quantity) == 140, "sales line");
static_assert(offsetof(SalesLine, itemKeyLow) == 292, "sales line");
static_assert(offsetof(SalesLine, itemKeyHigh) == 294, "sales line");

struct ColumnDefinitionRecord {
    uint8_t ownBytes0[22];
    int16_t headerIndex;      // +22: entry of the header array
    uint8_t ownBytes1[32 - 24];
};
struct ColumnFormatRecord {
    uint8_t ownBytes0[6];
    int16_t formatFlags;      // +6
    uint8_t ownBytes1[16 - 8];
};
struct ColumnStyleRecord {
    uint8_t ownBytes0[3];
    uint8_t styleCode;        // +3
    uint8_t ownBytes1[8 - 4];
};
struct ColumnAttributesRecord {
    uint8_t ownBytes0[3];
    uint8_t attributeCode;    // +3
    uint8_t ownBytes1[8 - 4];
};
static_assert(offsetof(ColumnDefinitionRecord, headerIndex) == 22, "column definition");
static_assert(offsetof(ColumnFormatRecord, formatFlags) == 6, "column format");
static_assert(offsetof(ColumnStyleRecord, styleCode) == 3, "column style");
static_assert(offsetof(ColumnAttributesRecord, attributeCode) == 3, "column attributes");

#pragma pack(push, 1)
struct PrintColumnRecord {
    uint8_t ownBytes0[30];
    int16_t columnCode;                  // +30: 10 = cells come from the render callback
    uint8_t ownBytes1[38 - 32];
    ColumnDefinitionRecord *definition;  // +38
    ColumnFormatRecord *format;          // +42
    ColumnStyleRecord *style;            // +46
    ColumnAttributesRecord *attributes;  // +50
    uint8_t ownBytes2[64 - 54];
};

// What QuantityFormat() returns.
struct QuantityFormatRecord {
    uint8_t ownBytes0[61];
    int16_t quantityDecimals; // +61
    uint8_t ownBytes1[80 - 63];
};
#pragma pack(pop)
static_assert(offsetof(PrintColumnRecord, columnCode) == 30, "print column");
static_assert(offsetof(PrintColumnRecord, definition) == 38, "print column");
static_assert(offsetof(PrintColumnRecord, format) == 42, "print column");
static_assert(offsetof(PrintColumnRecord, style) == 46, "print column");
static_assert(offsetof(PrintColumnRecord, attributes) == 50, "print column");
static_assert(sizeof(PrintColumnRecord) == 64, "print column");
static_assert(offsetof(QuantityFormatRecord, quantityDecimals) == 61, "quantity format");

// Table 49's record: a stock item.
inline constexpr size_t TillShortNameChars = 40;
struct StockItemRecord {
    uint8_t ownBytes0[2];
    char name[48];                             // +2: the item's name
    uint8_t ownBytes1[483 - 50];
    char tillShortName[TillShortNameChars + 1]; // +483: 'nazwa skr. dla kasy'
    uint8_t ownBytes2[600 - 524];
};
static_assert(offsetof(StockItemRecord, tillShortName) == 483, "stock item");

// Table 62's record, 'Pomocnicze pola uwag, liczb i dat'.
inline constexpr size_t AuxTextLength = 40;
struct AuxiliaryRecord {
    uint8_t ownBytes0[63];
    char uwagi1_40x1[AuxTextLength + 1]; // +63
    char uwagi2_40x1[AuxTextLength + 1]; // +104: the next field, which must survive
    uint8_t ownBytes1[160 - 145];
};
static_assert(offsetof(AuxiliaryRecord, uwagi1_40x1) == 63, "auxiliary record");
