// Composing a quantity cell from any units, decimals and packages: in the
// render call's 1,024-byte buffer and in a buffer of any size, the cell
// stays inside, begins with two spaces, has no '.', and is the reference
// text: two spaces, the units, '/' and the packages when there are
// packages, each number by the slow reference formatter, with commas.
//
// The shortcut for whole thousandths reads the same units and packages as the
// host's rounded thousandths: where it takes a cell, the cell is the
// reference text of the thousandths × 0.001, and it stays within its length.
//
// Input: the units' bits (8 bytes), the packages' bits (8), the decimals (4),
// whether there are packages (the lowest bit of 1 byte), a buffer size (2).
#include "fuzz/fuzz_support.h"
#include "tests/reference/slow_number_text.h"
#include "print/cell_text.h"

namespace {

constexpr size_t RenderBufferSize = 1024;

std::string Describe(double units, int decimals, bool withPackages, double packages, size_t size) {
    char text[240];
    std::snprintf(text, sizeof text, "units %.17g (%016" PRIx64 "), %d decimals, %s%.17g (%016" PRIx64 "), buffer %zu",
                  units, fuzz::BitsOf(units), decimals, withPackages ? "packages " : "no packages, ignored ",
                  packages, fuzz::BitsOf(packages), size);
    return text;
}

std::string WithCommas(std::string text) {
    for (char &c : text)
        if (c == '.')
            c = ',';
    return text;
}

void CheckCell(double units, int decimals, bool withPackages, double packages, size_t size,
               const SlowFixedText &unitsText, const SlowFixedText &packagesText) {
    uint64_t expectedLength = 2 + unitsText.Length();
    std::string expected = "  " + WithCommas(unitsText.Prefix(size));
    if (withPackages) {
        expectedLength += 1 + packagesText.Length();
        if (expected.size() < size)
            expected += "/" + WithCommas(packagesText.Prefix(size));
    }

    fuzz::GuardedBuffer buffer(size);
    const size_t length =
        ComposeQuantityCell(buffer.data(), buffer.size(), units, decimals, withPackages, packages);
    const std::string describe = Describe(units, decimals, withPackages, packages, size);
    if (!buffer.GuardsIntact())
        fuzz::Fail("written past the cell's buffer: " + describe);
    if (length != expectedLength)
        fuzz::Fail("length " + std::to_string(length) + ", reference " + std::to_string(expectedLength) + ": " +
                   describe);
    if (size == 0)
        return;
    const size_t kept = std::min<size_t>(expected.size(), size - 1);
    const char *cell = buffer.data();
    if (std::memchr(cell, '\0', size) == nullptr)
        fuzz::Fail("cell not terminated: " + describe);
    const std::string got(cell, std::strlen(cell));
    if (got != expected.substr(0, kept))
        fuzz::Fail("cell '" + fuzz::Printable(got) + "', reference '" + fuzz::Printable(expected.substr(0, kept)) +
                   "': " + describe);
    if (size >= 3 && got.compare(0, 2, "  ") != 0)
        fuzz::Fail("cell without its two spaces: " + describe);
    if (got.find('.') != std::string::npos)
        fuzz::Fail("cell with a decimal point: " + describe);
}

void CheckWholeCell(double unitThousandths, int decimals, bool withPackages, double packageThousandths) {
    const size_t size = MaxWholeCellLength + 1;
    fuzz::GuardedBuffer buffer(size);
    if (!ComposeWholeThousandthsCell(buffer.data(), fuzz::BitsOf(unitThousandths), decimals, withPackages,
                                     fuzz::BitsOf(packageThousandths))) {
        if (!buffer.GuardsIntact())
            fuzz::Fail("the shortcut wrote past its cell when it declined");
        return;
    }
    const double units = unitThousandths * 0.001;
    const double packages = packageThousandths * 0.001;
    const std::string describe = "as thousandths: " + Describe(units, decimals, withPackages, packages, size);
    if (!buffer.GuardsIntact() || std::memchr(buffer.data(), '\0', size) == nullptr)
        fuzz::Fail("the shortcut's cell past its length: " + describe);
    std::string expected = "  " + WithCommas(SlowFormatFixed(units, decimals).Prefix(size));
    if (withPackages)
        expected += "/" + WithCommas(SlowFormatFixed(packages, 2).Prefix(size));
    const std::string got(buffer.data());
    if (got != expected)
        fuzz::Fail("shortcut's cell '" + fuzz::Printable(got) + "', reference '" + fuzz::Printable(expected) +
                   "': " + describe);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::InputReader input(data, size);
    const double units = fuzz::DoubleFromBits(input.Take<uint64_t>());
    const double packages = fuzz::DoubleFromBits(input.Take<uint64_t>());
    const int decimals = input.Take<int32_t>();
    const bool withPackages = (input.Take<uint8_t>() & 1) != 0;
    const size_t bufferSize = input.Take<uint16_t>();

    const SlowFixedText unitsText = SlowFormatFixed(units, decimals);
    const SlowFixedText packagesText = SlowFormatFixed(packages, 2);
    CheckCell(units, decimals, withPackages, packages, RenderBufferSize, unitsText, packagesText);
    CheckCell(units, decimals, withPackages, packages, bufferSize, unitsText, packagesText);
    CheckWholeCell(units, decimals, withPackages, packages);
    return 0;
}
