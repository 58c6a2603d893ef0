// The check program's command line: options start with / or -, in any case,
// and a folder after the option that takes one may be quoted.
//   /raport            the report on standard output, no window
//   /cicho             no window and nothing on standard output or error
//   /raport-do FOLDER  the report saved into FOLDER, named by the computer
//   /zestawienie FOLDER  no check: the summary of the reports in FOLDER
#pragma once

#include "check/system_files.h"

struct CheckOptions {
    bool report_out;
    bool silent;
    // Full, with a trailing backslash; empty when not given.
    WCHAR report_folder[LongestPath + 1];
    WCHAR summary_folder[LongestPath + 1];
    // The option given without its folder, or nullptr.
    const char *lacks_folder;
};

void ReadOptions(CheckOptions *options);
