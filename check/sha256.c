/*
 * Computes a SHA-256 digest of data fed in pieces of any size. Sha256Begin comes first; Sha256Add
 * gathers bytes in block and hands each full 64 to Compress, which folds them into state;
 * Sha256End pads the message through Sha256Add itself and writes the digest. All progress lives in
 * the caller's Sha256, which needs Sha256Begin again before another message.
 */
#include "check/sha256.h"

static const uint32_t round_constants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must be 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit value.
static uint32_t RotateRight(uint32_t x, unsigned n) { return (x >> n) | (x << (32 - n)); }

static void Compress(Sha256 *sha, const unsigned char *block) {
    uint32_t w[64];
    // Words are put together high byte first, whatever the processor's own order: bytes 61 62 63
    // 80 give 0x61626380.
    for (unsigned i = 0; i < 16; ++i)
        w[i] = (uint32_t)block[4 * i] << 24 | (uint32_t)block[4 * i + 1] << 16 |
               (uint32_t)block[4 * i + 2] << 8 | block[4 * i + 3];
    for (unsigned i = 16; i < 64; ++i) {
        const uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = sha->state[0], b = sha->state[1], c = sha->state[2], d = sha->state[3];
    uint32_t e = sha->state[4], f = sha->state[5], g = sha->state[6], h = sha->state[7];
    for (unsigned i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25)) +
                            ((e & f) ^ (~e & g)) + round_constants[i] + w[i];
        const uint32_t t2 = (RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22)) +
                            ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    sha->state[0] += a;
    sha->state[1] += b;
    sha->state[2] += c;
    sha->state[3] += d;
    sha->state[4] += e;
    sha->state[5] += f;
    sha->state[6] += g;
    sha->state[7] += h;
}

void Sha256Begin(Sha256 *sha) {
    static const uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    for (unsigned i = 0; i < 8; ++i)
        sha->state[i] = initial[i];
    sha->bit_count_low = 0;
    sha->bit_count_high = 0;
    sha->block_used = 0;
}

void Sha256Add(Sha256 *sha, const void *bytes, unsigned length) {
    const unsigned char *next = (const unsigned char *)bytes;
    // The bit count in two 32-bit halves: a 64-bit one would need the
    // runtime's helpers on this target.
    const uint32_t low_bits = length << 3;
    // The three top bits that the shift by 3 drops: 0x20000000 bytes make low_bits 0 and add 1
    // here.
    sha->bit_count_high += length >> 29;
    sha->bit_count_low += low_bits;
    // An unsigned sum smaller than what was added has wrapped, so it carries.
    if (sha->bit_count_low < low_bits)
        ++sha->bit_count_high;
    while (length > 0) {
        sha->block[sha->block_used++] = *next++;
        --length;
        // A full block is emptied at once, so block_used is 0 to 63 between calls.
        if (sha->block_used == 64) {
            Compress(sha, sha->block);
            sha->block_used = 0;
        }
    }
}

void Sha256End(Sha256 *sha, unsigned char digest[32]) {
    // Taken before the padding, which Sha256Add counts as well.
    const uint32_t high = sha->bit_count_high, low = sha->bit_count_low;
    const unsigned char pad = 0x80, zero = 0;
    Sha256Add(sha, &pad, 1);
    // After a 3-byte message the pad makes 4 and 52 zeros follow; after 56 bytes it makes 57, so 7
    // zeros finish that block and 56 go into the next.
    while (sha->block_used != 56)
        Sha256Add(sha, &zero, 1);
    unsigned char length[8];
    for (unsigned i = 0; i < 4; ++i) {
        length[i] = (unsigned char)(high >> (24 - 8 * i));
        length[4 + i] = (unsigned char)(low >> (24 - 8 * i));
    }
    // These 8 bytes fill the block, so Sha256Add compresses it before state is read below.
    Sha256Add(sha, length, 8);
    for (unsigned i = 0; i < 32; ++i)
        digest[i] = (unsigned char)(sha->state[i / 4] >> (24 - 8 * (i % 4)));
}
