// The text of a quantity cell, composed apart from the host's calls so that it
// can be built and checked on its own.
//
// Plain standard C++: no allocation, no platform headers.
#pragma once

#include <cstddef>
#include <cstdint>

// Package counts always show hundredths, whatever the host's setting for
// quantities: in a cell, and in the document's total.
inline constexpr int PackageDecimals = 2;

// Writes "  %.*f" (decimals, units), followed by "/%.2f" (packages) when
// withPackages, both by the host's rounding rule, with every '.' turned into a
// ','. At most size bytes are written, the terminator included (none when
// size is 0): an absurd decimals setting cuts the text at the buffer's end
// instead of going past it. The result is the length of the whole text, so a
// result >= size tells that the text was cut.
size_t ComposeQuantityCell(char *buffer, size_t size, double units, int decimals, bool withPackages,
                           double packages);

// The same cell straight from the host's rounded thousandths (the bits of the
// doubles that RoundValue gave, which the FPU need not see), composed from
// integers, when that gives exactly ComposeQuantityCell's text of thousandths
// × 0.001: both numbers whole and at most 2^31 in magnitude, and decimals from
// 0 to 9. A tie at the last decimal shown goes the way the text of the
// product's double takes it. True when the text, at most MaxWholeCellLength
// characters and its terminator, is in text; false, with nothing written,
// for every other cell.
inline constexpr size_t MaxWholeCellLength = 32;
bool ComposeWholeThousandthsCell(char *text, uint64_t unitThousandths, int decimals, bool withPackages,
                                 uint64_t packageThousandths);

// Replaces every '.' of a zero-terminated text by ','; returns the text.
char *ToDecimalComma(char *text);
