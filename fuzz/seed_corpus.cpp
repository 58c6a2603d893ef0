// Writes the seed corpus of every fuzz target, and first holds the slow
// references against texts known to be right (the cases of the number and
// print tests): a reference that is wrong would make every comparison
// worthless.
//
// Usage: fuzz_seeds <folder>; writes <folder>/<target>/<seed name>.
#include "fuzz/fuzz_support.h"
#include "tests/reference/big_unsigned.h"
#include "tests/reference/slow_number_text.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;

struct KnownReading {
    const char *text;
    double value;
};

// Bits, so that -0.0 and 0.0 differ.
const KnownReading KnownReadings[] = {
    {"12", 12.0}, {"12 szt", 12.0}, {" 24", 24.0}, {" \t\n\v\f\r7", 7.0}, {"1.5", 1.5}, {".5", 0.5},
    {"5.", 5.0}, {"1,5", 1.0}, {"0,5", 0.0}, {"1.2.3", 1.2}, {"00012.500", 12.5}, {"2e1", 20.0},
    {"2E1", 20.0}, {"2d1", 20.0}, {"2D1", 20.0}, {"15e-1", 1.5}, {"1.e2", 100.0}, {"1.5d+2", 150.0},
    {"1e5x", 1e5}, {"1e", 1.0}, {"1e+", 1.0}, {"3e-x", 3.0}, {"4e 2", 4.0}, {"-6", -6.0}, {"+6", 6.0},
    {"-0", -0.0}, {"-0.000", -0.0}, {"0x10", 0.0}, {"abc", 0.0}, {"inf", 0.0}, {"-infinity", 0.0},
    {"nan", 0.0}, {"", 0.0}, {".", 0.0}, {"-", 0.0}, {"-.", 0.0}, {"e5", 0.0}, {".e5", 0.0},
    {"--5", 0.0}, {"- 5", 0.0}, {"1 000", 1.0}, {"\xff" "5", 0.0}, {"5\x86", 5.0},
    {"0.1", 0.1}, {"1e23", 1e23}, {"9007199254740993", 9007199254740992.0},
    {"9007199254740995", 9007199254740996.0},
    {"9007199254740993.0000000000000000000000000001", 9007199254740994.0},
    {"1.00000000000000011102230246251565404236316680908203125", 1.0},
    {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
    {"2.2250738585072011e-308", 2.2250738585072008890e-308}, {"2.2250738585072012e-308", DBL_MIN},
    {"4.9406564584124654e-324", 4.9406564584124654e-324}, {"2.4703282292062327e-324", 0.0},
    {"2.4703282292062328e-324", 4.9406564584124654e-324}, {"-2.4703282292062327e-324", -0.0},
    {"1.7976931348623157e308", DBL_MAX}, {"1.7976931348623158e308", DBL_MAX},
    {"1.7976931348623159e308", HUGE_VAL}, {"1e309", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {"1e-400", 0.0},
    {"-1e-400", -0.0}, {"7.038531d-26", 7.038531e-26}, {"1e99999999999999999999", HUGE_VAL},
    {"1e-99999999999999999999", 0.0}, {"0e99999999999999999999", 0.0}, {"1e4294967297", HUGE_VAL},
};

struct KnownText {
    double value;
    int decimals;
    const char *text;
};

const KnownText KnownTexts[] = {
    {2.125, 2, "2.13"}, {-2.125, 2, "-2.13"}, {0.125, 2, "0.13"}, {0.005, 2, "0.01"}, {0.0049, 2, "0.00"},
    {1e15 + 0.125, 2, "1000000000000000.10"}, {1e23, 2, "99999999999999992000000.00"}, {0.995, 2, "1.00"},
    {9.995, 2, "9.99"}, {1.005, 2, "1.00"}, {0.015, 2, "0.01"}, {999.9996, 3, "1000.000"},
    {1.0000000000000002, 16, "1.0000000000000002"}, {0.1, 20, "0.10000000000000001000"},
    {0.30000000000000004, 17, "0.30000000000000004"}, {0.3, 17, "0.29999999999999999"},
    {1500000000000000.25, 2, "1500000000000000.30"}, {-1500000000000000.75, 2, "-1500000000000000.80"},
    {0.0, 2, "0.00"}, {-0.0, 2, "-0.00"}, {-0.001, 2, "-0.00"}, {0.5, 0, "1"}, {2.5, 0, "3"},
    {-0.5, 0, "-1"}, {0.49, 0, "0"}, {-0.0, 0, "-0"}, {12.0, 3, "12.000"}, {-12.0, 3, "-12.000"},
    {2.125, -1, "2.125000"}, {1.0, INT_MIN, "1.000000"}, {4.9406564584124654e-324, 2, "0.00"},
    {HUGE_VAL, 2, "inf"}, {-HUGE_VAL, 2, "-inf"}, {std::nan(""), 2, "nan"}, {2.5, 2, "2.50"},
    {0.009, 3, "0.009"}, {5.5, 2, "5.50"}, {10.0, 0, "10"},
};

// 2^-1075 written out exactly: 5^1075 / 10^1075.
std::string HalfTheSmallestSubnormal() {
    const std::string digits = BigUnsigned::PowerOf(5, 1075).ToDecimal();
    return "0." + std::string(1075 - digits.size(), '0') + digits;
}

bool ReferencesAgreeWithKnownTexts() {
    bool agree = true;
    for (const KnownReading &known : KnownReadings) {
        const double got = SlowReadFactorText(known.text, std::strlen(known.text));
        if (fuzz::BitsOf(got) != fuzz::BitsOf(known.value)) {
            std::cerr << "reference reader: '" << fuzz::Printable(known.text) << "' gave " << got << ", not "
                      << known.value << "\n";
            agree = false;
        }
    }
    for (const KnownText &known : KnownTexts) {
        const SlowFixedText got = SlowFormatFixed(known.value, known.decimals);
        if (got.Length() != std::strlen(known.text) || got.Prefix(64) != known.text) {
            std::cerr << "reference formatter: " << known.value << " with " << known.decimals << " decimals gave '"
                      << got.Prefix(64) << "', not '" << known.text << "'\n";
            agree = false;
        }
    }
    // The exact tie below the smallest subnormal goes to the even zero; any
    // digit after it goes up.
    const std::string tie = HalfTheSmallestSubnormal();
    if (SlowReadFactorText(tie.data(), tie.size()) != 0.0 ||
        SlowReadFactorText((tie + "1").data(), tie.size() + 1) != 4.9406564584124654e-324) {
        std::cerr << "reference reader: the tie below the smallest subnormal\n";
        agree = false;
    }
    // The extremes whole, and a count of decimals no memory holds.
    const std::string largest = "17976931348623157" + std::string(292, '0');
    const struct {
        double value;
        int decimals;
        std::string text;
    } extremes[] = {
        {DBL_MAX, 2, largest + ".00"},
        {-DBL_MAX, 0, "-" + largest},
        {DBL_MIN, 330, "0." + std::string(307, '0') + "22250738585072014" + std::string(6, '0')},
        {4.9406564584124654e-324, 340, "0." + std::string(323, '0') + "49406564584124654"},
        {4.9406564584124654e-324, 324, "0." + std::string(323, '0') + "5"},
    };
    for (const auto &known : extremes) {
        const SlowFixedText got = SlowFormatFixed(known.value, known.decimals);
        if (got.Prefix(1000) != known.text || got.Length() != known.text.size()) {
            std::cerr << "reference formatter: extreme " << known.value << " with " << known.decimals << " decimals\n";
            agree = false;
        }
    }
    const SlowFixedText huge = SlowFormatFixed(0.1, INT_MAX);
    if (huge.Length() != uint64_t{INT_MAX} + 2 || huge.Prefix(19) != "0.10000000000000001") {
        std::cerr << "reference formatter: 0.1 with INT_MAX decimals\n";
        agree = false;
    }
    return agree;
}

class SeedFolder {
public:
    SeedFolder(const fs::path &top, const char *target) : folder_(top / target) {
        fs::create_directories(folder_);
    }
    void Write(const std::string &bytes) {
        std::ofstream(folder_ / ("seed-" + std::to_string(count_++)), std::ios::binary) << bytes;
    }

private:
    fs::path folder_;
    int count_ = 0;
};

// The values at the edges that every number seed goes through.
const double EdgeValues[] = {
    0.0, -0.0, 4.9406564584124654e-324, -4.9406564584124654e-324, 2.2250738585072009e-308, DBL_MIN,
    DBL_MAX, -DBL_MAX, HUGE_VAL, -HUGE_VAL, std::nan(""), 0.5, 2.5, -0.5, 2.125, -2.125, 0.125, 0.005,
    0.995, 9.995, 1.005, 0.015, 999.9996, 1e15 + 0.125, 1e23, -1e23, 1500000000000000.25,
    -1500000000000000.75, 0.1, 0.3, 0.30000000000000004, 12.0, -12.0, 2.0, -2.0, 5.5, 0.009, 0.01,
    10.0, 17.0, 9007199254740993.0, 1e22, 123456789012345680.0, 0.000123,
};

void WriteFactorTextSeeds(SeedFolder seeds) {
    for (const KnownReading &known : KnownReadings)
        seeds.Write(known.text);
    // The factors of the print tests and the sample invoice.
    for (const char *factor : {"6", "4", "8", "2", "0.5", "24", "12 szt", "1,5", "abc"})
        seeds.Write(factor);
    // The digits that tell ties apart lie far into long texts.
    seeds.Write("9007199254740993." + std::string(780, '0') + "1");
    seeds.Write("9007199254740993." + std::string(2000, '0'));
    seeds.Write("0." + std::string(1000, '0') + "1e+1010");
    seeds.Write("1" + std::string(1000, '0') + "e-1000");
    seeds.Write("0." + std::string(1200, '3'));
    seeds.Write(HalfTheSmallestSubnormal());
    seeds.Write(HalfTheSmallestSubnormal() + "1");
    seeds.Write("1.00000000000000011102230246251565404236316680908203125" + std::string(800, '0') + "1");
}

void WriteFormatFixedSeeds(SeedFolder seeds) {
    for (const KnownText &known : KnownTexts)
        seeds.Write(fuzz::InputWriter().Put(known.value).Put(int32_t{known.decimals}).Put(uint16_t{64}).Put(uint8_t{0}).Bytes());
    const int32_t decimalCounts[] = {0, 2, 3, 17, 330, INT_MAX};
    for (double value : EdgeValues)
        for (int32_t decimals : decimalCounts)
            seeds.Write(fuzz::InputWriter().Put(value).Put(decimals).Put(uint16_t{400}).Put(uint8_t{2}).Bytes());
    // Either side of where the formatter's short expansion ends: the binades
    // below 2^-7 and 2^-8, below and at 2^64, and integer parts around 2^32.
    for (double value : {0x1p-8, 0x1.fffffffffffffp-8, 0x1.fffffffffffffp-9, 0x1.0000000000001p-8, 0x1p64,
                         0x1.fffffffffffffp63, 0x1p32, 0x1p32 + 0.5, 0x1p32 - 0.5, -0x1.0000000000001p32})
        for (int32_t decimals : {0, 2, 3, 17, 40})
            seeds.Write(fuzz::InputWriter().Put(value).Put(decimals).Put(uint16_t{400}).Put(uint8_t{0}).Bytes());
    // Cut at small buffers, after the two spaces of a cell.
    for (uint16_t size : {0, 1, 2, 3, 5, 8})
        seeds.Write(fuzz::InputWriter().Put(-12.0).Put(int32_t{3}).Put(size).Put(uint8_t{2}).Bytes());
}

void WriteCellTextSeeds(SeedFolder seeds) {
    // The print tests' cells: units, packages, decimals (and the cell they
    // show: "  12,000/2,00", "  10/2,50", "  5,50", "  0,000/0,00",
    // "  -12,000/-2,00", "  0,009/0,01", "  17,000/2,13", "  12,000000/2,00").
    const struct {
        double units;
        double packages;
        int32_t decimals;
        bool withPackages;
    } cells[] = {
        {12.0, 2.0, 3, true},   {10.0, 2.5, 0, true},    {5.5, 0.0, 2, false},   {0.0, 0.0, 3, true},
        {-12.0, -2.0, 3, true}, {0.009, 0.005, 3, true}, {17.0, 2.125, 3, true}, {12.0, 2.0, -1, true},
        // Decimals that fill the render buffer exactly, and just overfill it.
        {12.0, 2.0, 1013, true}, {12.0, 2.0, 1014, true}, {12.0, 2.0, 1019, true}, {12.0, 2.0, 1020, true},
        {12.0, 2.0, 32767, true}, {12.0, 0.0, 1020, false}, {1e23, 1e23, 3, true}, {-DBL_MAX, DBL_MAX, 2, true},
        // Whole thousandths, which the shortcut reads the same bits as: ties,
        // the largest it takes, and the first it declines.
        {12000.0, 4000.0, 3, true}, {1005.0, 2145.0, 2, true}, {2147483647.0, -2147483647.0, 9, true},
        {2147483648.0, 1.0, 0, true}, {-0.0, -0.0, 1, true},
    };
    for (const auto &cell : cells)
        for (uint16_t size : {1024, 1, 3, 9, 14})
            seeds.Write(fuzz::InputWriter()
                            .Put(cell.units)
                            .Put(cell.packages)
                            .Put(cell.decimals)
                            .Put(uint8_t{cell.withPackages})
                            .Put(size)
                            .Bytes());
    for (double value : EdgeValues)
        seeds.Write(fuzz::InputWriter().Put(value).Put(value).Put(int32_t{3}).Put(uint8_t{1}).Put(uint16_t{64}).Bytes());
}

void WriteQuotientSeeds(SeedFolder seeds) {
    // Factors at the ends of the whole range and past them, with a zero, the
    // dividends' ends, and quotients that a third digit of the division decides.
    const double factors[] = {1.0,  -1.0, 3.0,          7.0,          1023.0,       1024.0,       1025.0, 4294967295.0,
                              -4294967295.0, 4294967296.0, 0.5, 2.5, 0.0, -0.0};
    const int32_t dividends[] = {0, 1, -1, 12000, 2147483647, -2147483647 - 1, 999999999};
    for (double factor : factors)
        for (int32_t dividend : dividends)
            seeds.Write(fuzz::InputWriter().Put(dividend).Put(factor).Bytes());
    for (double value : EdgeValues)
        seeds.Write(fuzz::InputWriter().Put(int32_t{12000}).Put(value).Bytes());
}

void WriteMissingEntrySeeds(SeedFolder seeds) {
    // Own title (a title length of 255), paths around the length that fills
    // the message (282 characters with a five-digit ordinal), the longest the
    // system hands over (299), far longer ones, and paths with highlight
    // marks and format directives.
    const std::string program = "C:\\Programy\\VELTRA\\VELTRA.EXE";
    const struct {
        uint32_t entry;
        uint16_t repeats; // the piece stands repeats + 1 times
        std::string piece;
    } paths[] = {
        {34004, 0, program},
        {52028, 0, program},
        {52158, 0, "<nieznany>"},
        {34004, 0, ""},
        {34004, 0, std::string(282 - 10, 'x') + "VELTRA.EXE"},
        {34004, 0, std::string(283 - 10, 'x') + "VELTRA.EXE"},
        {34004, 0, std::string(299 - 10, 'x') + "VELTRA.EXE"},
        {0, 0, std::string(287 - 10, 'x') + "VELTRA.EXE"},
        {4294967295u, 0, std::string(278 - 10, 'x') + "VELTRA.EXE"},
        {34004, 99, "Programy\\"},
        {34004, 255, std::string(300, 'y')},
        {34004, 0, "C:\\\x02%s\x01\\%n%d\\VELTRA.EXE"},
    };
    for (const auto &path : paths)
        seeds.Write(fuzz::InputWriter().Put(path.entry).Put(path.repeats).Put(uint8_t{255}).PutText(path.piece).Bytes());
    // Other titles: none, and the longest the title buffer holds.
    seeds.Write(fuzz::InputWriter().Put(uint32_t{34004}).Put(uint16_t{0}).Put(uint8_t{0}).PutText(program).Bytes());
    seeds.Write(fuzz::InputWriter()
                    .Put(uint32_t{34004})
                    .Put(uint16_t{3})
                    .Put(uint8_t{107})
                    .PutText(std::string(107, 't') + program)
                    .Bytes());
}

void WriteMazoviaSeeds(SeedFolder seeds) {
    seeds.Write("Ilo\x9e\x8d/Opak.");
    seeds.Write("B\x92\x86" "d rezerwowania pami\x91" "ci");
    seeds.Write("POWA\xa1NY B\x9c\x8f" "D WTYCZKI");
    seeds.Write("Ilość/Opak. zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    seeds.Write(every);
    seeds.Write("\xc0\xaf");         // an overlong '/'
    seeds.Write("\xe0\x80\xaf");     // another
    seeds.Write("abc\x80");          // a lone continuation byte
    seeds.Write("\xe2\x82");         // a sequence cut short
    seeds.Write("\xf0\x9f\x98\x80"); // a character Mazovia lacks
    seeds.Write("\xed\xa0\x80");     // a surrogate
    seeds.Write("\xa5\xb9\x9c\x9f"); // Polish letters in code page 1250
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <seed folder>\n";
        return 2;
    }
    if (!ReferencesAgreeWithKnownTexts())
        return 1;
    const fs::path top = argv[1];
    WriteFactorTextSeeds(SeedFolder(top, "factor_text_fuzz"));
    WriteFormatFixedSeeds(SeedFolder(top, "format_fixed_fuzz"));
    WriteCellTextSeeds(SeedFolder(top, "cell_text_fuzz"));
    WriteQuotientSeeds(SeedFolder(top, "quotient_fuzz"));
    WriteMissingEntrySeeds(SeedFolder(top, "missing_entry_fuzz"));
    WriteMazoviaSeeds(SeedFolder(top, "mazovia_fuzz"));
    return 0;
}
