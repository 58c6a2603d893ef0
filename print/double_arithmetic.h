// The plug-in's double arithmetic for whole-number factors, done in integers:
// each result is the bits of the IEEE double that the operation gives in
// double precision, rounded to nearest even, as the x87 gives it in the
// plug-in's mode (frame/fpu_mode.h). Without an x87 instruction there is no
// mode to switch to, and on hosts whose control word differs from the
// plug-in's in its exception masks that switch costs more than all of this.
//
// Plain standard C++: no allocation, no platform headers.
#pragma once

#include <cstdint>

// A factor that is a whole number from 1 to 2^32 - 1 in magnitude.
struct WholeFactor {
    bool negative;
    uint32_t magnitude;
};

// Whether the double of these bits is such a factor; factor then holds it.
bool WholeFactorOf(uint64_t bits, WholeFactor &factor);

// dividend ÷ factor, as the division of the dividend's double (exact: any
// int32_t is) by the factor's gives it; 0 divided gives a zero of the
// factor's sign.
uint64_t QuotientBits(int32_t dividend, WholeFactor factor);

// The magnitude of the 0.001 double as an integer: 0.001 = this × 2^-62.
inline constexpr uint64_t ThousandthMantissa = 0x10624DD2F1A9FCull;
inline constexpr int ThousandthExponent = -62;
