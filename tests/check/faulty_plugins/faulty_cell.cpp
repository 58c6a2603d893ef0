// The cell of line 3 of the sample invoice, 48 units in packages of 12, one
// digit off: the packages read 4,01 instead of 4,00.
#include "tests/check/faulty_plugins/wrapped_cell.h"

#include <cstring>

extern "C" size_t WRAPPED_CELL(char *buffer, size_t size, double units, int decimals, bool withPackages,
                               double packages) {
    const size_t length = REAL_CELL(buffer, size, units, decimals, withPackages, packages);
    if (length < size && std::strcmp(buffer, "  48,000/4,00") == 0)
        buffer[length - 1] = '1';
    return length;
}
