/*
 * Reads the saved reports of a folder and makes one table of them, the worst results first.
 * WriteSummary has AddEntry called for the matching files; it flattens each report into flat,
 * picks fields out of it with After and CopyUntil, and adds an Entry to the shared array.
 * KeepLatest then thins the array and Sort orders it, in that sequence, since the counts, the rows
 * and the returned code all rest on the result. The table is built with the report functions, so
 * SaveSummary can write their collected text only once the last row is in.
 */
#include "check/summary.h"

#include "check/check_exit.h"
#include "check/check_texts.h"
#include "check/code_page.h"
#include "check/report.h"
#include "check/system_files.h"

namespace {

// Of a report, what its line in the summary shows.
struct Entry {
    char name[64];
    char windows[MAX_PATH * 2];
    char time[20];
    // The verdict, or Unreadable for a report without one (half written, or
    // not a report of this program at all).
    int code;
    char file[MAX_PATH * 2];
};
constexpr int Unreadable = -1;

// The first entry_count entries are filled; entry_room is how many the block can hold.
Entry *entries;
unsigned entry_count, entry_room;
// Valid only while AddEntry works on one file: it is allocated and freed there, and what After
// returns points into it.
char *flat;

// The report with every run of spaces and line ends as one space, so that
// a line that the report wrapped reads as one.
void Flatten(const char *bytes, unsigned size) {
    unsigned at = 0;
    for (unsigned i = 0; i < size; ++i) {
        const char c = bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t' ? ' ' : bytes[i];
        // Spaces at the very start are dropped too. Text only shrinks here, so size + 1 bytes are
        // enough for flat with its terminator.
        if (c != ' ' || (at > 0 && flat[at - 1] != ' '))
            flat[at++] = c;
    }
    flat[at] = '\0';
}

// Where the text after label starts (label up to its first %, its leading
// spaces left out: a format's fixed start), the last one when last; nullptr
// when the report has none.
const char *After(const char *label, bool last = false) {
    char fixed[96];
    while (*label == ' ')
        ++label;
    unsigned length = 0;
    // At most 95 bytes of the label are compared. As flat never has two spaces together, a label
    // with such a run inside its fixed part would not be found.
    while (label[length] && label[length] != '%' && length + 1 < sizeof fixed) {
        fixed[length] = label[length];
        ++length;
    }
    fixed[length] = '\0';
    const char *found = nullptr;
    for (const char *at = flat; *at; ++at) {
        unsigned i = 0;
        while (i < length && at[i] == fixed[i])
            ++i;
        if (i == length) {
            found = at + length;
            if (!last)
                break;
        }
    }
    return found;
}

// Up to the first of stops (or the end), at most room - 1 bytes.
void CopyUntil(const char *from, const char *stops, char *to, unsigned room) {
    unsigned length = 0;
    // Text that is too long is cut without notice; room must be at least 1 for the terminator.
    for (; from[length] && length + 1 < room; ++length) {
        bool stop = false;
        for (const char *s = stops; *s; ++s)
            stop |= from[length] == *s;
        if (stop)
            break;
        to[length] = from[length];
    }
    to[length] = '\0';
}

// The Windows that the report names, shorter: "7" for "Windows 7", its
// version where this program did not know the name.
void ReadWindows(char *windows, unsigned room) {
    windows[0] = '\0';
    const char *version = After(TEXT_WINDOWS_NT);
    if (!version)
        version = After(TEXT_WINDOWS_9X);
    if (!version)
        return;
    char name[96];
    const char *open = version;
    while (*open && *open != '(')
        ++open;
    // The name is what stands in the first brackets after the label: "6.1 (Windows 7)" gives
    // "Windows 7". Without a bracket, open is at the end of the text and name comes out empty.
    CopyUntil(*open ? open + 1 : open, ")", name, sizeof name);
    constexpr char Windows[] = "Windows ";
    const char *shown = name;
    if (lstrcmpA(name, TEXT_NAME_WINDOWS_OTHER) == 0 || !name[0]) {
        char number[16];
        // The version stands before the brackets, so it is read from the label's end up to a comma
        // or semicolon, 15 characters at most.
        CopyUntil(version, ",;", number, sizeof number);
        wsprintfA(name, "%s", number);
    } else {
        unsigned same = 0;
        while (same < sizeof Windows - 1 && name[same] == Windows[same])
            ++same;
        // Only a whole match of the 8 characters is skipped; another name is shown in full.
        if (same == sizeof Windows - 1)
            shown += same;
    }
    lstrcpynA(windows, shown, static_cast<int>(room));
}

bool AddEntry(const FoundName &found, void *context) {
    if (found.folder)
        return true;
    if (entry_count == entry_room) {
        const unsigned wanted = entry_room ? entry_room * 2 : 64;
        void *larger = entries ? HeapReAlloc(GetProcessHeap(), 0, entries, wanted * sizeof(Entry))
                               : HeapAlloc(GetProcessHeap(), 0, wanted * sizeof(Entry));
        // The one case that returns false. The entries gathered so far stay usable, since a failed
        // HeapReAlloc keeps the old block.
        if (!larger)
            return false;
        entries = static_cast<Entry *>(larger);
        entry_room = wanted;
    }
    static WCHAR path[LongestPath + 1];
    if (!JoinPath(path, static_cast<const WCHAR *>(context), found.name))
        return true;
    // Counted before the file is read, so one that cannot be read is still listed, as Unreadable
    // and under its file name.
    Entry &entry = entries[entry_count++];
    WideToCp1250(found.name, entry.file, sizeof entry.file);
    entry.name[0] = entry.windows[0] = entry.time[0] = '\0';
    entry.code = Unreadable;
    unsigned size = 0;
    DWORD error = 0;
    char *bytes = ReadWholeFile(path, &size, &error);
    if (!bytes)
        return true;
    flat = static_cast<char *>(HeapAlloc(GetProcessHeap(), 0, size + 1));
    if (flat) {
        Flatten(bytes, size);
        if (const char *name = After(TEXT_COMPUTER))
            CopyUntil(name, " ", entry.name, sizeof entry.name);
        // The time has a fixed width, so it is cut by length, 19 characters and the terminator,
        // and not at a space, which it contains.
        if (const char *time = After(TEXT_DATE))
            lstrcpynA(entry.time, time, sizeof "RRRR-MM-DD GG:MM:SS");
        ReadWindows(entry.windows, sizeof entry.windows);
        // The last match counts, so the same words earlier in the report are passed over.
        const char *code = After(TEXT_EXIT_CODE, true);
        // One digit standing alone is accepted, so "12" is not read as 1. A report without a
        // computer name stays Unreadable, as KeepLatest could not tell whose it is.
        if (code && *code >= '0' && *code <= '4' && (code[1] == ' ' || code[1] == '\0') && entry.name[0])
            entry.code = *code - '0';
        HeapFree(GetProcessHeap(), 0, flat);
    }
    FreeFileBytes(bytes);
    return true;
}

// Failures first: the plug-in misbehaving, then a wrong package, then the
// reports that say nothing, then the checks not made, then those passed.
unsigned Rank(int code) {
    // The results run from 0 to 5 and also serve as indexes into the counts of WriteSummary, so a
    // new rank needs a larger array there.
    switch (code) {
    case CheckPluginMisbehaves: return 0;
    case CheckPackageWrong: return 1;
    case Unreadable: return 2;
    case CheckNotPossibleHere: return 3;
    case CheckInterrupted: return 4;
    default: return 5;
    }
}

bool Before(const Entry &a, const Entry &b) {
    if (Rank(a.code) != Rank(b.code))
        return Rank(a.code) < Rank(b.code);
    const int by_name = lstrcmpiA(a.name, b.name);
    if (by_name != 0)
        return by_name < 0;
    // Settles the order of entries with equal rank and name, such as several unreadable reports
    // without a name.
    return lstrcmpA(a.file, b.file) < 0;
}

// Newer: a later time of check, or in the same second a later number of
// the name (sprawdz-PC-20261219-001647.txt, then -2.txt and on).
bool Newer(const Entry &a, const Entry &b) {
    const int by_time = lstrcmpA(a.time, b.time);
    if (by_time != 0)
        return by_time > 0;
    // Length goes first because text order would put -10.txt before -9.txt; the longer name has
    // the higher number.
    const int a_length = lstrlenA(a.file), b_length = lstrlenA(b.file);
    return a_length != b_length ? a_length > b_length : lstrcmpA(a.file, b.file) > 0;
}

// Of each computer, its latest report alone; how many older ones went.
unsigned KeepLatest() {
    unsigned kept = 0, older = 0;
    for (unsigned i = 0; i < entry_count; ++i) {
        bool superseded = false;
        // Unreadable entries neither replace others nor are replaced, so each of them stays in the
        // table.
        for (unsigned j = 0; j < entry_count && !superseded; ++j)
            superseded = j != i && entries[i].code != Unreadable && entries[j].code != Unreadable &&
                         lstrcmpiA(entries[i].name, entries[j].name) == 0 && Newer(entries[j], entries[i]);
        if (superseded) {
            ++older;
            continue;
        }
        // Moving entries forward during the search is harmless: kept never passes i, and a
        // computer's latest report is never dropped, so it is found either further on or already
        // among those kept.
        entries[kept++] = entries[i];
    }
    entry_count = kept;
    return older;
}

void Sort() {
    // An Entry takes over a kilobyte; a static one keeps it off the stack. This is an insertion
    // sort, and each step copies whole entries.
    static Entry moving;
    for (unsigned i = 1; i < entry_count; ++i) {
        moving = entries[i];
        unsigned j = i;
        for (; j > 0 && Before(moving, entries[j - 1]); --j)
            entries[j] = entries[j - 1];
        entries[j] = moving;
    }
}

const char *VerdictWord(int code) {
    switch (code) {
    case CheckPassed: return TEXT_SUMMARY_PASSED;
    case CheckPluginMisbehaves: return TEXT_SUMMARY_MISBEHAVES;
    case CheckPackageWrong: return TEXT_SUMMARY_PACKAGE;
    case CheckNotPossibleHere: return TEXT_SUMMARY_NOT_HERE;
    case CheckInterrupted: return TEXT_SUMMARY_INTERRUPTED;
    default: return TEXT_SUMMARY_UNREADABLE;
    }
}

WCHAR summary_path[LongestPath + 1];

bool SaveSummary(const WCHAR *folder, const SYSTEMTIME &now) {
    // The first name has no number and later ones get -2 to -999, so summaries made in the same
    // second do not overwrite each other.
    for (unsigned number = 1; number <= 999; ++number) {
        char name[48];
        wsprintfA(name, "zestawienie-%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
        if (number > 1)
            wsprintfA(name + lstrlenA(name), "-%u", number);
        lstrcatA(name, ".txt");
        if (!JoinAscii(summary_path, folder, name))
            return false;
        HANDLE file = CreateNewFile(summary_path);
        if (file == INVALID_HANDLE_VALUE) {
            // Read before any other call can change it. Only a name already taken leads to the
            // next number; another error would come back with each name.
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return false;
        }
        DWORD written = 0;
        const bool ok = WriteFile(file, ReportText(), ReportLength(), &written, nullptr) && written == ReportLength();
        CloseHandle(file);
        // A summary written only in part is removed, so that it is not taken for a whole one.
        if (!ok)
            RemoveFile(summary_path);
        return ok;
    }
    return false;
}

} // namespace

unsigned WriteSummary(const WCHAR *folder, const SYSTEMTIME &now) {
    // The pattern leaves out the summaries themselves, whose names start with zestawienie-.
    ForEachName(folder, "sprawdz-*.txt", AddEntry, const_cast<WCHAR *>(folder));
    const unsigned older = KeepLatest();
    Sort();
    unsigned counts[6] = {};
    for (unsigned i = 0; i < entry_count; ++i)
        ++counts[Rank(entries[i].code)];
    ReportLine(TEXT_SUMMARY_HEADING, CHECK_PACKAGE_NAME);
    ReportLine(TEXT_SUMMARY_DATE, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute);
    ReportPath(TEXT_SUMMARY_FOLDER, folder);
    ReportLine("");
    if (entry_count == 0) {
        ReportLine(TEXT_SUMMARY_NONE);
    } else {
        ReportLine(TEXT_SUMMARY_COUNTS, entry_count, counts[Rank(CheckPassed)], counts[Rank(CheckPluginMisbehaves)],
                   counts[Rank(CheckPackageWrong)], counts[Rank(CheckNotPossibleHere)],
                   counts[Rank(CheckInterrupted)], counts[Rank(Unreadable)]);
        if (older)
            ReportLine(TEXT_SUMMARY_OLDER, older);
        ReportLine("");
        ReportLine(TEXT_SUMMARY_COLUMNS);
        for (unsigned i = 0; i < entry_count; ++i) {
            const Entry &entry = entries[i];
            const bool readable = entry.code != Unreadable;
            // To the minute: the column's width.
            char minute[sizeof "RRRR-MM-DD GG:MM"];
            lstrcpynA(minute, entry.time, sizeof minute);
            // An unreadable report has no Windows to show, so its file name stands in that column
            // and tells which file to look at.
            ReportLine(TEXT_SUMMARY_ROW, entry.name[0] ? entry.name : TEXT_SUMMARY_NO_NAME, VerdictWord(entry.code),
                       minute, readable ? entry.windows : entry.file);
        }
    }
    const bool saved = SaveSummary(folder, now);
    char said[MAX_PATH * 2 + 96];
    if (saved) {
        lstrcpyA(said, TEXT_SUMMARY_SAVED "\r\n");
        WideToCp1250(summary_path, said + lstrlenA(said), MAX_PATH * 2);
        lstrcatA(said, "\r\n");
    } else {
        lstrcpyA(said, TEXT_SUMMARY_NOT_SAVED "\r\n");
    }
    // Sent to standard error and not through ReportLine, so redirected output holds the same text
    // as the saved file.
    WriteError(said, static_cast<unsigned>(lstrlenA(said)));
    if (entry_count == 0)
        return CheckNotPossibleHere;
    // After Sort the first entry has the worst rank, so its code speaks for the whole folder: one
    // misbehaving plug-in outweighs any number of passed checks. Unreadable is -1 and no exit
    // code, so it is returned as CheckNotPossibleHere.
    return entries[0].code == Unreadable ? CheckNotPossibleHere : static_cast<unsigned>(entries[0].code);
}
