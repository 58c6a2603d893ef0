// The sales documents that the host executable prints, read from a plain text
// file that people write in UTF-8. Texts come out in the host's character set
// (Mazovia). Plain C++, no platform headers.
//
// The format, one statement a line, fields separated by '|', spaces around a
// field ignored, '#' starting a comment line:
//
//   title       | Faktura VAT nr FV/2024/03/0117      (required, once)
//   decimals    | 3                                   (quantity decimals, 0 to 6; default 3)
//   uwagi1_40x1 | Dostawa: środa, rampa nr 2          (at most 40 characters; default empty)
//   item        | 1 | 101 | Woda mineralna 1,5 l | 6   (key high, key low, name, 'nazwa skr. dla kasy')
//   line        | 1 | 101 | 24,5                      (key high, key low, quantity in base units)
//   line        | 0 | 0   | 1 | Usługa transportowa   (no stock item: key high 0, then the line's own name)
//
// Keys are 16-bit signed numbers; an item's key high is never 0. Quantities
// take '.' or ',' and at most three decimals. A line names an item declared
// anywhere in the file.
#pragma once

#include "host/host_layout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DocumentItem {
    int16_t keyHigh = 0;
    int16_t keyLow = 0;
    std::string name;          // Mazovia
    std::string tillShortName; // Mazovia: the 'nazwa skr. dla kasy' text, possibly empty
};

struct DocumentLine {
    int16_t keyHigh = 0; // 0: the line has no stock item
    int16_t keyLow = 0;
    int32_t quantity = 0; // thousandths of the base unit
    std::string name;     // Mazovia: the line's own name when it has no stock item
};

struct SalesDocument {
    std::string title;   // Mazovia
    int16_t quantityDecimals = 3;
    std::string auxText; // Mazovia: the text of uwagi1_40x1 before printing
    std::vector<DocumentItem> items;
    std::vector<DocumentLine> lines;
};

// Longest texts, in characters, that the host's fields hold (uwagi1_40x1:
// AuxTextLength).
inline constexpr std::size_t DocumentTitleLength = 60;
inline constexpr std::size_t ItemNameLength = 40;
inline constexpr std::size_t TillShortNameLength = 40;

// Parses the file's text; fileName only names the file in errors. On failure
// returns false with error set to "<fileName>:<line>: <what>", and leaves
// document unspecified.
bool ParseSalesDocument(std::string_view text, const std::string &fileName, SalesDocument &document,
                        std::string &error);

// Reads and parses a file.
bool ReadSalesDocument(const std::string &path, SalesDocument &document, std::string &error);
