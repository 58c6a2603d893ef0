// The user guide quotes every text the plug-in shows (shown_texts.h), both as
// Markdown and as the web page in the release package, as unpacked: a message
// changed in the code and not in the guide fails here, and so does one that
// the page's converter lost. White space does not count, nor the Markdown's
// quote marks ("> ") or the page's markup; the page's character references
// count as the characters they stand for, and its no-break spaces as spaces.
#include "tests/release/shown_texts.h"

#include "print/print_texts.h"
#include "standin/mazovia.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

std::string FileBytes(const char *path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string MarkdownText(const std::string &guide) {
    std::istringstream lines(guide);
    std::string text, line;
    while (std::getline(lines, line)) {
        if (line.rfind("> ", 0) == 0)
            line.erase(0, 2);
        text += line + "\n";
    }
    return text;
}

// The character a reference stands for; empty when the page uses one that a
// guide's text should not need.
std::string Referenced(const std::string &name) {
    if (name == "amp") return "&";
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "quot") return "\"";
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const long code = std::strtol(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
        if (code >= 0x20 && code < 0x7F)
            return std::string(1, static_cast<char>(code));
    }
    return std::string();
}

// What a browser shows of the page's body.
std::string PageText(const std::string &page) {
    std::string text;
    for (std::size_t i = page.find("<body>"); i < page.size(); ++i) {
        if (page[i] == '<') {
            i = page.find('>', i);
            if (i == std::string::npos)
                break;
        } else if (page[i] == '&') {
            const std::size_t end = page.find(';', i);
            if (end == std::string::npos)
                break;
            const std::string name = page.substr(i + 1, end - i - 1);
            const std::string character = Referenced(name);
            EXPECT_FALSE(character.empty()) << "an unexpected character reference: &" << name << ";";
            text += character;
            i = end;
        } else if (page.compare(i, 2, "\xC2\xA0") == 0) {
            text += ' '; // the page's no-break spaces keep words together, nothing more
            ++i;
        } else {
            text += page[i];
        }
    }
    return text;
}

const struct GuideForm {
    const char *name;
    const char *path;
    std::string (*text)(const std::string &bytes);
} GuideForms[] = {
    {"the guide", USER_GUIDE, MarkdownText},
    {"the guide's page", USER_GUIDE_PAGE, PageText},
};

} // namespace

TEST(UserGuide, QuotesEveryTextThePlugInShows) {
    for (const GuideForm &form : GuideForms) {
        SCOPED_TRACE(form.path);
        const std::string text = shown_texts::Squeezed(form.text(FileBytes(form.path)));
        EXPECT_FALSE(text.empty()) << "cannot read " << form.name << " in " << form.path;
        if (!text.empty())
            shown_texts::ExpectEveryShownText(text, form.name);
    }
}

// A character that would go on with a word: a letter (Polish ones too), a
// digit, or what joins a header's parts ('.', '/', '-'). The header's
// text found beside one stands in a longer word: an old header that the new
// one begins, for instance.
bool GoesOnWithAWord(std::string_view character) {
    static constexpr std::string_view PolishLetters[] = {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż",
                                                         "Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"};
    if (character.size() == 1) {
        const char c = character[0];
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '/' ||
               c == '-';
    }
    for (std::string_view letter : PolishLetters)
        if (character == letter)
            return true;
    return false;
}

// The UTF-8 character that ends just before, or begins at, a place.
std::string_view CharacterBefore(std::string_view text, std::size_t at) {
    std::size_t begin = at;
    while (begin > 0 && (static_cast<unsigned char>(text[--begin]) & 0xC0) == 0x80) {
    }
    return text.substr(begin, at - begin);
}
std::string_view CharacterAt(std::string_view text, std::size_t at) {
    std::size_t end = at + (at < text.size());
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return text.substr(at, end - at);
}

// The staff's texts name the column's header as the plug-in prints it, and
// only so: every place the header's text stands in is the whole of a word.
TEST(UserGuide, NamesTheColumnHeaderAsAWholeWord) {
    const std::string header = MazoviaToUtf8(print_texts::QuantityPackHeader);
    const struct {
        const char *path;
        std::string (*text)(const std::string &bytes);
    } texts[] = {
        {USER_GUIDE, MarkdownText},
        {USER_GUIDE_PAGE, PageText},
        {NOTEPAD_TEXT, [](const std::string &bytes) { return bytes; }},
    };
    for (const auto &form : texts) {
        SCOPED_TRACE(form.path);
        const std::string text = form.text(FileBytes(form.path));
        int whole = 0;
        for (std::size_t at = text.find(header); at != std::string::npos; at = text.find(header, at + 1)) {
            const std::string_view before = CharacterBefore(text, at);
            const std::string_view after = CharacterAt(text, at + header.size());
            if (GoesOnWithAWord(before) || GoesOnWithAWord(after))
                ADD_FAILURE() << "the header \"" << header << "\" stands inside a longer word: \""
                              << text.substr(at - before.size(), before.size() + header.size() + after.size())
                              << "\"";
            else
                ++whole;
        }
        EXPECT_GT(whole, 0) << "the header \"" << header << "\" is not named as a whole word";
    }
}
