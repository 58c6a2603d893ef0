// Formatting by the host's rule, for any double, any decimal count and any
// buffer size, also after text already in the buffer (as cells are
// composed): the text must be the slow reference's, cut at the buffer's end
// and terminated, with its whole length returned, and nothing written past
// the buffer or over the text before it.
//
// Input: the double's bits (8 bytes), the decimals (4), the buffer size (2),
// the length of the text already in the buffer (1).
#include "fuzz/fuzz_support.h"
#include "tests/reference/slow_number_text.h"
#include "print/number_text.h"

namespace {

std::string Describe(double value, int decimals, size_t size, size_t already) {
    char text[200];
    std::snprintf(text, sizeof text, "%.17g (%016" PRIx64 ") with %d decimals, buffer %zu, after %zu characters",
                  value, fuzz::BitsOf(value), decimals, size, already);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::InputReader input(data, size);
    const double value = fuzz::DoubleFromBits(input.Take<uint64_t>());
    const int decimals = input.Take<int32_t>();
    const size_t bufferSize = input.Take<uint16_t>();
    const size_t already = input.Take<uint8_t>();

    const SlowFixedText expected = SlowFormatFixed(value, decimals);
    const std::string wanted = expected.Prefix(bufferSize);

    // Alone in the buffer.
    fuzz::GuardedBuffer buffer(bufferSize);
    const size_t length = FormatFixed(buffer.data(), buffer.size(), value, decimals);
    if (!buffer.GuardsIntact())
        fuzz::Fail("written past the buffer: " + Describe(value, decimals, bufferSize, 0));
    if (length != expected.Length())
        fuzz::Fail("length " + std::to_string(length) + ", reference " + std::to_string(expected.Length()) +
                   ": " + Describe(value, decimals, bufferSize, 0));
    if (bufferSize > 0) {
        const size_t kept = std::min<size_t>(wanted.size(), bufferSize - 1);
        if (std::memcmp(buffer.data(), wanted.data(), kept) != 0 || buffer.data()[kept] != '\0')
            fuzz::Fail("text '" + fuzz::Printable(std::string(buffer.data(), std::strlen(buffer.data()))) +
                       "', reference '" + fuzz::Printable(wanted.substr(0, kept)) +
                       "': " + Describe(value, decimals, bufferSize, 0));
    }

    // After `already` characters, which stay as they are.
    fuzz::GuardedBuffer composed(bufferSize);
    const std::string before(std::min(already, bufferSize > 0 ? bufferSize - 1 : 0), 'p');
    if (!before.empty())
        std::memcpy(composed.data(), before.data(), before.size());
    const size_t total = AppendFixed(composed.data(), composed.size(), already, value, decimals);
    if (!composed.GuardsIntact())
        fuzz::Fail("appending wrote past the buffer: " + Describe(value, decimals, bufferSize, already));
    if (total != already + expected.Length())
        fuzz::Fail("appended length " + std::to_string(total) + ": " + Describe(value, decimals, bufferSize, already));
    if (bufferSize > 0) {
        const std::string whole = std::string(already, 'p') + expected.Prefix(bufferSize);
        const size_t kept = std::min<size_t>(whole.size(), bufferSize - 1);
        if (std::memcmp(composed.data(), whole.data(), kept) != 0 || composed.data()[kept] != '\0')
            fuzz::Fail("appended text '" + fuzz::Printable(std::string(composed.data(), std::strlen(composed.data()))) +
                       "': " + Describe(value, decimals, bufferSize, already));
    }
    return 0;
}
