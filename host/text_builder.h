// Text being put together without a runtime: bytes, cut where the room
// ends. Both hosts build their fault sentences with it, and the field host
// its whole output.
#pragma once

#include <stdint.h>

// Half a page, so that a frame with one of them needs no stack probe, which
// only the runtime has.
struct TextBuilder {
    char bytes[2048];
    unsigned length;
};
void Clear(TextBuilder &text);
void Append(TextBuilder &text, const char *zeroTerminated);
void AppendBytes(TextBuilder &text, const char *bytes, unsigned count);
void AppendDecimal(TextBuilder &text, int32_t value);
void AppendUnsigned(TextBuilder &text, uint32_t value);
// "0x" and lowercase hex digits without leading zeros, as the hosts write styles.
void AppendShortHex(TextBuilder &text, uint32_t value);
// Eight uppercase hex digits.
void AppendHex8(TextBuilder &text, uint32_t value);
// The text so far, zero-terminated (the last byte gives way when it is full).
const char *Terminated(TextBuilder &text);
unsigned TextLength(const char *zeroTerminated);
// At most room - 1 bytes and a zero.
void CopyText(char *to, const char *from, unsigned room);
