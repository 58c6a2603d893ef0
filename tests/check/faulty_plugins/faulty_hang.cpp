// A cell that is never composed: the render call does not return.
#include "tests/check/faulty_plugins/wrapped_cell.h"

#include <windows.h>

extern "C" size_t WRAPPED_CELL(char *, size_t, double, int, bool, double) {
    for (;;)
        Sleep(INFINITE);
}
