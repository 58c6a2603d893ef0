// The host's records that a printout reads and writes, at the offsets and
// widths the host fixes. The host owns all of them; the plug-in keeps no
// pointer to a line or a column beyond the call that delivered it.
#pragma once

#include <cstddef>
#include <cstdint>

// Quantities are stored in thousandths of the item's base unit.
inline constexpr double Thousandth = 0.001;

// One line of the document being printed.
struct DocLine {
    uint8_t hostPrivate0[140];
    int32_t quantity;    // +140: thousandths of the item's base unit
    uint8_t hostPrivate1[292 - 144];
    int16_t itemKeyLow;  // +292: value for ItemKeyLow()
    int16_t itemKeyHigh; // +294: value for ItemKeyHigh(); 0 = no stock item
};
static_assert(offsetof(DocLine, quantity) == 0x8c, "document line layout");
static_assert(offsetof(DocLine, itemKeyLow) == 0x124, "document line layout");
static_assert(offsetof(DocLine, itemKeyHigh) == 0x126, "document line layout");

// The column's sub-records: each is reached through a pointer of the column,
// and only one value of each is the plug-in's business.
struct ColumnDefinition {
    uint8_t hostPrivate[22];
    int16_t headerIndex; // +22: entry of ColumnHeaders() holding this column's header
};
struct ColumnFormat {
    uint8_t hostPrivate[6];
    int16_t formatFlags; // +6
};
struct ColumnStyle {
    uint8_t hostPrivate[3];
    uint8_t styleCode; // +3
};
struct ColumnAttributes {
    uint8_t hostPrivate[3];
    uint8_t attributeCode; // +3
};
static_assert(offsetof(ColumnDefinition, headerIndex) == 22, "column definition layout");
static_assert(offsetof(ColumnFormat, formatFlags) == 6, "column format layout");
static_assert(offsetof(ColumnStyle, styleCode) == 3, "column style layout");
static_assert(offsetof(ColumnAttributes, attributeCode) == 3, "column attributes layout");

// One column of the printout.
#pragma pack(push, 2)
struct PrintColumn {
    uint8_t hostPrivate0[30];
    int16_t columnCode; // +30
    uint8_t hostPrivate1[6];
    ColumnDefinition *definition; // +38
    ColumnFormat *format;         // +42
    ColumnStyle *style;           // +46
    ColumnAttributes *attributes; // +50
};
#pragma pack(pop)
static_assert(offsetof(PrintColumn, columnCode) == 0x1e, "print column layout");
static_assert(offsetof(PrintColumn, definition) == 0x26, "print column layout");
static_assert(offsetof(PrintColumn, format) == 0x2a, "print column layout");
static_assert(offsetof(PrintColumn, style) == 0x2e, "print column layout");
static_assert(offsetof(PrintColumn, attributes) == 0x32, "print column layout");

// Table 49's record buffer: a stock item.
struct ItemRecord {
    uint8_t hostPrivate[483];
    char tillShortName[1]; // +483: "nazwa skr. dla kasy", zero-terminated
};
static_assert(offsetof(ItemRecord, tillShortName) == 0x1e3, "stock item layout");

// Table 62's record buffer: "Pomocnicze pola uwag, liczb i dat".
inline constexpr int AuxTextLength = 40;
struct AuxRecord {
    uint8_t hostPrivate[63];
    char uwagi1_40x1[AuxTextLength + 1]; // +63
};
static_assert(offsetof(AuxRecord, uwagi1_40x1) == 0x3f, "auxiliary record layout");

// What QuantityFormat() returns.
#pragma pack(push, 1)
struct QuantityFormatRecord {
    uint8_t hostPrivate[61];
    int16_t quantityDecimals; // +61
};
#pragma pack(pop)
static_assert(offsetof(QuantityFormatRecord, quantityDecimals) == 0x3d, "quantity format layout");
