// Composing a quantity cell from any units, decimals and packages: in the
// render call's 1,024-byte buffer and in a buffer of any size, the cell
// stays inside, begins with two spaces, has no '.', and is the reference
// text: two spaces, the units, '/' and the packages when there are
// packages, each number by the slow reference formatter, with commas.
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
    return 0;
}
