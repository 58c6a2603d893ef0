// SHA-256 (FIPS 180-2) in a few hundred bytes of code: the check program has
// no C runtime to take one from.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    uint32_t state[8];
    uint32_t bit_count_low;
    uint32_t bit_count_high;
    unsigned char block[64];
    unsigned block_used;
} Sha256;

void Sha256Begin(Sha256 *sha);
void Sha256Add(Sha256 *sha, const void *bytes, unsigned length);
void Sha256End(Sha256 *sha, unsigned char digest[32]);

#ifdef __cplusplus
}
#endif
