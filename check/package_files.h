// The package's files held to its SHA256SUMS.
#pragma once

// The plug-in's file in the package.
#define PLUGIN_FILE_NAME "opakzb.dll"

// folder ends with a backslash. Reports a row for every file listed.
void CheckPackageFiles(const char *folder);

// Joins folder and name into path (MAX_PATH bytes); false when it does not fit.
int JoinPath(char *path, const char *folder, const char *name);

// Ends the line that starts at line (LF or CRLF, neither kept) and returns
// where the next one starts.
char *CutLine(char *line);
