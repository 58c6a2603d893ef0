// The fields of an IEEE double, read from its bits. Copied as an integer, a
// double never passes through the x87 stack, where loading a subnormal sets
// the denormal flag in whatever mode the host left.
#pragma once

#include <cstdint>
#include <cstring>

inline constexpr int MantissaBits = 52;
inline constexpr int ExponentBias = 1023;
inline constexpr int ExponentAllOnes = 0x7ff;
inline constexpr uint64_t SignBit = uint64_t(1) << 63;
inline constexpr uint64_t FractionMask = (uint64_t(1) << MantissaBits) - 1;
inline constexpr uint64_t HiddenBit = uint64_t(1) << MantissaBits;
inline constexpr uint64_t InfinityBits = uint64_t(ExponentAllOnes) << MantissaBits;

// The eight bytes of the double in memory, as an integer.
inline uint64_t BitsOf(const double &value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Neither an infinity nor a NaN.
inline bool IsFiniteBits(uint64_t bits) { return (bits & InfinityBits) != InfinityBits; }

inline bool IsInfiniteBits(uint64_t bits) { return (bits & ~SignBit) == InfinityBits; }

// The bits of the double that an int32_t converts to, exactly; built from
// 32-bit halves, which this CPU shifts in one instruction each.
inline uint64_t BitsOfInteger(int32_t value) {
    if (value == 0)
        return 0;
    const uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    const int shift = __builtin_clz(magnitude);
    const uint32_t fraction = magnitude << shift << 1; // the hidden bit gone, 32 bits of the fraction
    constexpr int FractionBitsInHigh = MantissaBits - 32;
    const uint32_t high = (value < 0 ? uint32_t(SignBit >> 32) : 0u) |
                          uint32_t(ExponentBias + 31 - shift) << FractionBitsInHigh |
                          fraction >> (32 - FractionBitsInHigh);
    return uint64_t(high) << 32 | uint32_t(fraction << FractionBitsInHigh);
}
