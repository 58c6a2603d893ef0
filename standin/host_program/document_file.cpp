/*
 * Turns a text of one statement per line, its fields parted by '|', into a SalesDocument.
 * ReadSalesDocument loads the bytes and hands them to ParseSalesDocument, which splits each line
 * and lets ParseStatement choose a parser by the first field. The parsers fill the document
 * through one ParseState, which also remembers what has been declared. The first failure text ends
 * the reading and becomes the error, with file name and line. Whether a line's item exists is
 * checked only after the last statement, so items may stand below the lines that use them.
 */
#include "standin/host_program/document_file.h"

#include "standin/mazovia.h"

#include <cstdio>
#include <map>
#include <utility>

namespace {

// Each step below returns what is wrong with its input, or an empty text when
// nothing is.
using Failure = std::string;

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Empty fields are kept: "line | 5 || 2" gives four, the third empty. There is at least one field
// even for an empty line, so fields[0] can be read. The views point into the caller's text, which
// must outlive them.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t bar = line.find('|');
        fields.push_back(Trim(line.substr(0, bar)));
        if (bar == std::string_view::npos)
            return fields;
        line.remove_prefix(bar + 1);
    }
}

// Accepts decimal digits after an optional '-'; a '+', an inner space or a lack of digits fails.
// An out-of-range number is still stored in value, so value counts only when the result is true.
bool ParseInteger(std::string_view text, long long low, long long high, long long &value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    if (i == text.size())
        return false;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Tested after each digit, so a long run of digits is refused long before magnitude could
        // overflow.
        if (magnitude > 1'000'000'000'000LL)
            return false;
    }
    value = negative ? -magnitude : magnitude;
    return value >= low && value <= high;
}

Failure ParseKey(std::string_view text, const char *which, int16_t &key) {
    long long value;
    if (!ParseInteger(text, INT16_MIN, INT16_MAX, value))
        return std::string(which) + " '" + std::string(text) + "' is not a number from -32768 to 32767";
    key = static_cast<int16_t>(value);
    return {};
}

// Base units with up to three decimals, '.' or ',' as the decimal sign, into
// thousandths.
Failure ParseQuantity(std::string_view text, int32_t &quantity) {
    const auto notAQuantity = [text] {
        return "quantity '" + std::string(text) + "' is not a number of base units with at most three decimals";
    };
    const std::size_t sign = text.find_first_of(".,");
    std::string_view whole = text.substr(0, sign);
    std::string_view fraction =
        sign == std::string_view::npos ? std::string_view() : text.substr(sign + 1);
    // The sign is taken off and kept apart because the whole part of "-0.5" is 0, which cannot
    // carry it.
    const bool negative = !whole.empty() && whole[0] == '-';
    if (negative)
        whole.remove_prefix(1);
    // A decimal sign needs digits on both sides: ".5" and "5." are refused.
    if (whole.empty() || fraction.size() > 3 || (sign != std::string_view::npos && fraction.empty()))
        return notAQuantity();
    long long units, thousandths = 0;
    // ParseInteger would take a minus of its own, so the second one in "--5" is caught here.
    if (whole[0] == '-' || !ParseInteger(whole, 0, INT32_MAX, units))
        return notAQuantity();
    if (!fraction.empty()) {
        if (fraction[0] == '-' || !ParseInteger(fraction, 0, 999, thousandths))
            return notAQuantity();
        // Each missing decimal is a factor of ten: "1.5" gives 5, then 50, then 500, for a total
        // of 1500; "1.05" gives 5, then 50, for 1050.
        for (std::size_t k = fraction.size(); k < 3; ++k)
            thousandths *= 10;
    }
    const long long total = units * 1000 + thousandths;
    // The largest quantity is thus 2147483.647, with either sign.
    if (total > INT32_MAX)
        return "quantity '" + std::string(text) + "' is too large";
    quantity = static_cast<int32_t>(negative ? -total : total);
    return {};
}

// Converts before measuring, so longest limits the host's characters and not the UTF-8 bytes. An
// empty text passes; callers that need one check for it themselves.
Failure ToHostText(std::string_view utf8, std::size_t longest, const char *what, std::string &mazovia) {
    std::size_t bad;
    if (!Utf8ToMazovia(utf8, mazovia, bad))
        return std::string(what) + " has a character that the host's character set lacks, at byte " +
               std::to_string(bad + 1) + " of '" + std::string(utf8) + "'";
    for (char c : mazovia)
        if (static_cast<uint8_t>(c) < 0x20)
            return std::string(what) + " has a control character";
    if (mazovia.size() > longest)
        return std::string(what) + " is longer than " + std::to_string(longest) + " characters";
    return {};
}

Failure ExpectFields(const std::vector<std::string_view> &fields, std::size_t count, const char *form) {
    if (fields.size() != count)
        return "expected '" + std::string(form) + "'";
    return {};
}

// What the statements read so far have declared.
struct ParseState {
    explicit ParseState(SalesDocument &into) : document(into) {}
    SalesDocument &document;
    bool haveTitle = false, haveDecimals = false, haveAuxText = false;
    // Key high and key low to the item's place in document.items; finds repeated and undeclared
    // items.
    std::map<std::pair<int16_t, int16_t>, std::size_t> itemIndex;
    std::vector<int> lineNumbers; // file line of each document line, for late errors
};

Failure ParseItem(const std::vector<std::string_view> &fields, ParseState &state) {
    Failure failure = ExpectFields(fields, 5, "item | key high | key low | name | nazwa skr. dla kasy");
    DocumentItem item;
    // Each step runs only while failure is empty, so fields are not indexed before their count is
    // known to be right.
    if (failure.empty())
        failure = ParseKey(fields[1], "key high", item.keyHigh);
    if (failure.empty())
        failure = ParseKey(fields[2], "key low", item.keyLow);
    if (!failure.empty())
        return failure;
    if (item.keyHigh == 0)
        return "an item's key high must not be 0 (0 marks a line without an item)";
    if (!(failure = ToHostText(fields[3], ItemNameLength, "the item name", item.name)).empty())
        return failure;
    if (item.name.empty())
        return "the item has no name";
    // This text may be empty, unlike the name, but its field must be there.
    if (!(failure = ToHostText(fields[4], TillShortNameLength, "the 'nazwa skr. dla kasy' text",
                               item.tillShortName))
             .empty())
        return failure;
    SalesDocument &document = state.document;
    // emplace leaves an existing entry alone and reports false. The size before push_back is the
    // new item's index.
    if (!state.itemIndex.emplace(std::make_pair(item.keyHigh, item.keyLow), document.items.size()).second)
        return "item " + std::to_string(item.keyHigh) + "/" + std::to_string(item.keyLow) +
               " is declared twice";
    document.items.push_back(std::move(item));
    return {};
}

Failure ParseLine(const std::vector<std::string_view> &fields, int lineNumber, ParseState &state) {
    // Only the fields common to both forms are assured here; the exact count depends on key high,
    // 5 for 0 and 4 otherwise.
    if (fields.size() < 4)
        return "expected 'line | key high | key low | quantity'";
    DocumentLine entry;
    Failure failure = ParseKey(fields[1], "key high", entry.keyHigh);
    if (failure.empty())
        failure = ParseKey(fields[2], "key low", entry.keyLow);
    if (!failure.empty())
        return failure;
    if (entry.keyHigh == 0) {
        failure = ExpectFields(fields, 5, "line | 0 | key low | quantity | name");
        if (failure.empty())
            failure = ToHostText(fields[4], ItemNameLength, "the line's name", entry.name);
        if (!failure.empty())
            return failure;
        if (entry.name.empty())
            return "a line without an item needs a name";
    } else if (!(failure = ExpectFields(fields, 4, "line | key high | key low | quantity")).empty()) {
        return failure;
    }
    if (!(failure = ParseQuantity(fields[3], entry.quantity)).empty())
        return failure;
    state.document.lines.push_back(std::move(entry));
    // Added together with the document line, so both vectors share one index.
    state.lineNumbers.push_back(lineNumber);
    return {};
}

// A statement of one text that a file holds at most once.
Failure ParseOnceText(const std::vector<std::string_view> &fields, const char *form, const char *second,
                      std::size_t longest, const char *what, bool &seen, std::string &text) {
    Failure failure = ExpectFields(fields, 2, form);
    if (!failure.empty())
        return failure;
    if (seen)
        return second;
    seen = true;
    return ToHostText(fields[1], longest, what, text);
}

Failure ParseStatement(const std::vector<std::string_view> &fields, int lineNumber, ParseState &state) {
    SalesDocument &document = state.document;
    const std::string_view keyword = fields[0];
    Failure failure;
    if (keyword == "title")
        return ParseOnceText(fields, "title | text", "a second title", DocumentTitleLength, "the title",
                             state.haveTitle, document.title);
    if (keyword == "decimals") {
        if (!(failure = ExpectFields(fields, 2, "decimals | 0 to 6")).empty())
            return failure;
        long long value;
        if (state.haveDecimals)
            return "a second decimals line";
        if (!ParseInteger(fields[1], 0, 6, value))
            return "decimals '" + std::string(fields[1]) + "' is not 0 to 6";
        document.quantityDecimals = static_cast<int16_t>(value);
        state.haveDecimals = true;
        return {};
    }
    if (keyword == "uwagi1_40x1")
        return ParseOnceText(fields, "uwagi1_40x1 | text", "a second uwagi1_40x1 line", AuxTextLength,
                             "the uwagi1_40x1 text", state.haveAuxText, document.auxText);
    if (keyword == "item")
        return ParseItem(fields, state);
    if (keyword == "line")
        return ParseLine(fields, lineNumber, state);
    return "unknown statement '" + std::string(keyword) + "' (title, decimals, uwagi1_40x1, item, line)";
}

} // namespace

// On failure the document keeps what was read up to then; error is written only on failure.
bool ParseSalesDocument(std::string_view text, const std::string &fileName, SalesDocument &document,
                        std::string &error) {
    document = SalesDocument{};
    ParseState state{document};
    int lineNumber = 0;
    Failure failure;
    // A UTF-8 byte order mark would otherwise become part of the first keyword.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    while (failure.empty() && !text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Skipped lines have already been counted, so error positions match the file.
        if (line.empty() || line[0] == '#')
            continue;
        failure = ParseStatement(SplitFields(line), lineNumber, state);
    }
    for (std::size_t i = 0; failure.empty() && i < document.lines.size(); ++i) {
        const DocumentLine &entry = document.lines[i];
        if (entry.keyHigh != 0 && state.itemIndex.count({entry.keyHigh, entry.keyLow}) == 0) {
            // Points the error back at the line statement instead of the last line read.
            lineNumber = state.lineNumbers[i];
            failure = "no item " + std::to_string(entry.keyHigh) + "/" + std::to_string(entry.keyLow) +
                      " is declared";
        }
    }
    // Reported at the last line read, or at 0 for an empty text.
    if (failure.empty() && !state.haveTitle)
        failure = "the document has no title line";
    if (!failure.empty()) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + failure;
        return false;
    }
    return true;
}

bool ReadSalesDocument(const std::string &path, SalesDocument &document, std::string &error) {
    // Binary mode hands over the bytes unchanged; Trim drops the '\r' of Windows line ends.
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = path + ": cannot be opened";
        return false;
    }
    std::string text;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    // fread gives 0 both at the end and on an error, so ferror must tell them apart before the
    // file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = path + ": cannot be read";
        return false;
    }
    return ParseSalesDocument(text, path, document, error);
}
