// Unsigned integers of any size, for the slow reference conversions: plain
// schoolbook arithmetic on 32-bit limbs, written for being obviously right
// rather than fast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(uint64_t value);

    // From a string of decimal digits ('0' to '9' only; empty is zero).
    static BigUnsigned FromDecimal(const std::string &digits);
    static BigUnsigned PowerOf(uint32_t base, uint64_t exponent); // base >= 2

    bool IsZero() const { return limbs_.empty(); }
    // The number of bits up to the highest one; 0 for zero.
    uint64_t BitLength() const;

    BigUnsigned &MultiplyBy(uint32_t factor);
    BigUnsigned &Add(uint32_t addend);
    BigUnsigned &ShiftLeft(uint64_t bits);
    BigUnsigned &ShiftRightOne();
    // *this -= other; other must not be larger.
    BigUnsigned &Subtract(const BigUnsigned &other);
    BigUnsigned Times(uint64_t factor) const;
    // Divides in place, returns the remainder.
    uint32_t DivideBy(uint32_t divisor);

    // The decimal digits, without leading zeros; "0" for zero.
    std::string ToDecimal() const;

    friend int Compare(const BigUnsigned &a, const BigUnsigned &b);
    friend bool operator<=(const BigUnsigned &a, const BigUnsigned &b) { return Compare(a, b) <= 0; }

private:
    void Trim();
    std::vector<uint32_t> limbs_; // least significant first, no zero limb at the top
};
