// The document's factor table, which the computation fills when printing
// begins and the quantity cells read while it prints.
#pragma once

#include "print/package_factor.h"

#include <cstdint>

extern FactorTable PackageFactorTable;

// The table's first entry with this key, null when none has it.
const PackageFactor *FindPackageFactorEntry(int16_t itemKeyHigh, int16_t itemKeyLow);
// Its factor, 0.0 when none has it.
double FindPackageFactor(int16_t itemKeyHigh, int16_t itemKeyLow);
// Builds the lookup over the entries the table holds now; without memory for
// it, lookups scan the table, with the same results.
void IndexPackageFactorTable();
// Frees the block and the lookup, and sets all three values to zero.
void EmptyPackageFactorTable();
