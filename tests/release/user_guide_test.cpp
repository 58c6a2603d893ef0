// The user guide quotes every text the plug-in shows (shown_texts.h), both as
// Markdown and as the web page in the release package, as unpacked: a message
// changed in the code and not in the guide fails here, and so does one that
// the page's converter lost. White space does not count, nor the Markdown's
// quote marks ("> ") or the page's markup; the page's character references
// count as the characters they stand for, and its no-break spaces as spaces.
#include "tests/release/shown_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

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
        std::ifstream file(form.path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        const std::string text = shown_texts::Squeezed(form.text(bytes.str()));
        EXPECT_FALSE(text.empty()) << "cannot read " << form.name << " in " << form.path;
        if (!text.empty())
            shown_texts::ExpectEveryShownText(text, form.name);
    }
}
