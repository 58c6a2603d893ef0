// The shortcut for cells of whole thousandths against the general
// composition it stands in for: wherever ComposeWholeThousandthsCell takes a
// cell, its text must be ComposeQuantityCell's of the thousandths × 0.001,
// byte for byte; where it declines, it writes nothing. Every whole thousandth
// of a wide range is tried with every decimals setting and both signs, then
// random and edge values over the whole range the shortcut admits.
//
// The products × 0.001 are those of double precision, as the plug-in
// computes them in its own x87 mode: the test runs under 0x027F.
#include "print/cell_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

uint64_t BitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class WholeCell : public testing::Test {
protected:
    void SetUp() override {
        __asm__ volatile("fnstcw %0" : "=m"(ownControlWord_));
        const uint16_t doublePrecision = 0x027F;
        __asm__ volatile("fldcw %0" : : "m"(doublePrecision));
    }
    void TearDown() override {
        __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(ownControlWord_));
        std::printf("[ counts   ] %llu cells compared, %llu taken by the shortcut\n", compared_, taken_);
    }

    // Whether the shortcut took the cell; when it did, its text must be the
    // general composition's.
    bool Compare(double unitThousandths, int decimals, bool withPackages, double packageThousandths) {
        char shortcut[64];
        std::memset(shortcut, '#', sizeof shortcut);
        const volatile double thousandth = 0.001; // not folded: multiplied under the test's mode
        const double units = unitThousandths * thousandth;
        const double packages = packageThousandths * thousandth;
        compared_++;
        const bool took = ComposeWholeThousandthsCell(shortcut, BitsOf(unitThousandths), decimals, withPackages,
                                                      BitsOf(packageThousandths));
        if (!took) {
            EXPECT_EQ(std::string(shortcut, sizeof shortcut), std::string(sizeof shortcut, '#'))
                << "declined, yet wrote";
            return false;
        }
        taken_++;
        char general[1024];
        ComposeQuantityCell(general, sizeof general, units, decimals, withPackages, packages);
        EXPECT_LE(std::strlen(shortcut), MaxWholeCellLength);
        EXPECT_STREQ(shortcut, general) << unitThousandths << " thousandths, " << decimals << " decimals, "
                                        << (withPackages ? "packages " : "no packages ") << packageThousandths;
        return true;
    }

    unsigned long long compared_ = 0;
    unsigned long long taken_ = 0;
    uint16_t ownControlWord_ = 0;
};

constexpr int32_t WideRange = 1000000; // thousandths: up to 1000 units either way

TEST_F(WholeCell, EveryThousandthOfAWideRangeWithEveryDecimalsSetting) {
    for (int decimals = 0; decimals <= 9; ++decimals)
        for (int32_t u = -WideRange; u <= WideRange; ++u) {
            Compare(u, decimals, false, 0.0);
            if (HasFailure())
                return;
        }
}

TEST_F(WholeCell, EveryPackageCountOfAWideRange) {
    for (int32_t p = -WideRange; p <= WideRange; ++p) {
        Compare(12000.0, 3, true, p);
        if (HasFailure())
            return;
    }
}

TEST_F(WholeCell, RandomCellsOverTheWholeRange) {
    std::mt19937 random(26);
    std::uniform_int_distribution<int32_t> whole(-2147483647, 2147483647);
    std::uniform_int_distribution<int> digits(0, 9);
    std::uniform_int_distribution<int> decimalsSetting(0, 9);
    for (int i = 0; i < 1000000; ++i) {
        // Uniform over the range, and as often of every length of digits.
        const int32_t scale = static_cast<int32_t>(std::pow(10.0, digits(random)));
        const int32_t u = i % 2 == 0 ? whole(random) : whole(random) % scale;
        const int32_t p = i % 3 == 0 ? whole(random) : whole(random) % scale;
        Compare(u, decimalsSetting(random), i % 4 != 0, p);
        if (HasFailure())
            return;
    }
}

TEST_F(WholeCell, EdgesTakenAndDeclined) {
    const double largest = 2147483647.0; // 2^31 - 1
    for (int decimals = 0; decimals <= 9; ++decimals)
        for (double u : {0.0, -0.0, 1.0, -1.0, largest, -largest, largest - 1, 999999999.0, 1000000000.0})
            for (double p : {0.0, -0.0, 4.0, -4.0, largest, -largest, 6.0, -994.0}) {
                EXPECT_TRUE(Compare(u, decimals, true, p)) << u << " " << p << " " << decimals;
                if (HasFailure())
                    return;
            }
    const double infinity = std::numeric_limits<double>::infinity();
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double units;
        int decimals;
        bool withPackages;
        double packages;
        const char *why;
    } declined[] = {
        {2147483648.0, 3, false, 0.0, "units at 2^31"},
        {-2147483648.0, 3, false, 0.0, "units at -2^31"},
        {1e300, 3, false, 0.0, "units far past 2^31"},
        {1000.5, 3, false, 0.0, "units not whole"},
        {0.25, 3, false, 0.0, "units below one, not zero"},
        {4.9e-324, 3, false, 0.0, "units subnormal"},
        {infinity, 3, false, 0.0, "units infinite"},
        {notANumber, 3, false, 0.0, "units not a number"},
        {1000.0, 10, false, 0.0, "decimals above 9"},
        {1000.0, -1, false, 0.0, "decimals negative (printf's 6)"},
        {1500.0, 0, false, 0.0, "a tie at no decimals"},
        {-1050.0, 1, false, 0.0, "a tie at one decimal"},
        {1005.0, 2, false, 0.0, "a tie at two decimals"},
        {1000.0, 3, true, 2145.0, "packages at a tie"},
        {1000.0, 3, true, -5.0, "negative packages at a tie"},
        {1000.0, 3, true, 2147483648.0, "packages at 2^31"},
        {1000.0, 3, true, 0.5, "packages not whole"},
        {1000.0, 3, true, infinity, "packages infinite"},
    };
    for (const auto &c : declined)
        EXPECT_FALSE(Compare(c.units, c.decimals, c.withPackages, c.packages)) << c.why;
    // A tie in the packages means nothing when the cell shows none.
    EXPECT_TRUE(Compare(1000.0, 3, false, 2145.0));
}

} // namespace
