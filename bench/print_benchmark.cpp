// What a printout costs the plug-in: documents of 100 to 100,000 lines printed
// through the real opakzb.dll in the stand-in host, timed piece by piece as
// the host drives them (the begin event's computation, then the quantity
// cells one by one), under each x87 mode that hosts leave
// (cmake/host_fpu_modes.txt). A report, not a test: it prints its figures and
// passes or fails nothing.
//
// The stand-in is quiet while the pieces are timed: its entry points then log
// nothing, as a real host's do not, and what is timed is mostly the plug-in's.
// The host's share of a cell and of a computed line is timed on its own: its
// entry points called directly with the same arguments, after the same reads
// of each line's record (quantity and keys) in the same order, so that the
// cache misses on the host's own records, which grow with the document and
// with a shuffled order, are charged to the host. The plug-in's own share is
// what remains. Two yardsticks, measured in the same run and mode: one bare
// snprintf("%.3f") of the same quantity, and the floor, the least work that a
// cell needs (read the record, one lookup in a compact table, one division
// rounded by FISTP, two integer formats, one copy), in the same order; the
// begin event has a floor of its own (read the line's keys and quantity, one
// lookup, one division, one addition). Every figure is the best of several
// trials.
//
// Run: bash scripts/run-benchmark.sh (builds first; the program must stand
// beside opakzb.dll and VELTRA.dll).
#include "frame/host_ordinals.h"
#include "host_fpu_modes.h"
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
constexpr int64_t LinesPerMeasurement = 1000000; // 10 begin events a trial at 100,000 lines: one that nothing interrupted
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

// The counter's ticks, as an integer: under a host's single precision a
// double of the whole count would keep none of its last digits.
int64_t Ticks() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double SecondsSince(int64_t start) {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    return static_cast<double>(Ticks() - start) / frequency;
}

// The stock item of line i when every line has one of its own: keys of both
// signs in the low half, and more than one high half in the largest document.
int16_t ItemKeyHighOf(int32_t i) { return static_cast<int16_t>(1 + i / 65536); }
int16_t ItemKeyLowOf(int32_t i) { return static_cast<int16_t>(i % 65536 - 32768); }

// A document as the host hands it to the begin event, with its quantity
// column. Every line has a stock item of its own: each lookup finds a
// different entry, the last line's at the end of the table.
struct Document {
    std::vector<DocLine> lines;
    std::vector<DocLine *> pointers;
    int32_t lineCount = 0;
    PrintColumn column{};
    ColumnDefinition definition{};
    ColumnFormat format{};
    ColumnStyle style{};
    ColumnAttributes attributes{};

    explicit Document(int32_t count) : lines(static_cast<size_t>(count)), lineCount(count) {
        for (int32_t i = 0; i < count; ++i) {
            DocLine &line = lines[static_cast<size_t>(i)];
            std::memset(&line, 0, sizeof line);
            // The same hundred quantities in every document: only the lookup
            // differs between the sizes.
            line.quantity = 1000 + 7 * (i % 100);
            line.itemKeyHigh = ItemKeyHighOf(i);
            line.itemKeyLow = ItemKeyLowOf(i);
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
    double lineFloor;              // the least work of a computed line
    double cell[OrderCount];       // one quantity cell
    double cellHost[OrderCount];   // the host's share of it: its records read, its calls
    double floor[OrderCount];      // the least work of a cell, in the same order
    double snprintfCell;           // snprintf("%.3f") of the same quantity
    double printoutLine;           // the stand-in's whole printout, per line, logging as it does in tests

    double cellOwn(Order order) const { return cell[order] - cellHost[order]; }
    double lineOwn() const { return computedLine - lineHost; }
};

// The floor's table: as compact as the plug-in's index, and least work to
// look in. Open addressing over five fourths of the keys and more (a power
// of two), a slot of 8 bytes holding the key and the factor as the divisor of
// thousandths into hundredths of packages, a 32-bit integer, so that one
// integer division makes the packages; the slot is the key's lowest bits,
// so that the keys of this benchmark's lines, which follow each other in line
// order, stand in slots that follow each other and never collide.
struct FloorTable {
    struct Slot {
        uint32_t key;          // 0: a free slot (no item key is 0:0 here)
        int32_t tenfoldFactor; // thousandths per hundredth of a package
    };
    std::vector<Slot> slots;
    uint32_t mask = 0;

    static uint32_t KeyOf(const DocLine &line) {
        return static_cast<uint32_t>(static_cast<uint16_t>(line.itemKeyHigh)) << 16 |
               static_cast<uint16_t>(line.itemKeyLow);
    }
    FloorTable(const std::vector<DocLine> &lines, int32_t factor) {
        size_t count = 2;
        while (4 * count < 5 * lines.size())
            count *= 2;
        mask = static_cast<uint32_t>(count - 1);
        slots.assign(count, Slot{0, 0});
        for (const DocLine &line : lines) {
            uint32_t slot = SlotOf(KeyOf(line));
            while (slots[slot].key != 0 && slots[slot].key != KeyOf(line))
                slot = (slot + 1) & mask;
            slots[slot] = {KeyOf(line), 10 * factor};
        }
    }
    uint32_t SlotOf(uint32_t key) const { return key & mask; }
    const int32_t &Find(uint32_t key) const {
        uint32_t slot = SlotOf(key);
        while (slots[slot].key != key)
            slot = (slot + 1) & mask;
        return slots[slot].tenfoldFactor;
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
// up, the packages in hundredths by one division rounded by the FPU in the
// host's mode, two integer formats and the copy into the host's buffer.
void FloorCell(const DocLine &line, const FloorTable &table, char *text) {
    const int32_t &tenfold = table.Find(FloorTable::KeyOf(line));
    const int32_t quantity = line.quantity;
    int32_t hundredths;
    __asm__("fildl %1\n\tfidivl %2\n\tfistpl %0" : "=m"(hundredths) : "m"(quantity), "m"(tenfold));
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

// The least work of a computed line: the line's keys and quantity read, one
// lookup, one division and one addition to the total.
void FloorLine(const DocLine &line, const FloorTable &table, double &total) {
    const int32_t &tenfold = table.Find(FloorTable::KeyOf(line));
    const int32_t quantity = line.quantity;
    __asm__("fildl %1\n\tfidivl %2\n\tfaddl %0\n\tfstpl %0" : "+m"(total) : "m"(quantity), "m"(tenfold));
}

constexpr int32_t DocumentFactor = 12; // every item's "nazwa skr. dla kasy"

Figures Measure(int32_t count, const HostEntries &host) {
    Figures figures{};
    Document document(count);
    const int64_t computations = std::max<int64_t>(1, LinesPerMeasurement / count);
    const int64_t passes = std::max<int64_t>(1, CellsPerMeasurement / count);
    volatile double sink = 0;
    const FloorTable floorTable(document.lines, DocumentFactor);

    figures.computedLine = BestPerItemOfRuns(computations, count, [&] {
        const int64_t start = Ticks();
        Raise(document, 2009);
        const double spent = SecondsSince(start);
        Raise(document, 2013);
        StandinClearLogs();
        return spent;
    });
    // ... and the host's share of it: the line's keys and quantity read,
    // its item selected and loaded, IsUsable.
    figures.lineHost = BestPerItemOfRuns(computations, count, [&] {
        const int64_t start = Ticks();
        for (const DocLine *line : document.pointers) {
            *host.itemKeyHigh() = line->itemKeyHigh;
            *host.itemKeyLow() = line->itemKeyLow;
            sink = sink + host.loadItem(-1, 0) + host.isUsable(12.0, 1) + line->quantity;
        }
        return SecondsSince(start);
    });
    figures.lineFloor = BestPerItemOfRuns(computations, count, [&] {
        const int64_t start = Ticks();
        double total = 0;
        for (const DocLine *line : document.pointers)
            FloorLine(*line, floorTable, total);
        sink = sink + total;
        return SecondsSince(start);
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
            const int64_t start = Ticks();
            for (DocLine *line : lines)
                cell(*line);
            return SecondsSince(start);
        });
    };

    char text[1024];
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
        const int64_t start = Ticks();
        for (const DocLine &line : document.lines)
            sink = sink + std::snprintf(bare, sizeof bare, "%.3f", line.quantity * 0.001);
        return SecondsSince(start);
    });

    std::vector<StandinLine> lines;
    for (const DocLine &line : document.lines)
        lines.push_back({line.itemKeyHigh, line.itemKeyLow, line.quantity, nullptr});
    const StandinDocument print{"Faktura", lines.data(), count, "uwagi", 3, 2009};
    StandinSetQuiet(0);
    figures.printoutLine = BestPerItem(count, [&] {
        const int64_t start = Ticks();
        StandinPrintDocument(&print);
        return SecondsSince(start);
    });
    StandinSetQuiet(1);
    return figures;
}

// What the plug-in's x87 mode switch costs where it still stands: around the
// quotient of a cell whose factor is no whole number (a whole number's is
// formed in integers, without the x87), and around the begin event's
// additions to the total, one switch a line against one for a batch of
// lines, as the plug-in adds them; each beyond the same arithmetic done
// plainly. From the plug-in's own sources, linked in.
struct ModeSwitchFigures {
    double cell;         // per cell with packages (1 switch)
    double lineEach;     // per computed line, one switch each
    double lineBatched;  // per computed line, in batches of PendingLineLimit
};

ModeSwitchFigures MeasureModeSwitch() {
    constexpr int64_t Items = 1000000;
    volatile double factor = 12.5; // read anew each time: nothing is folded
    volatile double sink = 0;
    const auto quantity = [](int64_t i) { return static_cast<int32_t>(1000 + 7 * (i % 100)); };
    const auto timed = [&](auto piece) {
        return BestPerItem(Items, [&] {
            const int64_t start = Ticks();
            for (int64_t i = 0; i < Items; ++i)
                piece(i);
            return SecondsSince(start);
        });
    };
    const double switchedCell = timed([&](int64_t i) {
        double quotient;
        const double f = factor;
        PackageThousandths(quantity(i), f, quotient);
        sink = sink + quotient;
    });
    const double plainCell = timed([&](int64_t i) { sink = sink + static_cast<double>(quantity(i)) / factor; });
    double total = 0;
    const double f = factor;
    PendingPackages pending;
    pending.count = 0;
    const double eachLine = timed([&](int64_t i) {
        AddLinePackages(total, pending, quantity(i), f);
        AddPendingPackages(total, pending);
    });
    const double batchedLine = timed([&](int64_t i) { AddLinePackages(total, pending, quantity(i), f); });
    AddPendingPackages(total, pending);
    const double plainLine = timed([&](int64_t i) {
        total = total + static_cast<double>(quantity(i)) * Thousandth / factor;
    });
    sink = sink + total;
    return {switchedCell - plainCell, eachLine - plainLine, batchedLine - plainLine};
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

void SetThreadControlWord(uint16_t controlWord) { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(controlWord)); }

uint16_t ThreadControlWord() {
    uint16_t controlWord;
    __asm__ volatile("fnstcw %0" : "=m"(controlWord));
    return controlWord;
}

constexpr int ModeCount = sizeof HostFpuModes / sizeof HostFpuModes[0];

struct ModeFigures {
    Figures sizes[SizeCount];
    ModeSwitchFigures modeSwitch;
};

// The worst of a ratio over every mode and size, with where it stands.
struct Worst {
    double ratio = -1e30;
    int mode = 0;
    int size = 0;
    void Take(double value, int m, int z) {
        if (value > ratio)
            *this = Worst{value, m, z};
    }
    std::string Text() const {
        char text[96];
        std::snprintf(text, sizeof text, "x%.2f (%#06x, %d lines)", ratio, HostFpuModes[mode].control_word,
                      SizesOfDocuments[size]);
        return text;
    }
};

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

    char factorText[16];
    std::snprintf(factorText, sizeof factorText, "%d", DocumentFactor);
    for (int32_t i = 0; i < SizesOfDocuments[SizeCount - 1]; ++i)
        StandinAddItem(ItemKeyHighOf(i), ItemKeyLowOf(i), "Towar", factorText);
    StandinSetQuiet(1);

    std::printf("Printing through opakzb.dll in the stand-in host, each line its own stock item (a different\n"
                "  entry for every cell), one table for each x87 mode that hosts leave; times in\n"
                "  microseconds, each the best of %d trials of many runs (one pass over the document each).\n"
                "  cell: one quantity cell (render request 4); host: the host's share of it (the line's\n"
                "  record read, its entry points called with the cell's arguments, in the same order);\n"
                "  own: the rest, the plug-in's own share; floor: the least work that a cell needs (the\n"
                "  record read, one lookup in a compact table, one FIDIV/FISTP, two integer formats, one\n"
                "  copy), in the same order; shuffled+: the cells shuffled as in the row above, and the\n"
                "  begin event given the lines in that order, so that the factor table follows the cells\n"
                "  and only the host's records are read out of order;\n"
                "  begin: the begin event's computation, per line, with its host share, its own share and\n"
                "  the floor of its work (the line's keys and quantity read, one lookup, one division, one\n"
                "  addition);\n"
                "  snprintf: one bare snprintf(\"%%.3f\") of the same quantity (MinGW's runtime);\n"
                "  printout/line: the stand-in's whole printout, logging every call, its own formatting\n"
                "  and checks included.\n\n",
                Trials);
    const uint16_t ownControlWord = ThreadControlWord();
    ModeFigures modes[ModeCount];
    for (int m = 0; m < ModeCount; ++m) {
        const HostFpuMode &mode = HostFpuModes[m];
        std::printf("Host mode %#06x: %s\n", mode.control_word, mode.meaning);
        std::printf("   lines | row       |    cell    host     own   floor | own/floor own/snprintf | snprintf | "
                    "printout/line\n");
        StandinSetFpuMode(mode.control_word);
        SetThreadControlWord(mode.control_word);
        for (int size = 0; size < SizeCount; ++size) {
            const int32_t count = SizesOfDocuments[size];
            const Figures f = Measure(count, host);
            SetThreadControlWord(ownControlWord); // the figures' own arithmetic in the program's mode
            modes[m].sizes[size] = f;
            for (int order = 0; order < OrderCount; ++order) {
                const Order o = static_cast<Order>(order);
                std::printf("  %6d | %-9s |%s%s%s%s | %9s %12s | %s |", count, OrderNames[o],
                            Micro(f.cell[o]).c_str(), Micro(f.cellHost[o]).c_str(), Micro(f.cellOwn(o)).c_str(),
                            Micro(f.floor[o]).c_str(), Ratio(f.cellOwn(o) / f.floor[o]).c_str(),
                            Ratio(f.cellOwn(o) / f.snprintfCell).c_str(), Micro(f.snprintfCell).c_str());
                std::printf(o == InOrder ? "      %s\n" : "\n", Micro(f.printoutLine).c_str());
            }
            std::printf("  %6d | %-9s |%s%s%s%s | %9s %12s |\n", count, "begin", Micro(f.computedLine).c_str(),
                        Micro(f.lineHost).c_str(), Micro(f.lineOwn()).c_str(), Micro(f.lineFloor).c_str(),
                        Ratio(f.lineOwn() / f.lineFloor).c_str(), Ratio(f.lineOwn() / f.snprintfCell).c_str());
            std::fflush(stdout);
            SetThreadControlWord(mode.control_word);
        }
        modes[m].modeSwitch = MeasureModeSwitch();
        SetThreadControlWord(ownControlWord);
        StandinSetFpuMode(0);
        const ModeSwitchFigures &w = modes[m].modeSwitch;
        std::printf("  The x87 mode switch beyond the same arithmetic done plainly: per cell of a factor that is\n"
                    "  no whole number %s; per computed line, one switch a line %s, in batches of %d %s\n\n",
                    Micro(w.cell).c_str(), Micro(w.lineEach).c_str(), static_cast<int>(PendingLineLimit),
                    Micro(w.lineBatched).c_str());
        std::fflush(stdout);
    }

    // The summary: the worst of each ratio over every mode and size.
    Worst ownPerSnprintf[OrderCount], ownPerFloor[OrderCount], linePerSnprintf, linePerFloor, unmaskedPerMasked,
        shuffledPerInOrder, floorShuffledPerInOrder;
    int masked = 0;
    int unmasked = 0;
    for (int m = 0; m < ModeCount; ++m) {
        if (HostFpuModes[m].control_word == 0x037F)
            masked = m;
        if (HostFpuModes[m].control_word == 0x1372)
            unmasked = m;
    }
    for (int m = 0; m < ModeCount; ++m)
        for (int z = 0; z < SizeCount; ++z) {
            const Figures &f = modes[m].sizes[z];
            for (Order o : {InOrder, Shuffled}) {
                ownPerSnprintf[o].Take(f.cellOwn(o) / f.snprintfCell, m, z);
                ownPerFloor[o].Take(f.cellOwn(o) / f.floor[o], m, z);
            }
            linePerSnprintf.Take(f.lineOwn() / f.snprintfCell, m, z);
            linePerFloor.Take(f.lineOwn() / f.lineFloor, m, z);
            shuffledPerInOrder.Take(f.cellOwn(Shuffled) / f.cellOwn(InOrder), m, z);
            floorShuffledPerInOrder.Take(f.floor[Shuffled] / f.floor[InOrder], m, z);
            if (m == unmasked)
                unmaskedPerMasked.Take(f.cellOwn(InOrder) / modes[masked].sizes[z].cellOwn(InOrder), m, z);
        }
    std::printf("Summary, the worst over every host mode and size (where it stands):\n");
    std::printf("own share per cell / snprintf, in order: %s\n", ownPerSnprintf[InOrder].Text().c_str());
    std::printf("own share per cell / snprintf, shuffled: %s\n", ownPerSnprintf[Shuffled].Text().c_str());
    std::printf("own share per cell / floor, in order: %s\n", ownPerFloor[InOrder].Text().c_str());
    std::printf("own share per cell / floor, shuffled: %s\n", ownPerFloor[Shuffled].Text().c_str());
    std::printf("own share per cell shuffled / in order: %s\n", shuffledPerInOrder.Text().c_str());
    std::printf("floor shuffled / in order: %s\n", floorShuffledPerInOrder.Text().c_str());
    std::printf("own share per cell under %#06x / under %#06x, in order: %s\n",
                HostFpuModes[unmasked].control_word, HostFpuModes[masked].control_word,
                unmaskedPerMasked.Text().c_str());
    std::printf("computed line's own share / snprintf: %s\n", linePerSnprintf.Text().c_str());
    std::printf("computed line's own share / its floor: %s\n", linePerFloor.Text().c_str());
    std::fflush(stdout);

    StandinSetQuiet(0);
    plugin.Detach();
    StandinResetSettings();
    const int32_t faults = StandinFaultCount();
    for (int32_t i = 0; i < faults; ++i)
        std::fprintf(stderr, "host noticed: %s\n", StandinFault(i));
    return faults == 0 && StandinLiveBlocks() == 0 ? 0 : 2;
}
