// Slow reference conversions, written from the rules the host's users and
// printouts follow and sharing nothing with the plug-in's own: exact big
// integer arithmetic and digit strings. The fuzz targets hold the plug-in's
// routines against them, and the model test computes the texts it expects
// with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The number at the start of a factor text (of exactly `length` bytes, no
// terminator needed), rounded to the nearest double, ties to even.
double SlowReadFactorText(const char *text, size_t length);

// A fixed-point text by the host's rule, which may be longer than memory
// holds: `head` followed by `trailingZeros` zeros.
struct SlowFixedText {
    std::string head;
    uint64_t trailingZeros = 0;

    uint64_t Length() const { return head.size() + trailingZeros; }
    // The first `count` characters (fewer when the text is shorter).
    std::string Prefix(size_t count) const;
};

// "%.*f" of value by the host's rule: the exact decimal expansion cut to 17
// significant digits, half away from zero, then rounded at the last decimal,
// half away from zero again. A negative decimals stands for 6; "nan", "inf"
// and "-inf" for the values that have no digits.
SlowFixedText SlowFormatFixed(double value, int decimals);
