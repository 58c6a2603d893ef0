// The real plug-in DLL in the stand-in host, driven through generated
// sequences of print events, cell renders, the user's edits of uwagi1_40x1,
// the host's changes of the quantity column and of its header array, and
// failures of the host's tables and memory. A reference model, written from
// what the host and its users must see and sharing no code with the plug-in,
// says after every step what the host must hold.
//
//   print_model_test [--seconds N] [--seed S] [--regressions FILE] [--found FILE]
//                    [--replay FILE]
//
// Every run first tries the regression cases of both files, then random
// sequences for N seconds (default 20) from seed S (default: from the clock).
// A failing sequence is reported with its seed, shrunk to a short one that
// still fails, printed in the regression file's form and added to the --found
// file, so that every later run (a retry of the test run's included) tries it
// first until it is mended and moved to the kept regression cases. The exit
// status is then 1. --replay runs only the cases of a file.
#include "frame/host_ordinals.h"
#include "fuzz/reference/slow_number_text.h"
#include "standin/mazovia.h"
#include "standin/standin_control.h"
#include "tests/model/print_sequence.h"
#include "tests/support/host_entry.h"
#include "tests/support/host_print_records.h"

#include <windows.h>

#include <float.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace print_model;

namespace {

// ---- What the host and its users must see (the reference) ------------------

std::string Mazovia(const char *utf8) {
    std::string bytes;
    std::size_t bad = 0;
    Utf8ToMazovia(utf8, bytes, bad);
    return bytes;
}

const std::string ErrorCaption = Mazovia("Błąd");
const std::string BeginAuxMessage = Mazovia("Błąd operacji dyskowej w ObliczIloscOpakowanZbiorczych!");
const std::string BeginItemMessage = Mazovia("Błąd nr 1 operacji dyskowej w ObliczIloscOpakowanZbiorczych!");
const std::string BeginMemoryMessage = Mazovia("Błąd rezerwowania pamięci w ObliczIloscOpakowanZbiorczych!");
const std::string EndAuxMessage = Mazovia("Błąd operacji dyskowej w ZwolnijDane!");
const std::string PackHeader = Mazovia("Ilość/Opak.");

constexpr int FieldChars = 40;
constexpr int CellBufferBytes = 1024;
constexpr int32_t EndEvent = 2013;

std::string Fixed(double value, int decimals) {
    const SlowFixedText text = SlowFormatFixed(value, decimals);
    return text.head + std::string(static_cast<size_t>(text.trailingZeros), '0');
}

// The total as the field shows it: two decimals with a point, or the field
// full of '#' when no text of 40 characters can show it.
std::string TotalText(double total) {
    if (!std::isfinite(total) || SlowFormatFixed(total, 2).Length() > FieldChars)
        return std::string(FieldChars, '#');
    return Fixed(total, 2);
}

// A quantity cell: the units with the host's decimals, and the bulk packages
// with two when the item has a factor; decimal commas.
std::string CellText(int32_t quantity, int decimals, const double *factor) {
    std::string text = "  " + Fixed(static_cast<double>(quantity) * 0.001, decimals);
    if (factor != nullptr)
        text += "/" + Fixed(std::round(static_cast<double>(quantity) / *factor) * 0.001, 2);
    std::replace(text.begin(), text.end(), '.', ',');
    if (text.size() > CellBufferBytes - 1)
        text.resize(CellBufferBytes - 1);
    return text;
}

struct Key {
    int16_t high, low;
    bool operator<(const Key &other) const { return high != other.high ? high < other.high : low < other.low; }
};

// What one column record must hold: the host's own settings, and for each
// whether the take-over's value stands there instead.
struct ColumnModel {
    ColumnSettings host;
    bool takenOver[4] = {false, false, false, false};
};

struct Model {
    std::map<Key, double> factors; // items whose till text gives a usable factor
    std::string userText;          // what the user or the host last put into the field
    std::string fieldText;         // what the field must hold now
    bool totalPending = false;     // a total the plug-in wrote and has not yet taken out
    std::vector<Key> factorKeys;   // keys the plug-in's factor table must answer for
    int liveBlocks = 0;
    std::vector<ColumnModel> columns;
    const char *hostHeader = nullptr;
    bool headerTakenOver = false;
    std::vector<std::string> messages; // this step's

    const double *FactorFor(int16_t high, int16_t low) const {
        if (high == 0)
            return nullptr;
        for (const Key &key : factorKeys)
            if (key.high == high && key.low == low) {
                auto found = factors.find(key);
                return found != factors.end() ? &found->second : nullptr;
            }
        return nullptr;
    }
};

// ---- The host's records, as the host lays them out for a print ----------------

using host_print_records::ColumnRecord;

// The settings that 'which' names (bit 0 the column code, 1 the format flags,
// 2 the style, 3 the attributes) as the host sets them.
void SetColumnSettings(ColumnRecord &record, const ColumnSettings &settings, uint8_t which) {
    if (which & 1)
        record.setColumnCode(settings.columnCode);
    if (which & 2)
        record.setFormatFlags(settings.formatFlags);
    if (which & 4)
        record.setStyleCode(settings.styleCode);
    if (which & 8)
        record.setAttributeCode(settings.attributeCode);
}

std::unique_ptr<ColumnRecord> NewColumnRecord(uint8_t seed, const ColumnSettings &settings) {
    auto record = std::make_unique<ColumnRecord>(seed);
    SetColumnSettings(*record, settings, 15);
    return record;
}

struct DocumentRecord : host_print_records::DocumentLines {
    int32_t lineCount = 0;
    std::vector<uint8_t> image; // every line's bytes, as the host wrote them

    explicit DocumentRecord(const std::vector<LineData> &documentLines) : DocumentLines(documentLines.size()) {
        for (size_t i = 0; i < documentLines.size(); ++i)
            Set(i, documentLines[i].quantity, documentLines[i].low, documentLines[i].high);
        lineCount = static_cast<int32_t>(documentLines.size());
        image.assign(reinterpret_cast<const uint8_t *>(lines.data()),
                     reinterpret_cast<const uint8_t *>(lines.data() + lines.size()));
    }
    bool Unchanged() const {
        return lineCount == static_cast<int32_t>(lines.size()) &&
               (lines.empty() || std::memcmp(lines.data(), image.data(), image.size()) == 0);
    }
};

struct CellBuffer {
    uint8_t before[64];
    char text[CellBufferBytes];
    uint8_t after[64];
};

// Where table 45 keeps its event callback.
void **SalesTableSlot() {
    return reinterpret_cast<void **>(static_cast<char *>(StandinTableObject(StandinSalesTable)) + 0x68);
}

uint32_t Address(const void *pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

std::string Quoted(const std::string &bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

// ---- One run of a sequence ------------------------------------------------------

using PluginEntryFunction = int32_t(__stdcall *)(void *query, char *titleBuffer);

// The step under way, for the report of a crash.
size_t CurrentStep;

std::string SettingsFileName() {
    return "model-settings-" + std::to_string(GetCurrentProcessId()) + ".ini";
}

class Run {
public:
    explicit Run(const Sequence &sequence) : sequence_(sequence) {}

    // "" when every check after every step held; else what failed, and where.
    std::string Execute() {
        StandinReset();
        StandinSetSettingsFile(SettingsFileName().c_str());
        StandinWriteSetting("Opak.zb.", "Pytaj", "1");
        if (!sequence_.ownCallback)
            *SalesTableSlot() = nullptr;
        StandinSetCurrentItemKey(sequence_.keyHigh, sequence_.keyLow);
        for (const ItemData &item : sequence_.items)
            StandinAddItem(item.high, item.low, "Towar", item.tillShortName.c_str());
        StandinSetAuxText(sequence_.firstText.c_str());

        module_ = LoadLibraryA("opakzb.dll");
        if (module_ == nullptr)
            return "opakzb.dll does not load";
        auto entry = reinterpret_cast<PluginEntryFunction>(
            reinterpret_cast<void *>(GetProcAddress(module_, MAKEINTRESOURCEA(30001))));
        char title[64];
        if (entry == nullptr || entry(reinterpret_cast<void *>(&StandinHostQuery), title) != 0)
            return Finish(entry, "the plug-in does not register");

        SetUpModel();
        StandinClearLogs();
        for (size_t i = 0; i < sequence_.steps.size(); ++i) {
            step_ = i;
            CurrentStep = i;
            model_.messages.clear();
            Perform(sequence_.steps[i]);
            CheckAll();
            StandinClearLogs();
            if (!failure_.empty())
                break;
        }
        return Finish(entry, failure_);
    }

private:
    std::string Finish(PluginEntryFunction entry, const std::string &result) {
        if (entry != nullptr)
            entry(nullptr, nullptr);
        if (module_ != nullptr)
            FreeLibrary(module_);
        module_ = nullptr;
        return result;
    }

    void SetUpModel() {
        // The host keeps one item per key: an item added again replaces it.
        for (const ItemData &item : sequence_.items) {
            const double factor = SlowReadFactorText(item.tillShortName.data(), item.tillShortName.size());
            model_.factors.erase({item.high, item.low});
            // The host admits as a divisor any finite number but zero.
            if (!item.tillShortName.empty() && std::isfinite(factor) && factor != 0.0)
                model_.factors[{item.high, item.low}] = factor;
        }
        model_.userText = sequence_.firstText.substr(0, FieldChars);
        model_.fieldText = model_.userText;
        NewColumn(sequence_.firstColumn);
        headers_ = HostEntryPoint<const char **(__stdcall *)()>(ColumnHeadersOrdinal)();
        headerImage_.assign(headers_, headers_ + 16);
        model_.hostHeader = headers_[StandinQuantityHeaderIndex];
        quantityFormat_ = static_cast<uint8_t *>(HostEntryPoint<void *(__stdcall *)()>(QuantityFormatOrdinal)());
        formatImage_.assign(quantityFormat_, quantityFormat_ + 64);
        for (int32_t table : {StandinSalesTable, StandinStockItemTable, StandinAuxiliaryTable}) {
            const auto *bytes = static_cast<const uint8_t *>(StandinTableObject(table));
            tableImages_.emplace_back(bytes, bytes + 0x70);
        }
    }

    void NewColumn(const ColumnSettings &settings) {
        columns_.push_back(NewColumnRecord(static_cast<uint8_t>(columns_.size() * 7), settings));
        model_.columns.push_back(ColumnModel{settings, {false, false, false, false}});
    }

    // ---- Steps ----

    int32_t RaiseEvent(int32_t event, const DocumentRecord *document, uint32_t column) {
        const uint32_t arguments[11] = {static_cast<uint32_t>(event),
                                        StandinEventArg2,
                                        document != nullptr ? Address(&document->lineCount) : 0x13u,
                                        document != nullptr ? Address(document->pointers.data()) : 0x14u,
                                        StandinEventArg5,
                                        column,
                                        StandinEventArg7,
                                        StandinEventArg8,
                                        StandinEventArg9,
                                        StandinEventArg10,
                                        StandinEventArg11};
        int32_t removed = 0;
        const int32_t result = StandinCallStdcall(*SalesTableSlot(), arguments, 11, &removed);
        if (removed != 44)
            Fail("the hook removed " + std::to_string(removed) + " argument bytes instead of 44");
        const int32_t expectedResult = sequence_.ownCallback ? StandinDefaultEventResult : 0;
        if (result != expectedResult)
            Fail("the hook answered " + std::to_string(result) + " instead of " + std::to_string(expectedResult));
        // Every event reaches the table's own callback with its arguments,
        // the 16-bit ones with their cells' upper halves cleared.
        const int32_t expectedEvents = sequence_.ownCallback ? 1 : 0;
        if (StandinEventCount() != expectedEvents) {
            Fail("the table's own callback was called " + std::to_string(StandinEventCount()) + " times");
        } else if (expectedEvents == 1) {
            StandinEvent got;
            StandinGetEvent(0, &got);
            for (int i = 0; i < 11; ++i) {
                const uint32_t sent = (i == 1 || i == 9) ? (arguments[i] & 0xffff) : arguments[i];
                if (got.arguments[i] != sent)
                    Fail("the table's own callback got argument " + std::to_string(i + 1) + " changed");
            }
        }
        return result;
    }

    void SetFault(HostFault fault, int32_t on) {
        if (fault == HostFault::NoAuxTable)
            StandinSetTableMissing(StandinAuxiliaryTable, on);
        else if (fault == HostFault::NoItemTable)
            StandinSetTableMissing(StandinStockItemTable, on);
        else if (fault == HostFault::NoMemory)
            StandinSetAllocMode(on);
    }

    void Perform(const Step &step) {
        switch (step.kind) {
        case StepKind::Begin: Begin(step); break;
        case StepKind::End: End(step); break;
        case StepKind::OtherEvent: RaiseEvent(step.event, nullptr, 0x16); break;
        case StepKind::Render: Render(step); break;
        case StepKind::Edit:
            StandinSetAuxText(step.text.c_str());
            model_.userText = step.text.substr(0, FieldChars);
            model_.fieldText = model_.userText;
            break;
        case StepKind::ChangeColumn: {
            SetColumnSettings(*columns_.back(), step.column, step.changed);
            ColumnModel &column = model_.columns.back();
            const ColumnSettings &to = step.column;
            if (step.changed & 1) column.host.columnCode = to.columnCode, column.takenOver[0] = false;
            if (step.changed & 2) column.host.formatFlags = to.formatFlags, column.takenOver[1] = false;
            if (step.changed & 4) column.host.styleCode = to.styleCode, column.takenOver[2] = false;
            if (step.changed & 8) column.host.attributeCode = to.attributeCode, column.takenOver[3] = false;
            break;
        }
        case StepKind::NewHeaders:
            StandinReplaceHeaderArray();
            headers_ = HostEntryPoint<const char **(__stdcall *)()>(ColumnHeadersOrdinal)();
            headerImage_.assign(headers_, headers_ + 16);
            model_.hostHeader = headers_[StandinQuantityHeaderIndex];
            model_.headerTakenOver = false;
            break;
        }
    }

    void Begin(const Step &step) {
        if (step.newColumn)
            NewColumn(step.column);
        documents_.push_back(std::make_unique<DocumentRecord>(step.lines));
        document_ = documents_.back().get();
        documentData_ = &step.lines;
        decimals_ = step.decimals;
        host_print_records::Write<int16_t>(quantityFormat_ + 61, step.decimals);
        formatImage_.assign(quantityFormat_, quantityFormat_ + 64);

        SetFault(step.fault, 1);
        RaiseEvent(step.event, document_, Address(columns_.back()->column));
        SetFault(step.fault, 0);

        // The computation: the field's text saved, the total written, the
        // factors kept for the cells; or one message and what a failure leaves.
        switch (step.fault) {
        case HostFault::NoAuxTable: model_.messages.push_back(BeginAuxMessage); break;
        case HostFault::NoItemTable: model_.messages.push_back(BeginItemMessage); break;
        case HostFault::NoMemory:
            model_.messages.push_back(BeginMemoryMessage);
            model_.factorKeys.clear();
            model_.liveBlocks = 0;
            break;
        case HostFault::None: {
            model_.factorKeys.clear();
            double total = 0.0;
            for (const LineData &line : step.lines) {
                auto found = line.high != 0 ? model_.factors.find({line.high, line.low}) : model_.factors.end();
                if (found == model_.factors.end())
                    continue;
                model_.factorKeys.push_back({line.high, line.low});
                total += static_cast<double>(line.quantity) * 0.001 / found->second;
            }
            model_.liveBlocks = 1;
            model_.fieldText = TotalText(total);
            model_.totalPending = true;
            break;
        }
        }
        // The take-over, whatever the computation did.
        ColumnModel &column = model_.columns.back();
        std::fill(std::begin(column.takenOver), std::end(column.takenOver), true);
        model_.headerTakenOver = true;
    }

    void End(const Step &step) {
        SetFault(step.fault, 1);
        RaiseEvent(EndEvent, nullptr, Address(columns_.back()->column));
        SetFault(step.fault, 0);

        ColumnModel &column = model_.columns.back();
        std::fill(std::begin(column.takenOver), std::end(column.takenOver), false);
        model_.headerTakenOver = false;
        model_.factorKeys.clear();
        model_.liveBlocks = 0;
        if (model_.totalPending) {
            if (step.fault == HostFault::NoAuxTable) {
                model_.messages.push_back(EndAuxMessage);
            } else {
                model_.fieldText = model_.userText;
                model_.totalPending = false;
            }
        }
    }

    void Render(const Step &step) {
        const LineData &printed = (*documentData_)[static_cast<size_t>(step.line)];
        CellBuffer buffer;
        std::memset(&buffer, 0xCC, sizeof buffer);
        buffer.text[CellBufferBytes - 1] = '\0';
        const uint32_t arguments[4] = {static_cast<uint32_t>(step.event),
                                       Address(document_->lines[static_cast<size_t>(step.line)].bytes + 140),
                                       Address(buffer.text), StandinRenderArg4};
        int32_t removed = 0;
        const int32_t result = StandinCallStdcall(StandinRenderSlot(), arguments, 4, &removed);
        if (removed != 16)
            Fail("the render callback removed " + std::to_string(removed) + " argument bytes instead of 16");
        const int32_t expected = step.event == 1 ? 4 : step.event == 2 ? 0xa0009 : 0;
        if (result != expected)
            Fail("render request " + std::to_string(step.event) + " answered " + std::to_string(result));

        CellBuffer untouched;
        std::memset(&untouched, 0xCC, sizeof untouched);
        untouched.text[CellBufferBytes - 1] = '\0';
        if (step.event != 4) {
            if (std::memcmp(&buffer, &untouched, sizeof buffer) != 0)
                Fail("render request " + std::to_string(step.event) + " wrote into the cell");
            return;
        }
        const std::string want = CellText(printed.quantity, decimals_, model_.FactorFor(printed.high, printed.low));
        const char *end = static_cast<const char *>(std::memchr(buffer.text, 0, sizeof buffer.text));
        const std::string got(buffer.text, end != nullptr ? static_cast<size_t>(end - buffer.text) : 0);
        if (got != want)
            Fail("the cell of line " + std::to_string(step.line) + " reads " + Quoted(got) + " instead of " +
                 Quoted(want));
        if (std::memcmp(buffer.before, untouched.before, sizeof buffer.before) != 0 ||
            std::memcmp(buffer.after, untouched.after, sizeof buffer.after) != 0)
            Fail("the render callback wrote outside the cell's buffer");
        const size_t used = want.size() + 1;
        if (std::memcmp(buffer.text + used, untouched.text + used, sizeof buffer.text - used) != 0)
            Fail("the render callback wrote past the cell's text");
    }

    // ---- Checks after every step ----

    void CheckAll() {
        if (StandinCheckHostRecords() != 0)
            for (int32_t i = 0; i < StandinFaultCount(); ++i)
                Fail(std::string("the host noticed: ") + StandinFault(i));

        std::vector<std::string> shown;
        for (int32_t i = 0; i < StandinDialogCount(); ++i) {
            StandinDialog dialog;
            StandinGetDialog(i, &dialog);
            if (dialog.kind != StandinDialogHostMessage || dialog.caption != ErrorCaption || dialog.style != 1)
                Fail("a dialog other than an error message: " + Quoted(dialog.text));
            shown.emplace_back(dialog.text);
        }
        if (shown != model_.messages) {
            std::string list;
            for (const std::string &text : shown)
                list += " " + Quoted(text);
            Fail("the messages shown were [" + list + " ] instead of " + std::to_string(model_.messages.size()));
        }

        if (StandinAuxText() != model_.fieldText)
            Fail("the field holds " + Quoted(StandinAuxText()) + " instead of " + Quoted(model_.fieldText));

        if (StandinLiveBlocks() != model_.liveBlocks)
            Fail("the host holds " + std::to_string(StandinLiveBlocks()) + " blocks of the plug-in's instead of " +
                 std::to_string(model_.liveBlocks));

        for (size_t i = 0; i < columns_.size(); ++i)
            CheckColumn(i);
        CheckHeaders();

        for (const auto &document : documents_)
            if (!document->Unchanged())
                Fail("a document line was written");
        int16_t high = 0, low = 0;
        StandinCurrentItemKey(&high, &low);
        if (high != sequence_.keyHigh || low != sequence_.keyLow)
            Fail("the host's current item key is " + std::to_string(high) + "/" + std::to_string(low));
        if (std::memcmp(quantityFormat_, formatImage_.data(), formatImage_.size()) != 0)
            Fail("the quantity format record was written");
        const int32_t tables[] = {StandinSalesTable, StandinStockItemTable, StandinAuxiliaryTable};
        for (int t = 0; t < 3; ++t) {
            const auto *bytes = static_cast<const uint8_t *>(StandinTableObject(tables[t]));
            for (size_t b = 0; b < tableImages_[t].size(); ++b)
                if (!(t == 0 && b >= 0x68 && b < 0x6c) && bytes[b] != tableImages_[t][b]) {
                    Fail("table " + std::to_string(tables[t]) + "'s object was written at +" + std::to_string(b));
                    break;
                }
        }
    }

    // Every byte of a column record is the host's, but the four settings;
    // these hold the take-over's values while it stands, else the host's.
    void CheckColumn(size_t index) {
        const ColumnModel &model = model_.columns[index];
        ColumnSettings want = model.host;
        if (model.takenOver[0]) want.columnCode = TakeOverColumnCode;
        if (model.takenOver[1]) want.formatFlags = TakeOverFormatFlags;
        if (model.takenOver[2]) want.styleCode = TakeOverStyleCode;
        if (model.takenOver[3]) want.attributeCode = TakeOverAttributeCode;
        const std::unique_ptr<ColumnRecord> expectedRecord = NewColumnRecord(static_cast<uint8_t>(index * 7), want);
        const ColumnRecord &expected = *expectedRecord;
        const ColumnRecord &got = *columns_[index];
        // The sub-record pointers differ between the two copies: compare the
        // pointers' targets' bytes, and the column's own bytes but them.
        const bool same = std::memcmp(got.column, expected.column, 38) == 0 &&
                          std::memcmp(got.column + 54, expected.column + 54, sizeof got.column - 54) == 0 &&
                          std::memcmp(got.definition, expected.definition, sizeof got.definition) == 0 &&
                          std::memcmp(got.format, expected.format, sizeof got.format) == 0 &&
                          std::memcmp(got.style, expected.style, sizeof got.style) == 0 &&
                          std::memcmp(got.attributes, expected.attributes, sizeof got.attributes) == 0;
        if (!same) {
            int16_t code, flags;
            std::memcpy(&code, got.column + 30, 2);
            std::memcpy(&flags, got.format + 6, 2);
            Fail("column " + std::to_string(index) + " holds " + std::to_string(code) + " " +
                 std::to_string(flags) + " " + std::to_string(got.style[3]) + " " +
                 std::to_string(got.attributes[3]) + " instead of " + std::to_string(want.columnCode) + " " +
                 std::to_string(want.formatFlags) + " " + std::to_string(want.styleCode) + " " +
                 std::to_string(want.attributeCode) + " (or other bytes of it were written)");
        }
    }

    void CheckHeaders() {
        for (int i = 0; i < 16; ++i)
            if (i != StandinQuantityHeaderIndex && headers_[i] != headerImage_[static_cast<size_t>(i)])
                Fail("header entry " + std::to_string(i) + " was written");
        const char *entry = headers_[StandinQuantityHeaderIndex];
        if (model_.headerTakenOver) {
            if (entry == nullptr || entry == model_.hostHeader || PackHeader != entry)
                Fail("the quantity column's header is not the plug-in's while taken over");
        } else if (entry != model_.hostHeader) {
            Fail("the quantity column's header entry is not the host's: " +
                 (entry != nullptr ? Quoted(entry) : std::string("null")));
        }
    }

    void Fail(const std::string &what) {
        if (failure_.empty())
            failure_ = "step " + std::to_string(step_ + 1) + ": " + what;
    }

    const Sequence &sequence_;
    HMODULE module_ = nullptr;
    Model model_;
    size_t step_ = 0;
    std::string failure_;
    std::vector<std::unique_ptr<ColumnRecord>> columns_;
    std::vector<std::unique_ptr<DocumentRecord>> documents_;
    DocumentRecord *document_ = nullptr;
    const std::vector<LineData> *documentData_ = nullptr;
    int16_t decimals_ = 3;
    const char **headers_ = nullptr;
    std::vector<const char *> headerImage_;
    uint8_t *quantityFormat_ = nullptr;
    std::vector<uint8_t> formatImage_;
    std::vector<std::vector<uint8_t>> tableImages_;
};

// ---- A crash inside the plug-in fails the sequence instead of the run ------------

void *volatile CrashLanding[5];
volatile DWORD CrashCode;
volatile bool CrashArmed;

LONG CALLBACK OnCrash(EXCEPTION_POINTERS *exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    const bool fatal = code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION ||
                       code == EXCEPTION_PRIV_INSTRUCTION || code == EXCEPTION_INT_DIVIDE_BY_ZERO ||
                       code == EXCEPTION_STACK_OVERFLOW || code == EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
    if (!CrashArmed || !fatal)
        return EXCEPTION_CONTINUE_SEARCH;
    CrashArmed = false;
    CrashCode = code;
    __builtin_longjmp(const_cast<void **>(CrashLanding), 1);
}

uint32_t ExceptionListHead() {
    uint32_t head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}
void SetExceptionListHead(uint32_t head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

std::string RunSequence(const Sequence &sequence) {
    // Every run computes as the plug-in's own arithmetic does: in double
    // precision, whatever mode the last run left the FPU in.
    _fpreset();
    _controlfp(_PC_53, _MCW_PC);
    const uint32_t exceptionList = ExceptionListHead();
    if (__builtin_setjmp(const_cast<void **>(CrashLanding)) != 0) {
        SetExceptionListHead(exceptionList);
        _fpreset();
        char text[80];
        std::snprintf(text, sizeof text, "step %zu: the process took exception 0x%08lX", CurrentStep + 1,
                      static_cast<unsigned long>(CrashCode));
        // Whatever the plug-in was doing is abandoned: the next run loads it afresh.
        HMODULE module = GetModuleHandleA("opakzb.dll");
        if (module != nullptr)
            FreeLibrary(module);
        return text;
    }
    CrashArmed = true;
    std::string failure;
    {
        Run run(sequence);
        failure = run.Execute();
    }
    CrashArmed = false;
    return failure;
}

// ---- Shrinking -----------------------------------------------------------------

// Leaves out runs of a sequence's parts (its steps, or one document's lines),
// from half of them down to single ones, wherever the sequence still fails.
template <typename PartsOf, typename StillFails>
bool LeaveOutRuns(Sequence &sequence, PartsOf partsOf, StillFails &stillFails) {
    bool progress = false;
    for (size_t chunk = std::max<size_t>(partsOf(sequence).size() / 2, 1);; chunk /= 2) {
        for (size_t start = 0; start + chunk <= partsOf(sequence).size();) {
            Sequence candidate = sequence;
            auto &parts = partsOf(candidate);
            parts.erase(parts.begin() + static_cast<long>(start), parts.begin() + static_cast<long>(start + chunk));
            if (stillFails(candidate)) {
                sequence = candidate;
                progress = true;
            } else {
                start += chunk;
            }
        }
        if (chunk == 1)
            return progress;
    }
}

// A shorter sequence that still fails: whole runs of steps left out, then
// single steps, then document lines, then faults and new columns made plain.
Sequence Shrink(Sequence sequence, std::string &failure, int &runs) {
    auto stillFails = [&](const Sequence &candidate) {
        if (!IsWellFormed(candidate))
            return false;
        ++runs;
        std::string result = RunSequence(candidate);
        if (result.empty())
            return false;
        failure = result;
        return true;
    };
    bool progress = true;
    while (progress) {
        progress = LeaveOutRuns(sequence, [](Sequence &c) -> std::vector<Step> & { return c.steps; }, stillFails);
        for (size_t i = 0; i < sequence.steps.size(); ++i)
            if (sequence.steps[i].kind == StepKind::Begin)
                progress |= LeaveOutRuns(
                    sequence, [i](Sequence &c) -> std::vector<LineData> & { return c.steps[i].lines; }, stillFails);
        // Plainer settings, one at a time: each says whether it changed anything.
        std::vector<std::function<bool(Sequence &)>> plainer = {
            [](Sequence &c) { return std::exchange(c.ownCallback, true) != true; },
            [](Sequence &c) { return !std::exchange(c.firstText, std::string()).empty(); },
        };
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            const bool begin = sequence.steps[i].kind == StepKind::Begin;
            plainer.push_back(
                [i](Sequence &c) { return std::exchange(c.steps[i].fault, HostFault::None) != HostFault::None; });
            if (!begin)
                continue;
            plainer.push_back([i](Sequence &c) { return std::exchange(c.steps[i].newColumn, false); });
            plainer.push_back([i](Sequence &c) { return std::exchange(c.steps[i].event, 2009) != 2009; });
            plainer.push_back([i](Sequence &c) { return std::exchange(c.steps[i].decimals, int16_t{3}) != 3; });
        }
        for (const auto &makePlainer : plainer) {
            Sequence candidate = sequence;
            if (makePlainer(candidate) && stillFails(candidate)) {
                sequence = candidate;
                progress = true;
            }
        }
        for (size_t i = sequence.items.size(); i-- > 0 && sequence.items.size() > 1;) {
            Sequence candidate = sequence;
            candidate.items.erase(candidate.items.begin() + static_cast<long>(i));
            if (stillFails(candidate)) {
                sequence = candidate;
                progress = true;
            }
        }
    }
    return sequence;
}

// ---- The command -----------------------------------------------------------------

struct Options {
    double seconds = 20;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string regressions;
    std::string found;
    std::string replay;
};

bool ReadFile(const std::string &path, std::string &text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// Splits a 64-bit seed into the seeds of its sequences.
uint64_t SequenceSeed(uint64_t seed, uint64_t index) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void KeepCase(const std::string &keepIn, const std::string &comment, const std::string &name,
              const Sequence &sequence) {
    std::ofstream out(keepIn, std::ios::binary | std::ios::app);
    out << "\n# " << comment << "\ncase " << name << "\n" << SequenceText(sequence);
}

int ReportFailure(const std::string &origin, const Sequence &sequence, const std::string &failure,
                  const std::string &keepIn = std::string(), const std::string &name = "NAME") {
    std::printf("FAILED: %s\n  %s\n  %zu steps; shrinking...\n", origin.c_str(), failure.c_str(),
                sequence.steps.size());
    std::fflush(stdout);
    // Kept before shrinking too: shrinking that hangs, dies or runs out of
    // the test's time must not lose the case to a retry on new sequences.
    if (!keepIn.empty())
        KeepCase(keepIn, origin + ", unshrunk\n# " + failure, name + "-unshrunk", sequence);
    std::string shrunkFailure = failure;
    int runs = 0;
    const Sequence shrunk = Shrink(sequence, shrunkFailure, runs);
    std::printf("  shrunk in %d runs to %zu steps, which fail with:\n  %s\n"
                "  Keep it as a regression case: add these lines to tests/model/regressions.txt\n"
                "case %s\n%s",
                runs, shrunk.steps.size(), shrunkFailure.c_str(), name.c_str(), SequenceText(shrunk).c_str());
    if (!keepIn.empty()) {
        KeepCase(keepIn, origin + "\n# " + shrunkFailure, name, shrunk);
        std::printf("  (added to %s, which every run tries first)\n", keepIn.c_str());
    }
    std::fflush(stdout);
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--seconds" && hasValue) {
            options.seconds = std::atof(argv[++i]);
        } else if (argument == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
            options.seedGiven = true;
        } else if (argument == "--regressions" && hasValue) {
            options.regressions = argv[++i];
        } else if (argument == "--found" && hasValue) {
            options.found = argv[++i];
        } else if (argument == "--replay" && hasValue) {
            options.replay = argv[++i];
        } else {
            std::fprintf(stderr, "usage: print_model_test [--seconds N] [--seed S] [--regressions FILE] "
                                 "[--found FILE] [--replay FILE]\n");
            return 2;
        }
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    AddVectoredExceptionHandler(1, &OnCrash);

    // The random sequence under way stands in a file of its own while it
    // runs: a run that ended inside one (a hang stopped by the time limit, or
    // the process's death) leaves it there, and the next run keeps it.
    const std::string running = options.found.empty() ? std::string() : options.found + ".running";
    std::string leftOver;
    if (!running.empty() && ReadFile(running, leftOver)) {
        std::string error;
        for (const NamedSequence &named : ParseSequences(leftOver, error))
            KeepCase(options.found, "a run ended inside this sequence (a hang or the process's death)",
                     named.name, named.sequence);
        DeleteFileA(running.c_str());
    }

    int status = 0;
    for (const std::string &path : {options.regressions, options.found, options.replay}) {
        if (path.empty())
            continue;
        std::string text, error;
        if (path == options.found && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        if (!ReadFile(path, text)) {
            std::printf("cannot read %s\n", path.c_str());
            return 2;
        }
        const std::vector<NamedSequence> cases = ParseSequences(text, error);
        if (!error.empty()) {
            std::printf("%s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
        for (const NamedSequence &named : cases) {
            if (!IsWellFormed(named.sequence)) {
                std::printf("%s: case %s is not a sequence the plug-in can be held to\n", path.c_str(),
                            named.name.c_str());
                if (path != options.found)
                    status = 1;
                continue;
            }
            const std::string failure = RunSequence(named.sequence);
            if (!failure.empty())
                status = ReportFailure("case " + named.name + " of " + path, named.sequence, failure);
        }
        std::printf("%s: %zu cases tried\n", path.c_str(), cases.size());
    }
    if (!options.replay.empty()) {
        StandinResetSettings();
        return status;
    }

    if (!options.seedGiven)
        options.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::printf("random sequences from seed %llu for %g s\n", static_cast<unsigned long long>(options.seed),
                options.seconds);
    const auto start = std::chrono::steady_clock::now();
    uint64_t sequences = 0, steps = 0, faults = 0;
    while (status == 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
                              options.seconds) {
        const uint64_t seed = SequenceSeed(options.seed, sequences);
        const Sequence sequence = GenerateSequence(seed);
        ++sequences;
        steps += sequence.steps.size();
        for (const Step &step : sequence.steps)
            faults += step.fault != HostFault::None;
        if (!IsWellFormed(sequence)) {
            std::printf("the generator made a sequence it may not (seed %llu)\n", static_cast<unsigned long long>(seed));
            status = 1;
            break;
        }
        if (!running.empty()) {
            std::ofstream out(running, std::ios::binary | std::ios::trunc);
            out << "case running-" << seed << "\n" << SequenceText(sequence);
        }
        const std::string failure = RunSequence(sequence);
        if (!failure.empty()) {
            char origin[160];
            std::snprintf(origin, sizeof origin, "sequence %llu of seed %llu (its own seed %llu)",
                          static_cast<unsigned long long>(sequences - 1),
                          static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(seed));
            status = ReportFailure(origin, sequence, failure, options.found, "found-" + std::to_string(seed));
        }
    }
    if (!running.empty())
        DeleteFileA(running.c_str());
    std::printf("%llu sequences, %llu steps, %llu of them with a host fault: %s\n",
                static_cast<unsigned long long>(sequences), static_cast<unsigned long long>(steps),
                static_cast<unsigned long long>(faults), status == 0 ? "all held" : "FAILED");
    StandinResetSettings();
    return status;
}
