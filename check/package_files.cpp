/*
 * Checks a package folder twice over: each file against its line in SHA256SUMS, then against the
 * digest carried in PackageFiles, so that a list remade to fit a changed file is noticed.
 * CheckPackageFiles cuts and parses the list in place, looks each name up in PackageFiles, hashes
 * the file and reports its state. Bad lines, unknown names and unlisted files count as failures
 * without stopping the walk; a missing or empty list stops it. The caller also learns whether the
 * plug-in passed both comparisons. Static buffers hold the list, the paths and the file chunks, so
 * one check can run at a time.
 */
#include "check/package_files.h"

#include "check/check_texts.h"
#include "check/report.h"
#include "check/sha256.h"
#include "check/system_files.h"

// The start of the next line is taken before end steps back over a '\r', so both line endings
// work. At the end of the text the result points at the terminator, which stops the caller's loop.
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

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

// FileNotOwn: as its line of SHA256SUMS says, and not as the carried checksum.
enum FileState { FileCorrect, FileDamaged, FileMissing, FileUnreadable, FileNotOwn };

unsigned char chunk[65536];

// The digest may be used only with FileCorrect, which here says no more than that the whole file
// was read. After a failed read it covers just the part before the failure.
FileState HashFile(const WCHAR *path, unsigned char digest[32], DWORD *error) {
    HANDLE file = OpenToRead(path);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        // A missing folder on the way counts as a missing file; any other error, such as a refused
        // access, makes it unreadable.
        return *error == ERROR_FILE_NOT_FOUND || *error == ERROR_PATH_NOT_FOUND ? FileMissing : FileUnreadable;
    }
    Sha256 sha;
    Sha256Begin(&sha);
    DWORD got;
    FileState result = FileCorrect;
    for (;;) {
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            *error = GetLastError();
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

// Reads exactly 64 digits in either case and ignores what follows, so it serves both a list line
// and a carried digest. A text that ends early fails at its terminator, without a read beyond it.
bool ParseDigest(const char *hex, unsigned char digest[32]) {
    for (unsigned i = 0; i < 64; i += 2) {
        const int high = HexValue(hex[i]), low = high < 0 ? -1 : HexValue(hex[i + 1]);
        if (low < 0)
            return false;
        digest[i / 2] = static_cast<unsigned char>(high << 4 | low);
    }
    return true;
}

void DigestText(const unsigned char digest[32], char hex[65]) {
    static constexpr char digits[] = "0123456789abcdef";
    for (unsigned i = 0; i < 32; ++i) {
        // The high half comes first: 0x3A gives '3' and then 'a'.
        hex[2 * i] = digits[digest[i] >> 4];
        hex[2 * i + 1] = digits[digest[i] & 0xF];
    }
    hex[64] = '\0';
}

bool SameDigest(const unsigned char a[32], const unsigned char b[32]) {
    for (unsigned i = 0; i < 32; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// One line of `sha256sum` output: 64 hex digits, a space, a space or '*'
// (binary mode), the file name. A name with a path in it is refused: the
// check reads only the files beside it.
bool ParseSumLine(char *line, unsigned char digest[32], char **name) {
    if (!ParseDigest(line, digest))
        return false;
    // ParseDigest has passed 64 digits, so line[64] is still within the string, and each later
    // test runs only if the one before found no terminator.
    if (line[64] != ' ' || (line[65] != ' ' && line[65] != '*') || line[66] == '\0')
        return false;
    *name = line + 66;
    // Bytes from 0x80 up are refused as well, so JoinAscii gets a plain ASCII name.
    for (char *c = *name; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':' || static_cast<unsigned char>(*c) >= 0x80)
            return false;
    return true;
}

// A version resource read as data: the fixed part starts with the signature
// 0xFEEF04BD, on a 32-bit boundary.
bool FileVersion(const char *bytes, unsigned size, unsigned parts[3]) {
    // 52 bytes is the size of the fixed part, so a match always lies whole within the data, and a
    // file shorter than that is not looked at.
    for (unsigned at = 0; at + 52 <= size; at += 4) {
        const DWORD *words = reinterpret_cast<const DWORD *>(bytes + at);
        if (words[0] == 0xFEEF04BDu && words[1] == 0x00010000u) {
            // The version is packed in 16-bit halves, and the fourth number is dropped: 0x00010002
            // and 0x00030004 give 1, 2, 3.
            parts[0] = HIWORD(words[2]);
            parts[1] = LOWORD(words[2]);
            parts[2] = HIWORD(words[3]);
            return true;
        }
    }
    return false;
}

// A file that its line of SHA256SUMS vouches for and the carried checksum
// does not: changed, with its line made anew, or another package's. For the
// plug-in, its version too, read from its bytes.
void ReportNotOwn(const WCHAR *folder, const char *name, const unsigned char found[32]) {
    char hex[65];
    DigestText(found, hex);
    ReportLine(TEXT_FILE_CHANGED, name);
    ReportLine(TEXT_FILE_NOT_OWN, name);
    ReportLine(TEXT_DIGEST, hex);
    if (lstrcmpiA(name, PluginFileName) != 0)
        return;
    static WCHAR path[LongestPath + 1];
    unsigned size = 0;
    DWORD error = 0;
    // A path that cannot be joined and a file that cannot be read both leave bytes null, and the
    // report then says that no version was found.
    char *bytes = JoinAscii(path, folder, PluginFileName) ? ReadWholeFile(path, &size, &error) : nullptr;
    unsigned parts[3];
    if (bytes && FileVersion(bytes, size, parts))
        ReportLine(TEXT_PLUGIN_FOREIGN_VERSION, parts[0], parts[1], parts[2], PackageVersion());
    else
        ReportLine(TEXT_PLUGIN_FOREIGN_NO_VERSION, PackageVersion());
    if (bytes)
        FreeFileBytes(bytes);
}

// What the program carries, so that the reader knows what "poprawny" rests on.
void ReportCarriedSums() {
    // An entry without a digest is named in the heading line instead of being listed with a
    // checksum. With several such entries the last would be named.
    const char *itself = "";
    for (unsigned i = 0; i < PackageFileCount; ++i)
        if (!PackageFiles[i].digest)
            itself = PackageFiles[i].name;
    ReportLine(TEXT_CARRIED_SUMS, PackageVersion(), itself);
    for (unsigned i = 0; i < PackageFileCount; ++i)
        if (PackageFiles[i].digest) {
            ReportLine(TEXT_CARRIED_FILE, PackageFiles[i].name);
            ReportLine(TEXT_CARRIED_DIGEST, PackageFiles[i].digest);
        }
}

char sums[16384];

} // namespace

// *plugin_is_own starts false and stays so on the early return. It becomes true only when a line
// for the plug-in parsed and the file matched both that line and any digest carried for it.
void CheckPackageFiles(const WCHAR *folder, bool *plugin_is_own) {
    ReportLine(TEXT_FILES_SECTION);
    *plugin_is_own = false;
    static WCHAR path[LongestPath + 1];
    HANDLE file = JoinAscii(path, folder, "SHA256SUMS") ? OpenToRead(path) : INVALID_HANDLE_VALUE;
    DWORD size = 0;
    if (file != INVALID_HANDLE_VALUE) {
        if (!ReadFile(file, sums, sizeof sums - 1, &size, nullptr))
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
    // Indexed by position in PackageFiles, so PackageFileCount must not exceed 32.
    bool listed_files[32] = {};
    bool plugin_correct = false;
    char *line = sums;
    while (*line) {
        char *next = CutLine(line);
        ++line_number;
        unsigned char listed[32], found[32];
        char *name;
        if (*line == '\0') {
            // an empty line, the last one's end among them
        } else if (!ParseSumLine(line, listed, &name)) {
            ReportLine(TEXT_BAD_SUMS_LINE, line_number);
            ReportFailure(FailedFiles);
        } else {
            // PackageFileCount, one past the last index, stands for a name not found.
            unsigned known = PackageFileCount;
            for (unsigned i = 0; i < PackageFileCount; ++i)
                if (lstrcmpiA(name, PackageFiles[i].name) == 0)
                    known = i;
            if (known == PackageFileCount) {
                ReportLine(TEXT_FILE_FOREIGN, name);
                ReportFailure(FailedFiles);
                // continue skips the step at the loop's end, so the line has to be moved on here
                // or the loop would never finish.
                line = next;
                continue;
            }
            listed_files[known] = true;
            DWORD error = 0;
            // A path that cannot be joined is reported as a missing file.
            FileState state = JoinAscii(path, folder, name) ? HashFile(path, found, &error) : FileMissing;
            if (state == FileCorrect && !SameDigest(found, listed))
                state = FileDamaged;
            unsigned char carried[32];
            // Reached only when the list agrees, so a file that differs from its line is reported
            // as damaged, not as foreign. An entry with no carried digest rests on the list alone.
            if (state == FileCorrect && PackageFiles[known].digest) {
                ParseDigest(PackageFiles[known].digest, carried);
                if (!SameDigest(found, carried))
                    state = FileNotOwn;
            }
            if (state == FileCorrect)
                ReportLine(TEXT_FILE_CORRECT, name);
            else if (state == FileNotOwn)
                ReportNotOwn(folder, name, found);
            else if (state == FileDamaged)
                ReportLine(TEXT_FILE_DAMAGED, name);
            else if (state == FileMissing)
                ReportLine(TEXT_FILE_MISSING, name);
            else
                ReportLine(TEXT_FILE_UNREADABLE, name, error);
            if (state != FileCorrect)
                ReportFailure(FailedFiles);
            else if (lstrcmpiA(name, PluginFileName) == 0)
                plugin_correct = true;
        }
        line = next;
    }
    // A list that lacks a file of the package is not the package's own: that
    // file would go unchecked.
    for (unsigned i = 0; i < PackageFileCount; ++i)
        if (!listed_files[i]) {
            ReportLine(TEXT_FILE_NOT_LISTED, PackageFiles[i].name);
            ReportFailure(FailedFiles);
        }
    // Printed after failures too, but not when the list itself was missing or empty.
    ReportCarriedSums();
    *plugin_is_own = plugin_correct;
}
