#include "check/code_page.h"

#include "check/code_page_tables.h"

namespace {

char ByteOf(unsigned code) {
    if (code < 0x80)
        return static_cast<char>(code);
    for (unsigned i = 0; i < 128; ++i)
        if (Windows1250UpperHalf[i] == code && code != NoCharacter)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

unsigned Cp1250ToWide(const char *bytes, unsigned count, WCHAR *wide) {
    for (unsigned i = 0; i < count; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        wide[i] = byte < 0x80 ? byte : static_cast<WCHAR>(Windows1250UpperHalf[byte - 0x80]);
    }
    return count;
}

void WideToCp1250(const WCHAR *wide, char *bytes, unsigned room) {
    unsigned out = 0;
    for (; *wide && out + 1 < room; ++wide) {
        // A pair of surrogates is one character.
        if (*wide >= 0xDC00 && *wide < 0xE000)
            continue;
        bytes[out++] = ByteOf(*wide);
    }
    bytes[out] = '\0';
}

char Utf8ToCp1250(const char *text, unsigned length, unsigned *used) {
    const unsigned char first = static_cast<unsigned char>(text[0]);
    unsigned count = first < 0x80 ? 1 : (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : 4;
    unsigned code = count == 1 ? first : count == 2 ? first & 0x1Fu : count == 3 ? first & 0x0Fu : first & 0x07u;
    unsigned taken = 1;
    while (taken < count && taken < length && (static_cast<unsigned char>(text[taken]) & 0xC0) == 0x80)
        code = code << 6 | (static_cast<unsigned char>(text[taken++]) & 0x3Fu);
    *used = taken;
    if (taken != count || (first & 0xC0) == 0x80)
        return '?';
    return ByteOf(code);
}
