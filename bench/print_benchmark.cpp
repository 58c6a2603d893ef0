// What a printout costs the plug-in: documents of 100 to 100,000 lines printed
// through the real opakzb.dll in the stand-in host, timed piece by piece as
// the host drives them (the begin event's computation, then the quantity
// cells one by one). A report, not a test: it prints its figures and passes or
// fails nothing.
//
// The stand-in is quiet while the pieces are timed: its entry points then log
// nothing, as a real host's do not, and what is timed is mostly the plug-in's.
// The host calls that one cell and one computed line make are also timed on
// their own, called directly with the same arguments; the plug-in's own share
// is what remains. The yardstick is one bare snprintf("%.3f") of the same
// quantity, measured in the same run. Every figure is the best of several
// trials.
//
// Run: bash scripts/run-benchmark.sh (builds first; the program must stand
// beside opakzb.dll and VELTRA.dll).
#include "frame/host_ordinals.h"
#include "print/host_records.h"
#include "print/package_arithmetic.h"
#include "standin/standin_control.h"
#include "tests/support/host_entry.h"
#include "tests/support/plugin_library.h"
#include "tests/support/print_event.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t SizesOfDocuments[] = {100, 1000, 10000, 100000};
constexpr int SizeCount = sizeof SizesOfDocuments / sizeof SizesOfDocuments[0];
constexpr int64_t CellsPerMeasurement = 300000;
constexpr int64_t LinesPerMeasurement = 200000;
constexpr int Trials = 5; // the best of them is reported

using CellCallback = int32_t(__stdcall *)(int32_t request, void *field, char *text, uint32_t unused);

// The host's entry points that a cell and a computed line call.
struct HostEntries {
    int32_t(__stdcall *isUsable)(double, int32_t);
    double(__stdcall *roundValue)(double, int32_t);
    const void *(__stdcall *quantityFormat)();
    int16_t *(__stdcall *itemKeyLow)();
    int16_t *(__stdcall *itemKeyHigh)();
    int32_t(__stdcall *loadItem)(int32_t, int32_t);
};

template <typename Function>
void Bind(Function &function, uint32_t ordinal) {
    function = HostEntryPoint<Function>(static_cast<WORD>(ordinal));
}

double Seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The stock item of line i when every line has one of its own: keys of both
// signs in the low half, and more than one high half in the largest document.
int16_t ItemKeyHighOf(int32_t i) { return static_cast<int16_t>(1 + i / 65536); }
int16_t ItemKeyLowOf(int32_t i) { return static_cast<int16_t>(i % 65536 - 32768); }

// A document as the host hands it to the begin event, with its quantity
// column. Every line has a stock item of its own (each lookup finds a
// different entry, the last line's at the end of the table) or, with
// oneItem, all lines share one item (whose entry is the first).
struct Document {
    std::vector<DocLine> lines;
    std::vector<DocLine *> pointers;
    int32_t lineCount = 0;
    PrintColumn column{};
    ColumnDefinition definition{};
    ColumnFormat format{};
    ColumnStyle style{};
    ColumnAttributes attributes{};

    Document(int32_t count, bool oneItem) : lines(static_cast<size_t>(count)), lineCount(count) {
        for (int32_t i = 0; i < count; ++i) {
            DocLine &line = lines[static_cast<size_t>(i)];
            std::memset(&line, 0, sizeof line);
            // The same hundred quantities in every document: only the lookup
            // differs between the sizes.
            line.quantity = 1000 + 7 * (i % 100);
            line.itemKeyHigh = oneItem ? ItemKeyHighOf(0) : ItemKeyHighOf(i);
            line.itemKeyLow = oneItem ? ItemKeyLowOf(0) : ItemKeyLowOf(i);
            pointers.push_back(&line);
        }
        column.columnCode = StandinColumnCode;
        column.definition = &definition;
        column.format = &format;
        column.style = &style;
        column.attributes = &attributes;
        definition.headerIndex = StandinQuantityHeaderIndex;
    }
};

int32_t Raise(Document &document, int32_t event) {
    return CallPrintEvent(PrintEvent(event, &document.lineCount, document.pointers.data(), &document.column));
}

// The best of several trials of a batch, per item of the batch.
template <typename Batch>
double BestPerItem(int64_t items, Batch batch) {
    double best = 1e30;
    for (int trial = 0; trial < Trials; ++trial) {
        StandinClearLogs();
        best = std::min(best, batch() / static_cast<double>(items));
    }
    StandinClearLogs();
    return best;
}

struct Figures {
    double computedLine; // the begin event, per line
    double cell;         // one quantity cell, the lines in order
    double cellShuffled; // one quantity cell, the lines in no order
    double cellHost;     // the host calls of one cell, alone
    double lineHost;     // the host calls of one computed line, alone
    double snprintfCell; // snprintf("%.3f") of the same quantity
    double printoutLine; // the stand-in's whole printout, per line, logging as it does in tests

    double cellOwn() const { return cell - cellHost; }
    double cellShuffledOwn() const { return cellShuffled - cellHost; }
    double lineOwn() const { return computedLine - lineHost; }
};

Figures Measure(int32_t count, bool oneItem, const HostEntries &host) {
    Figures figures{};
    Document document(count, oneItem);
    const int64_t computations = std::max<int64_t>(1, LinesPerMeasurement / count);
    const int64_t passes = std::max<int64_t>(1, CellsPerMeasurement / count);

    figures.computedLine = BestPerItem(computations * count, [&] {
        double spent = 0;
        for (int64_t i = 0; i < computations; ++i) {
            const double start = Seconds();
            Raise(document, 2009);
            spent += Seconds() - start;
            Raise(document, 2013);
            StandinClearLogs();
        }
        return spent;
    });

    Raise(document, 2009);
    const CellCallback render = reinterpret_cast<CellCallback>(StandinRenderSlot());
    char text[1024];
    figures.cell = BestPerItem(passes * count, [&] {
        double spent = 0;
        for (int64_t pass = 0; pass < passes; ++pass) {
            const double start = Seconds();
            for (DocLine &line : document.lines)
                render(4, &line.quantity, text, StandinRenderArg4);
            spent += Seconds() - start;
            StandinClearLogs();
        }
        return spent;
    });
    // The same cells in an order of no pattern, as a host that printed its
    // lines out of order would ask for them.
    std::vector<DocLine *> shuffled = document.pointers;
    uint32_t state = 2026;
    for (size_t i = shuffled.size(); i > 1; --i) {
        state = state * 1103515245u + 12345u;
        std::swap(shuffled[i - 1], shuffled[(state >> 8) % i]);
    }
    figures.cellShuffled = BestPerItem(passes * count, [&] {
        double spent = 0;
        for (int64_t pass = 0; pass < passes; ++pass) {
            const double start = Seconds();
            for (DocLine *line : shuffled)
                render(4, &line->quantity, text, StandinRenderArg4);
            spent += Seconds() - start;
        }
        return spent;
    });
    Raise(document, 2013);

    // What the host's own entry points take of a cell: IsUsable, RoundValue
    // twice and QuantityFormat with a cell's arguments.
    volatile double sink = 0;
    figures.cellHost = BestPerItem(passes * count, [&] {
        double spent = 0;
        for (int64_t pass = 0; pass < passes; ++pass) {
            const double start = Seconds();
            for (const DocLine &line : document.lines) {
                const double quantity = line.quantity;
                sink = sink + host.isUsable(12.0, 1) + host.roundValue(quantity / 12.0, 1) +
                       host.roundValue(quantity, 1);
                sink = sink + (host.quantityFormat() != nullptr);
            }
            spent += Seconds() - start;
            StandinClearLogs();
        }
        return spent;
    });
    // ... and of a computed line: selecting and loading its item, IsUsable.
    figures.lineHost = BestPerItem(computations * count, [&] {
        double spent = 0;
        for (int64_t i = 0; i < computations; ++i) {
            const double start = Seconds();
            for (const DocLine &line : document.lines) {
                *host.itemKeyHigh() = line.itemKeyHigh;
                *host.itemKeyLow() = line.itemKeyLow;
                sink = sink + host.loadItem(-1, 0) + host.isUsable(12.0, 1);
            }
            spent += Seconds() - start;
            StandinClearLogs();
        }
        return spent;
    });

    char bare[64];
    figures.snprintfCell = BestPerItem(passes * count, [&] {
        const double start = Seconds();
        for (int64_t pass = 0; pass < passes; ++pass)
            for (const DocLine &line : document.lines)
                sink = sink + std::snprintf(bare, sizeof bare, "%.3f", line.quantity * 0.001);
        return Seconds() - start;
    });

    std::vector<StandinLine> lines;
    for (const DocLine &line : document.lines)
        lines.push_back({line.itemKeyHigh, line.itemKeyLow, line.quantity, nullptr});
    const StandinDocument print{"Faktura", lines.data(), count, "uwagi", 3, 2009};
    StandinSetQuiet(0);
    figures.printoutLine = BestPerItem(count, [&] {
        const double start = Seconds();
        StandinPrintDocument(&print);
        return Seconds() - start;
    });
    StandinSetQuiet(1);
    return figures;
}

// What the plug-in's x87 mode switch costs: the plug-in's own arithmetic of a
// cell with packages (two pieces: the quotient, then the packages and units
// from the host's rounded thousandths) and of a computed line (one piece),
// each piece keeping the host's x87 state, switching to the plug-in's mode
// and putting the host's state back, against the same arithmetic done
// plainly. Both from the plug-in's own sources, linked in; the host's rounding
// stands in as std::round.
struct ModeSwitchFigures {
    double cell; // per cell with packages
    double line; // per computed line
};

ModeSwitchFigures MeasureModeSwitch() {
    constexpr int64_t Items = 1000000;
    volatile double factor = 12.0; // read anew each time: nothing is folded
    volatile double sink = 0;
    const auto quantity = [](int64_t i) { return static_cast<int32_t>(1000 + 7 * (i % 100)); };
    const auto timed = [&](auto piece) {
        return BestPerItem(Items, [&] {
            const double start = Seconds();
            for (int64_t i = 0; i < Items; ++i)
                piece(quantity(i));
            return Seconds() - start;
        });
    };
    const double switchedCell = timed([&](int32_t q) {
        double quotient;
        const double f = factor;
        PackageThousandths(q, f, quotient);
        sink = sink + quotient;
    });
    const double plainCell = timed([&](int32_t q) { sink = sink + static_cast<double>(q) / factor; });
    double total = 0;
    const double switchedLine = timed([&](int32_t q) {
        const double f = factor;
        AddLinePackages(total, q, f);
    });
    const double plainLine = timed([&](int32_t q) { total = total + static_cast<double>(q) * Thousandth / factor; });
    sink = sink + total;
    return {switchedCell - plainCell, switchedLine - plainLine};
}

std::string Micro(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%8.3f", seconds * 1e6);
    return text;
}

std::string Ratio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

int main() {
    PluginUnderTest plugin;
    if (!plugin.Loaded() || plugin.RegisterQuietly() != 0) {
        std::fprintf(stderr, "print_benchmark: opakzb.dll cannot be loaded and registered here\n");
        return 1;
    }
    HostEntries host{};
    Bind(host.isUsable, IsUsableOrdinal);
    Bind(host.roundValue, RoundValueOrdinal);
    Bind(host.quantityFormat, QuantityFormatOrdinal);
    Bind(host.itemKeyLow, ItemKeyLowOrdinal);
    Bind(host.itemKeyHigh, ItemKeyHighOrdinal);
    Bind(host.loadItem, LoadItemOrdinal);

    for (int32_t i = 0; i < SizesOfDocuments[SizeCount - 1]; ++i)
        StandinAddItem(ItemKeyHighOf(i), ItemKeyLowOf(i), "Towar", "12");
    StandinSetQuiet(1);

    std::printf("Printing through opakzb.dll in the stand-in host; times in microseconds, the best of %d trials.\n"
                "  cell: one quantity cell (render request 4), the lines in order; line: the begin event's\n"
                "  computation, per line;\n"
                "  host: what the quiet stand-in's entry points take of it, timed alone; own: the rest;\n"
                "  shuffled own: the own share of a cell when the lines are asked for in no order (their\n"
                "  records then come from all over memory as well);\n"
                "  snprintf: one bare snprintf(\"%%.3f\") of the same quantity (MinGW's runtime);\n"
                "  printout/line: the stand-in's whole printout, logging every call, its own formatting\n"
                "  and checks included.\n\n",
                Trials);
    Figures ownItems[SizeCount];
    for (bool oneItem : {false, true}) {
        std::printf("%s\n", oneItem ? "All lines of one stock item (its entry is the first):"
                                    : "Each line its own stock item (a different entry for every cell):");
        std::printf("   lines |    cell    host     own shuffled own |    line    host     own | snprintf | "
                    "cell/snprintf own/snprintf | printout/line\n");
        for (int size = 0; size < SizeCount; ++size) {
            const int32_t count = SizesOfDocuments[size];
            const Figures f = Measure(count, oneItem, host);
            if (!oneItem)
                ownItems[size] = f;
            std::printf("  %6d |%s%s%s     %s |%s%s%s | %s | %13s %12s |      %s\n", count, Micro(f.cell).c_str(),
                        Micro(f.cellHost).c_str(), Micro(f.cellOwn()).c_str(), Micro(f.cellShuffledOwn()).c_str(),
                        Micro(f.computedLine).c_str(),
                        Micro(f.lineHost).c_str(), Micro(f.lineOwn()).c_str(), Micro(f.snprintfCell).c_str(),
                        Ratio(f.cell / f.snprintfCell).c_str(), Ratio(f.cellOwn() / f.snprintfCell).c_str(),
                        Micro(f.printoutLine).c_str());
            std::fflush(stdout);
        }
        std::printf("\n");
    }

    const ModeSwitchFigures modeSwitch = MeasureModeSwitch();
    std::printf("The plug-in's own x87 mode around its arithmetic (53-bit precision, exceptions masked, the\n"
                "host's state put back), beyond the same arithmetic done plainly:\n"
                "  per cell with packages (2 switches): %s\n  per computed line (1 switch):        %s\n\n",
                Micro(modeSwitch.cell).c_str(), Micro(modeSwitch.line).c_str());

    // The summary, for documents whose lines each have an item of their own.
    const Figures &first = ownItems[0];
    const Figures &last = ownItems[SizeCount - 1];
    double worstOwnPerSnprintf = 0;
    for (const Figures &f : ownItems)
        worstOwnPerSnprintf = std::max(worstOwnPerSnprintf, f.cellOwn() / f.snprintfCell);
    std::printf("per-cell cost from %d to %d lines: x%.2f (own share x%.2f)\n", SizesOfDocuments[0],
                SizesOfDocuments[SizeCount - 1], last.cell / first.cell, last.cellOwn() / first.cellOwn());
    std::printf("own share per cell / snprintf, worst size: x%.2f\n", worstOwnPerSnprintf);
    std::fflush(stdout);

    StandinSetQuiet(0);
    plugin.Detach();
    StandinResetSettings();
    const int32_t faults = StandinFaultCount();
    for (int32_t i = 0; i < faults; ++i)
        std::fprintf(stderr, "host noticed: %s\n", StandinFault(i));
    return faults == 0 && StandinLiveBlocks() == 0 ? 0 : 2;
}
