#include "print/cell_text.h"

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
    uint32_t magnitude; // below 2^31
};

// The magnitude of a double that is a whole number below 2^31, from its bits
// alone; false for any other double (fractions, larger values, infinities, NaN).
bool WholeThousandths(uint64_t bits, Thousandths &number) {
    constexpr int LargestPower = 30; // of two, below 2^31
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
    return true;
}

constexpr int ThousandthDigits = 3;

// Every division below is by a constant, which the compiler turns into a
// multiplication: a DIV takes dozens of cycles on this CPU.

// Whether the thousandths lie exactly halfway between two texts of `decimals`
// (below 3) decimals: the product × 0.001 then lies a hair to either side, and
// only the full conversion knows which.
bool IsTie(uint32_t magnitude, int decimals) {
    switch (decimals) {
    case 0: return magnitude % 1000 == 500;
    case 1: return magnitude % 100 == 50;
    default: return magnitude % 10 == 5;
    }
}

// The thousandths rounded to the nearest of `decimals` (below 3) decimals,
// still counted in thousandths; no tie comes here.
uint32_t RoundedThousandths(uint32_t magnitude, int decimals) {
    switch (decimals) {
    case 0: return (magnitude + 500) / 1000 * 1000;
    case 1: return (magnitude + 50) / 100 * 100;
    default: return (magnitude + 5) / 10 * 10;
    }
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

// "[-]units,decimals" of thousandths with 0 to 9 decimals, none of them a tie.
// Inlined, so that the packages' constant decimals leave no division by a
// variable behind.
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

// Below 2^31 thousandths and with at most 9 decimals, the product × 0.001
// lies within a few units of its 17th significant digit of the exact number
// of thousandths, far inside half a unit of the last decimal shown: both
// roundings of the host's rule give the exact value's own digits, except at
// a tie, which the product can miss either way.
bool ComposeWholeThousandthsCell(char *text, uint64_t unitThousandths, int decimals, bool withPackages,
                                 uint64_t packageThousandths) {
    Thousandths units{};
    Thousandths packages{};
    if (decimals < 0 || decimals > MaxWholeCellDecimals || !WholeThousandths(unitThousandths, units))
        return false;
    if (decimals < ThousandthDigits && IsTie(units.magnitude, decimals))
        return false;
    if (withPackages && (!WholeThousandths(packageThousandths, packages) || IsTie(packages.magnitude, PackageDecimals)))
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
