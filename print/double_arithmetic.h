// The quotient of a cell whose factor is a whole number, in integers: the
// bits of the IEEE double that the division of the two doubles gives in
// double precision, rounded to nearest even, as the x87 gives it in the
// plug-in's mode (frame/fpu_mode.h). With no x87 instruction a cell switches
// no mode, and under a host word whose exception masks differ from the
// plug-in's, loading the plug-in's word and the host's again costs far more
// than this division (docs/benchmark.md).
//
// Plain standard C++ (one DIV written out for x86): no allocation, no
// platform headers.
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

// The 0.001 double as an integer and a power of two, 0.001 = this × 2^-62:
// what the text of a cell's ties is decided from (print/cell_text.cpp).
inline constexpr uint64_t ThousandthMantissa = 0x10624DD2F1A9FCull;
inline constexpr int ThousandthExponent = -62;
