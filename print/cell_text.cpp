#include "print/cell_text.h"

#include "print/number_text.h"

#include <cstring>

namespace {

// Packages always show hundredths, whatever the host's setting for quantities.
constexpr int PackageDecimals = 2;

} // namespace

size_t ComposeQuantityCell(char *buffer, size_t size, double units, int decimals, bool withPackages,
                           double packages) {
    size_t length = AppendText(buffer, size, 0, "  ");
    length = AppendFixed(buffer, size, length, units, decimals);
    if (withPackages) {
        length = AppendText(buffer, size, length, "/");
        length = AppendFixed(buffer, size, length, packages, PackageDecimals);
    }
    if (size > 0)
        ToDecimalComma(buffer);
    return length;
}

char *ToDecimalComma(char *text) {
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '.')
            text[i] = ',';
    return text;
}
