// The check's documents as the field host prints them: records that the
// build makes from the document files (generators/document_records.cpp), so
// that the host reads no text format on the shop's computer. Texts are
// Mazovia bytes, as the host's own records hold them.
#pragma once

#include <stdint.h>

// The room the field host keeps for one document.
inline constexpr int FieldMostItems = 64;
inline constexpr int FieldMostLines = 64;

struct FieldItem {
    int16_t keyHigh;
    int16_t keyLow;
    const char *name;
    const char *tillShortName; // 'nazwa skr. dla kasy'
};

struct FieldLine {
    int16_t keyHigh; // 0: no stock item
    int16_t keyLow;
    int32_t quantity; // thousandths of a base unit
    const char *name; // the line's name as printed: its own, or its item's
};

struct FieldDocument {
    const char *fileName; // as the check's list of runs names the document
    const char *title;
    int16_t quantityDecimals;
    const char *auxText; // uwagi1_40x1 before printing
    const FieldItem *items;
    int itemCount;
    const FieldLine *lines;
    int lineCount;
};
