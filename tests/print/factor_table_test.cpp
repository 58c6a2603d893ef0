// The package factor table as the computation leaves it, seen from inside:
// the print routines are linked into this test and call the stand-in host,
// which stands beside it, directly.
#include "frame/frame.h"
#include "print/package_computation.h"
#include "standin/standin_control.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

namespace {

class FactorTable : public ::testing::Test {
protected:
    void SetUp() override {
        StandinReset();
        HostModule = GetModuleHandleA("VELTRA");
        ASSERT_NE(HostModule, nullptr);
    }
    void TearDown() override {
        EmptyPackageFactorTable();
        EXPECT_EQ(StandinLiveBlocks(), 0);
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
    PackageFactorTable.entries[0].itemKeyLow = 6;
    EXPECT_EQ(FindPackageFactor(1, 5), 99.0);
}

TEST_F(FactorTable, EmptyingReleasesTheBlock) {
    EXPECT_EQ(FindPackageFactor(1, 5), 0.0); // nothing computed yet
    StandinAddItem(1, 5, "A", "4");
    ASSERT_EQ(Compute({{1, 5, 8000, nullptr}}), 1);
    EXPECT_EQ(StandinLiveBlocks(), 1);
    EmptyPackageFactorTable();
    EXPECT_EQ(PackageFactorTable.entries, nullptr);
    EXPECT_EQ(PackageFactorTable.count, 0);
    EXPECT_EQ(PackageFactorTable.capacity, 0);
    EXPECT_EQ(FindPackageFactor(1, 5), 0.0);
    EXPECT_EQ(StandinLiveBlocks(), 0);
    EmptyPackageFactorTable(); // an empty table frees nothing
    EXPECT_EQ(StandinFaultCount(), 0) << StandinFault(0);
}

} // namespace
