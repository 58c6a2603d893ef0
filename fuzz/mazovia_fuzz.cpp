// The stand-in host's code page conversions, on any bytes, each input in a
// block of exactly its size:
// - Mazovia to UTF-8 and back gives the same bytes, for every byte string;
// - UTF-8 that converts to Mazovia converts back to the same UTF-8; UTF-8 that
//   does not names an offset inside the input, before which all converts;
// - a Mazovia byte's code page 1250 byte is the same character, or '?';
// - code page 1250 text becomes UTF-8 that converts without a fault.
#include "fuzz/fuzz_support.h"
#include "standin/mazovia.h"

#include <memory>
#include <string_view>

namespace {

// Well-formed UTF-8 as Unicode characters; false for anything else.
bool DecodeUtf8(std::string_view utf8, std::u32string &characters) {
    characters.clear();
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > utf8.size())
            return false;
        char32_t c = length == 1 ? lead : lead & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(utf8[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3f);
        }
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < Smallest[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return false;
        characters += c;
        i += static_cast<size_t>(length);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::unique_ptr<char[]> block(new char[size == 0 ? 1 : size]);
    if (size > 0)
        std::memcpy(block.get(), data, size);
    const std::string_view bytes(block.get(), size);

    // The bytes as Mazovia text.
    const std::string utf8 = MazoviaToUtf8(bytes);
    std::u32string characters;
    if (!DecodeUtf8(utf8, characters) || characters.size() != size)
        fuzz::Fail("Mazovia gave malformed UTF-8 for '" + fuzz::Printable(std::string(bytes)) + "'");
    std::string back;
    size_t badOffset = SIZE_MAX;
    if (!Utf8ToMazovia(utf8, back, badOffset) || back != bytes)
        fuzz::Fail("Mazovia '" + fuzz::Printable(std::string(bytes)) + "' came back as '" + fuzz::Printable(back) +
                   "' (bad offset " + std::to_string(badOffset) + ")");
    for (size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<uint8_t>(bytes[i]);
        if (UnicodeToMazovia(MazoviaToUnicode(byte)) != byte)
            fuzz::Fail("Mazovia byte " + std::to_string(byte) + " does not come back");
        const uint8_t windows = MazoviaToCp1250(byte);
        if (windows != '?' && Cp1250ToUnicode(windows) != MazoviaToUnicode(byte))
            fuzz::Fail("Mazovia byte " + std::to_string(byte) + " became another character in code page 1250");
        if (windows == '?' && byte != '?' && byte < 0x80)
            fuzz::Fail("ASCII byte " + std::to_string(byte) + " lost in code page 1250");
    }

    // The bytes as UTF-8.
    std::string mazovia;
    badOffset = SIZE_MAX;
    if (Utf8ToMazovia(bytes, mazovia, badOffset)) {
        if (MazoviaToUtf8(mazovia) != bytes)
            fuzz::Fail("UTF-8 '" + fuzz::Printable(std::string(bytes)) + "' came back as '" +
                       fuzz::Printable(MazoviaToUtf8(mazovia)) + "'");
    } else {
        if (badOffset >= size)
            fuzz::Fail("bad offset " + std::to_string(badOffset) + " outside '" + fuzz::Printable(std::string(bytes)) + "'");
        std::string before;
        size_t unused;
        if (!Utf8ToMazovia(bytes.substr(0, badOffset), before, unused))
            fuzz::Fail("the UTF-8 before bad offset " + std::to_string(badOffset) + " of '" +
                       fuzz::Printable(std::string(bytes)) + "' does not convert");
        // Mazovia has no character that well-formed UTF-8 could name beyond
        // what its table holds: whatever is refused is malformed or foreign.
        std::u32string decoded;
        if (DecodeUtf8(bytes, decoded)) {
            bool foreign = false;
            for (char32_t c : decoded)
                foreign = foreign || UnicodeToMazovia(c) < 0;
            if (!foreign)
                fuzz::Fail("well-formed UTF-8 of Mazovia characters refused: '" + fuzz::Printable(std::string(bytes)) + "'");
        }
    }

    // The bytes as code page 1250 text.
    std::string fromWindows = Cp1250ToUtf8(bytes);
    std::u32string windowsCharacters;
    if (!DecodeUtf8(fromWindows, windowsCharacters) || windowsCharacters.size() != size)
        fuzz::Fail("code page 1250 gave malformed UTF-8 for '" + fuzz::Printable(std::string(bytes)) + "'");
    return 0;
}
