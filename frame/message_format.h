// The one printf-style composer of the plug-in's message texts.
//
// Plain C headers only: the texts are formatted by the system C library, and
// this header may be included where no C++ library header stands.
#pragma once

#include <stdarg.h>
#include <stddef.h>

// Writes the formatted text into buffer, cut to size - 1 bytes if it is
// longer, and always terminated within size (nothing is written when size is
// 0). The result is the length of the text that the buffer holds.
size_t FormatMessageText(char *buffer, size_t size, const char *format, ...);
size_t FormatMessageTextList(char *buffer, size_t size, const char *format, va_list arguments);
