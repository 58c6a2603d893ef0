/*
 * Converts text between Mazovia, code page 1250 and UTF-8, with Unicode as the common middle step.
 * Bytes below 0x80 are the same in all three and bypass the tables; the upper halves are read by
 * index in one direction and searched in the other. Converting to UTF-8 always yields text,
 * whereas converting from it stops at the first sequence it cannot represent.
 */
#include "standin/mazovia.h"

#include "standin/code_page_tables.h" // from cmake/code_pages.txt

namespace {

// Searches the table for the character and turns its index into a byte: U+0105 stands at index 57,
// which gives 0xB9. NoCharacter marks undefined positions, so it is kept from matching one of
// them.
int UnicodeToCp1250(char32_t character) {
    if (character < 0x80)
        return static_cast<int>(character);
    for (int i = 0; i < 128; ++i)
        if (Windows1250UpperHalf[i] == character && character != NoCharacter)
            return 0x80 + i;
    return -1;
}

} // namespace

char32_t MazoviaToUnicode(uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : char32_t{MazoviaUpperHalf[byte - 0x80]};
}

int UnicodeToMazovia(char32_t character) {
    if (character < 0x80)
        return static_cast<int>(character);
    for (int i = 0; i < 128; ++i)
        if (MazoviaUpperHalf[i] == character)
            return 0x80 + i;
    return -1;
}

char32_t Cp1250ToUnicode(uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : char32_t{Windows1250UpperHalf[byte - 0x80]};
}

uint8_t MazoviaToCp1250(uint8_t byte) {
    const int converted = UnicodeToCp1250(MazoviaToUnicode(byte));
    // The test for a negative result has to precede the cast, which would turn -1 into byte 0xFF.
    return converted < 0 ? uint8_t{'?'} : static_cast<uint8_t>(converted);
}

// The length follows from the value, with six bits in each continuation byte. U+0105 takes two
// bytes: 0xC0 | 4 and 0x80 | 5, that is C4 85.
void AppendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string MazoviaToUtf8(std::string_view mazovia) {
    std::string out;
    // A first guess, not a limit: box drawing characters take three bytes, and the string grows
    // when needed.
    out.reserve(mazovia.size() * 2);
    for (char c : mazovia)
        AppendUtf8(out, MazoviaToUnicode(static_cast<uint8_t>(c)));
    return out;
}

std::string Cp1250ToUtf8(std::string_view cp1250) {
    std::string out;
    out.reserve(cp1250.size() * 2);
    for (char c : cp1250)
        AppendUtf8(out, Cp1250ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

// Decodes one character at a time and looks it up in Mazovia. On failure badOffset is where the
// character starts, even if a later byte of it is wrong, and mazovia keeps what was converted
// before it.
bool Utf8ToMazovia(std::string_view utf8, std::string &mazovia, std::size_t &badOffset) {
    mazovia.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const auto lead = static_cast<uint8_t>(utf8[i++]);
        char32_t c;
        int continuation;
        if (lead < 0x80) {
            c = lead;
            continuation = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            c = lead & 0x1F;
            continuation = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            c = lead & 0x0F;
            continuation = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            c = lead & 0x07;
            continuation = 3;
        } else {
            // Reached by a continuation byte without a lead, such as 0x85, and by 0xF8 and above.
            badOffset = start;
            return false;
        }
        for (int k = 0; k < continuation; ++k) {
            // The length test comes first, so a sequence cut off by the end of the text is refused
            // without reading past it.
            if (i >= utf8.size() || (static_cast<uint8_t>(utf8[i]) & 0xC0) != 0x80) {
                badOffset = start;
                return false;
            }
            c = (c << 6) | (static_cast<uint8_t>(utf8[i++]) & 0x3F);
        }
        // Overlong forms would smuggle in bytes that look like ASCII.
        static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
        // For example, C0 AF decodes to 0x2F with one continuation byte; that is below 0x80, so it
        // is refused instead of becoming '/'.
        const int converted = c < Smallest[continuation] ? -1 : UnicodeToMazovia(c);
        if (converted < 0) {
            badOffset = start;
            return false;
        }
        mazovia += static_cast<char>(converted);
    }
    return true;
}
