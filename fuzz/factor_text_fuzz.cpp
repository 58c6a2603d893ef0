// Reading a factor text: any bytes up to the first zero, in a block of
// exactly that size, so that ASan sees any read past the terminator; the
// number must be the slow reference reader's, bit for bit.
#include "fuzz/fuzz_support.h"
#include "print/number_text.h"
#include "tests/reference/slow_number_text.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const uint8_t *zero = static_cast<const uint8_t *>(std::memchr(data, 0, size));
    const size_t length = zero != nullptr ? static_cast<size_t>(zero - data) : size;
    std::unique_ptr<char[]> text(new char[length + 1]);
    std::memcpy(text.get(), data, length);
    text[length] = '\0';

    const double got = ReadFactorText(text.get());
    const double expected = SlowReadFactorText(text.get(), length);
    if (fuzz::BitsOf(got) != fuzz::BitsOf(expected)) {
        char numbers[160];
        std::snprintf(numbers, sizeof numbers, "read %.17g (%016" PRIx64 "), reference %.17g (%016" PRIx64 ")",
                      got, fuzz::BitsOf(got), expected, fuzz::BitsOf(expected));
        fuzz::Fail(std::string("factor text '") + fuzz::Printable(std::string(text.get(), length)) + "': " + numbers);
    }
    return 0;
}
