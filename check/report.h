// The report: built up line by line in Windows-1250, shown on standard
// output as it grows, then saved as a file with the same bytes. Every line
// is at most ReportWidth characters, for the Notepad of Windows 95, which
// opens with word wrap off: a longer one is wrapped at spaces (within a word
// when it has none), and its continuations keep its indentation.
#pragma once

#include <windows.h>

constexpr unsigned ReportWidth = 78;

// What the verdict rests on: bits that add up.
constexpr unsigned FailedFiles = 1;      // the package is incomplete or not this package's files
constexpr unsigned FailedRuns = 2;       // the plug-in misbehaves on this computer
constexpr unsigned FailedPath = 4;       // the check could not be made here: ...the package's path too long,
constexpr unsigned FailedTemp = 8;       // ...the temporary folder,
constexpr unsigned FailedMsvcrt = 16;    // ...msvcrt.dll missing,
constexpr unsigned FailedReport = 32;    // ...the report cannot be saved,
constexpr unsigned FailedTempPath = 64;  // ...the temporary folder's path too long
constexpr unsigned FailedHere = FailedPath | FailedTemp | FailedMsvcrt | FailedReport | FailedTempPath;

void ReportLine(const char *format, ...);
// A line of any length (wsprintfA stops at 1024 bytes): text, then a path.
void ReportPath(const char *text, const WCHAR *path);
void ReportFailure(unsigned kind);
unsigned ReportFailures();
const char *ReportText();
unsigned ReportLength();

// Writes bytes of Windows-1250 to standard output or error: as UTF-16 to a
// console, as they are to a file or pipe, so that `sprawdz /raport >
// plik.txt` makes a file like the saved report.
void WriteOut(const char *bytes, unsigned length);
// Nothing goes to either once set.
void SetQuiet(bool silent);
void WriteError(const char *bytes, unsigned length);
