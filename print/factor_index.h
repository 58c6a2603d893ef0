// Where each item's first entry stands in the PackageFactorTable, so that a
// quantity cell finds its line's factor in a few steps however long the
// document is. The table itself stays as it is (one host block, entries in
// line order); the index beside it lives in the plug-in's own memory and is
// only a shortcut: without it the lookup scans the table, with the same result.
#pragma once

#include "print/package_computation.h"

#include <cstddef>
#include <cstdint>

// Open addressing over the 32-bit key pair: each slot holds the position of an
// entry plus one, 0 for a free slot; at most half the slots are used. Beside
// the slots, one bit an entry tells whether it is the first of its key.
//
// The host prints the cells in line order, and the entries stand in line
// order, so the entry a cell wants is most often the one after the entry the
// cell before it found. When that one has the key and is the first of it,
// the lookup takes it without touching the slots: reading the table and the
// bits from start to end costs far less, in a long document, than jumping
// about the slots.
struct FactorIndex {
    uint32_t *slots;     // null: no index, the table is scanned
    uint32_t *firstBits; // bit p: entry p is the first of its key
    uint32_t slotBits;   // the slot count is 2 to this power, at least 2
    int32_t nextPosition; // the entry after the one found last
};

extern FactorIndex PackageFactorIndex;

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

// The table's first entry with this key, found through the index, which must
// exist and be built over this table; null when the table has none.
const PackageFactor *IndexedPackageFactor(const FactorTable &table, int16_t itemKeyHigh, int16_t itemKeyLow);
