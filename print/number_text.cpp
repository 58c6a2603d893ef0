// Both directions work on one exact decimal form of a number: a string of
// digits with the position of its decimal point. Multiplying and dividing it
// by powers of two is exact digit arithmetic, so a double can be turned into
// all of its decimal digits, and a decimal text into the double nearest to it,
// without floating-point arithmetic and without big-integer allocation.
//
// 800 digits are enough for both. A double's exact decimal expansion has at
// most 767 significant digits, so formatting never loses one. In reading, the
// midpoint between two neighbouring doubles also has at most 767 significant
// digits; digits of the text beyond the kept ones can only tell whether the
// number lies above such a midpoint, which the `truncated` mark records.
#include "print/number_text.h"

#include "print/double_bits.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int MaxDigits = 800;

struct DecimalNumber {
    uint8_t digits[MaxDigits]; // 0..9, most significant first; no zero at either end
    int count;                 // digits in use; 0 for the value zero
    int point;                 // the value is 0.d1d2d3... times 10 to the power point
    bool truncated;            // non-zero digits beyond the kept ones were dropped
};

// One step of multiplying or dividing by a power of two: a digit times 2^60
// plus a carry still fits in 64 bits.
constexpr int MaxShiftStep = 60;

// Bounds that keep the point and the exponent far from int's limits; any
// number beyond them is an infinity or a zero long before.
constexpr int PointLimit = 100000000;
constexpr int ExponentLimit = 100000000;

void DropTrailingZeros(DecimalNumber &number) {
    while (number.count > 0 && number.digits[number.count - 1] == 0)
        number.count--;
    if (number.count == 0)
        number.point = 0;
}

// number /= 2^shift, 0 < shift <= MaxShiftStep.
void ShiftRight(DecimalNumber &number, int shift) {
    int read = 0;
    int write = 0;
    uint64_t accumulator = 0;
    // Take in digits until the first digit of the quotient is known.
    for (; (accumulator >> shift) == 0; read++) {
        if (read >= number.count) {
            if (accumulator == 0) {
                number.count = 0;
                number.point = 0;
                return;
            }
            while ((accumulator >> shift) == 0) {
                accumulator *= 10;
                read++;
            }
            break;
        }
        accumulator = accumulator * 10 + number.digits[read];
    }
    number.point -= read - 1;

    const uint64_t mask = (uint64_t(1) << shift) - 1;
    for (; read < number.count; read++) {
        uint8_t next = number.digits[read];
        number.digits[write++] = uint8_t(accumulator >> shift);
        accumulator = (accumulator & mask) * 10 + next;
    }
    // Each halving adds a digit at the end; past the room only their being
    // non-zero is kept.
    while (accumulator > 0) {
        uint8_t digit = uint8_t(accumulator >> shift);
        accumulator &= mask;
        if (write < MaxDigits)
            number.digits[write++] = digit;
        else if (digit != 0)
            number.truncated = true;
        accumulator *= 10;
    }
    number.count = write;
    DropTrailingZeros(number);
}

// number *= 2^shift, 0 < shift <= MaxShiftStep.
void ShiftLeft(DecimalNumber &number, int shift) {
    // The product has at most 19 digits more (2^60 < 10^19); it is built from
    // the last digit backwards and then moved to the front.
    uint8_t product[MaxDigits + 20];
    int write = int(sizeof product);
    uint64_t carry = 0;
    for (int read = number.count - 1; read >= 0; read--) {
        carry += uint64_t(number.digits[read]) << shift;
        uint64_t quotient = carry / 10;
        product[--write] = uint8_t(carry - quotient * 10);
        carry = quotient;
    }
    while (carry > 0) {
        uint64_t quotient = carry / 10;
        product[--write] = uint8_t(carry - quotient * 10);
        carry = quotient;
    }
    int produced = int(sizeof product) - write;
    number.point += produced - number.count;
    int kept = produced < MaxDigits ? produced : MaxDigits;
    std::memcpy(number.digits, product + write, size_t(kept));
    for (int index = kept; index < produced; index++)
        if (product[write + index] != 0)
            number.truncated = true;
    number.count = kept;
    DropTrailingZeros(number);
}

// number *= 2^shift, shift of either sign.
void Shift(DecimalNumber &number, int shift) {
    if (number.count == 0)
        return;
    for (; shift > MaxShiftStep; shift -= MaxShiftStep)
        ShiftLeft(number, MaxShiftStep);
    if (shift > 0)
        ShiftLeft(number, shift);
    for (; shift < -MaxShiftStep; shift += MaxShiftStep)
        ShiftRight(number, MaxShiftStep);
    if (shift < 0)
        ShiftRight(number, -shift);
}

// Keeps the first `kept` digits (0 <= kept < count).
void RoundDown(DecimalNumber &number, int kept) {
    number.count = kept;
    DropTrailingZeros(number);
}

// Keeps the first `kept` digits (0 <= kept < count) and adds one unit in the
// last of them; a carry out of the first digit makes the number one digit
// longer in front.
void RoundUp(DecimalNumber &number, int kept) {
    int index = kept - 1;
    while (index >= 0 && number.digits[index] == 9)
        index--;
    if (index < 0) {
        number.digits[0] = 1;
        number.count = 1;
        number.point++;
        return;
    }
    number.digits[index]++;
    number.count = index + 1;
}

// Rounds half away from zero to the first `kept` digits; no change when the
// number has no more. kept may be negative: the number is then below half a
// unit of the place it is rounded at and becomes zero.
void RoundHalfAwayFromZero(DecimalNumber &number, int64_t kept) {
    if (kept >= number.count)
        return;
    if (kept < 0) {
        number.count = 0;
        number.point = 0;
        return;
    }
    if (number.digits[kept] >= 5)
        RoundUp(number, int(kept));
    else
        RoundDown(number, int(kept));
}

// The integer part, rounded half to even; the number is below 2^54 here. A
// last 5 with dropped digits behind it lies above the half.
uint64_t RoundedInteger(const DecimalNumber &number) {
    uint64_t value = 0;
    int index = 0;
    for (; index < number.point && index < number.count; index++)
        value = value * 10 + number.digits[index];
    for (; index < number.point; index++)
        value *= 10;
    if (number.point >= 0 && number.point < number.count) {
        bool exactHalf = number.digits[number.point] == 5 &&
                         number.point + 1 == number.count && !number.truncated;
        if (exactHalf ? (value & 1) != 0 : number.digits[number.point] >= 5)
            value++;
    }
    return value;
}

double DoubleFromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The nearest double (ties to even) to a non-negative decimal number, whose
// digits are used up in the process, as its bits. The number is brought into
// [1/2, 1) by powers of two counted in `exponent`, then scaled to 53 bits and
// rounded once.
uint64_t NearestDouble(DecimalNumber &number) {
    if (number.count == 0)
        return 0;
    if (number.point > 310) // >= 10^309, beyond the largest double
        return InfinityBits;
    if (number.point < -330) // < 10^-330, below half the smallest subnormal
        return 0;

    // Halving a number that has n integer digits 2^PointStepShifts[n] times,
    // or doubling one with n zeros after the point as often, keeps it on its
    // side of [1/2, 1); from 9 places on, 27 steps are safe.
    static const int PointStepShifts[] = {1, 3, 6, 9, 13, 16, 19, 23, 26};
    const int steps = int(sizeof PointStepShifts / sizeof PointStepShifts[0]);
    int exponent = 0;
    while (number.point > 0) {
        int shift = number.point >= steps ? 27 : PointStepShifts[number.point];
        Shift(number, -shift);
        exponent += shift;
    }
    while (number.point < 0 || (number.point == 0 && number.digits[0] < 5)) {
        int shift = -number.point >= steps ? 27 : PointStepShifts[-number.point];
        Shift(number, shift);
        exponent -= shift;
    }

    // The number is in [1/2, 1): the value is [1, 2) times 2^(exponent - 1).
    exponent--;
    const int minimumExponent = 1 - ExponentBias;
    if (exponent < minimumExponent) {
        // A subnormal: fewer bits of mantissa are kept.
        Shift(number, -(minimumExponent - exponent));
        exponent = minimumExponent;
    }
    if (exponent + ExponentBias >= ExponentAllOnes)
        return InfinityBits;

    // 53 bits of a number in [1/2, 1): the hidden bit and the fraction.
    Shift(number, MantissaBits + 1);
    uint64_t mantissa = RoundedInteger(number);
    if (mantissa == HiddenBit << 1) {
        // Rounding carried into a new bit.
        mantissa >>= 1;
        exponent++;
        if (exponent + ExponentBias >= ExponentAllOnes)
            return InfinityBits;
    }
    uint64_t biased = (mantissa & HiddenBit) ? uint64_t(exponent + ExponentBias) : 0;
    return (biased << MantissaBits) | (mantissa & FractionMask);
}

// A whole number of at most this many digits is exact as a double (10^15 <
// 2^53), so its bits follow from the integer alone.
constexpr int ExactWholeDigits = 15;

// The bits of a double that holds a whole number below 2^53 exactly.
uint64_t BitsOfWholeNumber(uint64_t whole) {
    if (whole == 0)
        return 0;
    const int top = 63 - __builtin_clzll(whole); // the highest set bit
    return uint64_t(ExponentBias + top) << MantissaBits | ((whole << (MantissaBits - top)) & FractionMask);
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsExponentMark(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// The exact digits of a finite, non-zero magnitude.
void ExpandDouble(uint64_t bits, DecimalNumber &number) {
    int biased = int((bits >> MantissaBits) & ExponentAllOnes);
    uint64_t mantissa = bits & FractionMask;
    int exponent = 1 - ExponentBias - MantissaBits; // of the last bit of a subnormal
    if (biased != 0) {
        mantissa |= HiddenBit;
        exponent = biased - ExponentBias - MantissaBits;
    }
    uint8_t reversed[20];
    int length = 0;
    for (; mantissa > 0; mantissa /= 10)
        reversed[length++] = uint8_t(mantissa % 10);
    for (int index = 0; index < length; index++)
        number.digits[index] = reversed[length - 1 - index];
    number.count = length;
    number.point = length;
    number.truncated = false;
    DropTrailingZeros(number);
    Shift(number, exponent);
}

// Digits of the value kept before the rounding at the last decimal: the
// precision of the host's own conversion.
constexpr int SignificantDigits = 17;

// Rounding half away from zero to SignificantDigits looks at one digit more
// and at none after it.
constexpr int DigitsTheRoundingReads = SignificantDigits + 1;

// Limits of the short expansion: an integer part that fits 64 bits, and a
// fraction of at most 60 bits, so that ten times it still fits.
constexpr int ShortExpansionMaxShift = 11;
constexpr int ShortExpansionMaxFractionBits = 60;

// The leading digits of the exact expansion of a finite, non-zero magnitude,
// at most DigitsTheRoundingReads, computed in 64-bit integers: what
// ExpandDouble would give, with the digits that the roundings never read left
// off. Only for magnitudes within the short expansion's limits, which cover
// the quantities and package counts of printouts; false for any other, whose
// digits ExpandDouble works out in full.
//
// Fewer digits decide the text when it has few decimals: the first decimal
// past them. Rounding to SignificantDigits first changes that decimal only
// by a carry out of the digits behind it, and only by one: a 5 to 8 still
// rounds up, a 9 still carries, a 0 to 3 still rounds down. Only after a 4
// are the digits up to DigitsTheRoundingReads needed.
bool ExpandDoubleLeadingDigits(uint64_t bits, DecimalNumber &number, int decimals) {
    const int biased = int((bits >> MantissaBits) & ExponentAllOnes);
    if (biased == 0)
        return false; // subnormals lie far below the limits
    const uint64_t mantissa = (bits & FractionMask) | HiddenBit;
    const int exponent = biased - ExponentBias - MantissaBits;
    if (exponent > ShortExpansionMaxShift || exponent < -ShortExpansionMaxFractionBits)
        return false;

    const int fractionBits = exponent < 0 ? -exponent : 0;
    const uint64_t integer = exponent < 0 ? mantissa >> fractionBits : mantissa << exponent;
    const uint64_t fractionMask = (uint64_t(1) << fractionBits) - 1;
    uint64_t fraction = exponent < 0 ? mantissa & fractionMask : 0;

    int count = 0;
    number.truncated = false;
    uint8_t reversed[20];
    int length = 0;
    // 32-bit division where it does: a 64-bit one is a library call on this CPU.
    if (integer <= UINT32_MAX) {
        for (uint32_t part = uint32_t(integer); part > 0; part /= 10)
            reversed[length++] = uint8_t(part % 10);
    } else {
        for (uint64_t part = integer; part > 0; part /= 10)
            reversed[length++] = uint8_t(part % 10);
    }
    number.point = length;
    for (int index = length - 1; index >= 0; index--) {
        if (count < DigitsTheRoundingReads)
            number.digits[count++] = reversed[index];
        else if (reversed[index] != 0)
            number.truncated = true;
    }
    while (fraction != 0 && count < DigitsTheRoundingReads) {
        fraction *= 10;
        const uint8_t digit = uint8_t(fraction >> fractionBits);
        fraction &= fractionMask;
        if (count == 0 && digit == 0) {
            number.point--; // a zero before the first significant digit
            continue;
        }
        number.digits[count++] = digit;
        // The point is known from the first significant digit on.
        const int64_t deciding = int64_t(number.point) + decimals + 1;
        if (count == (deciding > 1 ? deciding : 1) && digit != 4)
            break;
    }
    if (fraction != 0)
        number.truncated = true;
    number.count = count;
    DropTrailingZeros(number);
    return true;
}

// The text being composed into a caller's buffer: characters go in only while
// they leave room for the terminator, the length counts them all.
struct BoundedText {
    char *buffer;
    size_t size;
    size_t length;
};

void PutRepeated(BoundedText &text, char c, size_t count) {
    if (text.size > 0 && text.length < text.size - 1) {
        size_t room = text.size - 1 - text.length;
        size_t written = count < room ? count : room;
        std::memset(text.buffer + text.length, c, written);
    }
    text.length = count > SIZE_MAX - text.length ? SIZE_MAX : text.length + count;
}

void Put(BoundedText &text, char c) { PutRepeated(text, c, 1); }

size_t Terminate(const BoundedText &text) {
    if (text.size > 0)
        text.buffer[text.length < text.size - 1 ? text.length : text.size - 1] = '\0';
    return text.length;
}

// The precision printf takes when none is given, and in place of a negative one.
constexpr int DefaultDecimals = 6;

} // namespace

double ReadFactorText(const char *text) { return DoubleFromBits(ReadFactorBits(text)); }

uint64_t ReadFactorBits(const char *text) {
    if (text == nullptr)
        return 0;
    const char *position = text;
    while (IsWhiteSpace(*position))
        position++;
    bool negative = false;
    if (*position == '+' || *position == '-')
        negative = *position++ == '-';
    const uint64_t sign = negative ? SignBit : 0;

    // Most factors are whole numbers of a few digits, such as "12" or
    // "12 szt": they need none of the general conversion. A point, an
    // exponent that follows, or more digits than a double holds exactly
    // send the text the general way.
    {
        uint32_t whole = 0; // 9 digits fit 32 bits; the rest goes on in 64
        const char *digit = position;
        for (; IsDigit(*digit) && digit - position < 9; digit++)
            whole = whole * 10 + uint32_t(*digit - '0');
        uint64_t wide = whole;
        for (; IsDigit(*digit) && digit - position < ExactWholeDigits; digit++)
            wide = wide * 10 + uint64_t(*digit - '0');
        const char after = *digit;
        const bool exponentFollows =
            IsExponentMark(after) &&
            (IsDigit(digit[1]) || ((digit[1] == '+' || digit[1] == '-') && IsDigit(digit[2])));
        if (digit != position && !IsDigit(after) && after != '.' && !exponentFollows)
            return sign | BitsOfWholeNumber(wide);
    }

    DecimalNumber number;
    number.count = 0;
    number.point = 0;
    number.truncated = false;
    bool sawDigit = false;
    bool sawPoint = false;
    for (;; position++) {
        char c = *position;
        if (c == '.' && !sawPoint) {
            sawPoint = true;
            continue;
        }
        if (!IsDigit(c))
            break;
        sawDigit = true;
        if (c == '0' && number.count == 0) {
            // A leading zero only moves the point, and only after it.
            if (sawPoint && number.point > -PointLimit)
                number.point--;
            continue;
        }
        if (number.count < MaxDigits)
            number.digits[number.count++] = uint8_t(c - '0');
        else if (c != '0')
            number.truncated = true;
        if (!sawPoint && number.point < PointLimit)
            number.point++;
    }
    if (!sawDigit)
        return 0;

    if (IsExponentMark(*position)) {
        const char *exponentText = position + 1;
        bool exponentNegative = false;
        if (*exponentText == '+' || *exponentText == '-')
            exponentNegative = *exponentText++ == '-';
        if (IsDigit(*exponentText)) {
            int exponent = 0;
            for (; IsDigit(*exponentText); exponentText++)
                if (exponent < ExponentLimit)
                    exponent = exponent * 10 + (*exponentText - '0');
            number.point += exponentNegative ? -exponent : exponent;
        }
    }

    DropTrailingZeros(number);
    return sign | NearestDouble(number);
}

size_t AppendText(char *buffer, size_t size, size_t length, const char *text) {
    BoundedText composed = {buffer, size, length};
    for (; *text != '\0'; text++)
        Put(composed, *text);
    return Terminate(composed);
}

size_t AppendFixed(char *buffer, size_t size, size_t length, double value, int decimals) {
    return AppendFixedBits(buffer, size, length, BitsOf(value), decimals);
}

size_t AppendFixedBits(char *buffer, size_t size, size_t length, uint64_t bits, int decimals) {
    BoundedText composed = {buffer, size, length};
    if (decimals < 0)
        decimals = DefaultDecimals;
    bool negative = (bits & SignBit) != 0;
    bits &= ~SignBit;

    if ((bits >> MantissaBits) == uint64_t(ExponentAllOnes)) {
        if ((bits & FractionMask) != 0) {
            Put(composed, 'n');
            Put(composed, 'a');
            Put(composed, 'n');
        } else {
            if (negative)
                Put(composed, '-');
            Put(composed, 'i');
            Put(composed, 'n');
            Put(composed, 'f');
        }
        return Terminate(composed);
    }

    DecimalNumber number;
    number.count = 0;
    number.point = 0;
    number.truncated = false;
    if (bits != 0) {
        if (!ExpandDoubleLeadingDigits(bits, number, decimals))
            ExpandDouble(bits, number);
        RoundHalfAwayFromZero(number, SignificantDigits);
        RoundHalfAwayFromZero(number, int64_t(number.point) + decimals);
    }

    if (negative)
        Put(composed, '-');
    if (number.point <= 0) {
        Put(composed, '0');
    } else {
        int integerDigits = number.point < number.count ? number.point : number.count;
        for (int index = 0; index < integerDigits; index++)
            Put(composed, char('0' + number.digits[index]));
        PutRepeated(composed, '0', size_t(number.point - integerDigits));
    }
    if (decimals > 0) {
        Put(composed, '.');
        // After the rounding every digit lies within the decimals.
        size_t zerosFirst = number.point < 0 ? size_t(-int64_t(number.point)) : 0;
        if (zerosFirst > size_t(decimals))
            zerosFirst = size_t(decimals);
        PutRepeated(composed, '0', zerosFirst);
        int first = number.point > 0 ? number.point : 0;
        for (int index = first; index < number.count; index++)
            Put(composed, char('0' + number.digits[index]));
        size_t fractionDigits = number.count > first ? size_t(number.count - first) : 0;
        PutRepeated(composed, '0', size_t(decimals) - zerosFirst - fractionDigits);
    }
    return Terminate(composed);
}

size_t FormatFixed(char *buffer, size_t size, double value, int decimals) {
    return AppendFixed(buffer, size, 0, value, decimals);
}
