#include "standin/host_program/document_file.h"

#include "standin/mazovia.h"

#include <cstdio>
#include <map>
#include <utility>

namespace {

struct ParseFailure {
    std::string what;
};

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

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
        if (magnitude > 1'000'000'000'000LL)
            return false;
    }
    value = negative ? -magnitude : magnitude;
    return value >= low && value <= high;
}

int16_t ParseKey(std::string_view text, const char *which) {
    long long value;
    if (!ParseInteger(text, INT16_MIN, INT16_MAX, value))
        throw ParseFailure{std::string(which) + " '" + std::string(text) +
                           "' is not a number from -32768 to 32767"};
    return static_cast<int16_t>(value);
}

// Base units with up to three decimals, '.' or ',' as the decimal sign, into
// thousandths.
int32_t ParseQuantity(std::string_view text) {
    const ParseFailure failure{"quantity '" + std::string(text) +
                               "' is not a number of base units with at most three decimals"};
    const std::size_t sign = text.find_first_of(".,");
    std::string_view whole = text.substr(0, sign);
    std::string_view fraction =
        sign == std::string_view::npos ? std::string_view() : text.substr(sign + 1);
    const bool negative = !whole.empty() && whole[0] == '-';
    if (negative)
        whole.remove_prefix(1);
    if (whole.empty() || fraction.size() > 3 || (sign != std::string_view::npos && fraction.empty()))
        throw failure;
    long long units, thousandths = 0;
    if (whole[0] == '-' || !ParseInteger(whole, 0, INT32_MAX, units))
        throw failure;
    if (!fraction.empty()) {
        if (fraction[0] == '-' || !ParseInteger(fraction, 0, 999, thousandths))
            throw failure;
        for (std::size_t k = fraction.size(); k < 3; ++k)
            thousandths *= 10;
    }
    const long long total = units * 1000 + thousandths;
    if (total > INT32_MAX)
        throw ParseFailure{"quantity '" + std::string(text) + "' is too large"};
    return static_cast<int32_t>(negative ? -total : total);
}

std::string ToHostText(std::string_view utf8, std::size_t longest, const char *what) {
    std::string mazovia;
    std::size_t bad;
    if (!Utf8ToMazovia(utf8, mazovia, bad))
        throw ParseFailure{std::string(what) + " has a character that the host's character set lacks, at byte " +
                           std::to_string(bad + 1) + " of '" + std::string(utf8) + "'"};
    for (char c : mazovia)
        if (static_cast<uint8_t>(c) < 0x20)
            throw ParseFailure{std::string(what) + " has a control character"};
    if (mazovia.size() > longest)
        throw ParseFailure{std::string(what) + " is longer than " + std::to_string(longest) +
                           " characters"};
    return mazovia;
}

void ExpectFields(const std::vector<std::string_view> &fields, std::size_t count, const char *form) {
    if (fields.size() != count)
        throw ParseFailure{"expected '" + std::string(form) + "'"};
}

} // namespace

bool ParseSalesDocument(std::string_view text, const std::string &fileName, SalesDocument &document,
                        std::string &error) {
    document = SalesDocument{};
    bool haveTitle = false, haveDecimals = false, haveAuxText = false;
    std::map<std::pair<int16_t, int16_t>, std::size_t> itemIndex;
    std::vector<int> lineNumbers; // file line of each document line, for late errors
    int lineNumber = 0;
    try {
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        while (!text.empty()) {
            ++lineNumber;
            const std::size_t end = text.find('\n');
            const std::string_view line = Trim(text.substr(0, end));
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (line.empty() || line[0] == '#')
                continue;
            const std::vector<std::string_view> fields = SplitFields(line);
            const std::string_view keyword = fields[0];
            if (keyword == "title") {
                ExpectFields(fields, 2, "title | text");
                if (haveTitle)
                    throw ParseFailure{"a second title"};
                document.title = ToHostText(fields[1], DocumentTitleLength, "the title");
                haveTitle = true;
            } else if (keyword == "decimals") {
                ExpectFields(fields, 2, "decimals | 0 to 6");
                long long value;
                if (haveDecimals)
                    throw ParseFailure{"a second decimals line"};
                if (!ParseInteger(fields[1], 0, 6, value))
                    throw ParseFailure{"decimals '" + std::string(fields[1]) + "' is not 0 to 6"};
                document.quantityDecimals = static_cast<int16_t>(value);
                haveDecimals = true;
            } else if (keyword == "uwagi1_40x1") {
                ExpectFields(fields, 2, "uwagi1_40x1 | text");
                if (haveAuxText)
                    throw ParseFailure{"a second uwagi1_40x1 line"};
                document.auxText = ToHostText(fields[1], AuxTextLength, "the uwagi1_40x1 text");
                haveAuxText = true;
            } else if (keyword == "item") {
                ExpectFields(fields, 5, "item | key high | key low | name | nazwa skr. dla kasy");
                DocumentItem item;
                item.keyHigh = ParseKey(fields[1], "key high");
                item.keyLow = ParseKey(fields[2], "key low");
                if (item.keyHigh == 0)
                    throw ParseFailure{"an item's key high must not be 0 (0 marks a line without an item)"};
                item.name = ToHostText(fields[3], ItemNameLength, "the item name");
                if (item.name.empty())
                    throw ParseFailure{"the item has no name"};
                item.tillShortName =
                    ToHostText(fields[4], TillShortNameLength, "the 'nazwa skr. dla kasy' text");
                if (!itemIndex.emplace(std::make_pair(item.keyHigh, item.keyLow), document.items.size()).second)
                    throw ParseFailure{"item " + std::to_string(item.keyHigh) + "/" +
                                       std::to_string(item.keyLow) + " is declared twice"};
                document.items.push_back(std::move(item));
            } else if (keyword == "line") {
                DocumentLine entry;
                if (fields.size() < 4)
                    throw ParseFailure{"expected 'line | key high | key low | quantity'"};
                entry.keyHigh = ParseKey(fields[1], "key high");
                entry.keyLow = ParseKey(fields[2], "key low");
                if (entry.keyHigh == 0) {
                    ExpectFields(fields, 5, "line | 0 | key low | quantity | name");
                    entry.name = ToHostText(fields[4], ItemNameLength, "the line's name");
                    if (entry.name.empty())
                        throw ParseFailure{"a line without an item needs a name"};
                } else {
                    ExpectFields(fields, 4, "line | key high | key low | quantity");
                }
                entry.quantity = ParseQuantity(fields[3]);
                document.lines.push_back(std::move(entry));
                lineNumbers.push_back(lineNumber);
            } else {
                throw ParseFailure{"unknown statement '" + std::string(keyword) +
                                   "' (title, decimals, uwagi1_40x1, item, line)"};
            }
        }
        for (std::size_t i = 0; i < document.lines.size(); ++i) {
            const DocumentLine &entry = document.lines[i];
            if (entry.keyHigh != 0 && itemIndex.count({entry.keyHigh, entry.keyLow}) == 0) {
                lineNumber = lineNumbers[i];
                throw ParseFailure{"no item " + std::to_string(entry.keyHigh) + "/" +
                                   std::to_string(entry.keyLow) + " is declared"};
            }
        }
        if (!haveTitle) {
            error = fileName + ":" + std::to_string(lineNumber) + ": the document has no title line";
            return false;
        }
    } catch (const ParseFailure &failure) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + failure.what;
        return false;
    }
    return true;
}

bool ReadSalesDocument(const std::string &path, SalesDocument &document, std::string &error) {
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
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = path + ": cannot be read";
        return false;
    }
    return ParseSalesDocument(text, path, document, error);
}
