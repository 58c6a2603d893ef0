// The two text copies that the print routines share.
#pragma once

#include <cstdint>

// A zero-terminated text with its terminator; the destination must hold it.
char *CopyText(char *destination, const char *source);

// At most limit characters, through the host's CopyBounded.
void CopyTextBounded(char *destination, const char *source, int16_t limit);
