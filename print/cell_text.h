// The text of a quantity cell, composed apart from the host's calls so that it
// can be built and checked on its own.
//
// Plain standard C++: no allocation, no platform headers.
#pragma once

#include <cstddef>

// Writes "  %.*f" (decimals, units), followed by "/%.2f" (packages) when
// withPackages, both by the host's rounding rule, with every '.' turned into a
// ','. At most size bytes are written, the terminator included (none when
// size is 0): an absurd decimals setting cuts the text at the buffer's end
// instead of going past it. The result is the length of the whole text, so a
// result >= size tells that the text was cut.
size_t ComposeQuantityCell(char *buffer, size_t size, double units, int decimals, bool withPackages,
                           double packages);

// Replaces every '.' of a zero-terminated text by ','; returns the text.
char *ToDecimalComma(char *text);
