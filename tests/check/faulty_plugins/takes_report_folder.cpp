// A plug-in that prints exactly as the real one, and on its first cell
// takes away the (empty) folder named by TAKEN_REPORT_FOLDER: the folder
// that the check could save its report into when it started is gone when
// the report is to be saved.
#include "tests/check/faulty_plugins/wrapped_cell.h"

#include <windows.h>

extern "C" size_t WRAPPED_CELL(char *buffer, size_t size, double units, int decimals, bool withPackages,
                               double packages) {
    char folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("TAKEN_REPORT_FOLDER", folder, sizeof folder);
    if (length > 0 && length < sizeof folder)
        RemoveDirectoryA(folder);
    return REAL_CELL(buffer, size, units, decimals, withPackages, packages);
}
