/*
 * Checks the files in a folder against the SHA-256 list in its SHA256SUMS. CheckPackageFiles reads
 * the list into a static buffer, cuts it into lines in place, parses each into a digest and a
 * name, and hashes the named file to compare. A bad line or file is reported as a failure and the
 * walk goes on, while a missing or empty list ends the check at once. The list and the file chunks
 * sit in static buffers, so one check can run at a time.
 */
#include "check/package_files.h"

#include "check/check_texts.h"
#include "check/report.h"
#include "check/sha256.h"

#include <windows.h>

// Ends the line in place and returns where the next one starts, or the final terminator when there
// is none. "ab\r\ncd" becomes "ab" and the result points at "cd".
char *CutLine(char *line) {
    char *end = line;
    while (*end && *end != '\n')
        ++end;
    char *next = *end ? end + 1 : end;
    if (end > line && end[-1] == '\r')
        --end;
    *end = '\0';
    return next;
}

// Adds no separator, so folder has to end in one. path needs MAX_PATH (260) characters: lengths
// 200 and 59 fit with the terminator, 200 and 60 are refused and path is left untouched.
int JoinPath(char *path, const char *folder, const char *name) {
    const int folder_length = lstrlenA(folder), name_length = lstrlenA(name);
    if (folder_length + name_length >= MAX_PATH)
        return 0;
    lstrcpyA(path, folder);
    lstrcpyA(path + folder_length, name);
    return 1;
}

enum { FileCorrect, FileDamaged, FileMissing, FileUnreadable };

static unsigned char chunk[65536];

// FileCorrect here means only that the file was read to its end; the caller compares the digest.
// *error is set only on failure.
static int HashFile(const char *path, unsigned char digest[32], DWORD *error) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return *error == ERROR_FILE_NOT_FOUND || *error == ERROR_PATH_NOT_FOUND ? FileMissing : FileUnreadable;
    }
    Sha256 sha;
    Sha256Begin(&sha);
    DWORD got;
    int result = FileCorrect;
    for (;;) {
        if (!ReadFile(file, chunk, sizeof chunk, &got, NULL)) {
            *error = GetLastError();
            // The loop is left rather than the function, so that the handle is still closed.
            result = FileUnreadable;
            break;
        }
        if (got == 0)
            break;
        Sha256Add(&sha, chunk, got);
    }
    CloseHandle(file);
    Sha256End(&sha, digest);
    return result;
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One line of `sha256sum` output: 64 hex digits, a space, a space or '*'
// (binary mode), the file name. A name with a path in it is refused: the
// check reads only the files beside it.
static int ParseSumLine(char *line, unsigned char digest[32], char **name) {
    for (unsigned i = 0; i < 64; i += 2) {
        // The second digit is not read when the first is bad, so a short line stops at its
        // terminator.
        const int high = HexValue(line[i]), low = high < 0 ? -1 : HexValue(line[i + 1]);
        if (low < 0)
            return 0;
        digest[i / 2] = (unsigned char)(high << 4 | low);
    }
    if (line[64] != ' ' || (line[65] != ' ' && line[65] != '*') || line[66] == '\0')
        return 0;
    *name = line + 66;
    for (char *c = *name; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':')
            return 0;
    return 1;
}

static char sums[16384];

void CheckPackageFiles(const char *folder) {
    ReportLine(TEXT_FILES_SECTION);
    char path[MAX_PATH];
    HANDLE file = JoinPath(path, folder, "SHA256SUMS")
                      ? CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL)
                      : INVALID_HANDLE_VALUE;
    DWORD size = 0;
    if (file != INVALID_HANDLE_VALUE) {
        // One byte is kept back for the terminator, so at most 16383 bytes of the list are used.
        if (!ReadFile(file, sums, sizeof sums - 1, &size, NULL))
            size = 0;
        CloseHandle(file);
    }
    if (file == INVALID_HANDLE_VALUE || size == 0) {
        ReportLine(TEXT_NO_SUMS);
        ReportFailure(FailedFiles);
        return;
    }
    sums[size] = '\0';
    unsigned line_number = 0;
    int plugin_listed = 0;
    char *line = sums;
    while (*line) {
        char *next = CutLine(line);
        // Empty lines count too, so the number reported for a bad line is its place in the file.
        ++line_number;
        unsigned char listed[32], found[32];
        char *name;
        if (*line == '\0') {
            // an empty line, the last one's end among them
        } else if (!ParseSumLine(line, listed, &name) || !JoinPath(path, folder, name)) {
            ReportLine(TEXT_BAD_SUMS_LINE, line_number);
            ReportFailure(FailedFiles);
        } else {
            DWORD error = 0;
            int state = HashFile(path, found, &error);
            // Set whatever the file's state: a damaged or missing plug-in still counts as listed.
            plugin_listed |= lstrcmpiA(name, PLUGIN_FILE_NAME) == 0;
            if (state == FileCorrect)
                for (unsigned i = 0; i < 32; ++i)
                    if (found[i] != listed[i])
                        state = FileDamaged;
            if (state == FileCorrect)
                ReportLine(TEXT_FILE_CORRECT, name);
            else if (state == FileDamaged)
                ReportLine(TEXT_FILE_DAMAGED, name);
            else if (state == FileMissing)
                ReportLine(TEXT_FILE_MISSING, name);
            else
                ReportLine(TEXT_FILE_UNREADABLE, name, error);
            if (state != FileCorrect)
                ReportFailure(FailedFiles);
        }
        line = next;
    }
    // A list without the plug-in is not the package's own: its DLL would
    // go unchecked.
    if (!plugin_listed) {
        ReportLine(TEXT_PLUGIN_NOT_LISTED);
        ReportFailure(FailedFiles);
    }
}
