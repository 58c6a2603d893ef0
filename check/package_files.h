// The package's files held to its SHA256SUMS, and both held to the package
// that the check program was built for: the files it names, and the checksum
// of each but the program itself (check/package_identity.h, made by the
// build), so that a file changed with its line of SHA256SUMS made anew is
// still told.
#pragma once

#include <windows.h>

// The plug-in's file in the package.
constexpr char PluginFileName[] = "opakzb.dll";

// folder ends with a backslash. Reports a row for every file listed, and
// whether opakzb.dll is this package's own (*plugin_is_own).
void CheckPackageFiles(const WCHAR *folder, bool *plugin_is_own);

// The files that SHA256SUMS must list, itself not among them, each with the
// SHA-256 in hex that the build gave it; the check program's own is nullptr.
struct PackageFile {
    const char *name;
    const char *digest;
};
extern const PackageFile PackageFiles[];
extern const unsigned PackageFileCount;

// The package's version.
const char *PackageVersion();

// Ends the line that starts at line (LF or CRLF, neither kept) and returns
// where the next one starts.
char *CutLine(char *line);

// A hex digit's value, of either case; -1 for any other character.
int HexValue(char c);
