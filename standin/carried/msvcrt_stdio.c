/* The MinGW runtime's own printf, scanf and strtod family, which the C++
 * headers select, answered by Windows' msvcrt instead: MinGW's are compiled
 * for the i686 and carry instructions the Pentium lacks. Each routine takes
 * the place of MinGW's of the same name, whose object then stays out of the
 * link, and keeps its C99 contract (snprintf always terminates and returns
 * the length the whole text needs).
 *
 * Plain C with <stdio.h> alone, so that the names below reach msvcrt. */
#define __USE_MINGW_ANSI_STDIO 0
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int __cdecl __mingw_vsnprintf(char *buffer, size_t size, const char *format, va_list arguments) {
    /* msvcrt's _vsnprintf gives -1 for a text that does not fit and leaves it
     * unterminated; the length is found in a buffer that grows. */
    char stack[512];
    char *text = stack;
    size_t room = sizeof stack;
    int length;
    for (;;) {
        va_list copy;
        va_copy(copy, arguments);
        length = _vsnprintf(text, room, format, copy);
        va_end(copy);
        if (length >= 0 && (size_t)length < room)
            break;
        if (text != stack)
            free(text);
        if (room > 0x4000000) {
            length = -1;
            text = stack;
            break;
        }
        room *= 2;
        text = (char *)malloc(room);
        if (text == NULL) {
            length = -1;
            text = stack;
            break;
        }
    }
    if (length >= 0 && size > 0) {
        const size_t kept = (size_t)length < size ? (size_t)length : size - 1;
        memcpy(buffer, text, kept);
        buffer[kept] = '\0';
    }
    if (text != stack)
        free(text);
    return length;
}

int __cdecl __mingw_vsprintf(char *buffer, const char *format, va_list arguments) {
    return vsprintf(buffer, format, arguments);
}

int __cdecl __mingw_vfprintf(FILE *file, const char *format, va_list arguments) {
    return vfprintf(file, format, arguments);
}

int __cdecl __mingw_vsscanf(const char *text, const char *format, va_list arguments) {
    /* msvcrt has no vsscanf. Every argument of a scanf is a pointer, and a
     * format that names fewer leaves the rest unread. */
    void *p[16];
    int i;
    for (i = 0; i < 16; ++i)
        p[i] = va_arg(arguments, void *);
    return sscanf(text, format, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11],
                  p[12], p[13], p[14], p[15]);
}

/* <stdlib.h> names MinGW's own strtod even here; msvcrt's by its symbol. */
double __cdecl MsvcrtStrtod(const char *text, char **end) __asm__("_strtod");

double __cdecl __mingw_strtod(const char *text, char **end) { return MsvcrtStrtod(text, end); }
double __cdecl __strtod(const char *text, char **end) { return MsvcrtStrtod(text, end); }
