/*
 * Collects text in a fixed buffer; every append ends in AppendBytes, which silently drops what
 * finds no room. Clear comes before the first append, since the struct gives length no initial
 * value, and Terminated before the bytes are read as a string.
 */
#include "host/text_builder.h"

void Clear(TextBuilder &text) { text.length = 0; }

unsigned TextLength(const char *zeroTerminated) {
    unsigned length = 0;
    while (zeroTerminated[length] != '\0')
        ++length;
    return length;
}

void CopyText(char *to, const char *from, unsigned room) {
    unsigned i = 0;
    // Testing i + 1 rather than room - 1 avoids wrapping at 0, but the zero is written regardless,
    // so room must be at least 1.
    for (; from[i] != '\0' && i + 1 < room; ++i)
        to[i] = from[i];
    to[i] = '\0';
}

void AppendBytes(TextBuilder &text, const char *bytes, unsigned count) {
    for (unsigned i = 0; i < count && text.length < sizeof text.bytes; ++i)
        text.bytes[text.length++] = bytes[i];
}

void Append(TextBuilder &text, const char *zeroTerminated) {
    AppendBytes(text, zeroTerminated, TextLength(zeroTerminated));
}

void AppendUnsigned(TextBuilder &text, uint32_t value) {
    char digits[12];
    unsigned count = 0;
    // Digits come out lowest first; the body runs once even for 0, giving "0".
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        AppendBytes(text, &digits[--count], 1);
}

void AppendDecimal(TextBuilder &text, int32_t value) {
    if (value < 0)
        Append(text, "-");
    // Negating as unsigned also covers -2147483648, whose magnitude no int32_t holds.
    AppendUnsigned(text, value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value));
}

void AppendShortHex(TextBuilder &text, uint32_t value) {
    static constexpr char Digits[] = "0123456789abcdef";
    Append(text, "0x");
    int shift = 28;
    // Stopping at the last digit makes 0 give "0x0"; 0x2C skips six zeros and gives "0x2c".
    while (shift > 0 && (value >> shift) == 0)
        shift -= 4;
    for (; shift >= 0; shift -= 4)
        AppendBytes(text, &Digits[(value >> shift) & 0xF], 1);
}

void AppendHex8(TextBuilder &text, uint32_t value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int shift = 28; shift >= 0; shift -= 4)
        AppendBytes(text, &Digits[(value >> shift) & 0xF], 1);
}

const char *Terminated(TextBuilder &text) {
    if (text.length >= sizeof text.bytes)
        text.length = sizeof text.bytes - 1;
    text.bytes[text.length] = '\0';
    return text.bytes;
}
