// The begin event's total against the arithmetic it stands for: the lines go
// to the total in batches under one switch of mode, and the total must be, bit
// for bit, that of adding each line's quantity × 0.001 ÷ factor on its own,
// a double stored after each line, as a switch a line gave it. Random
// documents of every length, with whole and other factors of both signs, and
// factors small enough that a sum overflows and a later line of the other
// sign would bring it back, were a sum kept wider than a double.
#include "print/package_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

uint64_t BitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct Line {
    int32_t quantity;
    double factor;
};

// One line at a time, each sum stored: what the plug-in computed with one
// switch a line, here under the test's 0x027F.
double LineByLine(const std::vector<Line> &lines) {
    volatile double total = 0.0;
    const volatile double thousandth = 0.001;
    for (const Line &line : lines) {
        const volatile double factor = line.factor;
        total = total + static_cast<double>(line.quantity) * thousandth / factor;
    }
    return total;
}

double Batched(const std::vector<Line> &lines) {
    double total = 0.0;
    PendingPackages pending;
    pending.count = 0;
    for (const Line &line : lines)
        AddLinePackages(total, pending, line.quantity, line.factor);
    AddPendingPackages(total, pending);
    return total;
}

TEST(DocumentTotal, BatchedIsLineByLineForRandomDocuments) {
    uint16_t own;
    __asm__ volatile("fnstcw %0" : "=m"(own));
    const uint16_t doublePrecision = 0x027F;
    __asm__ volatile("fldcw %0" : : "m"(doublePrecision));

    std::mt19937 random(2009);
    std::uniform_int_distribution<int32_t> anyQuantity(-2147483647 - 1, 2147483647);
    std::uniform_int_distribution<int32_t> usualQuantity(-100000, 1000000);
    std::uniform_int_distribution<int> wholeFactor(1, 1000);
    std::uniform_int_distribution<int> kind(0, 99);
    const double otherFactors[] = {1.5, 0.5, 3.75, 1e-40, 1e-306, 4.9e-324, 1e305, 0.001, 12.5, 1e-12};
    int differences = 0;
    for (int document = 0; document < 3000 && differences < 5; ++document) {
        const int length = document % 10 == 0 ? 1 + document % 300 : 1 + static_cast<int>(random() % 200);
        std::vector<Line> lines;
        for (int i = 0; i < length; ++i) {
            const int k = kind(random);
            const int32_t quantity = k < 10 ? anyQuantity(random) : usualQuantity(random);
            double factor = wholeFactor(random);
            if (k >= 80)
                factor = otherFactors[random() % (sizeof otherFactors / sizeof otherFactors[0])];
            if (random() % 8 == 0)
                factor = -factor;
            lines.push_back({quantity, factor});
        }
        const double expected = LineByLine(lines);
        const double got = Batched(lines);
        if (BitsOf(got) != BitsOf(expected)) {
            ADD_FAILURE() << "document " << document << " of " << length << " lines: " << got << " for "
                          << expected;
            differences++;
        }
    }
    // An overflow that a later line of the other sign brings back stays an
    // infinity, as when each sum was stored.
    const std::vector<Line> backAgain = {{1000000, 1e-306}, {-1000000, 1e-306}, {12000, 12.0}};
    EXPECT_EQ(BitsOf(Batched(backAgain)), BitsOf(LineByLine(backAgain)));
    EXPECT_TRUE(std::isnan(LineByLine(backAgain)) || std::isinf(LineByLine(backAgain)));

    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(own));
}

} // namespace
