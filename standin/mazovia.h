// The host's character set (Mazovia) and the conversions the stand-in needs:
// to UTF-8 for the terminal, from UTF-8 for documents that people write, and
// to code page 1250 for the texts that the plug-in hands to system dialogs.
// Plain C++, no platform headers, so that it builds natively as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character of a Mazovia byte. Bytes below 0x80 are ASCII,
// control characters included.
char32_t MazoviaToUnicode(uint8_t byte);

// The Mazovia byte of a Unicode character, or -1 when Mazovia has none.
int UnicodeToMazovia(char32_t character);

// The Unicode character of a code page 1250 byte; U+FFFD for the five
// positions that code page leaves undefined.
char32_t Cp1250ToUnicode(uint8_t byte);

// The code page 1250 byte for a Mazovia byte; '?' where code page 1250 has no
// such character (most of the box drawing and Greek of the upper half).
uint8_t MazoviaToCp1250(uint8_t byte);

std::string MazoviaToUtf8(std::string_view mazovia);
std::string Cp1250ToUtf8(std::string_view cp1250);

// Converts UTF-8 to Mazovia. On a malformed sequence or a character that
// Mazovia lacks it returns false and sets badOffset to the offending byte's
// position in the input.
bool Utf8ToMazovia(std::string_view utf8, std::string &mazovia, std::size_t &badOffset);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string &out, char32_t character);
