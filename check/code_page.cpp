#include "check/code_page.h"

#include "check/windows_1250_letters.h"

namespace {

struct Letter {
    WCHAR code;
    unsigned char byte;
};
constexpr Letter letters[] = {WINDOWS_1250_UTF16_PAIRS};

char ByteOf(unsigned code) {
    if (code < 0x80)
        return static_cast<char>(code);
    for (const Letter &letter : letters)
        if (letter.code == code)
            return static_cast<char>(letter.byte);
    return '?';
}

} // namespace

unsigned Cp1250ToWide(const char *bytes, unsigned count, WCHAR *wide) {
    for (unsigned i = 0; i < count; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        WCHAR code = byte < 0x80 ? byte : 0xFFFD;
        for (const Letter &letter : letters)
            if (byte >= 0x80 && letter.byte == byte)
                code = letter.code;
        wide[i] = code;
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
