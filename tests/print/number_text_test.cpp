// Reading factor texts and writing fixed-point texts by the host's rule, and
// the quantity cell composed of them.
//
// The random cases compare with the C runtime of this test program, which in
// a C++ program is MinGW's own (correctly rounded, ties to even) under Wine
// and glibc's on Linux; the plug-in's routines use no runtime conversion.
#include "print/cell_text.h"
#include "print/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies the bytes because memcpy is the defined way to see a double's representation; reading it
// through a cast pointer would break the aliasing rules. Equal bits is a stricter test than ==,
// which takes -0.0 for 0.0 and finds a NaN unequal to itself.
uint64_t Bits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The inverse of Bits, for expected values that are clearest as bit patterns: FromBits(1) is the
// smallest subnormal, and adding 1 to the pattern of a positive finite double gives its next
// neighbour upwards.
double FromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Seventeen significant digits tell any two different doubles apart, and the bits beside them
// settle the rest. At most 24 characters of number, 16 of bits and the fixed words stay well
// within the 80 bytes.
std::string Describe(double value) {
    char text[80];
    std::snprintf(text, sizeof text, "%.17g (bits %016" PRIx64 ")", value, Bits(value));
    return text;
}

std::string Repeat(const char *piece, int times) {
    std::string text;
    for (int index = 0; index < times; index++)
        text += piece;
    return text;
}

// Doubles are compared by their bits, so that -0.0 is not taken for 0.0.
void ExpectReads(const std::string &label, const std::string &text, double expected) {
    // The label goes into a trace, so that a failure in a loop over a table names the row it came
    // from.
    SCOPED_TRACE(label);
    double got = ReadFactorText(text.c_str());
    EXPECT_EQ(Bits(got), Bits(expected))
        << "text '" << text.substr(0, 80) << (text.size() > 80 ? "...'" : "'") << " gave "
        << Describe(got) << ", expected " << Describe(expected);
}

// Formats in two passes: the first, with no buffer and size 0, only measures; the second writes
// into a buffer of exactly that length and one terminator. Every use thereby also checks that the
// returned length does not depend on the buffer.
std::string Formatted(double value, int decimals) {
    size_t length = FormatFixed(nullptr, 0, value, decimals);
    // Filled with '#' so that a terminator that was not written shows up as a '#' at text[length].
    std::string text(length + 1, '#');
    size_t written = FormatFixed(&text[0], text.size(), value, decimals);
    EXPECT_EQ(written, length) << "the length changed with the buffer";
    EXPECT_EQ(text[length], '\0') << "no terminator";
    // Cuts off the terminator, which is a counted character in a std::string and would make the
    // comparison with an expected text fail.
    text.resize(length);
    return text;
}

// One row of the reading tables. Since results are compared by bits, the sign of an expected zero
// matters.
struct ReadCase {
    const char *label;
    const char *text;
    double expected;
};

TEST(ReadFactorText, FollowsTheGrammarOfTypedNumbers) {
    // An exponent counts only when digits follow it: "1e+" falls back to the 1 before the e. A
    // sign needs a digit as well: "-0" gives -0.0, but "-" and "-." give plain 0.0. The bytes
    // "\xff" "5" are two literals because a hexadecimal escape would otherwise take the 5 as one
    // more of its digits.
    const ReadCase cases[] = {
        {"integer", "12", 12.0},
        {"unit after a space", "12 szt", 12.0},
        {"leading space", " 24", 24.0},
        {"every white space", " \t\n\v\f\r7", 7.0},
        {"decimal point", "1.5", 1.5},
        {"no integer digits", ".5", 0.5},
        {"no decimals", "5.", 5.0},
        {"comma ends the number", "1,5", 1.0},
        {"second point ends the number", "1.2.3", 1.2},
        {"leading zeros", "00012.500", 12.5},
        {"exponent e", "2e1", 20.0},
        {"exponent E", "2E1", 20.0},
        {"exponent d", "2d1", 20.0},
        {"exponent D", "2D1", 20.0},
        {"signed exponent", "15e-1", 1.5},
        {"exponent after the point", "1.e2", 100.0},
        {"exponent with plus and d", "1.5d+2", 150.0},
        {"text after the exponent", "1e5x", 1e5},
        {"e without digits", "1e", 1.0},
        {"e and sign without digits", "1e+", 1.0},
        {"e and sign then letter", "3e-x", 3.0},
        {"e then space", "4e 2", 4.0},
        {"minus", "-6", -6.0},
        {"plus", "+6", 6.0},
        {"minus zero", "-0", -0.0},
        {"minus zero decimals", "-0.000", -0.0},
        {"hexadecimal", "0x10", 0.0},
        {"letters", "abc", 0.0},
        {"infinity word", "inf", 0.0},
        {"signed infinity word", "-infinity", 0.0},
        {"not-a-number word", "nan", 0.0},
        {"empty", "", 0.0},
        {"point alone", ".", 0.0},
        {"sign alone", "-", 0.0},
        {"sign and point", "-.", 0.0},
        {"exponent alone", "e5", 0.0},
        {"point then exponent", ".e5", 0.0},
        {"two signs", "--5", 0.0},
        {"space after the sign", "- 5", 0.0},
        {"digit group space", "1 000", 1.0},
        {"no-break space of the code page is not white space", "\xff" "5", 0.0},
        {"Polish letter after the number", "5\x86", 5.0},
    };
    for (const ReadCase &c : cases)
        ExpectReads(c.label, c.text, c.expected);
}

// Whole numbers of up to 15 digits take a path of their own; these lie on
// both sides of where it ends (its 9 digits in 32 bits, its 15 digits in
// all) and of the characters that send a text the general way.
TEST(ReadFactorText, WholeNumbersOnBothSidesOfTheirShortPath) {
    // The digit count includes leading zeros in "00000000000000012", which has 17 digits but the
    // value 12. "4294967296" is 2^32, the first value that 32 bits cannot hold, so a sum kept too
    // narrow would come out as 0.
    const ReadCase cases[] = {
        {"nine digits", "999999999", 999999999.0},
        {"ten digits", "4294967296", 4294967296.0},
        {"fifteen digits", "999999999999999", 999999999999999.0},
        {"fifteen digits and a unit", "123456789012345 szt", 123456789012345.0},
        {"sixteen digits, the general way", "9999999999999999", 1e16},
        {"fifteen zeros then digits", "00000000000000012", 12.0},
        {"a point after the digits", "12.", 12.0},
        {"decimals after the digits", "12.25", 12.25},
        {"an exponent after the digits", "12d3", 12000.0},
        {"an exponent with a sign", "12e-1", 1.2},
        {"an e without digits", "12e", 12.0},
        {"an e and a sign without digits", "12e-", 12.0},
        {"a negative whole number", "-4096", -4096.0},
        {"a zero", "0", 0.0},
        {"a sign alone", "-", 0.0},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Bits(ReadFactorText(c.text)), Bits(c.expected));
        // ReadFactorBits has to give the same number as ReadFactorText, as a bit pattern instead
        // of a double; a change to one that misses the other fails here.
        EXPECT_EQ(ReadFactorBits(c.text), Bits(c.expected));
    }
}

// A missing text reads like an empty one, as positive zero.
TEST(ReadFactorText, NullTextGivesZero) { EXPECT_EQ(Bits(ReadFactorText(nullptr)), Bits(0.0)); }

TEST(ReadFactorText, StopsAtTheTerminator) {
    // Each text ends right where a longer reading would go on; the bytes after
    // the terminator would change the result if they were read.
    struct Tail {
        const char *label;
        // A bare array instead of a string literal, so that the bytes after the terminator can be
        // chosen. It has no terminator beyond those written in the rows.
        const char bytes[4];
        double expected;
    };
    // Read on past the terminator, the first row would become 1e5, the third 1.5 and the last -55.
    // In the second the terminator is the array's last byte, so going on would leave the array.
    const Tail tails[] = {
        {"after the e", {'1', 'e', '\0', '5'}, 1.0},
        {"after the exponent sign", {'1', 'e', '-', '\0'}, 1.0},
        {"after the point", {'1', '.', '\0', '5'}, 1.0},
        {"after a sign", {'-', '\0', '5', '5'}, 0.0},
    };
    for (const Tail &t : tails) {
        SCOPED_TRACE(t.label);
        EXPECT_EQ(Bits(ReadFactorText(t.bytes)), Bits(t.expected));
    }
}

TEST(ReadFactorText, RoundsToTheNearestDouble) {
    // From 2^53 on, neighbouring doubles are 2 apart, so odd integers there are ties. 2^53 + 1
    // lies between the patterns ending in 0 and 1 and goes down to the even 0; 2^53 + 3 lies
    // between those ending in 1 and 2 and goes up to the even 2. The rows with long fractions
    // change the last digit by one around a tie, which shows that the digits after the 17th still
    // count.
    const ReadCase cases[] = {
        {"0.1", "0.1", FromBits(0x3fb999999999999a)},
        {"1e23 is not exact", "1e23", FromBits(0x44b52d02c7e14af6)},
        {"2^53 + 1 ties to even, down", "9007199254740993", FromBits(0x4340000000000000)},
        {"2^53 + 3 ties to even, up", "9007199254740995", FromBits(0x4340000000000002)},
        {"just above the tie after 2^53", "9007199254740993.0000000000000000000000000001",
         FromBits(0x4340000000000001)},
        {"1 + 2^-53 exactly ties to 1", "1.00000000000000011102230246251565404236316680908203125",
         1.0},
        {"just below that tie", "1.00000000000000011102230246251565404236316680908203124", 1.0},
        {"just above that tie", "1.00000000000000011102230246251565404236316680908203126",
         FromBits(0x3ff0000000000001)},
        {"largest subnormal", "2.2250738585072011e-308", FromBits(0x000fffffffffffff)},
        {"smallest normal", "2.2250738585072012e-308", FromBits(0x0010000000000000)},
        {"smallest subnormal", "4.9406564584124654e-324", FromBits(1)},
        {"below half the smallest subnormal", "2.4703282292062327e-324", 0.0},
        {"above half the smallest subnormal", "2.4703282292062328e-324", FromBits(1)},
        {"negative below half the smallest subnormal", "-2.4703282292062327e-324", -0.0},
        {"largest double", "1.7976931348623157e308", DBL_MAX},
        {"rounds down to the largest double", "1.7976931348623158e308", DBL_MAX},
        {"rounds up past the largest double", "1.7976931348623159e308", HUGE_VAL},
        {"overflow", "1e309", HUGE_VAL},
        {"negative overflow", "-1e400", -HUGE_VAL},
        {"underflow", "1e-400", 0.0},
        {"negative underflow", "-1e-400", -0.0},
        {"d exponent rounds the same", "7.038531d-26", FromBits(0x3ab5c87fb0000000)},
    };
    for (const ReadCase &c : cases)
        ExpectReads(c.label, c.text, c.expected);
}

// The position of the point and the written exponent may each be far outside a double's range
// while their sum is not: 1000 zeros after the point put the 1 at 10^-1001, and an exponent of
// 1010 brings it back to 1e9. Clamping either one too early would lose such values.
TEST(ReadFactorText, KeepsTrackOfLongDigitStringsAndHugeExponents) {
    const std::string thousandZeros = Repeat("0", 1000);
    ExpectReads("1000 zeros after the point, then 1, exponent 1010",
                "0." + thousandZeros + "1e+1010", 1e9);
    ExpectReads("1 and 1000 zeros, exponent -1000", "1" + thousandZeros + "e-1000", 1.0);
    ExpectReads("1 and 1000 zeros", "1" + thousandZeros, HUGE_VAL);
    ExpectReads("1000 zeros after the point, then 1", "0." + thousandZeros + "1", 0.0);
    ExpectReads("1000 zeros alone", thousandZeros, 0.0);
    ExpectReads("digits past 800 of a repeated 3", "0." + Repeat("3", 1200), 1.0 / 3.0);
    ExpectReads("a huge exponent", "1e99999999999999999999", HUGE_VAL);
    ExpectReads("a huge negative exponent", "1e-99999999999999999999", 0.0);
    // The digits decide before the exponent does: zero stays zero and must not turn into an
    // overflow.
    ExpectReads("zero with a huge exponent", "0e99999999999999999999", 0.0);
    // An exponent that wrapped in 32 bits would be taken for 1 here and give 10, and in the next
    // check for -1 and give 0.1.
    ExpectReads("exponent of 2^32 + 1", "1e4294967297", HUGE_VAL);
    ExpectReads("exponent of -(2^32 + 1)", "1e-4294967297", 0.0);
    // Leading zeros of the exponent must not count towards a limit on its digits: the value is
    // 5e1.
    ExpectReads("exponent with a thousand leading zeros", "5e" + thousandZeros + "1", 50.0);

    // 2^53 + 1 is a tie between 2^53 and 2^53 + 2: a non-zero digit anywhere
    // after it, however far, decides the rounding.
    const double twoTo53 = 9007199254740992.0;
    ExpectReads("tie after 2000 zeros, then 1", "9007199254740993." + Repeat("0", 2000) + "1",
                std::nextafter(twoTo53, HUGE_VAL));
    ExpectReads("tie followed by 2000 zeros only", "9007199254740993." + Repeat("0", 2000),
                twoTo53);
    // The integer has 16 digits and 780 zeros follow, so the 1 is digit 797.
    ExpectReads("tie decided by the 797th digit", "9007199254740993." + Repeat("0", 780) + "1",
                std::nextafter(twoTo53, HUGE_VAL));
    // The same tie with the point moved: 16 digits, 884 zeros and a 1 make 901 integer digits, and
    // the exponent of -885 puts the point back behind the 16th.
    ExpectReads("tie after 900 integer digits", "9007199254740993" + Repeat("0", 884) + "1e-885",
                std::nextafter(twoTo53, HUGE_VAL));
}

// The decimal midpoint between neighbouring doubles, exactly (a long double
// holds it, and the runtime prints it digit by digit), and its neighbours just
// below and just above.
struct Midpoint {
    // Decimal texts in scientific notation, ready to be read: the tie itself, and a text on either
    // side that must go to the lower or the upper neighbour.
    std::string exact, below, above;
};

// Needs a finite value with a finite upper neighbour. The midpoint takes one bit more than a
// double has, so this relies on a long double with a wider mantissa, such as the 64 bits of x87;
// where long double is the same as double, the midpoint would be rounded to one of the neighbours.
Midpoint MidpointAfter(double value) {
    long double middle =
        (static_cast<long double>(value) + std::nextafter(value, static_cast<double>(HUGE_VAL))) / 2;
    char text[1000];
    // One digit before the point and 800 after it, 801 significant digits in all, which is enough
    // to write the midpoint without rounding.
    std::snprintf(text, sizeof text, "%.800Le", middle);
    std::string exact = text;
    size_t exponentAt = exact.find('e');
    // The digits are edited apart from the exponent, which is appended unchanged to all three
    // texts.
    std::string mantissa = exact.substr(0, exponentAt);
    std::string exponent = exact.substr(exponentAt);
    // With the trailing zeros gone the last digit is not zero, so it can be lowered by one below
    // without a borrow. The loop stops at the point at the latest.
    while (mantissa.back() == '0')
        mantissa.pop_back();
    // 30 more digits are far closer than the next double. Above the midpoint
    // the deciding digit is the 800th significant one: the conversion works
    // on digits, and this one is the last that it keeps.
    std::string below = mantissa;
    // Steps over the point when no decimals are left after the stripping.
    size_t lastDigit = below.back() == '.' ? below.size() - 2 : below.size() - 1;
    // Lowering the last digit and adding nines lands just under the midpoint: a mantissa of 1.5
    // would become 1.4999..., with 30 nines.
    below[lastDigit]--;
    // All characters but the point are significant digits. The count must not exceed 799, or the
    // subtraction below would wrap round.
    const size_t significant = mantissa.size() - 1;
    Midpoint m;
    m.exact = mantissa + exponent;
    m.below = below + std::string(30, '9') + exponent;
    m.above = mantissa + std::string(799 - significant, '0') + "1" + exponent;
    return m;
}

TEST(ReadFactorText, ResolvesMidpointsBetweenDoubles) {
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(20240101);
    // Chosen by hand: a power of two, the first double whose upper neighbour is 2 away, both ends
    // of the subnormals, the smallest normal, two values with no exact decimal counterpart, and
    // the last double that still has a finite upper neighbour.
    std::vector<double> values = {1.0, 9007199254740992.0, FromBits(1), FromBits(0x000fffffffffffff),
                                  DBL_MIN, 0.1, 1e23, std::nextafter(DBL_MAX, 0.0)};
    for (int index = 0; index < 400; index++) {
        // Clears the sign bit; the midpoints are tried for positive values only.
        uint64_t bits = random() & ~(uint64_t(1) << 63);
        // The shift leaves the biased exponent. 0x7ff marks infinities and NaNs, 0x7fe the topmost
        // range of finite values.
        if ((bits >> 52) >= 0x7fe)
            continue; // the midpoint after the largest doubles is beyond them
        values.push_back(FromBits(bits));
    }
    for (double value : values) {
        Midpoint m = MidpointAfter(value);
        double next = std::nextafter(value, static_cast<double>(HUGE_VAL));
        // Neighbours differ by one in their bit patterns, so exactly one of them has an even last
        // bit, and the tie must go to that one.
        double even = (Bits(value) & 1) == 0 ? value : next;
        SCOPED_TRACE("midpoint after " + Describe(value));
        ExpectReads("exact midpoint", m.exact, even);
        ExpectReads("just below", m.below, value);
        ExpectReads("just above", m.above, next);
    }
}

TEST(ReadFactorText, AgreesWithTheRuntimeOnRandomTexts) {
    std::mt19937_64 random(77);
    // The texts use 'e' alone for the exponent, since strtod does not take the 'd' that
    // ReadFactorText accepts.
    for (int index = 0; index < 20000; index++) {
        std::string text;
        if (random() % 2)
            text += '-';
        // Mostly 1 to 25 digits, around the 17 that a double needs; about one text in twenty gets
        // up to 1000.
        int digits = 1 + int(random() % 25);
        if (random() % 20 == 0)
            digits = 1 + int(random() % 1000);
        // Ranges from 0, a point before the first digit, to digits, a place the loop does not
        // reach, which leaves the text without a point.
        int pointAt = int(random() % (digits + 1));
        for (int position = 0; position < digits; position++) {
            if (position == pointAt)
                text += '.';
            text += char('0' + random() % 10);
        }
        // Two texts in three get an exponent from -350 to 349, which goes beyond both ends of a
        // double's range.
        if (random() % 3) {
            text += 'e';
            text += std::to_string(int(random() % 700) - 350);
        }
        ExpectReads("random text", text, std::strtod(text.c_str(), nullptr));
        // Stops at the first text that fails instead of reporting thousands.
        if (HasFailure())
            return;
    }
}

// One row of the formatting tables; expected is the whole text, sign included.
struct FormatCase {
    const char *label;
    double value;
    int decimals;
    const char *expected;
};

void ExpectFormats(const FormatCase &c) {
    SCOPED_TRACE(c.label);
    std::string got = Formatted(c.value, c.decimals);
    EXPECT_EQ(got, c.expected) << Describe(c.value) << " with " << c.decimals << " decimals";
}

TEST(FormatFixed, RoundsSeventeenDigitsHalfAwayFromZero) {
    // Rounding happens twice: first to 17 significant digits, then from those to the decimals,
    // with halves going away from zero both times. 0.995 is stored slightly below itself, but its
    // 17 digits are 0.99500000000000000, a tie that gives 1.00. 9.995 keeps 9.9949999999999992 and
    // gives 9.99. 1e15 + 0.125 has only one decimal left within 17 digits, hence .10 and not .13.
    const FormatCase cases[] = {
        {"exact tie", 2.125, 2, "2.13"},
        {"negative exact tie", -2.125, 2, "-2.13"},
        {"tie below one", 0.125, 2, "0.13"},
        {"0.005 is just above", 0.005, 2, "0.01"},
        {"below the half", 0.0049, 2, "0.00"},
        {"digits past the 17th do not count", 1e15 + 0.125, 2, "1000000000000000.10"},
        {"zeros past the 17th digit", 1e23, 2, "99999999999999992000000.00"},
        {"17 digits round up to a tie", 0.995, 2, "1.00"},
        {"17 digits keep it below the tie", 9.995, 2, "9.99"},
        {"1.005", 1.005, 2, "1.00"},
        {"0.015", 0.015, 2, "0.01"},
        {"carry into a new digit", 999.9996, 3, "1000.000"},
        {"17th digit shown", 1.0000000000000002, 16, "1.0000000000000002"},
        {"nothing past the 17th digit", 0.1, 20, "0.10000000000000001000"},
        {"neighbours differ at the 17th digit", 0.30000000000000004, 17, "0.30000000000000004"},
        {"their lower neighbour", 0.3, 17, "0.29999999999999999"},
        {"tie at the 17th digit goes away from zero", 1500000000000000.25, 2,
         "1500000000000000.30"},
        {"negative tie at the 17th digit", -1500000000000000.75, 2, "-1500000000000000.80"},
        {"zero", 0.0, 2, "0.00"},
        {"negative zero", -0.0, 2, "-0.00"},
        {"rounds to zero, keeps the sign", -0.001, 2, "-0.00"},
        {"no decimals, half", 0.5, 0, "1"},
        {"no decimals, even half", 2.5, 0, "3"},
        {"no decimals, negative half", -0.5, 0, "-1"},
        {"no decimals, below the half", 0.49, 0, "0"},
        {"no decimals, negative zero", -0.0, 0, "-0"},
        {"three decimals", 12.0, 3, "12.000"},
        {"quantity", -12.0, 3, "-12.000"},
        {"negative decimals stand for six", 2.125, -1, "2.125000"},
        {"most negative decimals", 1.0, INT_MIN, "1.000000"},
        {"smallest subnormal", FromBits(1), 2, "0.00"},
        {"infinity", HUGE_VAL, 2, "inf"},
        {"negative infinity", -HUGE_VAL, 2, "-inf"},
        {"not a number", std::nan(""), 2, "nan"},
        {"negative not a number", -std::nan(""), 2, "nan"},
    };
    for (const FormatCase &c : cases)
        ExpectFormats(c);
}

// Printouts' magnitudes take a shorter road to their digits than the rest;
// the rule is the same on both sides of where it ends (fractions of 60 bits,
// integer parts of 64), and for integer parts past 32 bits.
TEST(FormatFixed, SameRuleAtEveryMagnitude) {
    // Hexadecimal literals name the doubles at the edges exactly. The last mantissa bit lies 52
    // places below the leading one, so at 2^-8 it is the 60th bit of the fraction and just below
    // 2^-8 the 61st. 2^64 is 18446744073709551616, which 17 digits turn into 18446744073709552000.
    const FormatCase cases[] = {
        {"a quantity", 1.007, 20, "1.00699999999999990000"},
        {"a quantity to two decimals", 1.007, 2, "1.01"},
        {"thousandths", 0.007, 20, "0.00700000000000000010"},
        {"largest with a 60-bit fraction", 0x1.fffffffffffffp-8, 20, "0.00781249999999999910"},
        {"smallest with a 60-bit fraction", 0x1p-8, 20, "0.00390625000000000000"},
        {"next above it", 0x1.0000000000001p-8, 20, "0.00390625000000000090"},
        {"next below it, with 61 bits", 0x1.fffffffffffffp-9, 20, "0.00390624999999999960"},
        {"largest below 2^64", 0x1.fffffffffffffp63, 2, "18446744073709550000.00"},
        {"2^64", 0x1p64, 2, "18446744073709552000.00"},
        {"integer part past 32 bits", 0x1p32 + 0.5, 2, "4294967296.50"},
        {"negative, past 32 bits", -0x1.0000000000001p32, 20, "-4294967296.00000100000000000000"},
    };
    for (const FormatCase &c : cases)
        ExpectFormats(c);
}

TEST(FormatFixed, WritesTheExtremesWhole) {
    // The 17 digits that count and 292 zeros make the 309 integer digits of DBL_MAX.
    std::string largest = "17976931348623157" + std::string(292, '0');
    EXPECT_EQ(Formatted(DBL_MAX, 2), largest + ".00");
    EXPECT_EQ(Formatted(-DBL_MAX, 0), "-" + largest);
    // The first significant digit stands at decimal 308: 307 zeros, 17 digits and 6 more zeros
    // fill the 330 decimals.
    EXPECT_EQ(Formatted(DBL_MIN, 330),
              "0." + std::string(307, '0') + "22250738585072014" + std::string(6, '0'));
    EXPECT_EQ(Formatted(FromBits(1), 340), "0." + std::string(323, '0') + "49406564584124654");
    // With 324 decimals just the first digit is left of 4.94...e-324, and it rounds up to 5.
    EXPECT_EQ(Formatted(FromBits(1), 324), "0." + std::string(323, '0') + "5")
        << "rounded at its first digit";
}

TEST(FormatFixed, CountsDecimalsItCannotWrite) {
    char buffer[24];
    std::memset(buffer, '#', sizeof buffer);
    // The function is told 20 bytes of the 24, so the last four show whether it kept to them. The
    // 19 characters that fit are "0." and 17 digits.
    size_t length = FormatFixed(buffer, 20, 0.1, INT_MAX);
    // The "0." and INT_MAX decimals. The length is that of the whole text, as with snprintf,
    // although it is a size_t and may exceed what an int can hold.
    EXPECT_EQ(length, size_t(INT_MAX) + 2);
    EXPECT_STREQ(buffer, "0.10000000000000001");
    EXPECT_EQ(std::string(buffer + 20, 4), "####") << "written past the buffer";

    length = FormatFixed(buffer, 20, -DBL_MAX, INT_MAX);
    // A sign, 309 integer digits and the point make the 311.
    EXPECT_EQ(length, size_t(INT_MAX) + 311);
    EXPECT_STREQ(buffer, "-179769313486231570");
}

TEST(FormatFixed, NeverWritesPastTheBuffer) {
    const FormatCase cases[] = {
        {"total", 2.125, 2, "2.13"},
        {"negative with zeros", -1e23, 2, "-99999999999999992000000.00"},
        {"small", 0.000123, 8, "0.00012300"},
        {"no decimals", 7.5, 0, "8"},
        {"infinity", -HUGE_VAL, 2, "-inf"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.label);
        const size_t full = std::strlen(c.expected);
        // From no buffer at all, through each size that cuts the text, to full + 1, the smallest
        // that holds all of it with its terminator.
        for (size_t size = 0; size <= full + 1; size++) {
            char buffer[64];
            std::memset(buffer, '#', sizeof buffer);
            size_t length = FormatFixed(size == 0 ? nullptr : buffer, size, c.value, c.decimals);
            EXPECT_EQ(length, full) << "size " << size;
            if (size == 0)
                continue;
            // One byte goes to the terminator, so a buffer of size bytes keeps at most size - 1
            // characters: of "2.13" a size of 3 keeps "2.".
            size_t kept = full < size - 1 ? full : size - 1;
            EXPECT_EQ(std::string(buffer, kept), std::string(c.expected, kept)) << "size " << size;
            EXPECT_EQ(buffer[kept], '\0') << "size " << size;
            EXPECT_EQ(std::string(buffer + size, sizeof buffer - size),
                      std::string(sizeof buffer - size, '#'))
                << "written past " << size << " bytes";
        }
    }
}

TEST(FormatFixed, AgreesWithTheRuntimesSeventeenDigits) {
    // With as many decimals as the 17th significant digit needs, the text
    // holds exactly the digits "%.16e" gives, barring exact ties at the 17th
    // digit, which the runtime sends to even and the host away from zero.
    std::mt19937_64 random(4242);
    for (int index = 0; index < 20000; index++) {
        // Random bit patterns spread over all exponents, whereas random numbers from a range would
        // crowd near its top. Infinities, NaNs and zeros are passed over, as they have no 17
        // digits to compare.
        double value = FromBits(random());
        if (!std::isfinite(value) || value == 0)
            continue;
        char exact[64];
        // Taken without the sign so that the positions are fixed: one digit, the point and 16
        // decimals fill indices 0 to 17, and index 18 holds the 18th significant digit.
        std::snprintf(exact, sizeof exact, "%.40e", std::fabs(value));
        // A 5 there, followed by zeros in all 23 remaining decimals, is taken for a tie and passed
        // over.
        if (exact[18] == '5' && std::strspn(exact + 19, "0") == 23)
            continue;

        char scientific[40];
        std::snprintf(scientific, sizeof scientific, "%.16e", value);
        const char *exponentAt = std::strchr(scientific, 'e');
        // The decimal exponent with its sign, which decides where the point goes among the digits.
        int exponent = std::atoi(exponentAt + 1);
        std::string digits;
        // Collects the 17 digits without the sign and the point.
        for (const char *p = scientific; p < exponentAt; p++)
            if (*p >= '0' && *p <= '9')
                digits += *p;
        std::string expected = value < 0 ? "-" : "";
        // As many decimals as bring out the 17th digit: an exponent of 2 leaves 3 digits before
        // the point and needs 14 after it; one of -3 needs 19, two zeros and the 17 digits. From
        // 16 on, all 17 stand before the point.
        int decimals = exponent >= 16 ? 0 : 16 - exponent;
        // Moves the point by hand: zeros fill up a large integer part, the digits are split around
        // the point, or zeros go in front of them.
        if (exponent >= 16)
            expected += digits + std::string(size_t(exponent - 16), '0');
        else if (exponent >= 0)
            expected += digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
        else
            expected += "0." + std::string(size_t(-exponent - 1), '0') + digits;

        SCOPED_TRACE(scientific);
        EXPECT_EQ(Formatted(value, decimals), expected);
        if (HasFailure())
            return;
    }
}

TEST(ComposeQuantityCell, WritesUnitsAndPackagesWithDecimalCommas) {
    const struct {
        double units;
        int decimals;
        bool withPackages;
        double packages;
        size_t size;
        const char *cell;
        // The length of the uncut text, which stays 13 in the rows whose size of 10 or 1 cuts the
        // cell.
        size_t length; // of the whole text
    } cases[] = {
        {12.0, 3, true, 2.0, 64, "  12,000/2,00", 13},
        {10.0, 0, true, 2.5, 64, "  10/2,50", 9}, // packages keep their hundredths
        {5.5, 2, false, 7.0, 64, "  5,50", 6},    // no packages: they are not shown
        {-12.0, 3, true, -2.0, 64, "  -12,000/-2,00", 15},
        {2.125, 2, true, 2.125, 64, "  2,13/2,13", 11}, // half away from zero
        {12.0, 3, true, 2.0, 10, "  12,000/", 13},     // cut, and still commas
        {12.0, 3, true, 2.0, 1, "", 13},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        char cell[64];
        // The fill makes bytes beyond c.size recognisable as untouched.
        std::memset(cell, '#', sizeof cell);
        EXPECT_EQ(ComposeQuantityCell(cell, c.size, c.units, c.decimals, c.withPackages, c.packages), c.length);
        EXPECT_STREQ(cell, c.cell);
        EXPECT_EQ(std::string(cell + c.size, sizeof cell - c.size), std::string(sizeof cell - c.size, '#'))
            << "written past " << c.size << " bytes";
    }
    char untouched = '#';
    // With size 0 not even a terminator may be written, yet the length is still counted: two
    // spaces and "1".
    EXPECT_EQ(ComposeQuantityCell(&untouched, 0, 1.0, 0, false, 0.0), 3u);
    EXPECT_EQ(untouched, '#');
}

TEST(AppendFixed, KeepsTheCutAndCountsOn) {
    // Each piece cut at every buffer size: the buffer holds the start of the
    // whole text, terminated, and the length is the whole text's.
    const std::string whole = "  -12.000/-2.00";
    // Starts at 1, the smallest buffer that can hold a terminator; the text has points because the
    // commas are put in by ComposeQuantityCell.
    for (size_t size = 1; size <= whole.size() + 1; size++) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        // Each call takes the length so far and returns the new one. The length goes on counting
        // past the end of the buffer, so the later pieces know that the text was already cut and
        // add nothing behind the cut.
        size_t length = AppendText(buffer, size, 0, "  ");
        length = AppendFixed(buffer, size, length, -12.0, 3);
        length = AppendText(buffer, size, length, "/");
        length = AppendFixed(buffer, size, length, -2.0, 2);
        EXPECT_EQ(length, whole.size()) << "size " << size;
        size_t kept = whole.size() < size - 1 ? whole.size() : size - 1;
        EXPECT_EQ(std::string(buffer), whole.substr(0, kept)) << "size " << size;
        EXPECT_EQ(std::string(buffer + size, sizeof buffer - size),
                  std::string(sizeof buffer - size, '#'))
            << "written past " << size << " bytes";
    }
}

TEST(AppendFixed, LengthStopsAtTheLargestSize) {
    char buffer[8];
    // The length is held at SIZE_MAX: SIZE_MAX - 1 plus 3 would wrap round to 1, and a following
    // append would then write near the start of the buffer as if there were room.
    size_t length = AppendText(buffer, sizeof buffer, SIZE_MAX - 1, "abc");
    EXPECT_EQ(length, SIZE_MAX);
    // The same limit for a number whose own length, with INT_MAX decimals, is already huge.
    length = AppendFixed(buffer, sizeof buffer, SIZE_MAX - 2, 1.0, INT_MAX);
    EXPECT_EQ(length, SIZE_MAX);
    // The starting length lies far beyond the 8 bytes, and the buffer must still end in a
    // terminator at its last byte.
    EXPECT_EQ(buffer[sizeof buffer - 1], '\0');
}

} // namespace
