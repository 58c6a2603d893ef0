// The guide's web page in the release package, as unpacked, quotes every text
// the plug-in shows (shown_texts.h), as the Markdown guide does: the converter
// must have lost none of them. The page's text is what a browser shows of its
// body: markup left out, character references read.
#include "tests/release/shown_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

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

std::string PageText() {
    std::ifstream file(USER_GUIDE_PAGE, std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    const std::string page = read.str();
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
        } else {
            text += page[i];
        }
    }
    return shown_texts::Squeezed(text);
}

} // namespace

TEST(UserGuidePage, QuotesEveryTextThePlugInShows) {
    const std::string page = PageText();
    ASSERT_FALSE(page.empty()) << "cannot read the body of " << USER_GUIDE_PAGE;
    shown_texts::ExpectEveryShownText(page, "the guide's page");
}
