// The stand-in's settings store behind the core's ProfileValue: a plain settings file of
// "[section]" and "key=value" lines, read and written whole at each access so
// that a test sees at once what the plug-in stored.
#include "standin/veltra_state.h"

#include <windows.h>

#include <cstdio>

using namespace standin;

namespace {

constexpr char DefaultSettingsFile[] = "veltra.ini";

// ProfileValue's statuses that the settings file gives (the core's
// ProfileValue adds the others).
enum : uint16_t {
    ProfileDone = 0,
    ProfileNoSuchSetting = 1,
    ProfileUnreadableValue = 2,
    ProfileCannotWrite = 5,
};

// Text of nothing but blanks gives an empty string. Otherwise a last non-blank is sure to exist:
// in "  a b" followed by a tab, first is 2 and last is 4, so 3 characters are kept.
std::string Trim(const std::string &text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The comparison ignores case, so "[Print]" and "[print]" name the same section.
bool SameName(const std::string &a, const std::string &b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// A file that cannot be opened reads as no lines, so LoadSetting finds nothing and StoreSetting
// starts a new file.
std::vector<std::string> ReadLines(const std::string &path) {
    std::vector<std::string> lines;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return lines;
    std::string text;
    char buffer[1024];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line counts even without a newline, while a newline at the very end adds no
        // empty line after it.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // The file is opened in binary mode, so the carriage return is still there and is taken
        // off here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsSection(const std::string &line, std::string *name) {
    const std::string trimmed = Trim(line);
    // The size is tested first because front and back may not be called on an empty string.
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return false;
    if (name != nullptr)
        *name = Trim(trimmed.substr(1, trimmed.size() - 2));
    return true;
}

bool IsKey(const std::string &line, const std::string &key, std::string *value) {
    // Split at the first equals sign, so a value may hold more of them: "a = b=c" is the key "a"
    // with the value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || !SameName(Trim(line.substr(0, equals)), key))
        return false;
    if (value != nullptr)
        *value = Trim(line.substr(equals + 1));
    return true;
}

} // namespace

std::string standin::SettingsFilePath() {
    // Made absolute once and then kept, so a later change of the current folder does not move the
    // settings. A result as long as the buffer or longer means that the path did not fit, and the
    // bare file name is used.
    if (host.settingsPath.empty()) {
        char full[MAX_PATH];
        const DWORD length = GetFullPathNameA(DefaultSettingsFile, sizeof full, full, nullptr);
        host.settingsPath = length > 0 && length < sizeof full ? full : DefaultSettingsFile;
    }
    return host.settingsPath;
}

bool standin::LoadSetting(const std::string &section, const std::string &key, std::string &value) {
    bool inSection = false;
    std::string name;
    for (const std::string &line : ReadLines(SettingsFilePath())) {
        if (IsSection(line, &name))
            inSection = SameName(name, section);
        else if (inSection && IsKey(line, key, &value))
            return true;
    }
    return false;
}

bool standin::StoreSetting(const std::string &section, const std::string &key, const std::string &value) {
    std::vector<std::string> lines = ReadLines(SettingsFilePath());
    const std::string entry = key + "=" + value;
    bool inSection = false, stored = false;
    // Until the section is found this stays at the end of the file. Inside the section it moves
    // past each line that is not blank, so a new key lands above the blank lines before the next
    // section: with "[A]", "x=1", "", "[B]" a new key of A goes in at 2.
    std::size_t sectionEnd = lines.size(); // where a new key of the section goes
    std::string name;
    for (std::size_t i = 0; i < lines.size() && !stored; ++i) {
        if (IsSection(lines[i], &name)) {
            if (inSection)
                break;
            inSection = SameName(name, section);
            if (inSection)
                sectionEnd = i + 1;
        } else if (inSection) {
            if (IsKey(lines[i], key, nullptr)) {
                lines[i] = entry;
                stored = true;
            } else if (!Trim(lines[i]).empty()) {
                sectionEnd = i + 1;
            }
        }
    }
    if (!stored) {
        // A found section that reaches the end of the file also has sectionEnd at the size; only
        // inSection tells it from a section that is missing.
        if (sectionEnd == lines.size() && !inSection) {
            if (!lines.empty() && !Trim(lines.back()).empty())
                lines.emplace_back();
            lines.push_back("[" + section + "]");
            sectionEnd = lines.size();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    }
    std::FILE *file = std::fopen(SettingsFilePath().c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = true;
    // After a failed write the rest is skipped, but the file is still closed below. Closing can
    // fail too, when it flushes what is buffered, so its result counts as well.
    for (const std::string &line : lines)
        written = written && std::fprintf(file, "%s\r\n", line.c_str()) >= 0;
    return std::fclose(file) == 0 && written;
}

uint16_t ShellReadSetting(const char *section, const char *key, int32_t *value) {
    std::string text;
    if (!LoadSetting(section, key, text))
        return ProfileNoSuchSetting;
    // Only the start of the text must be a number: "12abc" reads as 12, while an empty value is
    // unreadable.
    return std::sscanf(text.c_str(), "%d", value) >= 1 ? ProfileDone : ProfileUnreadableValue;
}

uint16_t ShellWriteSetting(const char *section, const char *key, int32_t value) {
    return StoreSetting(section, key, std::to_string(value)) ? ProfileDone : ProfileCannotWrite;
}
