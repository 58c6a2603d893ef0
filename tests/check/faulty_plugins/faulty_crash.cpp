// An access violation while a cell is composed: a write to an address that
// no process has mapped, which nothing in the plug-in handles.
#include "tests/check/faulty_plugins/wrapped_cell.h"

#include <cstdint>

namespace {
volatile uintptr_t unmappedAddress = 0x10;
}

extern "C" size_t WRAPPED_CELL(char *, size_t, double, int, bool, double) {
    *reinterpret_cast<volatile int *>(unmappedAddress) = 0;
    return 0;
}
