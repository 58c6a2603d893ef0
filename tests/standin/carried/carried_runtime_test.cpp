// The runtime routines that the carried stand-in puts in place of MinGW's,
// reached the way the stand-in reaches them: through the C++ headers, which
// name MinGW's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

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

// The tree steps behind std::map, held to a sorted vector through inserts
// and erases in an order that makes every rebalancing case come up: every
// key is found, and the map walks forwards and backwards as the vector.
TEST(CarriedRuntime, MapsKeepOrderThroughInsertsAndErases) {
    std::map<int, int> map;
    std::vector<int> reference;
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % 512; };
    const auto agree = [&] {
        ASSERT_EQ(map.size(), reference.size());
        std::vector<int> forwards, backwards;
        for (auto i = map.begin(); i != map.end(); ++i)
            forwards.push_back(i->first);
        for (auto i = map.end(); i != map.begin();)
            backwards.push_back((--i)->first);
        std::reverse(backwards.begin(), backwards.end());
        ASSERT_EQ(forwards, reference);
        ASSERT_EQ(backwards, reference);
        for (int key : reference)
            ASSERT_EQ(map.find(key)->second, key * 3);
    };
    for (int step = 0; step < 6000; ++step) {
        const int key = static_cast<int>(next());
        const auto at = std::lower_bound(reference.begin(), reference.end(), key);
        // Mostly inserts first, mostly erases later, so that the map grows
        // and shrinks to nothing again.
        if (next() % 100 < (step < 3000 ? 70u : 25u)) {
            map.emplace(key, key * 3);
            if (at == reference.end() || *at != key)
                reference.insert(at, key);
        } else {
            EXPECT_EQ(map.erase(key), at != reference.end() && *at == key ? 1u : 0u);
            if (at != reference.end() && *at == key)
                reference.erase(at);
        }
        if (step % 97 == 0 || map.size() <= 2) {
            SCOPED_TRACE("step " + std::to_string(step));
            agree();
        }
    }
    agree();
    // The leftmost and rightmost nodes, which the header keeps, going in turn
    // from a full map: smallest, largest, smallest...
    for (int key = 0; key < 512; ++key)
        map.emplace(key, key * 3);
    reference.clear();
    for (int key = 0; key < 512; ++key)
        reference.push_back(key);
    for (bool front = true; reference.size() > 1; front = !front) {
        const int key = front ? reference.front() : reference.back();
        ASSERT_EQ(map.erase(key), 1u);
        reference.erase(front ? reference.begin() : reference.end() - 1);
        ASSERT_EQ(map.begin()->first, reference.front());
        ASSERT_EQ(std::prev(map.end())->first, reference.back());
        if (reference.size() % 61 == 0)
            agree();
    }
    agree();
    map.clear();
    reference.clear();
    agree();
    map.emplace(7, 21);
    reference.push_back(7);
    agree();
}

} // namespace
