// What the compiler may call on its own for copies and clearing, with no C
// runtime to provide it. Written through volatile pointers so that the
// compiler does not turn the loops back into calls of themselves.
#include <stddef.h>

extern "C" void *memset(void *target, int value, size_t count) {
    volatile unsigned char *at = static_cast<unsigned char *>(target);
    while (count--)
        *at++ = static_cast<unsigned char>(value);
    return target;
}

extern "C" void *memcpy(void *target, const void *source, size_t count) {
    volatile unsigned char *to = static_cast<unsigned char *>(target);
    const unsigned char *from = static_cast<const unsigned char *>(source);
    while (count--)
        *to++ = *from++;
    return target;
}
