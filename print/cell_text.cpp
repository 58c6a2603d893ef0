#include "print/cell_text.h"

#include "print/double_arithmetic.h"
#include "print/double_bits.h"
#include "print/number_text.h"

#include <cstring>

size_t ComposeQuantityCell(char *buffer, size_t size, double units, int decimals, bool withPackages,
                           double packages) {
    size_t length = AppendText(buffer, size, 0, "  ");
    length = AppendFixed(buffer, size, length, units, decimals);
    if (withPackages) {
        length = AppendText(buffer, size, length, "/");
        length = AppendFixed(buffer, size, length, packages, PackageDecimals);
    }
    if (size > 0)
        ToDecimalComma(buffer);
    return length;
}

namespace {

// A whole number of thousandths with its sign, as the cell shows it.
struct Thousandths {
    bool negative;      // the sign bit: -0 shows as "-0,..." too
    uint32_t magnitude; // at most 2^31
};

constexpr uint32_t LargestThousandths = uint32_t(1) << 31;

// The magnitude of a double that is a whole number of at most 2^31, from its
// bits alone; false for any other double (fractions, larger values,
// infinities, NaN).
bool WholeThousandths(uint64_t bits, Thousandths &number) {
    constexpr int LargestPower = 31; // of two
    number.negative = (bits & SignBit) != 0;
    const uint64_t magnitude = bits & ~SignBit;
    if (magnitude == 0) {
        number.magnitude = 0;
        return true;
    }
    const int power = int(magnitude >> MantissaBits) - ExponentBias;
    if (power < 0 || power > LargestPower)
        return false;
    const uint64_t mantissa = (magnitude & FractionMask) | HiddenBit;
    const int fractionBits = MantissaBits - power;
    if ((mantissa & ((uint64_t(1) << fractionBits) - 1)) != 0)
        return false;
    number.magnitude = uint32_t(mantissa >> fractionBits);
    return number.magnitude <= LargestThousandths;
}

constexpr int ThousandthDigits = 3;
constexpr int MaxThousandthsDigits = 10; // of 2^31

constexpr uint64_t PowerOfTen(int exponent) {
    uint64_t power = 1;
    for (; exponent > 0; exponent--)
        power *= 10;
    return power;
}

// A tie T = m / 1000 (m thousandths ending in 5, 50 or 500, so below 2^31)
// lies halfway between two texts, and the text of the double d = m × 0.001
// decides it: the host's rule keeps d's 17 significant digits, half away
// from zero, and rounds those at the last decimal, half away again. d lies
// within 1.4 × 10^-16 of T relatively (see ComposeWholeThousandthsCell), and
// T lies five thousandths and more inside its decade, so d's decade is T's.
// With u the unit of T's 17th digit, 10^(n - 20) for m of n digits, the 17
// digits are T itself, and the tie goes away from zero, exactly when
// d >= T - u/2; below that they are less than T and the tie goes toward zero.
//
// In integers: 0.001 = C × 2^-62 with 1000 C = 2^62 + E (E = 96), and
// d = D × 2^-62 where D is X = m C rounded to 53 bits (nearest, ties to
// even), off it by r = D - X. Times 1000 × 2^62, d >= T - u/2 reads
//     m E + 1000 r >= -5 × 2^62 × 10^(n - 18) = -2^61 / 10^(17 - n),
// and since the left side is an integer, the bound may be raised to the
// integer at or above it, -floor(2^61 / 10^(17 - n)), which TieMargins[n]
// holds without its sign. X has 53 to
// 84 bits, so r depends on its lowest 31 at most, the low half of m × C's
// low half, and lies below 2^30 in magnitude: the left side fits 64 bits.
struct Margins {
    int64_t byDigits[MaxThousandthsDigits + 1];
};
constexpr Margins TieMarginsOf() {
    Margins margins{};
    for (int digits = 1; digits <= MaxThousandthsDigits; digits++)
        margins.byDigits[digits] = int64_t((uint64_t(1) << 61) / PowerOfTen(17 - digits));
    return margins;
}
constexpr Margins TieMargins = TieMarginsOf();
constexpr int64_t ThousandthExcess = int64_t(1000 * ThousandthMantissa - (uint64_t(1) << -ThousandthExponent));

[[gnu::noinline]] bool TieRoundsAway(uint32_t magnitude) {
    int digits = 1;
    for (uint32_t bound = 10; digits < MaxThousandthsDigits && magnitude >= bound; bound *= 10)
        digits++;
    const uint64_t low = uint64_t(magnitude) * uint32_t(ThousandthMantissa);
    const uint64_t high = uint64_t(magnitude) * uint32_t(ThousandthMantissa >> 32) + (low >> 32);
    // X = high × 2^32 + the low half of low; the bits below D's last one:
    const int dropped = 64 - __builtin_clzll(high) + 32 - (MantissaBits + 1);
    int64_t roundingError = 0;
    if (dropped > 0) {
        const uint32_t bits = uint32_t(low) & ((uint32_t(1) << dropped) - 1);
        const uint32_t half = uint32_t(1) << (dropped - 1);
        const bool up = bits > half || (bits == half && ((uint32_t(low) >> dropped) & 1) != 0);
        roundingError = up ? int64_t((uint64_t(1) << dropped) - bits) : -int64_t(bits);
    }
    return int64_t(magnitude) * ThousandthExcess + 1000 * roundingError + TieMargins.byDigits[digits] >= 0;
}

// Every division below is by a constant, which the compiler turns into a
// multiplication: a DIV takes dozens of cycles on this CPU.

// The thousandths rounded to `decimals` (below 3) decimals by the host's
// rule, still counted in thousandths.
uint32_t RoundedThousandths(uint32_t magnitude, int decimals) {
    uint32_t unit;
    uint32_t rounded; // half away from zero, as the exact thousandths would
    switch (decimals) {
    case 0: unit = 1000, rounded = (magnitude + 500) / 1000 * 1000; break;
    case 1: unit = 100, rounded = (magnitude + 50) / 100 * 100; break;
    default: unit = 10, rounded = (magnitude + 5) / 10 * 10; break;
    }
    if (rounded - magnitude == unit / 2 && !TieRoundsAway(magnitude))
        rounded -= unit;
    return rounded;
}

// Writes the digits of value, most significant first; returns the end.
char *PutDigits(char *at, uint32_t value) {
    char reversed[10];
    int count = 0;
    do {
        reversed[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *at++ = reversed[--count];
    return at;
}

// "[-]units,decimals" of thousandths with 0 to 9 decimals. Inlined, so that
// the packages' constant decimals leave no division by a variable behind.
[[gnu::always_inline]] inline char *PutFixed(char *at, Thousandths number, int decimals) {
    if (number.negative)
        *at++ = '-';
    const uint32_t shown =
        decimals < ThousandthDigits ? RoundedThousandths(number.magnitude, decimals) : number.magnitude;
    at = PutDigits(at, shown / 1000);
    if (decimals == 0)
        return at;
    *at++ = ',';
    const uint32_t fraction = shown % 1000;
    const char digits[ThousandthDigits] = {char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                                           char('0' + fraction % 10)};
    int index = 0;
    for (; index < decimals && index < ThousandthDigits; index++)
        *at++ = digits[index];
    for (; index < decimals; index++)
        *at++ = '0';
    return at;
}

constexpr int MaxWholeCellDecimals = 9;

} // namespace

// Up to 2^31 thousandths, the product × 0.001 lies within 1.33 × 10^-16 of
// the exact value relatively (half a unit of its last bit, 2^-53, and the
// error of 0.001's own double, 2.1 × 10^-17), and its 17 significant digits
// add half a unit of their last: off the exact value by less than
// 3.4 × 10^-10 for the largest, 2,147,483.648, and by less than 1.4 × 10^-10
// below 1,000,000, far inside half a unit of the 9th decimal, 5 × 10^-10;
// fewer decimals leave more room. So at most 9 decimals, both roundings of
// the host's rule give the exact value's own digits, except at a tie, which
// TieRoundsAway decides.
bool ComposeWholeThousandthsCell(char *text, uint64_t unitThousandths, int decimals, bool withPackages,
                                 uint64_t packageThousandths) {
    Thousandths units{};
    Thousandths packages{};
    if (decimals < 0 || decimals > MaxWholeCellDecimals || !WholeThousandths(unitThousandths, units))
        return false;
    if (withPackages && !WholeThousandths(packageThousandths, packages))
        return false;
    char *at = text;
    *at++ = ' ';
    *at++ = ' ';
    at = PutFixed(at, units, decimals);
    if (withPackages) {
        *at++ = '/';
        at = PutFixed(at, packages, PackageDecimals);
    }
    *at = '\0';
    return true;
}

char *ToDecimalComma(char *text) {
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '.')
            text[i] = ',';
    return text;
}
