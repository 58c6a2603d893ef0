#include "standin/mazovia.h"

namespace {

// Code page 437's upper half with the eighteen Polish letters put in their
// Mazovia positions (marked).
constexpr char16_t MazoviaUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x0105, 0x00E7, // 80; 86 ą
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x0107, 0x00C4, 0x0104, // 88; 8D ć, 8F Ą
    0x0118, 0x0119, 0x0142, 0x00F4, 0x00F6, 0x0106, 0x00FB, 0x00F9, // 90; 90 Ę, 91 ę, 92 ł, 95 Ć
    0x015A, 0x00D6, 0x00DC, 0x00A2, 0x0141, 0x00A5, 0x015B, 0x0192, // 98; 98 Ś, 9C Ł, 9E ś
    0x0179, 0x017B, 0x00F3, 0x00D3, 0x0144, 0x0143, 0x017A, 0x017C, // A0; A0 Ź, A1 Ż, A2 ó, A3 Ó, A4 ń, A5 Ń, A6 ź, A7 ż
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

constexpr char16_t Undefined = 0xFFFD;

// Code page 1250's upper half.
constexpr char16_t Cp1250UpperHalf[128] = {
    0x20AC, Undefined, 0x201A, Undefined, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    Undefined, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,    // 88
    Undefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,    // 90
    Undefined, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,    // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,       // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,       // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,       // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,       // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,       // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,       // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,       // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,       // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,       // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,       // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,       // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,       // F8
};

int UnicodeToCp1250(char32_t character) {
    if (character < 0x80)
        return static_cast<int>(character);
    for (int i = 0; i < 128; ++i)
        if (Cp1250UpperHalf[i] == character && character != Undefined)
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
    return byte < 0x80 ? char32_t{byte} : char32_t{Cp1250UpperHalf[byte - 0x80]};
}

uint8_t MazoviaToCp1250(uint8_t byte) {
    const int converted = UnicodeToCp1250(MazoviaToUnicode(byte));
    return converted < 0 ? uint8_t{'?'} : static_cast<uint8_t>(converted);
}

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
            badOffset = start;
            return false;
        }
        for (int k = 0; k < continuation; ++k) {
            if (i >= utf8.size() || (static_cast<uint8_t>(utf8[i]) & 0xC0) != 0x80) {
                badOffset = start;
                return false;
            }
            c = (c << 6) | (static_cast<uint8_t>(utf8[i++]) & 0x3F);
        }
        // Overlong forms would smuggle in bytes that look like ASCII.
        static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
        const int converted = c < Smallest[continuation] ? -1 : UnicodeToMazovia(c);
        if (converted < 0) {
            badOffset = start;
            return false;
        }
        mazovia += static_cast<char>(converted);
    }
    return true;
}
