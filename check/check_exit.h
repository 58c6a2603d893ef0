// The check program's exit codes, one per verdict; the summary of many
// computers' reports goes by them too.
#pragma once

enum CheckExit {
    CheckPassed = 0,            // the plug-in works here
    CheckPluginMisbehaves = 1,  // it ran and did not print as it must: send the report
    CheckPackageWrong = 2,      // the package is incomplete or not this package's files
    CheckNotPossibleHere = 3,   // nothing is known of the plug-in: path, temporary folder, msvcrt.dll, report
    CheckInterrupted = 4        // Ctrl+C, Ctrl+Break, the console closed, logging off
};
