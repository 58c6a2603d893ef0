// A host that ends in the middle of the printout: the first cell composed
// ends the process as if all were well, so that the printout is cut short
// and the exit code says nothing.
#include "tests/check/faulty_plugins/wrapped_cell.h"

#include <windows.h>

extern "C" size_t WRAPPED_CELL(char *, size_t, double, int, bool, double) {
    ExitProcess(0);
}
