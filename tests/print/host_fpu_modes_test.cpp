// The plug-in in hosts that leave the x87 FPU in other modes (and in words
// that round otherwise, which no host is known to leave): its results are
// those of double precision in each, its host functions see the host's mode,
// and after every call the host finds its control word back, no exception
// pending and the x87 stack as it was (the stand-in records a fault else).
//
// The expected texts are those of double-precision arithmetic, written out
// here: each was computed apart from the plug-in, as the quantity × 0.001 ÷
// factor (or the rounded thousandths × 0.001) of IEEE doubles, turned into
// 17 significant digits and rounded half away from zero. The rows are chosen
// where extended or single precision gives another text.
#include "host_fpu_modes.h"
#include "tests/frame/other_rounding_fpu_modes.h"
#include "tests/support/plugin_under_test.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

using FpuMode = HostFpuMode;
// The hosts' modes, and words that round down, up and toward zero.
const std::vector<FpuMode> FpuModes = [] {
    std::vector<FpuMode> modes(std::begin(HostFpuModes), std::end(HostFpuModes));
    modes.insert(modes.end(), std::begin(OtherRoundingFpuModes), std::end(OtherRoundingFpuModes));
    return modes;
}();

uint16_t ThreadControlWord() {
    uint16_t controlWord;
    __asm__ volatile("fnstcw %0" : "=m"(controlWord));
    return controlWord;
}

void SetThreadControlWord(uint16_t controlWord) { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(controlWord)); }

// The lines of a printout, split at its line ends.
std::vector<std::string> Lines(const std::string &printout) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < printout.size();) {
        const size_t end = printout.find('\n', at);
        lines.push_back(printout.substr(at, end - at));
        at = end == std::string::npos ? end : end + 1;
    }
    return lines;
}

// Line i's quantity cell as printed (right-aligned in the column) and the
// total as the footer shows the field uwagi1_40x1 during the print.
std::string PrintedCell(const std::string &printout, size_t i) {
    const std::vector<std::string> lines = Lines(printout);
    const std::string &line = lines.at(4 + i); // title, rule, header, rule
    const size_t prefix = 3 + 1 + 40 + 1;      // number, name
    std::string cell = line.substr(prefix);
    return cell.substr(cell.find_first_not_of(' ') - 2); // the cell's own two spaces stay
}

std::string PrintedTotal(const std::string &printout) {
    const std::string label = "Uwagi: ";
    const size_t at = printout.rfind(label);
    return at == std::string::npos ? "(no footer)" : printout.substr(at + label.size(), printout.find('\n', at) - at - label.size());
}

class PrintUnderHostMode : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugin_.Loaded());
        ASSERT_EQ(plugin_.RegisterQuietly(), 0);
        StandinClearLogs();
    }
    void TearDown() override {
        StandinSetFpuMode(0);
        plugin_.Detach();
    }

    // Prints a document under the mode; expects no fault of the host's.
    std::string Print(const FpuMode &mode, const std::vector<StandinLine> &lines, int16_t decimals) {
        StandinClearLogs();
        StandinSetFpuMode(mode.control_word);
        const std::string printout =
            StandinPrint({"Faktura", lines.data(), static_cast<int32_t>(lines.size()), "uwagi", decimals, 2009});
        StandinSetFpuMode(0);
        EXPECT_EQ(StandinFaults(), std::vector<std::string>{});
        EXPECT_EQ(StandinFpuModeSeen(), mode.control_word) << "IsUsable or RoundValue ran under another mode";
        return printout;
    }

    PluginUnderTest plugin_;
};

TEST_F(PrintUnderHostMode, TotalsAreThoseOfDoublePrecision) {
    const struct {
        int32_t quantity;
        const char *factor;
        const char *total;
    } cases[] = {
        {7000, "40", "0.17"}, // extended precision: 0.18
        {5100, "12", "0.43"}, // extended and single: 0.42
        {8100, "12", "0.67"},
        {1700, "20", "0.08"},
        {11700, "20", "0.59"},
    };
    for (const FpuMode &mode : FpuModes) {
        SCOPED_TRACE(mode.meaning);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.quantity) + " with factor " + c.factor);
            StandinAddItem(1, 7, "Towar", c.factor);
            EXPECT_EQ(PrintedTotal(Print(mode, {{1, 7, c.quantity, nullptr}}, 3)), c.total);
        }
    }
}

TEST_F(PrintUnderHostMode, CellsAreThoseOfDoublePrecision) {
    StandinAddItem(1, 1, "Bez opakowania", "");
    StandinAddItem(1, 2, "Po jednym", "1");
    StandinAddItem(1, 3, "Po pieciu", "5");
    const struct {
        int16_t decimals;
        std::vector<StandinLine> lines;
        std::vector<const char *> cells;
    } documents[] = {
        {2,
         {{1, 1, 47745, nullptr}, {1, 1, 136825, nullptr}, {1, 1, 34175, nullptr}, {1, 1, 136575, nullptr}},
         {"  47,74", "  136,83", "  34,18", "  136,58"}}, // extended: 47,75  136,82  34,17  136,57
        // The host rounds the thousandths of packages (47745, 136825), then they become packages.
        {3, {{1, 2, 47745, nullptr}, {1, 3, 684125, nullptr}}, {"  47,745/47,74", "  684,125/136,83"}},
    };
    for (const FpuMode &mode : FpuModes) {
        SCOPED_TRACE(mode.meaning);
        for (const auto &document : documents) {
            const std::string printout = Print(mode, document.lines, document.decimals);
            for (size_t i = 0; i < document.cells.size(); ++i)
                EXPECT_EQ(PrintedCell(printout, i), document.cells[i]) << "line " << i + 1;
        }
    }
}

// 1000 units with the factor "1e-306" make 1e309 packages, past the largest
// double: a trap in a host that unmasks overflow. The total shows that it
// does not fit, and the cell, with no number of packages for the host to
// round, shows the quantity alone.
TEST_F(PrintUnderHostMode, OverflowingQuotientIsNoTrap) {
    StandinAddItem(1, 7, "Towar", "1e-306");
    for (const FpuMode &mode : FpuModes) {
        SCOPED_TRACE(mode.meaning);
        const std::string printout = Print(mode, {{1, 7, 1000000, nullptr}}, 3);
        EXPECT_EQ(PrintedTotal(printout), std::string(40, '#'));
        EXPECT_EQ(PrintedCell(printout, 0), "  1000,000");
    }
}

// A subnormal factor is loaded only inside the plug-in's own mode, and so is
// a subnormal quotient or total: the host finds none of the denormal flags
// that loading them sets (the stand-in faults on any flag that the plug-in
// leaves, masked or not). The packages of 1,000 / 4.9e-324 overflow, and those
// of 0,001 / 1e305 are a subnormal total that shows as 0.00.
TEST_F(PrintUnderHostMode, SubnormalFactorsAndResultsLeaveNoFlag) {
    StandinAddItem(1, 7, "Pyl", "4.9e-324");
    StandinAddItem(1, 8, "Gora", "1e305");
    StandinAddItem(1, 9, "Skrzynia", "12");
    for (const FpuMode &mode : FpuModes) {
        SCOPED_TRACE(mode.meaning);
        const std::string tiny = Print(mode, {{1, 7, 0, nullptr}, {1, 7, 1000, nullptr}}, 3);
        EXPECT_EQ(PrintedCell(tiny, 0), "  0,000/0,00");
        EXPECT_EQ(PrintedCell(tiny, 1), "  1,000");
        EXPECT_EQ(PrintedTotal(tiny), std::string(40, '#'));
        const std::string huge = Print(mode, {{1, 8, 1, nullptr}, {1, 9, 12000, nullptr}}, 3);
        // The quotient 1e-305 reaches the host's RoundValue as it is, but
        // under a word that rounds down the stand-in's runtime rounds it to
        // -0 (its round() follows the rounding mode), and the plug-in shows
        // what the host gave: that cell is the host's alone there.
        const bool roundsDown = (mode.control_word & 0x0C00) == 0x0400;
        if (!roundsDown)
            EXPECT_EQ(PrintedCell(huge, 0), "  0,001/0,00");
        EXPECT_EQ(PrintedCell(huge, 1), "  12,000/1,00");
        EXPECT_EQ(PrintedTotal(Print(mode, {{1, 8, 1, nullptr}}, 3)), "0.00");
    }
}

TEST_F(PrintUnderHostMode, RegistrationKeepsTheHostsMode) {
    const uint32_t registration[2] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&StandinHostQuery)), 0};
    StandinWriteSetting("Opak.zb.", "Pytaj", "0"); // the notice comes too
    for (const FpuMode &mode : FpuModes) {
        SCOPED_TRACE(mode.meaning);
        StandinClearLogs();
        StandinSetFpuMode(mode.control_word);
        EXPECT_EQ(StandinCallStdcall(plugin_.entry(), registration, 2, nullptr), 0);
        StandinSetFpuMode(0);
        EXPECT_EQ(StandinFaults(), std::vector<std::string>{});
    }
}

// Loading and unloading the library runs the runtime's start-up and
// shutdown in the host's thread: they leave its mode as they found it.
TEST(FpuModeAtLoad, LoadingAndUnloadingKeepTheHostsMode) {
    const uint16_t own = ThreadControlWord();
    for (const FpuMode &mode : FpuModes) {
        SCOPED_TRACE(mode.meaning);
        SetThreadControlWord(mode.control_word);
        uint16_t afterLoad = 0;
        bool loaded = false;
        {
            PluginUnderTest plugin;
            afterLoad = ThreadControlWord();
            loaded = plugin.Loaded();
        }
        const uint16_t afterUnload = ThreadControlWord();
        SetThreadControlWord(own);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(afterLoad, mode.control_word);
        EXPECT_EQ(afterUnload, mode.control_word);
    }
}

} // namespace
