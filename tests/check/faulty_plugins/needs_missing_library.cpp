// A plug-in that imports from a library no computer has: Windows refuses to
// load it with ERROR_MOD_NOT_FOUND (126), as it does a plug-in whose
// dependency is missing.
#include "tests/check/faulty_plugins/wrapped_cell.h"

extern "C" __declspec(dllimport) size_t MissingLibraryFunction(void);

extern "C" size_t WRAPPED_CELL(char *buffer, size_t size, double units, int decimals, bool withPackages,
                               double packages) {
    return MissingLibraryFunction() + REAL_CELL(buffer, size, units, decimals, withPackages, packages);
}
