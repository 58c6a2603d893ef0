#include "print/factor_index.h"

#include <cstdlib>
#include <cstring>

IndexMemory FactorIndexMemory = {&std::malloc, &std::free};

namespace {

// Open addressing over the 32-bit key pair: each slot holds a copy of the
// first entry of its key, beside that entry's position plus one (0 for a free
// slot); at most four fifths of the slots are used. A slot is 16 bytes and
// the slots start at a multiple of 16 in the block, so a lookup that finds
// its key in the first slot it probes reads one cache line: a host that asks
// for the cells in no order pays for one far read, not for a far slot and
// then the far entry that it points to. Beside the slots, one bit an entry
// tells whether it is the first of its key.
//
// The host prints the cells in line order, and the entries stand in line
// order, so the entry a cell wants is most often the one after the entry the
// cell before it found. When that one has the key and is the first of it,
// the lookup takes it without touching the slots: reading the table and the
// bits from start to end costs far less, in a long document, than jumping
// about the slots. A host that asks for the cells in another order would pay
// for that guess with a read of a far entry each time: once a guess has
// failed, the lookup goes straight to the slots, and guesses again when the
// slots find the entry that the guess would have found.
struct IndexSlot {
    PackageFactor first; // copied as bytes: the factor is never loaded here
    uint32_t positionPlusOne;
};
constexpr size_t SlotAlignment = 16;
static_assert(sizeof(IndexSlot) == SlotAlignment, "a slot never straddles a cache line");

struct FactorIndex {
    void *block;          // as the memory's source gave it; null: no index
    IndexSlot *slots;     // null: no index, the table is scanned
    uint32_t *firstBits;  // bit p: entry p is the first of its key
    uint32_t slotBits;    // the slot count is 2 to this power, at least 2
    int32_t nextPosition; // the entry after the one found last
    bool guessing;        // the cells come in line order, as far as the last ones tell
};

FactorIndex PackageFactorIndex;

uint32_t KeyOf(int16_t itemKeyHigh, int16_t itemKeyLow) {
    return static_cast<uint32_t>(static_cast<uint16_t>(itemKeyHigh)) << 16 | static_cast<uint16_t>(itemKeyLow);
}

bool SameKey(const PackageFactor &entry, uint32_t key) {
    return KeyOf(entry.itemKeyHigh, entry.itemKeyLow) == key;
}

// Multiplying by 2^32 divided by the golden ratio spreads neighbouring keys,
// and keys a power of two apart, over the whole index; the top bits of the
// product are the best mixed, so the slot is taken from them.
uint32_t FirstSlot(uint32_t key, uint32_t slotBits) { return key * 2654435769u >> (32 - slotBits); }

uint32_t SlotMask(uint32_t slotBits) { return (uint32_t(1) << slotBits) - 1; }

// Slots for five fourths of the entries at least keep the probes short
// enough, for keys found or not: in 16-byte slots, four to a cache line, most
// probes end in the line where they start, and fewer slots leave more of the
// caches to the host's records.
uint32_t SlotBitsFor(int32_t count) {
    uint32_t bits = 1;
    while ((uint64_t(4) << bits) < 5 * static_cast<uint64_t>(count))
        bits++;
    return bits;
}

uint64_t FirstBitWords(int32_t count) { return (static_cast<uint64_t>(count) + 31) / 32; }

bool IsFirstOfItsKey(int32_t position) {
    return (PackageFactorIndex.firstBits[position >> 5] >> (position & 31) & 1) != 0;
}

} // namespace

size_t FactorIndexBytes(int32_t count) {
    if (count <= 0)
        return 0;
    // The source's blocks need not start at a multiple of a slot.
    const uint64_t bytes = (uint64_t(1) << SlotBitsFor(count)) * sizeof(IndexSlot) +
                           FirstBitWords(count) * sizeof(uint32_t) + SlotAlignment - 1;
    // Half of a 32-bit address space is more than a process can ever have in
    // one piece; beyond it the size would not even be a size_t.
    return bytes > SIZE_MAX / 2 ? 0 : static_cast<size_t>(bytes);
}

void ReleaseFactorIndex() {
    if (PackageFactorIndex.block != nullptr)
        FactorIndexMemory.give(PackageFactorIndex.block);
    PackageFactorIndex = FactorIndex{};
}

void IndexPackageFactors(const FactorTable &table) {
    ReleaseFactorIndex();
    const size_t bytes = FactorIndexBytes(table.count);
    void *block = bytes != 0 ? FactorIndexMemory.take(bytes) : nullptr;
    if (block == nullptr)
        return;
    std::memset(block, 0, bytes);
    const uint32_t slotBits = SlotBitsFor(table.count);
    const uint32_t mask = SlotMask(slotBits);
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(block) + SlotAlignment - 1) & ~(SlotAlignment - 1);
    auto *slots = reinterpret_cast<IndexSlot *>(aligned);
    auto *firstBits = reinterpret_cast<uint32_t *>(slots + (size_t(1) << slotBits));

    for (int32_t position = 0; position < table.count; ++position) {
        const PackageFactor &entry = table.entries[position];
        const uint32_t key = KeyOf(entry.itemKeyHigh, entry.itemKeyLow);
        uint32_t slot = FirstSlot(key, slotBits);
        // A key already there came from an earlier line: its entry stays the one found.
        while (slots[slot].positionPlusOne != 0 && !SameKey(slots[slot].first, key))
            slot = (slot + 1) & mask;
        if (slots[slot].positionPlusOne == 0) {
            std::memcpy(&slots[slot].first, &entry, sizeof entry);
            slots[slot].positionPlusOne = static_cast<uint32_t>(position) + 1;
            firstBits[position >> 5] |= uint32_t(1) << (position & 31);
        }
    }
    PackageFactorIndex = {block, slots, firstBits, slotBits, 0, true};
}

bool FactorIndexExists() { return PackageFactorIndex.slots != nullptr; }

bool FindIndexedFactor(const FactorTable &table, int16_t itemKeyHigh, int16_t itemKeyLow,
                       const PackageFactor *&found) {
    if (!FactorIndexExists())
        return false;
    const uint32_t key = KeyOf(itemKeyHigh, itemKeyLow);
    const int32_t next = PackageFactorIndex.nextPosition;
    if (PackageFactorIndex.guessing && next < table.count && SameKey(table.entries[next], key) &&
        IsFirstOfItsKey(next)) {
        PackageFactorIndex.nextPosition = next + 1;
        found = &table.entries[next];
        return true;
    }

    const IndexSlot *slots = PackageFactorIndex.slots;
    const uint32_t mask = SlotMask(PackageFactorIndex.slotBits);
    // A fifth of the slots at least is free, so every probe ends.
    for (uint32_t slot = FirstSlot(key, PackageFactorIndex.slotBits);; slot = (slot + 1) & mask) {
        const IndexSlot &candidate = slots[slot];
        if (candidate.positionPlusOne == 0) {
            found = nullptr;
            return true;
        }
        if (SameKey(candidate.first, key)) {
            const int32_t position = static_cast<int32_t>(candidate.positionPlusOne - 1);
            PackageFactorIndex.guessing = position == next;
            PackageFactorIndex.nextPosition = position + 1;
            found = &candidate.first;
            return true;
        }
    }
}
