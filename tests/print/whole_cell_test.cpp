// The shortcuts of a cell against what they stand in for. Wherever
// ComposeWholeThousandthsCell takes a cell, its text must be
// ComposeQuantityCell's of the thousandths × 0.001, byte for byte (ties at
// the last decimal included, which only the product's double decides); where
// it declines, it writes nothing. Every whole thousandth of a wide range is
// tried with every decimals setting and both signs, then random, tie and edge
// values over the whole range the shortcut admits. And QuotientBits, the
// packages of a whole-number factor in integers, must be the bits of the
// division of the two doubles, for every thousandth of a range by every factor
// up to 1,000, and for random and edge ones over the whole range.
//
// A cell is "  " units "/" packages: the units and the packages are composed
// each on its own, from the host's rounding of the quantity and of the
// quotient, so the units of every thousandth with every decimals setting, the
// packages of every count, and the quotient of every quantity by every factor
// cover every cell of those ranges together. tests/reference/
// whole_cell_enumeration.cpp runs the full ranges: every quotient of -1,000,000
// to 1,000,000 thousandths by the factors 1 to 1,000, and every tie below 2^31.
//
// The products × 0.001 and the quotients are those of double precision, as
// the plug-in computes them in its own x87 mode: the test runs under 0x027F.
#include "print/cell_text.h"
#include "print/double_arithmetic.h"
#include "print/double_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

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

// Whether the text of a tie shows it rounded away from zero: its digits then
// stand above the thousandths' own, cut at the decimals.
bool RoundsAway(const char *text, int32_t tie, int decimals) {
    long long shown = 0;
    for (const char *at = text; *at != '\0'; ++at)
        if (*at >= '0' && *at <= '9')
            shown = shown * 10 + (*at - '0');
    for (int d = decimals; d < 3; ++d)
        shown *= 10;
    return shown > tie;
}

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
    const double largest = 2147483648.0; // 2^31
    for (int decimals = 0; decimals <= 9; ++decimals)
        for (double u : {0.0, -0.0, 1.0, -1.0, largest, -largest, largest - 1, 999999999.0, 1000000000.0, 1500.0,
                         -1050.0, 1005.0, 2147483645.0, -2147483500.0})
            for (double p : {0.0, -0.0, 4.0, -4.0, largest, -largest, 6.0, -994.0, 2145.0, -5.0, 2147483645.0}) {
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
        {2147483649.0, 3, false, 0.0, "units past 2^31"},
        {-2147483649.0, 3, false, 0.0, "units past -2^31"},
        {4294967296.0, 3, false, 0.0, "units at 2^32"},
        {1e300, 3, false, 0.0, "units far past 2^31"},
        {1000.5, 3, false, 0.0, "units not whole"},
        {0.25, 3, false, 0.0, "units below one, not zero"},
        {4.9e-324, 3, false, 0.0, "units subnormal"},
        {infinity, 3, false, 0.0, "units infinite"},
        {notANumber, 3, false, 0.0, "units not a number"},
        {1000.0, 10, false, 0.0, "decimals above 9"},
        {1000.0, -1, false, 0.0, "decimals negative (printf's 6)"},
        {1000.0, 3, true, 2147483649.0, "packages past 2^31"},
        {1000.0, 3, true, 0.5, "packages not whole"},
        {1000.0, 3, true, infinity, "packages infinite"},
    };
    for (const auto &c : declined)
        EXPECT_FALSE(Compare(c.units, c.decimals, c.withPackages, c.packages)) << c.why;
    // Packages the shortcut cannot compose mean nothing when the cell shows none.
    EXPECT_TRUE(Compare(1000.0, 3, false, 0.5));
}

// Ties at 0, 1 and 2 decimals over the whole range, where the product's
// double lies a hair to either side of the exact half and its text decides.
TEST_F(WholeCell, RandomTiesOverTheWholeRange) {
    std::mt19937 random(33);
    std::uniform_int_distribution<int32_t> whole(0, 214748363);
    unsigned long long up = 0;
    for (int i = 0; i < 1000000; ++i) {
        const int decimals = i % 3;
        const int32_t half = decimals == 0 ? 500 : decimals == 1 ? 50 : 5;
        const int32_t unit = 2 * half;
        const int32_t tie = whole(random) / (unit / 10) * unit + half;
        char text[64];
        const double signedTie = i % 2 == 0 ? tie : -static_cast<double>(tie);
        Compare(signedTie, decimals, true, signedTie);
        if (HasFailure())
            return;
        ComposeWholeThousandthsCell(text, BitsOf(tie), decimals, false, 0);
        up += std::strlen(text) > 0 && RoundsAway(text, tie, decimals);
    }
    // Both ways occur: the rule is no plain half away from zero, nor to even.
    EXPECT_GT(up, 100000u);
    EXPECT_LT(up, 900000u);
}

uint64_t DividedBits(int32_t dividend, double factor) {
    const volatile double divisor = factor; // divided under the test's mode, not folded
    return BitsOf(static_cast<double>(dividend) / divisor);
}

WholeFactor FactorOf(double value) {
    WholeFactor factor{};
    EXPECT_TRUE(WholeFactorOf(BitsOf(value), factor)) << value;
    return factor;
}

class WholeQuotient : public WholeCell {};

TEST_F(WholeQuotient, EveryQuantityOfARangeByEveryFactorUpTo1000) {
    constexpr int32_t Range = 100000;
    for (int32_t f = 1; f <= 1000; ++f) {
        const WholeFactor factor = FactorOf(f);
        const WholeFactor negative = FactorOf(-f);
        for (int32_t q = -Range; q <= Range; ++q) {
            if (QuotientBits(q, factor) != DividedBits(q, f) || QuotientBits(q, negative) != DividedBits(q, -f)) {
                ADD_FAILURE() << q << " / " << f << ": " << std::hex << QuotientBits(q, factor) << " for "
                              << DividedBits(q, f);
                return;
            }
        }
    }
}

TEST_F(WholeQuotient, RandomAndEdgeQuantitiesAndFactors) {
    std::mt19937 random(2053);
    std::uniform_int_distribution<uint32_t> any;
    std::uniform_int_distribution<int> bits(1, 32);
    const auto check = [&](int32_t q, double f) {
        const uint64_t expected = DividedBits(q, f);
        const uint64_t got = QuotientBits(q, FactorOf(f));
        EXPECT_EQ(got, expected) << q << " / " << f;
        return got == expected;
    };
    for (int i = 0; i < 2000000; ++i) {
        // Factors of every length of bits, as often each.
        const int length = bits(random);
        const uint32_t magnitude = (any(random) >> (32 - length)) | uint32_t(1) << (length - 1);
        const double f = i % 2 == 0 ? double(magnitude) : -double(magnitude);
        if (!check(static_cast<int32_t>(any(random)) >> (any(random) % 32), f))
            return;
    }
    const double largestFactor = 4294967295.0;
    for (int32_t q : {0, 1, -1, 2, 3, 7, 1000, 2147483647, -2147483647 - 1, 999999999})
        for (double f : {1.0, -1.0, 2.0, 3.0, 7.0, 10.0, 12.0, 1024.0, 65535.0, 2147483648.0, largestFactor,
                         -largestFactor, 4294967294.0, 3000000001.0})
            check(q, f);
    EXPECT_EQ(QuotientBits(0, FactorOf(-12.0)), BitsOf(-0.0)) << "0 / -12 is -0";
}

// The quantity goes to the host's RoundValue as the bits of its double,
// made from the integer without the x87.
TEST(IntegerBits, AreThoseOfTheConvertedDouble) {
    for (int32_t q = -WideRange; q <= WideRange; ++q)
        ASSERT_EQ(BitsOfInteger(q), BitsOf(static_cast<double>(q))) << q;
    std::mt19937 random(140);
    for (int i = 0; i < 1000000; ++i) {
        const int32_t q = static_cast<int32_t>(random()) >> (random() % 32);
        ASSERT_EQ(BitsOfInteger(q), BitsOf(static_cast<double>(q))) << q;
    }
    for (int32_t q : {2147483647, -2147483647 - 1, 1073741824, -1073741824, 16777217, -16777217})
        EXPECT_EQ(BitsOfInteger(q), BitsOf(static_cast<double>(q))) << q;
}

TEST(WholeFactor, OnlyWholeNumbersFrom1ToBelow2To32) {
    WholeFactor factor{};
    for (double taken : {1.0, 12.0, 1000.0, 4294967295.0, 2147483648.0, 3.0, -7.0}) {
        ASSERT_TRUE(WholeFactorOf(BitsOf(taken), factor)) << taken;
        EXPECT_EQ(factor.magnitude, static_cast<uint32_t>(std::fabs(taken)));
        EXPECT_EQ(factor.negative, taken < 0);
    }
    for (double declined : {0.0, -0.0, 0.5, 1.5, 12.25, 4294967296.0, 1e20, 4.9e-324, 4294967295.5,
                            std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(WholeFactorOf(BitsOf(declined), factor)) << declined;
}

} // namespace
