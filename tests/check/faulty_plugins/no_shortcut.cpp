// The faulty plug-ins' cells all go through ComposeQuantityCell, which they
// wrap: the shortcut for whole thousandths, which would pass it by, declines
// every cell.
#include "print/cell_text.h"

extern "C" bool __wrap__Z27ComposeWholeThousandthsCellPcyiby(char *, uint64_t, int, bool, uint64_t) {
    return false;
}
