// `sprawdz /zestawienie FOLDER`: the reports that many computers saved into
// one folder (sprawdz /raport-do FOLDER), summed up one line per computer,
// its latest report's, those that failed first; shown on standard output
// and saved in the folder as zestawienie-<date>-<time>.txt.
#pragma once

#include <windows.h>

// folder ends with a backslash; now is the summary's time. The exit code of
// the first line's verdict (0 when every computer passed), 3 when there is
// no report.
unsigned WriteSummary(const WCHAR *folder, const SYSTEMTIME &now);
