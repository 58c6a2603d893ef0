// The document's bulk packages: the factor of each line's stock item (base
// units per bulk package, typed by the user into the item's "nazwa skr. dla
// kasy") and the document's total, which stands in the auxiliary field
// uwagi1_40x1 while the document prints.
#pragma once

#include "print/host_records.h"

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

inline constexpr int SavedAuxTextSize = 64;

extern FactorTable PackageFactorTable;
// The field's text from before the total was written, and the total's text as
// the plug-in wrote it while it has not been taken out again. A field that no
// longer holds that text holds the user's or the host's, which is theirs to
// keep: it is neither put back nor overwritten by an older text.
extern char SavedAuxText[SavedAuxTextSize];
extern bool AuxTotalWritten;
extern char WrittenAuxTotal[AuxTextLength + 1];

// Whether the field still holds the total that the plug-in wrote into it.
bool AuxFieldHoldsOwnTotal(const char *field);

int32_t ObliczIloscOpakowanZbiorczych(DocLine **lines, int32_t lineCount);
// The factor of the table's first entry with this key, 0.0 when none has it;
// through the index (print/factor_index.h) while there is one.
double FindPackageFactor(int16_t itemKeyHigh, int16_t itemKeyLow);
// Frees the block and the index, and sets all three values to zero.
void EmptyPackageFactorTable();
