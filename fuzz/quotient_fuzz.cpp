// The integer division of a cell whose factor is a whole number, against the
// division of two doubles: on this machine's SSE2, with its default rounding
// to nearest even, that division is the IEEE one, which the integers must
// give bit for bit. Any other factor must be declined as no whole number.
//
// Input: the dividend (4 bytes), the factor's bits (8).
#include "fuzz/fuzz_support.h"
#include "print/double_arithmetic.h"

#include <cmath>

namespace {

std::string Describe(int32_t dividend, double factor) {
    char text[120];
    std::snprintf(text, sizeof text, "%" PRId32 " / %.17g (%016" PRIx64 ")", dividend, factor, fuzz::BitsOf(factor));
    return text;
}

bool IsWholeFactor(double factor) {
    const double magnitude = std::fabs(factor);
    return magnitude >= 1.0 && magnitude <= 4294967295.0 && std::trunc(magnitude) == magnitude;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::InputReader input(data, size);
    const int32_t dividend = input.Take<int32_t>();
    const uint64_t factorBits = input.Take<uint64_t>();
    const double factor = fuzz::DoubleFromBits(factorBits);

    WholeFactor whole{};
    const bool taken = WholeFactorOf(factorBits, whole);
    if (taken != IsWholeFactor(factor))
        fuzz::Fail(std::string(taken ? "taken" : "declined") + " as a whole factor: " + Describe(dividend, factor));
    if (!taken)
        return 0;
    if (whole.negative != std::signbit(factor) || whole.magnitude != std::fabs(factor))
        fuzz::Fail("whole factor read wrong: " + Describe(dividend, factor));

    const uint64_t expected = fuzz::BitsOf(static_cast<double>(dividend) / factor);
    const uint64_t got = QuotientBits(dividend, whole);
    if (got != expected) {
        char bits[64];
        std::snprintf(bits, sizeof bits, ": %016" PRIx64 " instead of %016" PRIx64, got, expected);
        fuzz::Fail("quotient " + Describe(dividend, factor) + bits);
    }
    return 0;
}
