// The full enumerations behind tests/print/whole_cell_test.cpp, too long for
// the test suite (a few minutes): a program that reports its figures and
// exits with 1 on any difference. Run by hand, under Wine:
//
//     build/wine-run build/tests/reference/whole_cell_enumeration.exe
//
// 1. QuotientBits, the packages of a whole-number factor in integers, against
//    the x87's division of the two doubles in double precision: every
//    quantity from -1,000,000 to 1,000,000 thousandths by every factor from
//    1 to 1,000 and from -1 to -1,000.
// 2. ComposeWholeThousandthsCell against the general composition at every tie
//    below 2^31: every number of thousandths ending in 500 at no decimals, in
//    50 at one and in 5 at two. The shortcut works on the magnitude and
//    writes the sign in front, so the positive ones stand for both signs.
//
// What neither covers rests on the proofs in print/cell_text.cpp and
// print/double_arithmetic.cpp, and on the random samples of the test.
#include "print/cell_text.h"
#include "print/double_arithmetic.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

uint64_t BitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double Seconds() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

constexpr int32_t QuantityRange = 1000000;
constexpr int32_t LargestFactor = 1000;

unsigned long long EnumerateQuotients() {
    unsigned long long differences = 0;
    for (int32_t f = 1; f <= LargestFactor; ++f)
        for (const double factor : {static_cast<double>(f), -static_cast<double>(f)}) {
            WholeFactor whole{};
            WholeFactorOf(BitsOf(factor), whole);
            const volatile double divisor = factor;
            for (int32_t q = -QuantityRange; q <= QuantityRange; ++q) {
                const uint64_t expected = BitsOf(static_cast<double>(q) / divisor);
                if (QuotientBits(q, whole) != expected && differences++ < 10)
                    std::printf("  %d / %g: %016llx for %016llx\n", q, factor,
                                static_cast<unsigned long long>(QuotientBits(q, whole)),
                                static_cast<unsigned long long>(expected));
            }
        }
    return differences;
}

unsigned long long EnumerateTies(int decimals, unsigned long long &count) {
    const uint32_t unit = decimals == 0 ? 1000 : decimals == 1 ? 100 : 10;
    unsigned long long differences = 0;
    const volatile double thousandth = 0.001;
    for (uint32_t tie = unit / 2; tie < (uint32_t(1) << 31); tie += unit) {
        char shortcut[64];
        char general[64];
        const double thousandths = tie;
        count++;
        const bool taken = ComposeWholeThousandthsCell(shortcut, BitsOf(thousandths), decimals, false, 0);
        ComposeQuantityCell(general, sizeof general, thousandths * thousandth, decimals, false, 0.0);
        if ((!taken || std::strcmp(shortcut, general) != 0) && differences++ < 10)
            std::printf("  %u thousandths, %d decimals: \"%s\" for \"%s\"\n", tie, decimals, taken ? shortcut : "",
                        general);
    }
    return differences;
}

} // namespace

int main() {
    uint16_t own;
    __asm__ volatile("fnstcw %0" : "=m"(own));
    const uint16_t doublePrecision = 0x027F;
    __asm__ volatile("fldcw %0" : : "m"(doublePrecision));

    double start = Seconds();
    const unsigned long long quotientDifferences = EnumerateQuotients();
    std::printf("quotients: %llu compared (%d to %d thousandths by +-1 to +-%d), %llu differ, %.0f s\n",
                2ULL * LargestFactor * (2ULL * QuantityRange + 1), -QuantityRange, QuantityRange, LargestFactor,
                quotientDifferences, Seconds() - start);
    std::fflush(stdout);

    unsigned long long tieDifferences = 0;
    for (int decimals = 0; decimals <= 2; ++decimals) {
        start = Seconds();
        unsigned long long count = 0;
        const unsigned long long differences = EnumerateTies(decimals, count);
        tieDifferences += differences;
        std::printf("ties at %d decimals below 2^31: %llu compared, %llu differ, %.0f s\n", decimals, count,
                    differences, Seconds() - start);
        std::fflush(stdout);
    }

    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(own));
    return quotientDifferences == 0 && tieDifferences == 0 ? 0 : 1;
}
