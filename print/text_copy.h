// The print routines' text copies: a cell's text into the host's buffer, and
// the saved text back into uwagi1_40x1, which the host's bounded copy writes.
#pragma once

#include <cstdint>

// A zero-terminated text with its terminator; the destination must hold it.
char *CopyText(char *destination, const char *source);

// At most limit characters, through the host's CopyBounded.
void CopyTextBounded(char *destination, const char *source, int16_t limit);
