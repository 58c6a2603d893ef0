// The C runtime routines that the carried stand-in puts in place of MinGW's,
// reached the way the stand-in reaches them: through the C++ headers, which
// name MinGW's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

int Scan(const char *text, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = std::vsscanf(text, format, arguments);
    va_end(arguments);
    return result;
}

TEST(CarriedRuntime, SnprintfKeepsItsContract) {
    char small[8];
    // The length the whole text needs, a terminated cut when it does not fit.
    EXPECT_EQ(std::snprintf(small, sizeof small, "%s-%d", "abcdef", 42), 9);
    EXPECT_STREQ(small, "abcdef-");
    EXPECT_EQ(std::snprintf(small, sizeof small, "%d", 1234567), 7);
    EXPECT_STREQ(small, "1234567");
    EXPECT_EQ(std::snprintf(nullptr, 0, "%d", 12345), 5);
    small[0] = 'x';
    EXPECT_EQ(std::snprintf(small, 0, "%d", 1), 1);
    EXPECT_EQ(small[0], 'x');
    // Longer than the routine's own first buffer.
    const std::string longText(3000, 'q');
    char large[4000];
    EXPECT_EQ(std::snprintf(large, sizeof large, "<%s>", longText.c_str()), 3002);
    EXPECT_EQ(std::string(large), "<" + longText + ">");
    EXPECT_EQ(std::snprintf(small, sizeof small, "%s", longText.c_str()), 3000);
    EXPECT_STREQ(small, "qqqqqqq");
    EXPECT_EQ(std::snprintf(large, sizeof large, "%.17g|0x%x", 0.1, 255u), 24);
    EXPECT_STREQ(large, "0.10000000000000001|0xff");
}

TEST(CarriedRuntime, VsscanfReadsThroughTheArgumentList) {
    int number = 0;
    char word[16] = {};
    EXPECT_EQ(Scan("17 Pytaj", "%d %15s", &number, word), 2);
    EXPECT_EQ(number, 17);
    EXPECT_STREQ(word, "Pytaj");
    EXPECT_EQ(Scan("x", "%d", &number), 0);
    EXPECT_EQ(Scan("", "%d", &number), EOF);
}

TEST(CarriedRuntime, StrtodReadsDecimals) {
    char *end = nullptr;
    EXPECT_EQ(std::strtod("47.745xyz", &end), 47.745);
    EXPECT_STREQ(end, "xyz");
    EXPECT_EQ(std::strtod("-1e-306", nullptr), -1e-306);
}

TEST(CarriedRuntime, RoundTakesHalvesAwayFromZero) {
    const double largest = std::numeric_limits<double>::max();
    const struct {
        double value, rounded;
    } cases[] = {
        {0.5, 1.0},           {-0.5, -1.0},      {2.5, 3.0},        {-2.5, -3.0},
        {0.49999999999999994, 0.0}, // the largest double below 0.5: adding 0.5 first would give 1
        {1.4999999999999998, 1.0},  {175.00000000000003, 175.0},      {424.99999999999994, 425.0},
        {4503599627370495.5, 4503599627370496.0}, // the last doubles with a fraction
        {-4503599627370495.5, -4503599627370496.0},
        {9007199254740993.0, 9007199254740993.0}, {1e300, 1e300},     {largest, largest},
        {0.0, 0.0},           {-0.2, -0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(std::round(c.value), c.rounded);
    }
    EXPECT_TRUE(std::signbit(std::round(-0.2)));
    EXPECT_TRUE(std::isnan(std::round(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(std::round(-std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
}

} // namespace
