// One entry of the document's factor table: the factor of a line's stock item
// (base units per bulk package, typed by the user into the item's "nazwa skr.
// dla kasy"), and the table's three values.
#pragma once

#include <cstdint>

#pragma pack(push, 4)
struct PackageFactor {
    double unitsPerPackage; // as read from the item's text; IsUsable admitted it
    int16_t itemKeyHigh;    // the stock item's key, as the document line gives it
    int16_t itemKeyLow;
};
#pragma pack(pop)
static_assert(sizeof(PackageFactor) == 12, "entries follow each other every 12 bytes");

struct FactorTable {
    PackageFactor *entries; // from HostAlloc; null when empty
    int32_t count;          // entries filled
    int32_t capacity;       // the line count of the document last computed
};
