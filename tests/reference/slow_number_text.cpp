#include "tests/reference/slow_number_text.h"

#include "tests/reference/big_unsigned.h"

#include <cmath>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The six characters that isspace() takes in the "C" locale.
bool IsSpace(char c) { return std::strchr(" \t\n\v\f\r", c) != nullptr && c != '\0'; }

// floor(numerator / denominator) when it is known to be below 2^60, by
// binary long division; the numerator becomes the remainder.
uint64_t SmallQuotient(BigUnsigned &numerator, const BigUnsigned &denominator) {
    constexpr int TopBit = 60;
    BigUnsigned shifted = denominator;
    shifted.ShiftLeft(TopBit);
    uint64_t quotient = 0;
    for (int bit = TopBit; bit >= 0; --bit) {
        if (shifted <= numerator) {
            numerator.Subtract(shifted);
            quotient |= uint64_t(1) << bit;
        }
        shifted.ShiftRightOne();
    }
    return quotient;
}

// The double nearest to numerator / denominator (both non-zero), ties to even.
double NearestDouble(const BigUnsigned &numerator, const BigUnsigned &denominator) {
    // The last mantissa bit's weight 2^e such that the quotient has 53 bits,
    // or the subnormals' 2^-1074.
    const int64_t numeratorBits = static_cast<int64_t>(numerator.BitLength());
    const int64_t denominatorBits = static_cast<int64_t>(denominator.BitLength());
    // numerator / denominator lies in (2^(nb - db - 1), 2^(nb - db + 1)).
    if (numeratorBits - denominatorBits > 1025)
        return HUGE_VAL;
    if (numeratorBits - denominatorBits < -1080)
        return 0.0;
    int64_t e = numeratorBits - denominatorBits - 53;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int64_t weight = e < -1074 ? -1074 : e;
        BigUnsigned remainder = numerator;
        BigUnsigned scaledDenominator = denominator;
        if (weight >= 0)
            scaledDenominator.ShiftLeft(static_cast<uint64_t>(weight));
        else
            remainder.ShiftLeft(static_cast<uint64_t>(-weight));
        uint64_t mantissa = SmallQuotient(remainder, scaledDenominator);
        if (mantissa >= (uint64_t(1) << 53)) {
            ++e; // one bit too many: the estimate was low by one
            continue;
        }
        const int half = Compare(remainder.ShiftLeft(1), scaledDenominator);
        if (half > 0 || (half == 0 && (mantissa & 1) != 0))
            ++mantissa;
        // mantissa <= 2^53 here; 2^53 * 2^weight is still exact.
        if (static_cast<int64_t>(BigUnsigned(mantissa).BitLength()) + weight > 1024)
            return HUGE_VAL;
        return std::ldexp(static_cast<double>(mantissa), static_cast<int>(weight));
    }
    return std::nan(""); // not reached: the second estimate is right
}

// Adds one unit at the last digit of a digit string; "99" becomes "100".
std::string Incremented(std::string digits) {
    size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9')
        digits[--at] = '0';
    if (at == 0)
        return "1" + digits;
    ++digits[at - 1];
    return digits;
}

} // namespace

double SlowReadFactorText(const char *text, size_t length) {
    size_t at = 0;
    auto peek = [&](size_t offset = 0) { return at + offset < length ? text[at + offset] : '\0'; };
    while (IsSpace(peek()))
        ++at;
    bool negative = false;
    if (peek() == '+' || peek() == '-')
        negative = text[at++] == '-';

    std::string digits; // integer and decimal digits together
    int64_t decimals = 0;
    while (IsDigit(peek()))
        digits += text[at++];
    if (peek() == '.') {
        ++at;
        while (IsDigit(peek())) {
            digits += text[at++];
            ++decimals;
        }
    }
    if (digits.empty())
        return 0.0;

    int64_t exponent = 0;
    const char mark = peek();
    if (mark == 'e' || mark == 'E' || mark == 'd' || mark == 'D') {
        size_t offset = 1;
        bool exponentNegative = false;
        if (peek(offset) == '+' || peek(offset) == '-')
            exponentNegative = peek(offset++) == '-';
        if (IsDigit(peek(offset))) {
            // Past 10^12 every number with digits is far out of range.
            for (; IsDigit(peek(offset)); ++offset)
                if (exponent < 1000000000000)
                    exponent = exponent * 10 + (peek(offset) - '0');
            if (exponentNegative)
                exponent = -exponent;
        }
    }

    // value = digits * 10^(exponent - decimals)
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return negative ? -0.0 : 0.0;
    digits.erase(0, first);
    int64_t power = exponent - decimals;
    while (digits.back() == '0') {
        digits.pop_back();
        ++power;
    }
    // The value lies in [10^(magnitude - 1), 10^magnitude).
    const int64_t magnitude = static_cast<int64_t>(digits.size()) + power;
    double result;
    if (magnitude > 310)
        result = HUGE_VAL;
    else if (magnitude < -330)
        result = 0.0;
    else {
        // power <= 310 here: the numerator's zeros can be written out.
        BigUnsigned numerator =
            BigUnsigned::FromDecimal(power > 0 ? digits + std::string(static_cast<size_t>(power), '0') : digits);
        BigUnsigned denominator(1);
        if (power < 0)
            denominator = BigUnsigned::PowerOf(10, static_cast<uint64_t>(-power));
        result = NearestDouble(numerator, denominator);
    }
    return negative ? -result : result;
}

std::string SlowFixedText::Prefix(size_t count) const {
    if (count <= head.size())
        return head.substr(0, count);
    const uint64_t zeros = count - head.size();
    return head + std::string(static_cast<size_t>(zeros < trailingZeros ? zeros : trailingZeros), '0');
}

SlowFixedText SlowFormatFixed(double value, int decimalsAsked) {
    SlowFixedText text;
    if (std::isnan(value)) {
        text.head = "nan";
        return text;
    }
    const bool negative = std::signbit(value);
    if (std::isinf(value)) {
        text.head = negative ? "-inf" : "inf";
        return text;
    }
    const uint64_t decimals = decimalsAsked < 0 ? 6 : static_cast<uint64_t>(decimalsAsked);

    // The exact value as digits * 10^power.
    std::string digits;
    int64_t power = 0;
    if (value != 0) {
        int binaryExponent;
        const double fraction = std::frexp(std::fabs(value), &binaryExponent);
        // |value| = mantissa * 2^(binaryExponent - 53), mantissa an integer below 2^53.
        const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
        const int64_t twos = binaryExponent - 53;
        BigUnsigned exact(mantissa);
        if (twos >= 0) {
            exact.ShiftLeft(static_cast<uint64_t>(twos));
        } else {
            // m / 2^k = m * 5^k / 10^k
            exact = BigUnsigned::PowerOf(5, static_cast<uint64_t>(-twos)).Times(mantissa);
            power = twos;
        }
        digits = exact.ToDecimal();
    }

    // 17 significant digits, half away from zero (the magnitude's digits:
    // a 5 or more in the first dropped place rounds up, ties included).
    if (digits.size() > 17) {
        const bool up = digits[17] >= '5';
        power += static_cast<int64_t>(digits.size()) - 17;
        digits.resize(17);
        if (up)
            digits = Incremented(digits);
    }

    // Rounded at the last decimal: the integer round(|value| * 10^decimals),
    // as rounded digits followed by `zeros` zeros.
    const int64_t shift = power + static_cast<int64_t>(decimals); // |value| * 10^decimals = digits * 10^shift
    uint64_t zeros = 0;
    if (digits.empty()) {
        // zero stays zero
    } else if (shift >= 0) {
        zeros = static_cast<uint64_t>(shift);
    } else if (static_cast<uint64_t>(-shift) > digits.size()) {
        digits.clear(); // below a tenth of the last decimal's unit
    } else {
        const size_t kept = digits.size() - static_cast<size_t>(-shift);
        const bool up = digits[kept] >= '5';
        digits.resize(kept);
        if (up)
            digits = Incremented(digits);
    }
    text.head = negative ? "-" : "";
    if (digits.empty()) {
        // Rounded to zero: the decimals may be more than memory holds.
        text.head += decimals > 0 ? "0." : "0";
        text.trailingZeros = decimals;
        return text;
    }
    // Leading zeros make room for the point: at least one digit before it.
    // A rounded value of at least 1 has no more of them than the value has
    // zeros after the point, a few hundred at most.
    const uint64_t integerLength = digits.size() + zeros;
    if (integerLength < decimals + 1)
        digits.insert(0, static_cast<size_t>(decimals + 1 - integerLength), '0');
    const uint64_t allDigits = digits.size() + zeros;
    const uint64_t integerDigits = allDigits - decimals;

    // The text: sign, integer digits, point, decimals; the digits string ends
    // in the run of zeros, which the point may fall into.
    if (integerDigits <= digits.size()) {
        text.head += digits.substr(0, static_cast<size_t>(integerDigits));
        if (decimals > 0) {
            text.head += '.';
            text.head += digits.substr(static_cast<size_t>(integerDigits));
        }
        text.trailingZeros = zeros;
    } else {
        const uint64_t integerZeros = integerDigits - digits.size();
        text.head += digits + std::string(static_cast<size_t>(integerZeros), '0');
        if (decimals > 0)
            text.head += '.';
        text.trailingZeros = decimals;
    }
    return text;
}
