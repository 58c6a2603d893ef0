// Where each item's first entry stands in the PackageFactorTable, so that a
// quantity cell finds its line's factor in a few steps however long the
// document is. The table itself stays as it is (one host block, entries in
// line order); the index beside it lives in the plug-in's own memory and is
// only a shortcut: without it the lookup scans the table, with the same result.
// It holds a copy of each item's first entry, so the table's entries must not
// change while it stands.
#pragma once

#include "print/package_factor.h"

#include <cstddef>
#include <cstdint>

// Where the index's memory comes from: the C runtime's heap. Tests put their
// own source here to see every block come back, or to have none to give.
struct IndexMemory {
    void *(*take)(size_t bytes); // null when there is none
    void (*give)(void *block);
};
extern IndexMemory FactorIndexMemory;

// Bytes an index over count entries takes (one block); 0 when no index is
// made for it (no entries, or more than the address space could hold).
size_t FactorIndexBytes(int32_t count);

// Replaces the index by one over the table's entries; without memory for it
// there is none, and lookups scan.
void IndexPackageFactors(const FactorTable &table);
void ReleaseFactorIndex();

// Whether an index stands; lookups without one scan the table.
bool FactorIndexExists();

// False when no index stands. Else true, with found the table's first entry
// with this key or the index's copy of it, as the table stood when the index
// was built (null when it has none); the index must be built over this table.
bool FindIndexedFactor(const FactorTable &table, int16_t itemKeyHigh, int16_t itemKeyLow,
                       const PackageFactor *&found);
