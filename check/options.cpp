#include "check/options.h"

namespace {

bool IsBlank(WCHAR c) { return c == ' ' || c == '\t'; }

// The next word of the command line, its quotes taken away, in word (room
// units); where the one after it starts, or nullptr at the end.
const WCHAR *NextWord(const WCHAR *at, WCHAR *word, unsigned room) {
    while (IsBlank(*at))
        ++at;
    if (!*at)
        return nullptr;
    unsigned length = 0;
    bool quoted = false;
    for (; *at && (quoted || !IsBlank(*at)); ++at) {
        if (*at == '"')
            quoted = !quoted;
        else if (length + 1 < room)
            word[length++] = *at;
    }
    word[length] = 0;
    return at;
}

// word is /name or -name, in any case (the names are ASCII).
bool IsOption(const WCHAR *word, const char *name) {
    if (word[0] != '/' && word[0] != '-')
        return false;
    ++word;
    for (; *name; ++word, ++name) {
        WCHAR c = *word;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<WCHAR>(c - 'A' + 'a');
        if (c != static_cast<unsigned char>(*name))
            return false;
    }
    return *word == 0;
}

bool TakeFolder(const WCHAR *given, WCHAR *folder) {
    if (!given[0] || FullPath(given, folder) == 0)
        return false;
    unsigned length = WideLength(folder);
    if (length == 0 || length + 1 > LongestPath)
        return false;
    if (folder[length - 1] != '\\') {
        folder[length] = '\\';
        folder[length + 1] = 0;
    }
    return true;
}

WCHAR line[LongestPath + 1], word[LongestPath + 1];

} // namespace

void ReadOptions(CheckOptions *options) {
    options->report_out = options->silent = false;
    options->report_folder[0] = options->summary_folder[0] = 0;
    options->lacks_folder = nullptr;
    CommandLine(line, LongestPath + 1);
    // The program's own name first.
    const WCHAR *at = NextWord(line, word, LongestPath + 1);
    while (at && (at = NextWord(at, word, LongestPath + 1)) != nullptr) {
        static constexpr struct { const char *name; bool CheckOptions::*flag; } flags[] = {
            {"raport", &CheckOptions::report_out}, {"cicho", &CheckOptions::silent}};
        static constexpr struct { const char *name; WCHAR (CheckOptions::*folder)[LongestPath + 1]; } folders[] = {
            {"raport-do", &CheckOptions::report_folder}, {"zestawienie", &CheckOptions::summary_folder}};
        for (const auto &flag : flags)
            if (IsOption(word, flag.name))
                options->*flag.flag = true;
        for (const auto &folder : folders) {
            if (!IsOption(word, folder.name))
                continue;
            const WCHAR *next = NextWord(at, word, LongestPath + 1);
            // A folder's name never starts with /: that is the next option.
            if (!next || word[0] == '/' || !TakeFolder(word, options->*folder.folder)) {
                options->lacks_folder = folder.name;
                return;
            }
            at = next;
        }
    }
}
