// What the compiler may call on its own for copies and clearing, with no C
// runtime to provide it. Written through volatile pointers so that the
// compiler does not turn the loops back into calls of themselves.
#include <stddef.h>

void *memset(void *target, int value, size_t count) {
    volatile unsigned char *at = target;
    while (count--)
        *at++ = (unsigned char)value;
    return target;
}

void *memcpy(void *target, const void *source, size_t count) {
    volatile unsigned char *to = target;
    const unsigned char *from = source;
    while (count--)
        *to++ = *from++;
    return target;
}
