/*
 * Two thin wrappers: strcpy's unbounded copy, and the host's bounded one with its limit passed
 * unsigned.
 */
#include "print/text_copy.h"

#include "frame/host_api.h"

#include <cstring>

char *CopyText(char *destination, const char *source) {
    return std::strcpy(destination, source);
}

void CopyTextBounded(char *destination, const char *source, int16_t limit) {
    CopyBounded(destination, source, static_cast<uint16_t>(limit));
}
