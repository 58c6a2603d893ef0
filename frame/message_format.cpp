// Message texts are formatted by the system C library's _vsnprintf, which
// every msvcrt.dll has. The runtime's own printf family (what vsnprintf is in
// any file that sees a C++ library header) would bring in its float-to-text
// code, which is built for later CPUs than the Pentium, and which converts
// characters through system functions that the compatibility hook may be
// binding at that moment. So this file includes nothing but C headers, and
// asks for the system library's printf explicitly.
//
// The same file builds natively for the fuzz targets, where the C library's
// vsnprintf stands in; both are held to the same result below.
#define __USE_MINGW_ANSI_STDIO 0
#include "frame/message_format.h"

#include <stdio.h>
#include <string.h>

size_t FormatMessageTextList(char *buffer, size_t size, const char *format, va_list arguments) {
    if (size == 0)
        return 0;
#ifdef _WIN32
    // _vsnprintf writes no terminator when the text fills the count it is
    // given, and cuts a longer one there: the last byte is kept for the
    // terminator, written below in every case. Its result (-1 for a cut
    // text) is not needed: the length is measured.
    _vsnprintf(buffer, size - 1, format, arguments);
#else
    vsnprintf(buffer, size, format, arguments);
#endif
    buffer[size - 1] = '\0';
    return strlen(buffer);
}

size_t FormatMessageText(char *buffer, size_t size, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const size_t length = FormatMessageTextList(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}
