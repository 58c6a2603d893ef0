// Printing a sales document as the host does: the begin event through table
// 45's callback, each line's quantity cell (from the render callback when the
// column is rendered by callback, else formatted by the host), the footer with
// uwagi1_40x1 as the print template shows it, and event 2013. Afterwards the
// host checks that nothing of its own was written.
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

// The records of one printout; they live only while it prints.
struct PrintObjects {
    PrintColumnRecord column;
    ColumnDefinitionRecord definition;
    ColumnFormatRecord format;
    ColumnStyleRecord style;
    ColumnAttributesRecord attributes;
    std::vector<SalesLine> lines;
    std::vector<SalesLine *> linePointers;
    int32_t lineCount;
};

std::string Padded(const std::string &text, int width, bool right) {
    if (static_cast<int>(text.size()) >= width)
        return text;
    const std::string padding(static_cast<std::size_t>(width) - text.size(), ' ');
    return right ? padding + text : text + padding;
}

std::string HeaderText(int index) {
    if (index < 0 || index >= HeaderCount) {
        Fault("the quantity column's headerIndex is outside the header array");
        return std::string();
    }
    if (host.headers[index] == nullptr) {
        Fault("the header array's entry " + std::to_string(index) + " is null while printing");
        return std::string();
    }
    return host.headers[index];
}

void CaptureColumn(const PrintObjects &print, StandinColumn &column, std::string &header) {
    const int index = print.definition.headerIndex;
    const char *entry = index >= 0 && index < HeaderCount ? host.headers[index] : nullptr;
    header = entry != nullptr ? entry : "";
    column = StandinColumn{print.column.columnCode, print.format.formatFlags, print.style.styleCode,
                           print.attributes.attributeCode, entry, header.c_str()};
}

int32_t RaiseEvent(int32_t event, PrintObjects &print, bool withLines) {
    const EventCallback callback = host.salesTable.callback;
    if (callback == nullptr)
        return 0;
    const uint32_t arguments[11] = {
        static_cast<uint32_t>(event),
        StandinEventArg2,
        withLines ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&print.lineCount)) : 0u,
        withLines ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(print.linePointers.data())) : 0u,
        StandinEventArg5,
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&print.column)),
        StandinEventArg7,
        StandinEventArg8,
        StandinEventArg9,
        StandinEventArg10,
        StandinEventArg11,
    };
    int32_t removed = 0;
    const int32_t result = CallPlugin(reinterpret_cast<const void *>(callback), arguments, 11, &removed);
    if (removed != 44)
        Fault("table 45's event callback removed " + std::to_string(removed) + " argument bytes at event " +
              std::to_string(event) + " instead of 44");
    return result;
}

std::string QuantityCell(SalesLine &line, const PrintObjects &print) {
    if (host.renderSlot == nullptr || print.column.columnCode != StandinRenderedByCallback)
        return FormatQuantity(line.quantity, host.quantityFormat.quantityDecimals);
    char text[RenderBufferBytes];
    std::memset(text, StandinRenderBufferFill, sizeof text);
    text[RenderBufferBytes - 1] = '\0';
    const uint32_t arguments[4] = {
        StandinRenderRequestCellText,
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&line.quantity)),
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)),
        StandinRenderArg4,
    };
    int32_t removed = 0;
    CallPlugin(reinterpret_cast<const void *>(host.renderSlot), arguments, 4, &removed);
    if (removed != 16)
        Fault("the render callback removed " + std::to_string(removed) + " argument bytes instead of 16");
    if (text[RenderBufferBytes - 1] != '\0') {
        Fault("the render callback wrote past its 1024-byte buffer");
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
    FillPrintColumn(print.column, print.definition, print.format, print.style, print.attributes);

    print.lines.resize(static_cast<std::size_t>(document.lineCount));
    for (int32_t i = 0; i < document.lineCount; ++i) {
        const StandinLine &from = document.lines[i];
        SalesLine &line = print.lines[static_cast<std::size_t>(i)];
        FillOwnBytes(&line, sizeof line, LineFillSeed(i));
        const std::string name =
            from.name != nullptr ? from.name : host.items[{from.itemKeyHigh, from.itemKeyLow}].name;
        const std::size_t length = name.size() < sizeof line.name ? name.size() : sizeof line.name - 1;
        std::memcpy(line.name, name.data(), length);
        line.name[length] = '\0';
        line.quantity = from.quantity;
        line.itemKeyLow = from.itemKeyLow;
        line.itemKeyHigh = from.itemKeyHigh;
        print.linePointers.push_back(&line);
    }
    print.lineCount = document.lineCount;
}

} // namespace

extern "C" int32_t __cdecl StandinPrintDocument(const StandinDocument *document) {
    if (!WellFormed(document))
        return -1;
    if (document->auxText != nullptr)
        StandinSetAuxText(document->auxText);
    host.quantityFormat.quantityDecimals = document->quantityDecimals;

    auto print = std::make_unique<PrintObjects>();
    BuildPrintObjects(*document, *print);
    const std::vector<uint8_t> columnBefore = Snapshot(&print->column, sizeof print->column);
    const std::vector<uint8_t> definitionBefore = Snapshot(&print->definition, sizeof print->definition);
    const std::vector<uint8_t> formatBefore = Snapshot(&print->format, sizeof print->format);
    const std::vector<uint8_t> styleBefore = Snapshot(&print->style, sizeof print->style);
    const std::vector<uint8_t> attributesBefore = Snapshot(&print->attributes, sizeof print->attributes);
    const std::vector<uint8_t> linesBefore =
        Snapshot(print->lines.data(), print->lines.size() * sizeof(SalesLine));
    const std::vector<SalesLine *> pointersBefore = print->linePointers;
    const std::vector<uint8_t> salesTableBefore = Snapshot(&host.salesTable, sizeof host.salesTable);
    const std::vector<uint8_t> itemTableBefore = Snapshot(&host.itemTable, sizeof host.itemTable);
    const std::vector<uint8_t> auxTableBefore = Snapshot(&host.auxTable, sizeof host.auxTable);
    const std::vector<uint8_t> formatRecordBefore = Snapshot(&host.quantityFormat, sizeof host.quantityFormat);
    const std::vector<uint8_t> headersBefore = Snapshot(host.headers, HeaderCount * sizeof *host.headers);

    const int32_t beginEvent = document->beginEvent != 0 ? document->beginEvent : StandinPrintBeginEvent;
    host.beginResult = RaiseEvent(beginEvent, *print, true);
    CaptureColumn(*print, host.columnDuringPrint, host.headerDuringPrint);

    std::string out;
    out += document->title != nullptr ? document->title : "";
    out += '\n' + std::string(RuleWidth, '=') + '\n';
    out += Padded(HeaderText(0), NumberWidth, false) + ' ' + Padded(HeaderText(1), NameWidth, false) + ' ' +
           Padded(HeaderText(print->definition.headerIndex), QuantityWidth, true) + '\n';
    out += std::string(RuleWidth, '-') + '\n';
    for (std::size_t i = 0; i < print->lines.size(); ++i) {
        SalesLine &line = *print->linePointers[i];
        out += Padded(std::to_string(i + 1), NumberWidth, true) + ' ' + Padded(line.name, NameWidth, false) + ' ' +
               Padded(QuantityCell(line, *print), QuantityWidth, true) + '\n';
    }
    out += std::string(RuleWidth, '-') + '\n';
    out += StandinFooterLabel + std::string(StandinAuxText()) + '\n';

    host.endResult = RaiseEvent(StandinPrintEndEvent, *print, false);
    CaptureColumn(*print, host.columnAfterPrint, host.headerAfterPrint);

    CheckUnchanged("the print column", &print->column, columnBefore, {{30, 32}});
    CheckUnchanged("the column definition", &print->definition, definitionBefore);
    CheckUnchanged("the column format", &print->format, formatBefore, {{6, 8}});
    CheckUnchanged("the column style", &print->style, styleBefore, {{3, 4}});
    CheckUnchanged("the column attributes", &print->attributes, attributesBefore, {{3, 4}});
    CheckUnchanged("the document lines", print->lines.data(), linesBefore);
    if (print->linePointers != pointersBefore || print->lineCount != document->lineCount)
        Fault("damaged: the line array or the line count");
    CheckUnchanged("table 45's object", &host.salesTable, salesTableBefore, {{offsetof(TableObject, callback), offsetof(TableObject, callback) + sizeof(EventCallback)}});
    CheckUnchanged("table 49's object", &host.itemTable, itemTableBefore);
    CheckUnchanged("table 62's object", &host.auxTable, auxTableBefore);
    CheckUnchanged("the quantity format record", &host.quantityFormat, formatRecordBefore);
    const std::size_t entry = static_cast<std::size_t>(StandinQuantityHeaderIndex) * sizeof(const char *);
    CheckUnchanged("the header array", host.headers, headersBefore, {{entry, entry + sizeof(const char *)}});
    CheckHostRecords();

    host.lastPrintout = out;
    return static_cast<int32_t>(out.size());
}
