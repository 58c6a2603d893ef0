// The stand-in's part of printing a document (the printout is the core's,
// host/host_print.cpp): the document checked and its lines' storage made,
// the quantity column noted after each event, and the printout kept for
// StandinLastPrintout.
#include "standin/veltra_state.h"

#include "host/text_builder.h"

#include <memory>

using namespace standin;

namespace {

// The lines, their pointers and the guard's copies of both, which live only
// while the document prints.
struct PrintStorage {
    std::vector<SalesLine> lines, linesCopy;
    std::vector<SalesLine *> linePointers, linePointersCopy;
};

std::string printing; // the printout so far

// Checks everything that StandinPrintDocument later relies on. A document of no lines passes even
// with a null lines pointer. A line without a name passes only when its key is in the item store,
// so the later host.items lookup finds an entry and never adds an empty one.
bool WellFormed(const StandinDocument *document) {
    if (document == nullptr || document->lineCount < 0 || (document->lineCount > 0 && document->lines == nullptr))
        return false;
    for (int32_t i = 0; i < document->lineCount; ++i) {
        const StandinLine &line = document->lines[i];
        if (line.name == nullptr && host.items.count({line.itemKeyHigh, line.itemKeyLow}) == 0)
            return false;
    }
    return true;
}

// An index outside the header array, or a null entry in it, gives an empty header text, while the
// column still keeps the entry pointer itself (null in both cases).
void CaptureColumn(const PrintRecords &print, StandinColumn &column, std::string &header) {
    const int index = print.definition.headerIndex;
    const char *entry = index >= 0 && index < HeaderCount ? hostRecords.headers[index] : nullptr;
    header = entry != nullptr ? entry : "";
    // The column keeps a pointer into header, so header is filled first and must live as long as
    // the column; both callers pass a pair of members of host.
    column = StandinColumn{print.column.columnCode, print.format.formatFlags, print.style.styleCode,
                           print.attributes.attributeCode, entry, header.c_str()};
}

} // namespace

// Each line ends in one newline, the last one too: the lines "ab" and "c" make a printout of 5
// bytes.
void ShellPrintLine(TextBuilder &line) {
    printing.append(line.bytes, line.length);
    printing += '\n';
}

void ShellPrintEventDone(bool begin, const PrintRecords &print) {
    if (begin)
        CaptureColumn(print, host.columnDuringPrint, host.headerDuringPrint);
    else
        CaptureColumn(print, host.columnAfterPrint, host.headerAfterPrint);
}

extern "C" int32_t __cdecl StandinPrintDocument(const StandinDocument *document) {
    // Refused before anything is changed, so the settings and the last printout stay as they were.
    if (!WellFormed(document))
        return -1;
    if (document->auxText != nullptr)
        StandinSetAuxText(document->auxText);
    StandinSetQuantityDecimals(document->quantityDecimals);

    const std::size_t count = static_cast<std::size_t>(document->lineCount);
    std::vector<PrintedLine> lines(count);
    for (std::size_t i = 0; i < count; ++i) {
        const StandinLine &from = document->lines[i];
        lines[i] = {from.itemKeyHigh, from.itemKeyLow, from.quantity,
                    from.name != nullptr ? from.name : host.items[{from.itemKeyHigh, from.itemKeyLow}].name.c_str()};
    }
    // The vectors get their full size before their addresses go into the print records; a later
    // resize could move them and leave those pointers dangling.
    auto storage = std::make_unique<PrintStorage>();
    storage->lines.resize(count);
    storage->linesCopy.resize(count);
    storage->linePointers.resize(count);
    storage->linePointersCopy.resize(count);
    auto print = std::make_unique<PrintRecords>();
    print->lines = storage->lines.data();
    print->linesCopy = storage->linesCopy.data();
    print->linePointers = storage->linePointers.data();
    print->linePointersCopy = storage->linePointersCopy.data();
    print->lineRoom = document->lineCount;

    printing.clear();
    PrintResults results{};
    PrintDocument(*print, document->title != nullptr ? document->title : "", lines.data(), document->lineCount,
                  document->beginEvent != 0 ? document->beginEvent : StandinPrintBeginEvent, results);
    host.beginResult = results.beginResult;
    host.endResult = results.endResult;
    // Checked while the print records and their storage still exist; both are freed when this
    // function returns.
    CheckHostRecords();

    host.lastPrintout = printing;
    printing.clear();
    return static_cast<int32_t>(host.lastPrintout.size());
}
