// The package factor table as the computation leaves it, seen from inside:
// the print routines are linked into this test and call the stand-in host,
// which stands beside it, directly.
#include "frame/frame.h"
#include "print/factor_index.h"
#include "print/factor_table.h"
#include "print/package_computation.h"
#include "print/print_cleanup.h"
#include "standin/standin_control.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Index memory that the test counts, or that is never there.
int liveIndexBlocks;
void *CountedTake(size_t bytes) {
    ++liveIndexBlocks;
    return std::malloc(bytes);
}
void CountedGive(void *block) {
    --liveIndexBlocks;
    std::free(block);
}
void *NoMemory(size_t) { return nullptr; }
const IndexMemory CountedMemory = {&CountedTake, &CountedGive};
// Blocks that start one byte past a multiple of 16: the index must still fit
// its slots in them, and give each back as it took it.
constexpr size_t OddStart = 17;
void *OddTake(size_t bytes) { return static_cast<char *>(CountedTake(bytes + OddStart)) + OddStart; }
void OddGive(void *block) { CountedGive(static_cast<char *>(block) - OddStart); }

class FactorTable : public ::testing::Test {
protected:
    void SetUp() override {
        StandinReset();
        HostModule = GetModuleHandleA("VELTRA");
        ASSERT_NE(HostModule, nullptr);
        liveIndexBlocks = 0;
        FactorIndexMemory = CountedMemory;
    }
    void TearDown() override {
        EmptyPackageFactorTable();
        EXPECT_EQ(StandinLiveBlocks(), 0);
        EXPECT_EQ(liveIndexBlocks, 0);
        FactorIndexMemory = {&std::malloc, &std::free};
    }
    int32_t Compute(const std::vector<StandinLine> &lines) {
        lines_.assign(lines.size(), DocLine{});
        pointers_.clear();
        for (size_t i = 0; i < lines.size(); ++i) {
            lines_[i].quantity = lines[i].quantity;
            lines_[i].itemKeyHigh = lines[i].itemKeyHigh;
            lines_[i].itemKeyLow = lines[i].itemKeyLow;
            pointers_.push_back(&lines_[i]);
        }
        return ObliczIloscOpakowanZbiorczych(pointers_.data(), static_cast<int32_t>(lines.size()));
    }

private:
    std::vector<DocLine> lines_;
    std::vector<DocLine *> pointers_;
};

TEST_F(FactorTable, OneEntryPerLineWithAFactorInLineOrder) {
    StandinAddItem(1, 5, "A", "4");
    StandinAddItem(2, 5, "B", "8");
    StandinAddItem(5, 1, "C", "3");
    StandinAddItem(-1, -32768, "D", "2");
    StandinAddItem(3, 3, "E", "");
    ASSERT_EQ(Compute({{1, 5, 8000, nullptr},
                       {0, 9, 1000, nullptr},
                       {1, 5, 4000, nullptr},
                       {3, 3, 1000, nullptr},
                       {2, 5, 1000, nullptr},
                       {5, 1, 1000, nullptr},
                       {-1, -32768, 1000, nullptr}}),
              1);
    EXPECT_EQ(PackageFactorTable.capacity, 7);
    ASSERT_EQ(PackageFactorTable.count, 5);
    const struct {
        double factor;
        int16_t high, low;
    } expected[] = {{4, 1, 5}, {4, 1, 5}, {8, 2, 5}, {3, 5, 1}, {2, -1, -32768}};
    const auto *bytes = reinterpret_cast<const uint8_t *>(PackageFactorTable.entries);
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // 12 bytes an entry: the factor, then the high part, then the low part.
        double factor;
        int16_t high, low;
        std::memcpy(&factor, bytes + 12 * i, 8);
        std::memcpy(&high, bytes + 12 * i + 8, 2);
        std::memcpy(&low, bytes + 12 * i + 10, 2);
        EXPECT_EQ(factor, expected[i].factor);
        EXPECT_EQ(high, expected[i].high);
        EXPECT_EQ(low, expected[i].low);
    }
    EXPECT_EQ(FindPackageFactor(1, 5), 4.0);
    EXPECT_EQ(FindPackageFactor(5, 1), 3.0);
    EXPECT_EQ(FindPackageFactor(-1, -32768), 2.0);
    EXPECT_EQ(FindPackageFactor(5, 2), 0.0);  // no such item
    EXPECT_EQ(FindPackageFactor(0, 9), 0.0);  // the line without a stock item
    EXPECT_EQ(FindPackageFactor(3, 3), 0.0);  // an item without a factor
    EXPECT_EQ(FindPackageFactor(-1, 0), 0.0);
}

TEST_F(FactorTable, FirstEntryOfAnItemIsFound) {
    StandinAddItem(1, 5, "A", "4");
    ASSERT_EQ(Compute({{1, 5, 8000, nullptr}, {1, 5, 4000, nullptr}}), 1);
    ASSERT_EQ(PackageFactorTable.count, 2);
    PackageFactorTable.entries[1].unitsPerPackage = 99;
    EXPECT_EQ(FindPackageFactor(1, 5), 4.0);
}

// Without an index the scan decides, over the table as it stands.
TEST_F(FactorTable, ScanFindsTheFirstEntryOfAnItem) {
    FactorIndexMemory.take = &NoMemory;
    StandinAddItem(1, 5, "A", "4");
    ASSERT_EQ(Compute({{1, 5, 8000, nullptr}, {1, 5, 4000, nullptr}}), 1);
    ASSERT_FALSE(FactorIndexExists());
    PackageFactorTable.entries[1].unitsPerPackage = 99;
    EXPECT_EQ(FindPackageFactor(1, 5), 4.0);
    PackageFactorTable.entries[0].itemKeyLow = 6;
    EXPECT_EQ(FindPackageFactor(1, 5), 99.0);
}

// The position of the first entry with the key, read from the table's bytes,
// plus one; 0 when no entry has it.
int32_t FirstPositionByScan(int16_t high, int16_t low) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(PackageFactorTable.entries);
    for (int32_t i = 0; i < PackageFactorTable.count; ++i) {
        int16_t entryHigh, entryLow;
        std::memcpy(&entryHigh, bytes + 12 * i + 8, 2);
        std::memcpy(&entryLow, bytes + 12 * i + 10, 2);
        if (entryHigh == high && entryLow == low)
            return i + 1;
    }
    return 0;
}

// Documents of many sizes over keys that differ in one half only, of both
// signs and at both ends of the range, each item on many lines, with lines
// that get no entry in between. Every entry's factor is then replaced by its
// position plus one, so that a lookup tells which entry it found: for every
// key, found or not, asked in any order, it must be the first, with the index
// and without it.
TEST_F(FactorTable, LookupFindsTheFirstEntryOfEveryKey) {
    const int16_t halves[] = {1, -1, 2, 5, -5, 0, 255, 256, -256, 32767, -32768, 12345};
    std::vector<std::pair<int16_t, int16_t>> keys;
    for (int16_t high : halves)
        for (int16_t low : halves)
            if (high != 0)
                keys.push_back({high, low});
    for (size_t i = 0; i < keys.size(); ++i)
        // Every fifth item has no usable factor.
        StandinAddItem(keys[i].first, keys[i].second, "T", i % 5 == 0 ? "abc" : "6");
    std::vector<std::pair<int16_t, int16_t>> absent = {{3, 1}, {1, 3}, {-2, -1}, {0, 1}, {32766, -32768}};

    const struct {
        const char *label;
        IndexMemory memory;
        bool indexed;
    } ways[] = {{"with the index", CountedMemory, true},
                {"with the index in a block off a multiple of 16", {&OddTake, &OddGive}, true},
                {"without memory for it", {&NoMemory, &CountedGive}, false}};
    for (const auto &way : ways) {
        FactorIndexMemory = way.memory;
        uint32_t state = 12345;
        for (int32_t size : {1, 2, 3, 7, 40, 131, 1000, 5000}) {
            SCOPED_TRACE(std::string(way.label) + ", " + std::to_string(size) + " lines");
            std::vector<StandinLine> lines;
            for (int32_t i = 0; i < size; ++i) {
                state = state * 1103515245u + 12345u;
                const auto &key = keys[(state >> 8) % keys.size()];
                lines.push_back({(state >> 4) % 13 == 0 ? int16_t(0) : key.first, key.second, 1000, nullptr});
            }
            ASSERT_EQ(Compute(lines), 1);
            ASSERT_EQ(FactorIndexExists(), way.indexed && PackageFactorTable.count > 0);
            for (int32_t i = 0; i < PackageFactorTable.count; ++i)
                PackageFactorTable.entries[i].unitsPerPackage = i + 1;
            // The index copies the entries it finds, so it is built anew over them.
            IndexPackageFactorTable();
            ASSERT_EQ(FactorIndexExists(), way.indexed && PackageFactorTable.count > 0);
            // Every key, then the lines as the host prints them (in order,
            // each cell also asked twice, and backwards), then keys not there.
            std::vector<std::pair<int16_t, int16_t>> asked = keys;
            for (const StandinLine &line : lines)
                asked.push_back({line.itemKeyHigh, line.itemKeyLow});
            for (const StandinLine &line : lines)
                asked.insert(asked.end(), 2, {line.itemKeyHigh, line.itemKeyLow});
            for (auto line = lines.rbegin(); line != lines.rend(); ++line)
                asked.push_back({line->itemKeyHigh, line->itemKeyLow});
            for (const auto &key : asked)
                ASSERT_EQ(FindPackageFactor(key.first, key.second), FirstPositionByScan(key.first, key.second))
                    << key.first << "," << key.second;
            for (const auto &key : absent)
                ASSERT_EQ(FindPackageFactor(key.first, key.second), 0.0) << key.first << "," << key.second;
        }
        EmptyPackageFactorTable();
    }
}

// Whatever empties the table gives the index's memory back with it: the
// cleanup, the next computation (also one that fails for memory), and a
// direct emptying. A document without entries takes none.
TEST_F(FactorTable, IndexIsReleasedWheneverTheTableIsEmptied) {
    StandinAddItem(1, 5, "A", "4");
    StandinAddItem(2, 5, "B", "");
    const std::vector<StandinLine> document = {{1, 5, 8000, nullptr}, {2, 5, 1000, nullptr}};
    PrintColumn column{}; // not taken over: the cleanup leaves it alone

    ASSERT_EQ(Compute(document), 1);
    EXPECT_EQ(liveIndexBlocks, 1);
    ASSERT_EQ(Compute(document), 1); // the next document's index replaces it
    EXPECT_EQ(liveIndexBlocks, 1);
    EXPECT_EQ(FindPackageFactor(1, 5), 4.0);

    ZwolnijDane(&column);
    EXPECT_EQ(liveIndexBlocks, 0);
    EXPECT_FALSE(FactorIndexExists());
    EXPECT_EQ(FindPackageFactor(1, 5), 0.0);

    ASSERT_EQ(Compute(document), 1);
    StandinSetAllocMode(1);
    EXPECT_EQ(Compute(document), 0);
    StandinSetAllocMode(0);
    EXPECT_EQ(liveIndexBlocks, 0);
    EXPECT_FALSE(FactorIndexExists());
    EXPECT_EQ(FindPackageFactor(1, 5), 0.0);

    ASSERT_EQ(Compute(document), 1);
    EmptyPackageFactorTable();
    EXPECT_EQ(liveIndexBlocks, 0);
    EXPECT_FALSE(FactorIndexExists());

    ASSERT_EQ(Compute({{2, 5, 1000, nullptr}}), 1);
    EXPECT_EQ(PackageFactorTable.count, 0);
    EXPECT_EQ(liveIndexBlocks, 0);
    EXPECT_EQ(FindPackageFactor(2, 5), 0.0);
    EXPECT_EQ(StandinFaultCount(), 0) << StandinFault(0);
}

// Sixteen bytes a slot (a copy of the entry and its position), five fourths
// of a slot an entry or more, rounded up to a power of two, a bit an entry,
// and room to start the slots at a multiple of 16; nothing for a table
// without entries or past the address space.
TEST(FactorIndexSize, AtMostFortyBytesAndABitAnEntry) {
    const struct {
        int32_t entries;
        size_t bytes;
    } cases[] = {{0, 0},
                 {-1, 0},
                 {1, 32 + 4 + 15},
                 {2, 64 + 4 + 15},
                 {3, 64 + 4 + 15},
                 {4, 128 + 4 + 15},
                 {5, 128 + 4 + 15},
                 {1000, 32768 + 128 + 15},
                 {65536, 2097152 + 8192 + 15},
                 {65537, 2097152 + 8196 + 15},
                 {100000, 2097152 + 12500 + 15},
                 {104857, 2097152 + 13108 + 15},
                 {104858, 4194304 + 13108 + 15},
                 {INT32_MAX, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(FactorIndexBytes(c.entries), c.bytes) << c.entries;
}

} // namespace
