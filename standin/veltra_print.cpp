// Printing a sales document as the host does: the begin event through table
// 45's callback, each line's quantity cell (from the render callback when the
// column is rendered by callback, else formatted by the host), the footer with
// uwagi1_40x1 as the print template shows it, and event 2013. The core's
// guard looks at the printout's records after every call into the plug-in.
#include "standin/veltra_state.h"

#include <cstring>
#include <memory>

using namespace standin;

namespace {

constexpr int NumberWidth = StandinNumberWidth;
constexpr int NameWidth = StandinNameWidth;
constexpr int QuantityWidth = StandinQuantityWidth;
constexpr int RuleWidth = StandinRuleWidth;
constexpr int RenderBufferBytes = StandinRenderBufferBytes;

// The records of one printout, which live only while it prints: the core's,
// with the lines, their pointers and the guard's copies of both here.
struct PrintObjects {
    PrintRecords records;
    std::vector<SalesLine> lines, linesCopy;
    std::vector<SalesLine *> linePointers, linePointersCopy;
};

std::string Padded(const std::string &text, int width, bool right) {
    if (static_cast<int>(text.size()) >= width)
        return text;
    const std::string padding(static_cast<std::size_t>(width) - text.size(), ' ');
    return right ? padding + text : text + padding;
}

std::string HeaderText(int index) {
    if (index < 0 || index >= HeaderCount) {
        Fault(FaultHostCallMisused, "the quantity column's headerIndex is outside the header array");
        return std::string();
    }
    if (hostRecords.headers[index] == nullptr) {
        Fault(FaultHostCallMisused, "the header array's entry " + std::to_string(index) + " is null while printing");
        return std::string();
    }
    return hostRecords.headers[index];
}

void CaptureColumn(const PrintRecords &print, StandinColumn &column, std::string &header) {
    const int index = print.definition.headerIndex;
    const char *entry = index >= 0 && index < HeaderCount ? hostRecords.headers[index] : nullptr;
    header = entry != nullptr ? entry : "";
    column = StandinColumn{print.column.columnCode, print.format.formatFlags, print.style.styleCode,
                           print.attributes.attributeCode, entry, header.c_str()};
}

int32_t RaiseEvent(int32_t event, PrintRecords &print, bool withLines) {
    const EventCallback callback = hostRecords.salesTable.callback;
    if (callback == nullptr)
        return 0;
    const uint32_t arguments[11] = {
        static_cast<uint32_t>(event),
        StandinEventArg2,
        withLines ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&print.lineCount)) : 0u,
        withLines ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(print.linePointers)) : 0u,
        StandinEventArg5,
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&print.column)),
        StandinEventArg7,
        StandinEventArg8,
        StandinEventArg9,
        StandinEventArg10,
        StandinEventArg11,
    };
    return CallPlugin(reinterpret_cast<const void *>(callback), arguments, 11, "table 45's event callback", -1,
                      nullptr);
}

std::string QuantityCell(int32_t index, SalesLine &line, const PrintRecords &print) {
    const RenderCallback render = hostRecords.renderSlot;
    if (render == nullptr || print.column.columnCode != StandinRenderedByCallback)
        return FormatQuantity(line.quantity, hostRecords.quantityFormat.quantityDecimals);
    char text[RenderBufferBytes];
    std::memset(text, StandinRenderBufferFill, sizeof text);
    text[RenderBufferBytes - 1] = '\0';
    const uint32_t arguments[4] = {
        StandinRenderRequestCellText,
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&line.quantity)),
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)),
        StandinRenderArg4,
    };
    CallPlugin(reinterpret_cast<const void *>(render), arguments, 4, "the render callback", index, nullptr);
    if (text[RenderBufferBytes - 1] != '\0') {
        Fault(FaultRenderBufferOverrun, "the render callback wrote past its 1024-byte buffer");
        text[RenderBufferBytes - 1] = '\0';
    }
    return text;
}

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

void BuildPrintObjects(const StandinDocument &document, PrintObjects &print) {
    PrintRecords &records = print.records;
    FillPrintColumn(records.column, records.definition, records.format, records.style, records.attributes);
    const std::size_t count = static_cast<std::size_t>(document.lineCount);
    print.lines.resize(count);
    print.linesCopy.resize(count);
    print.linePointers.resize(count);
    print.linePointersCopy.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const StandinLine &from = document.lines[i];
        SalesLine &line = print.lines[i];
        FillOwnBytes(&line, sizeof line, LineFillSeed(static_cast<int>(i)));
        const std::string name =
            from.name != nullptr ? from.name : host.items[{from.itemKeyHigh, from.itemKeyLow}].name;
        const std::size_t length = name.size() < sizeof line.name ? name.size() : sizeof line.name - 1;
        std::memcpy(line.name, name.data(), length);
        line.name[length] = '\0';
        line.quantity = from.quantity;
        line.itemKeyLow = from.itemKeyLow;
        line.itemKeyHigh = from.itemKeyHigh;
        print.linePointers[i] = &line;
    }
    records.lines = print.lines.data();
    records.linePointers = print.linePointers.data();
    records.linesCopy = print.linesCopy.data();
    records.linePointersCopy = print.linePointersCopy.data();
    records.lineRoom = document.lineCount;
    records.lineCount = document.lineCount;
}

} // namespace

extern "C" int32_t __cdecl StandinPrintDocument(const StandinDocument *document) {
    if (!WellFormed(document))
        return -1;
    if (document->auxText != nullptr)
        StandinSetAuxText(document->auxText);
    StandinSetQuantityDecimals(document->quantityDecimals);

    auto objects = std::make_unique<PrintObjects>();
    BuildPrintObjects(*document, *objects);
    PrintRecords &print = objects->records;
    GuardPrintRecords(&print);

    const int32_t beginEvent = document->beginEvent != 0 ? document->beginEvent : StandinPrintBeginEvent;
    host.beginResult = RaiseEvent(beginEvent, print, true);
    CaptureColumn(print, host.columnDuringPrint, host.headerDuringPrint);

    std::string out;
    out += document->title != nullptr ? document->title : "";
    out += '\n' + std::string(RuleWidth, '=') + '\n';
    out += Padded(HeaderText(0), NumberWidth, false) + ' ' + Padded(HeaderText(1), NameWidth, false) + ' ' +
           Padded(HeaderText(print.definition.headerIndex), QuantityWidth, true) + '\n';
    out += std::string(RuleWidth, '-') + '\n';
    for (int32_t i = 0; i < document->lineCount; ++i) {
        SalesLine &line = *print.linePointers[i];
        out += Padded(std::to_string(i + 1), NumberWidth, true) + ' ' + Padded(line.name, NameWidth, false) + ' ' +
               Padded(QuantityCell(i, line, print), QuantityWidth, true) + '\n';
    }
    out += std::string(RuleWidth, '-') + '\n';
    out += StandinFooterLabel + std::string(StandinAuxText()) + '\n';

    host.endResult = RaiseEvent(StandinPrintEndEvent, print, false);
    CaptureColumn(print, host.columnAfterPrint, host.headerAfterPrint);
    GuardPrintRecords(nullptr);
    CheckHostRecords();

    host.lastPrintout = out;
    return static_cast<int32_t>(out.size());
}
