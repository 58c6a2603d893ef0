// What a printout costs the plug-in: documents of 100 to 100,000 lines printed
// through the real opakzb.dll in the stand-in host, timed piece by piece as
// the host drives them (the begin event's computation, then the quantity
// cells one by one). A report, not a test: it prints its figures and passes or
// fails nothing.
//
// The stand-in is quiet while the pieces are timed: its entry points then log
// nothing, as a real host's do not, and what is timed is mostly the plug-in's.
// The host's share of a cell and of a computed line is timed on its own: its
// entry points called directly with the same arguments, after the same reads
// of each line's record (quantity and keys) in the same order, so that the
// cache misses on the host's own records, which grow with the document and
// with a shuffled order, are charged to the host. The plug-in's own share is
// what remains. Two yardsticks, measured in the same run: one bare
// snprintf("%.3f") of the same quantity, and the floor, the least work that a
// cell needs (read the record, one lookup in a compact table, one division
// rounded by FISTP, two integer formats, one copy), in the same order. Every
// figure is the best of several trials.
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

// The best per-item time of many short runs (each one pass over a document),
// over several trials: on a machine that other work shares, a run that no
// other process interrupted is the one that tells what the code costs.
template <typename Run>
double BestPerItemOfRuns(int64_t runs, int64_t itemsPerRun, Run run) {
    double best = 1e30;
    for (int trial = 0; trial < Trials; ++trial) {
        StandinClearLogs();
        for (int64_t i = 0; i < runs; ++i)
            best = std::min(best, run() / static_cast<double>(itemsPerRun));
    }
    StandinClearLogs();
    return best;
}

// The orders in which the host asks for a document's cells. The last one
// tells where a shuffled cell's extra goes: the cells come shuffled, but the
// begin event was given the lines in that same order, so the factor table
// follows the cells and only the host's records are read out of order.
enum Order { InOrder, Shuffled, ShuffledRecordsOnly, OrderCount };
const char *const OrderNames[OrderCount] = {"in order", "shuffled", "shuffled+"};

struct Figures {
    double computedLine;           // the begin event, per line
    double lineHost;               // the host's share of one computed line
    double cell[OrderCount];       // one quantity cell
    double cellHost[OrderCount];   // the host's share of it: its records read, its calls
    double floor[OrderCount];      // the least work of a cell, in the same order
    double snprintfCell;           // snprintf("%.3f") of the same quantity
    double printoutLine;           // the stand-in's whole printout, per line, logging as it does in tests

    double cellOwn(Order order) const { return cell[order] - cellHost[order]; }
    double lineOwn() const { return computedLine - lineHost; }
};

// The floor's table: the factors by item key, open addressing over twice the
// keys, the slot taken from the top bits of the key's product with 2^32 / the
// golden ratio. A slot holds the key and the factor side by side, 16 bytes
// from a multiple of 16, so that a lookup reads one cache line.
struct FloorTable {
    struct alignas(16) Slot {
        uint32_t key; // 0: a free slot (no item key is 0:0 here)
        double factor;
    };
    std::vector<Slot> slots;
    uint32_t shift = 32;

    static uint32_t KeyOf(const DocLine &line) {
        return static_cast<uint32_t>(static_cast<uint16_t>(line.itemKeyHigh)) << 16 |
               static_cast<uint16_t>(line.itemKeyLow);
    }
    explicit FloorTable(const std::vector<DocLine> &lines, double factor) {
        uint32_t bits = 1;
        while ((size_t(1) << bits) < 2 * lines.size())
            bits++;
        shift = 32 - bits;
        slots.assign(size_t(1) << bits, Slot{0, 0.0});
        for (const DocLine &line : lines) {
            uint32_t slot = SlotOf(KeyOf(line));
            while (slots[slot].key != 0 && slots[slot].key != KeyOf(line))
                slot = (slot + 1) & static_cast<uint32_t>(slots.size() - 1);
            slots[slot] = {KeyOf(line), factor};
        }
    }
    uint32_t SlotOf(uint32_t key) const { return key * 2654435769u >> shift; }
    const double &Find(uint32_t key) const {
        uint32_t slot = SlotOf(key);
        while (slots[slot].key != key)
            slot = (slot + 1) & static_cast<uint32_t>(slots.size() - 1);
        return slots[slot].factor;
    }
};

// "[-]whole,fraction" of a number in units of the last of `decimals` decimals.
char *FloorFixed(char *at, int32_t value, int decimals) {
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        *at++ = '-';
        magnitude = 0u - magnitude;
    }
    char reversed[16];
    int count = 0;
    for (int i = 0; i < decimals; ++i, magnitude /= 10)
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
    reversed[count++] = ',';
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0)
        *at++ = reversed[--count];
    return at;
}

// The least work of a cell with packages: the record read, the factor looked
// up, the packages in hundredths rounded by the FPU, two integer formats and
// the copy into the host's buffer.
void FloorCell(const DocLine &line, const FloorTable &table, char *text) {
    const double &factor = table.Find(FloorTable::KeyOf(line));
    const int32_t quantity = line.quantity;
    int32_t hundredths;
    const int32_t tenths = 10; // thousandths to hundredths of packages
    __asm__("fildl %1\n\tfdivl %2\n\tfidivl %3\n\tfistpl %0"
            : "=m"(hundredths)
            : "m"(quantity), "m"(factor), "m"(tenths));
    char cell[64];
    char *at = cell;
    *at++ = ' ';
    *at++ = ' ';
    at = FloorFixed(at, quantity, 3);
    *at++ = '/';
    at = FloorFixed(at, hundredths, 2);
    *at++ = '\0';
    std::memcpy(text, cell, static_cast<size_t>(at - cell));
}

Figures Measure(int32_t count, bool oneItem, const HostEntries &host) {
    Figures figures{};
    Document document(count, oneItem);
    const int64_t computations = std::max<int64_t>(1, LinesPerMeasurement / count);
    const int64_t passes = std::max<int64_t>(1, CellsPerMeasurement / count);
    volatile double sink = 0;

    figures.computedLine = BestPerItemOfRuns(computations, count, [&] {
        const double start = Seconds();
        Raise(document, 2009);
        const double spent = Seconds() - start;
        Raise(document, 2013);
        StandinClearLogs();
        return spent;
    });
    // ... and the host's share of it: the line's keys and quantity read,
    // its item selected and loaded, IsUsable.
    figures.lineHost = BestPerItemOfRuns(computations, count, [&] {
        const double start = Seconds();
        for (const DocLine *line : document.pointers) {
            *host.itemKeyHigh() = line->itemKeyHigh;
            *host.itemKeyLow() = line->itemKeyLow;
            sink = sink + host.loadItem(-1, 0) + host.isUsable(12.0, 1) + line->quantity;
        }
        return Seconds() - start;
    });

    // The lines in order, and in an order of no pattern, as a host that
    // printed its lines out of order would ask for them.
    std::vector<DocLine *> orders[OrderCount] = {document.pointers, document.pointers};
    uint32_t state = 2026;
    for (size_t i = orders[Shuffled].size(); i > 1; --i) {
        state = state * 1103515245u + 12345u;
        std::swap(orders[Shuffled][i - 1], orders[Shuffled][(state >> 8) % i]);
    }
    orders[ShuffledRecordsOnly] = orders[Shuffled];
    const std::vector<DocLine *> inLineOrder = document.pointers;
    const auto perCell = [&](const std::vector<DocLine *> &lines, auto cell) {
        return BestPerItemOfRuns(passes, count, [&] {
            const double start = Seconds();
            for (DocLine *line : lines)
                cell(*line);
            return Seconds() - start;
        });
    };

    char text[1024];
    const FloorTable floorTable(document.lines, 12.0);
    for (int order = 0; order < OrderCount; ++order) {
        const std::vector<DocLine *> &lines = orders[order];
        document.pointers = order == ShuffledRecordsOnly ? lines : inLineOrder;
        Raise(document, 2009);
        const CellCallback render = reinterpret_cast<CellCallback>(StandinRenderSlot());
        figures.cell[order] =
            perCell(lines, [&](DocLine &line) { render(4, &line.quantity, text, StandinRenderArg4); });
        // The host's share: the record's quantity and keys read, then
        // IsUsable, RoundValue twice and QuantityFormat with a cell's
        // arguments. The quotient is the plug-in's work, not the host's: it
        // is formed here by a multiplication, far quicker than its division.
        figures.cellHost[order] = perCell(lines, [&](DocLine &line) {
            const double quantity = line.quantity;
            sink = sink + (line.itemKeyHigh != 0) + line.itemKeyLow + host.isUsable(12.0, 1) +
                   host.roundValue(quantity * (1.0 / 12.0), 1) + host.roundValue(quantity, 1);
            sink = sink + (host.quantityFormat() != nullptr);
        });
        figures.floor[order] = perCell(lines, [&](DocLine &line) { FloorCell(line, floorTable, text); });
        Raise(document, 2013);
    }
    document.pointers = inLineOrder;

    char bare[64];
    figures.snprintfCell = BestPerItemOfRuns(passes, count, [&] {
        const double start = Seconds();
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
// cell with packages (the quotient; the rest of a cell of whole thousandths
// is integers) and of a computed line (the addition), each keeping the host's
// x87 state, switching to the plug-in's mode and putting the host's state
// back, against the same arithmetic done plainly. Both from the plug-in's own
// sources, linked in.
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
    std::snprintf(text, sizeof text, "%.2f", value);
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

    std::printf("Printing through opakzb.dll in the stand-in host; times in microseconds, each the best of\n"
                "  %d trials of many runs (one pass over the document each).\n"
                "  cell: one quantity cell (render request 4); host: the host's share of it (the line's\n"
                "  record read, its entry points called with the cell's arguments, in the same order);\n"
                "  own: the rest, the plug-in's own share; floor: the least work that a cell needs (the\n"
                "  record read, one lookup in a compact table, one FDIV/FISTP, two integer formats, one\n"
                "  copy), in the same order; shuffled+: the cells shuffled as in the row above, and the\n"
                "  begin event given the lines in that order, so that the factor table follows the cells\n"
                "  and only the host's records are read out of order;\n"
                "  line: the begin event's computation, per line, with its host share and own share;\n"
                "  snprintf: one bare snprintf(\"%%.3f\") of the same quantity (MinGW's runtime);\n"
                "  printout/line: the stand-in's whole printout, logging every call, its own formatting\n"
                "  and checks included.\n\n",
                Trials);
    Figures ownItems[SizeCount];
    for (bool oneItem : {false, true}) {
        std::printf("%s\n", oneItem ? "All lines of one stock item (its entry is the first):"
                                    : "Each line its own stock item (a different entry for every cell):");
        std::printf("   lines | order     |    cell    host     own   floor | own/floor own/snprintf | "
                    "snprintf |    line    host     own line-own/snprintf | printout/line\n");
        for (int size = 0; size < SizeCount; ++size) {
            const int32_t count = SizesOfDocuments[size];
            const Figures f = Measure(count, oneItem, host);
            if (!oneItem)
                ownItems[size] = f;
            for (int order = 0; order < OrderCount; ++order) {
                const Order o = static_cast<Order>(order);
                std::printf("  %6d | %-9s |%s%s%s%s | %9s %12s | %s |", count, OrderNames[o],
                            Micro(f.cell[o]).c_str(), Micro(f.cellHost[o]).c_str(), Micro(f.cellOwn(o)).c_str(),
                            Micro(f.floor[o]).c_str(), Ratio(f.cellOwn(o) / f.floor[o]).c_str(),
                            Ratio(f.cellOwn(o) / f.snprintfCell).c_str(), Micro(f.snprintfCell).c_str());
                if (o == InOrder)
                    std::printf("%s%s%s %18s |      %s\n", Micro(f.computedLine).c_str(), Micro(f.lineHost).c_str(),
                                Micro(f.lineOwn()).c_str(), Ratio(f.lineOwn() / f.snprintfCell).c_str(),
                                Micro(f.printoutLine).c_str());
                else
                    std::printf("%44s |\n", "");
            }
            std::fflush(stdout);
        }
        std::printf("\n");
    }

    const ModeSwitchFigures modeSwitch = MeasureModeSwitch();
    std::printf("The plug-in's own x87 mode around its arithmetic (53-bit precision, exceptions masked, the\n"
                "host's state put back), beyond the same arithmetic done plainly:\n"
                "  per cell with packages (1 switch):   %s\n  per computed line (1 switch):        %s\n\n",
                Micro(modeSwitch.cell).c_str(), Micro(modeSwitch.line).c_str());

    // The summary, for documents whose lines each have an item of their own.
    const Figures &first = ownItems[0];
    const Figures &last = ownItems[SizeCount - 1];
    double worstOwnPerSnprintf = 0;
    double worstOwnPerFloor = 0;
    double worstShuffledPerInOrder = 0;
    double worstFloorShuffledPerInOrder = 0;
    double worstLinePerSnprintf = 0;
    for (const Figures &f : ownItems) {
        worstOwnPerSnprintf = std::max(worstOwnPerSnprintf, f.cellOwn(InOrder) / f.snprintfCell);
        worstOwnPerFloor = std::max(worstOwnPerFloor, f.cellOwn(InOrder) / f.floor[InOrder]);
        worstShuffledPerInOrder = std::max(worstShuffledPerInOrder, f.cellOwn(Shuffled) / f.cellOwn(InOrder));
        worstFloorShuffledPerInOrder = std::max(worstFloorShuffledPerInOrder, f.floor[Shuffled] / f.floor[InOrder]);
        worstLinePerSnprintf = std::max(worstLinePerSnprintf, f.lineOwn() / f.snprintfCell);
    }
    std::printf("per-cell cost from %d to %d lines: x%.2f (own share x%.2f)\n", SizesOfDocuments[0],
                SizesOfDocuments[SizeCount - 1], last.cell[InOrder] / first.cell[InOrder],
                last.cellOwn(InOrder) / first.cellOwn(InOrder));
    std::printf("own share per cell / snprintf, worst size: x%.2f\n", worstOwnPerSnprintf);
    std::printf("own share per cell / floor, worst size: x%.2f\n", worstOwnPerFloor);
    std::printf("own share per cell shuffled / in order, worst size: x%.2f\n", worstShuffledPerInOrder);
    std::printf("floor shuffled / in order, worst size: x%.2f\n", worstFloorShuffledPerInOrder);
    std::printf("computed line's own share / snprintf, worst size: x%.2f\n", worstLinePerSnprintf);
    std::fflush(stdout);

    StandinSetQuiet(0);
    plugin.Detach();
    StandinResetSettings();
    const int32_t faults = StandinFaultCount();
    for (int32_t i = 0; i < faults; ++i)
        std::fprintf(stderr, "host noticed: %s\n", StandinFault(i));
    return faults == 0 && StandinLiveBlocks() == 0 ? 0 : 2;
}
