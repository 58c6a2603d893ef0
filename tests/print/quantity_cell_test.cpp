// The quantity column while the plug-in has it: the take-over values, the
// header, and the cells the host asks the render callback for.
#include "tests/print/hand_print.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using hand_print::PrintTest;
using hand_print::Printout;
using hand_print::SetQuantityDecimals;

class QuantityCell : public PrintTest {};

// The printout's line that begins with start, without its line end.
std::string PrintedLine(const std::string &printout, const std::string &start) {
    for (size_t at = 0; at < printout.size();) {
        const size_t end = printout.find('\n', at);
        const std::string line = printout.substr(at, end - at);
        if (line.compare(0, start.size(), start) == 0)
            return line;
        at = end == std::string::npos ? end : end + 1;
    }
    return std::string();
}

bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(QuantityCell, ShowsUnitsAndPackagesWithDecimalCommas) {
    const struct {
        int32_t quantity;
        const char *factor; // the item's 'nazwa skr. dla kasy'; "" for none
        int16_t decimals;
        const char *cell;
    } cases[] = {
        {12000, "6", 3, "  12,000/2,00"},
        {10000, "4", 0, "  10/2,50"}, // the decimals govern the units only
        {5500, "", 2, "  5,50"},
        {0, "6", 3, "  0,000/0,00"},
        {-12000, "6", 3, "  -12,000/-2,00"},
        // The host's rounding applies to the thousandths of a package (4.5 ->
        // 5), before they become packages: 0.005 is then written 0.01.
        {9, "2", 3, "  0,009/0,01"},
        // 2.125 packages exactly: half away from zero, by the host's rule.
        {17000, "8", 3, "  17,000/2,13"},
        // As in printf, a negative precision stands for 6.
        {12000, "6", -1, "  12,000000/2,00"},
        // Halves at the last decimal go as the text of the double × 0.001
        // takes them: 4.445 is a hair below, 2.145 a hair above.
        {4445, "1", 2, "  4,45/4,45"},
        {2145, "1", 2, "  2,15/2,15"},
        {21350, "10", 3, "  21,350/2,14"},
        // A quotient of 2^53 or more has no fraction for the host to round,
        // and from 2^63 on a host that rounds through a 64-bit integer traps:
        // the quantity shows alone. 8333333333333333 is still rounded.
        {10000, "1e-15", 3, "  10,000"},
        {1, "1e-306", 3, "  0,001"},
        {1, "1.1102230246251565e-16", 3, "  0,001"},   // 2^-53: 2^53
        {-1, "1.1102230246251565e-16", 3, "  -0,001"}, // -2^53
        {1, "1.2e-16", 3, "  0,001/8333333333333,33"},
    };
    std::vector<StandinLine> lines;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int16_t keyLow = static_cast<int16_t>(100 + i);
        StandinAddItem(1, keyLow, "Towar", cases[i].factor);
        lines.push_back({1, keyLow, cases[i].quantity, nullptr});
    }
    Printout print(lines);
    print.Begin();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].cell);
        SetQuantityDecimals(cases[i].decimals);
        EXPECT_EQ(print.Cell(i), cases[i].cell);
    }
    print.End();
    // No quotient of 2^53 and more reached the host's rounding.
    int rounded = 0;
    for (const std::string &call : StandinCalls())
        if (call.rfind("RoundValue(", 0) == 0) {
            rounded++;
            EXPECT_LT(std::fabs(std::strtod(call.c_str() + std::strlen("RoundValue("), nullptr)), 0x1p53) << call;
        }
    EXPECT_GT(rounded, 0) << "the host's calls are logged";
}

// A line without a stock item has no packages, but its quantity is still
// worth printing: it shows alone, as for an item without a factor, and not as
// the quantity's raw bytes.
TEST_F(QuantityCell, LineWithoutStockItemShowsItsQuantityAlone) {
    StandinAddItem(1, 7, "Towar", "6");
    // Key low 7 is that of the item with a factor: only key high 0 counts.
    Printout print({{0, 7, 5500, nullptr}, {0, 0, 0x41424344, nullptr}, {0, 3, 0, nullptr}});
    print.Begin();
    EXPECT_EQ(print.Cell(0), "  5,500");
    EXPECT_EQ(print.Cell(1), "  1094861,636");
    EXPECT_EQ(print.Cell(2), "  0,000");
    print.End();
}

TEST_F(QuantityCell, OtherRequestsAnswerWithoutTouchingTheBuffer) {
    StandinAddItem(1, 7, "Towar", "6");
    Printout print({{1, 7, 12000, nullptr}});
    print.Begin();
    const struct {
        int32_t request;
        int32_t result;
    } cases[] = {{1, 4}, {2, 655369}, {0, 0}, {3, 0}, {5, 0}, {-1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        char text[1024];
        EXPECT_EQ(print.Render(c.request, print.line(0).quantity(), text), c.result);
        for (size_t i = 0; i + 1 < sizeof text; ++i)
            ASSERT_EQ(static_cast<uint8_t>(text[i]), 0xCC) << "byte " << i << " was written";
    }
    print.End();
}

// quantityDecimals is the host's 16-bit setting; whatever it says, the cell
// stays inside its buffers and is cut at their end.
TEST_F(QuantityCell, AbsurdDecimalsAreCutAtTheBufferEnd) {
    StandinAddItem(1, 7, "Towar", "6");
    Printout print({{1, 7, 12000, nullptr}, {0, 0, 12000, nullptr}});
    print.Begin();
    for (int16_t decimals : {int16_t{1019}, int16_t{1020}, int16_t{32767}}) {
        SCOPED_TRACE(decimals);
        SetQuantityDecimals(decimals);
        for (size_t line : {0u, 1u}) {
            const std::string cell = print.Cell(line);
            EXPECT_EQ(cell.size(), 1023u);
            EXPECT_EQ(cell.compare(0, 7, "  12,00"), 0) << cell.substr(0, 20);
            EXPECT_EQ(cell.find_first_not_of('0', 5), std::string::npos) << "line " << line;
        }
    }
    // Two spaces, "12,", the decimals, "/2,00": 1,013 decimals fill the 1,023
    // characters exactly, one more cuts the last.
    SetQuantityDecimals(1013);
    EXPECT_EQ(print.Cell(0).substr(1015), "000/2,00");
    SetQuantityDecimals(1014);
    EXPECT_EQ(print.Cell(0).substr(1015), "0000/2,0");
    print.End();
}

TEST_F(QuantityCell, ColumnIsTakenOverWhilePrintingAndPutBackAfter) {
    StandinAddItem(1, 7, "Towar", "6");
    const char *const ownHeader = hand_print::HeaderArray()[StandinQuantityHeaderIndex];
    for (int32_t begin : {2009, 2010}) {
        SCOPED_TRACE(begin);
        Printout print({{1, 7, 12000, nullptr}});
        print.Begin(begin);
        EXPECT_EQ(print.columnCode(), 10);
        EXPECT_EQ(print.formatFlags(), 0x6000);
        EXPECT_EQ(print.styleCode(), StandinStyleCodeResult & 0xFF);
        EXPECT_EQ(print.attributeCode(), 16);
        EXPECT_EQ(std::string(hand_print::HeaderArray()[StandinQuantityHeaderIndex]), Mazovia("Ilość/Opak."));
        EXPECT_NE(StandinRenderSlot(), nullptr);

        print.End();
        EXPECT_TRUE(IsTheHostsOwnColumn(print.column(), ownHeader));
    }
}

// The stand-in's own printout: the header, the cells it asks for and the
// column after printing, as a print template shows them.
TEST_F(QuantityCell, PrintoutShowsTheColumn) {
    StandinAddItem(1, 7, "Woda", "6");
    StandinAddItem(1, 8, "Sok", "");
    const StandinLine lines[] = {{1, 7, 12000, nullptr}, {1, 8, 5500, nullptr}, {0, 0, 1000, "Transport"}};
    const StandinDocument document{"FV 1", lines, 3, "uwagi", 3, 2009};
    const char *const ownHeader = hand_print::HeaderArray()[StandinQuantityHeaderIndex];
    const std::string printout = StandinPrint(document);
    EXPECT_TRUE(EndsWith(PrintedLine(printout, "Lp."), Mazovia("     Ilość/Opak."))) << printout;
    EXPECT_TRUE(EndsWith(PrintedLine(printout, "  1 Woda"), "    12,000/2,00")) << printout;
    EXPECT_TRUE(EndsWith(PrintedLine(printout, "  2 Sok"), "  5,500")) << printout;
    EXPECT_TRUE(EndsWith(PrintedLine(printout, "  3 Transport"), "  1,000")) << printout;
    StandinColumn during, after;
    StandinColumnDuringPrint(&during);
    StandinColumnAfterPrint(&after);
    EXPECT_EQ(during.columnCode, 10);
    EXPECT_EQ(std::string(during.header), Mazovia("Ilość/Opak."));
    EXPECT_TRUE(IsTheHostsOwnColumn(after, ownHeader));
    EXPECT_EQ(std::string(after.header), Mazovia("Ilość"));
}

} // namespace
