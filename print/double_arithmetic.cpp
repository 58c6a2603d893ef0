#include "print/double_arithmetic.h"

#include "print/double_bits.h"

namespace {

// A significand of 64 bits keeps 11 below the double's 53: the first of them
// is the half, the rest and the sticky mark tell whether the value lies above it.
constexpr int DroppedBits = 63 - MantissaBits;
constexpr uint64_t HalfOfLastBit = uint64_t(1) << (DroppedBits - 1);
constexpr uint64_t DroppedMask = (uint64_t(1) << DroppedBits) - 1;

// The bits of the double nearest to significand × 2^exponent (ties to even),
// where sticky tells that the exact value lies a little above that, by less
// than a unit of the significand's last bit; the result is a normal double.
// The significand is not zero and, when sticky is set, holds 54 significant
// bits at least, so that the bits a normalization brings in lie below the
// half and only the sticky mark stands for them.
uint64_t RoundedBits(bool negative, uint64_t significand, int exponent, bool sticky) {
    const int shift = __builtin_clzll(significand);
    significand <<= shift;
    exponent -= shift;
    uint64_t mantissa = significand >> DroppedBits;
    const uint64_t dropped = significand & DroppedMask;
    if (dropped > HalfOfLastBit || (dropped == HalfOfLastBit && (sticky || (mantissa & 1) != 0)))
        mantissa++;
    exponent += DroppedBits;
    if ((mantissa >> (MantissaBits + 1)) != 0) { // rounded up into a new bit
        mantissa >>= 1;
        exponent++;
    }
    const uint64_t biased = uint64_t(exponent + MantissaBits + ExponentBias);
    return (negative ? SignBit : 0) | biased << MantissaBits | (mantissa & FractionMask);
}

// numerator ÷ divisor when the quotient fits 32 bits (the numerator's upper
// half below the divisor): one DIV on x86, where the compiler would call its
// library's general 64-bit division instead.
uint32_t DivideBelow(uint64_t numerator, uint32_t divisor, uint32_t &remainder) {
#if defined(__i386__)
    uint32_t quotient;
    __asm__("divl %4" : "=a"(quotient), "=d"(remainder) : "a"(uint32_t(numerator)), "d"(uint32_t(numerator >> 32)),
            "rm"(divisor));
    return quotient;
#else
    remainder = uint32_t(numerator % divisor);
    return uint32_t(numerator / divisor);
#endif
}

// magnitude ÷ divisor, the magnitude not zero. Shifted to fill 32 bits, the
// magnitude divided by 32-bit digits gives a quotient of at least 2^31 from
// two of them, which holds 54 bits and more when the divisor is below 2^10,
// as nearly every factor is; for a larger one a third digit makes up 64.
// Each step divides a number whose upper half is below the divisor, so its
// digit fits 32 bits: one DIV. A quotient of two whole numbers either ends
// within 32 bits (the divisor's odd part divides the magnitude) or has
// infinitely many, so it never lies exactly halfway between two doubles: the
// rounding to even is IEEE's rule, but no quotient meets it.
uint64_t QuotientOfMagnitudes(bool negative, uint32_t magnitude, uint32_t divisor) {
    const int normalization = __builtin_clz(magnitude);
    magnitude <<= normalization;
    uint32_t remainder;
    const uint32_t firstDigit = DivideBelow(magnitude, divisor, remainder);
    const uint32_t secondDigit = DivideBelow(uint64_t(remainder) << 32, divisor, remainder);
    uint64_t quotient = uint64_t(firstDigit) << 32 | secondDigit;
    int exponent = -normalization - 32;
    bool sticky = remainder != 0;
    if ((quotient >> (MantissaBits + 1)) == 0) {
        // quotient is below 2^54 and at least 2^31: the shift lies from 11 to 32.
        const uint32_t thirdDigit = DivideBelow(uint64_t(remainder) << 32, divisor, remainder);
        const int shift = __builtin_clzll(quotient);
        quotient = quotient << shift | uint64_t(thirdDigit) >> (32 - shift);
        exponent -= shift;
        // The third digit's bits below the kept ones need no look: a
        // quotient that does not end within 32 bits never ends, and leaves
        // a remainder at every step.
        sticky = remainder != 0;
    }
    // A quotient of at least 2^-32 and below 2^32 is always normal.
    return RoundedBits(negative, quotient, exponent, sticky);
}

uint32_t Magnitude(int32_t value) { return value < 0 ? 0u - uint32_t(value) : uint32_t(value); }

} // namespace

bool WholeFactorOf(uint64_t bits, WholeFactor &factor) {
    constexpr int LargestPower = 31; // of two, below 2^32
    const int power = int((bits & ~SignBit) >> MantissaBits) - ExponentBias;
    if (power < 0 || power > LargestPower)
        return false;
    // The significand's top 32 bits, the hidden one first, and the 21 below
    // them, which a whole number below 2^32 leaves zero; in 32-bit halves,
    // which this CPU shifts in one instruction.
    constexpr int LowBits = MantissaBits + 1 - 32;
    const uint32_t top = uint32_t(bits >> LowBits) | uint32_t(1) << 31;
    const uint32_t fractionInTop = 31 - power;
    if ((uint32_t(bits) & ((uint32_t(1) << LowBits) - 1)) != 0 ||
        (top & ((uint32_t(1) << fractionInTop) - 1)) != 0)
        return false;
    factor.negative = (bits & SignBit) != 0;
    factor.magnitude = top >> fractionInTop;
    return true;
}

uint64_t QuotientBits(int32_t dividend, WholeFactor factor) {
    if (dividend == 0)
        return factor.negative ? SignBit : 0;
    return QuotientOfMagnitudes((dividend < 0) != factor.negative, Magnitude(dividend), factor.magnitude);
}
