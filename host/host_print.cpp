// Printing a sales document as the host does: the begin event through table
// 45's callback, each line's quantity cell (from the render callback when the
// column is rendered by callback, else formatted by the host), the footer with
// uwagi1_40x1 as the print template shows it, and event 2013. The guard looks
// at the printout's records after every call into the plug-in. The text
// builders stand in static storage: the frames of a freestanding host stay
// below a page, which needs no stack probe.
#include "host/host_core.h"

#include "host/host_record_fill.h"
#include "host/text_builder.h"

namespace {

constexpr int NumberWidth = StandinNumberWidth;
constexpr int NameWidth = StandinNameWidth;
constexpr int QuantityWidth = StandinQuantityWidth;
constexpr int RuleWidth = StandinRuleWidth;
constexpr int RenderBufferBytes = StandinRenderBufferBytes;

void Padded(TextBuilder &line, const char *text, int width, bool right) {
    const int length = static_cast<int>(TextLength(text));
    for (int i = length; right && i < width; ++i)
        Append(line, " ");
    Append(line, text);
    for (int i = length; !right && i < width; ++i)
        Append(line, " ");
}

void Rule(char c) {
    static TextBuilder line;
    Clear(line);
    for (int i = 0; i < RuleWidth; ++i)
        AppendBytes(line, &c, 1);
    ShellPrintLine(line);
}

const char *HeaderText(int index) {
    if (index < 0 || index >= HeaderCount) {
        RaiseHostFault(FaultHostCallMisused, "the quantity column's headerIndex is outside the header array");
        return "";
    }
    const char *entry = hostRecords.headers[index];
    if (entry == nullptr) {
        static TextBuilder sentence;
        Clear(sentence);
        Append(sentence, "the header array's entry ");
        AppendDecimal(sentence, index);
        Append(sentence, " is null while printing");
        RaiseHostFault(FaultHostCallMisused, Terminated(sentence));
    }
    return entry != nullptr ? entry : "";
}

uint32_t Cell(const void *pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

int32_t RaiseEvent(int32_t event, PrintRecords &print, bool withLines) {
    const EventCallback callback = hostRecords.salesTable.callback;
    if (callback == nullptr)
        return 0;
    const uint32_t arguments[11] = {
        static_cast<uint32_t>(event), StandinEventArg2, withLines ? Cell(&print.lineCount) : 0u,
        withLines ? Cell(print.linePointers) : 0u, StandinEventArg5, Cell(&print.column), StandinEventArg7,
        StandinEventArg8, StandinEventArg9, StandinEventArg10, StandinEventArg11,
    };
    return CallPlugin(reinterpret_cast<const void *>(callback), arguments, 11, "table 45's event callback", -1,
                      nullptr);
}

// The quantity as the host writes it: decimals places, half away from zero,
// a decimal comma.
void FormatQuantity(TextBuilder &text, int32_t thousandths, int decimals) {
    uint32_t magnitude = thousandths < 0 ? 0u - static_cast<uint32_t>(thousandths) : static_cast<uint32_t>(thousandths);
    uint32_t whole, fraction, scale = 1;
    int fractionDigits = decimals < 3 ? decimals : 3;
    for (int i = 0; i < fractionDigits; ++i)
        scale *= 10;
    if (decimals < 3) {
        uint32_t divisor = 1;
        for (int i = decimals; i < 3; ++i)
            divisor *= 10;
        magnitude = magnitude / divisor + (magnitude % divisor >= divisor / 2 ? 1 : 0);
    }
    whole = magnitude / scale;
    fraction = magnitude % scale;
    if (thousandths < 0 && magnitude != 0)
        Append(text, "-");
    AppendDecimal(text, static_cast<int32_t>(whole));
    if (decimals > 0) {
        Append(text, ",");
        for (uint32_t place = scale / 10; place > 0; place /= 10)
            AppendDecimal(text, static_cast<int32_t>(fraction / place % 10));
        for (int i = 3; i < decimals; ++i)
            Append(text, "0");
    }
}

void QuantityCell(TextBuilder &line, int32_t index, SalesLine &salesLine, const PrintRecords &print) {
    const RenderCallback render = hostRecords.renderSlot;
    if (render == nullptr || print.column.columnCode != StandinRenderedByCallback) {
        static TextBuilder cell;
        Clear(cell);
        FormatQuantity(cell, salesLine.quantity, hostRecords.quantityFormat.quantityDecimals);
        Padded(line, Terminated(cell), QuantityWidth, true);
        return;
    }
    static char text[RenderBufferBytes];
    for (char &c : text)
        c = static_cast<char>(StandinRenderBufferFill);
    text[RenderBufferBytes - 1] = '\0';
    const uint32_t arguments[4] = {StandinRenderRequestCellText, Cell(&salesLine.quantity), Cell(text),
                                   StandinRenderArg4};
    CallPlugin(reinterpret_cast<const void *>(render), arguments, 4, "the render callback", index, nullptr);
    if (text[RenderBufferBytes - 1] != '\0') {
        RaiseHostFault(FaultRenderBufferOverrun, "the render callback wrote past its 1024-byte buffer");
        text[RenderBufferBytes - 1] = '\0';
    }
    Padded(line, text, QuantityWidth, true);
}

void FillPrintRecords(PrintRecords &print, const PrintedLine *lines, int32_t count) {
    FillPrintColumn(print.column, print.definition, print.format, print.style, print.attributes);
    for (int32_t i = 0; i < print.lineRoom; ++i) {
        SalesLine &line = print.lines[i];
        FillOwnBytes(&line, sizeof line, LineFillSeed(i));
        print.linePointers[i] = &line;
        if (i >= count)
            continue;
        CopyText(line.name, lines[i].name, sizeof line.name);
        line.quantity = lines[i].quantity;
        line.itemKeyLow = lines[i].keyLow;
        line.itemKeyHigh = lines[i].keyHigh;
    }
    print.lineCount = count;
}

} // namespace

void PrintDocument(PrintRecords &print, const char *title, const PrintedLine *lines, int32_t count,
                   int32_t beginEvent, PrintResults &results) {
    static TextBuilder line;
    FillPrintRecords(print, lines, count);
    GuardPrintRecords(&print);

    results.beginResult = RaiseEvent(beginEvent, print, true);
    ShellPrintEventDone(true, print);
    Clear(line);
    Append(line, title);
    ShellPrintLine(line);
    Rule('=');
    Clear(line);
    Padded(line, HeaderText(0), NumberWidth, false);
    Append(line, " ");
    Padded(line, HeaderText(1), NameWidth, false);
    Append(line, " ");
    Padded(line, HeaderText(print.definition.headerIndex), QuantityWidth, true);
    ShellPrintLine(line);
    Rule('-');
    for (int32_t i = 0; i < count; ++i) {
        SalesLine &salesLine = *print.linePointers[i];
        static TextBuilder number;
        Clear(number);
        AppendDecimal(number, i + 1);
        Clear(line);
        Padded(line, Terminated(number), NumberWidth, true);
        Append(line, " ");
        Padded(line, salesLine.name, NameWidth, false);
        Append(line, " ");
        QuantityCell(line, i, salesLine, print);
        ShellPrintLine(line);
    }
    Rule('-');
    Clear(line);
    Append(line, StandinFooterLabel);
    Append(line, hostRecords.auxStored.uwagi1_40x1);
    ShellPrintLine(line);
    results.endResult = RaiseEvent(StandinPrintEndEvent, print, false);
    ShellPrintEventDone(false, print);
    GuardPrintRecords(nullptr);
}
