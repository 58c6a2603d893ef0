// The user guide quotes every text the plug-in shows (shown_texts.h): a
// message changed in the code and not in the guide fails here. White space
// and the guide's quote marks ("> ") do not count.
#include "tests/release/shown_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

std::string GuideText() {
    std::ifstream file(USER_GUIDE, std::ios::binary);
    std::string text, line;
    while (std::getline(file, line)) {
        if (line.rfind("> ", 0) == 0)
            line.erase(0, 2);
        text += line + "\n";
    }
    return shown_texts::Squeezed(text);
}

} // namespace

TEST(UserGuide, QuotesEveryTextThePlugInShows) {
    const std::string guide = GuideText();
    ASSERT_FALSE(guide.empty()) << "cannot read " << USER_GUIDE;
    shown_texts::ExpectEveryShownText(guide, "the guide");
}
