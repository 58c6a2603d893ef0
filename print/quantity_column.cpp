// Taking over the quantity column when printing begins, and composing its
// cells while the host prints.
#include "print/quantity_column.h"

#include "frame/frame.h"
#include "frame/host_api.h"
#include "print/cell_text.h"
#include "print/package_computation.h"
#include "print/print_texts.h"
#include "print/text_copy.h"

ColumnState SavedColumnState;

namespace {

// Quantities are thousandths of a unit: the natural precision when the host
// cannot say how many decimals it prints.
constexpr int16_t DecimalsWithoutFormat = 3;

int16_t QuantityDecimals() {
    auto *format = static_cast<const QuantityFormatRecord *>(QuantityFormat());
    return format != nullptr ? format->quantityDecimals : DecimalsWithoutFormat;
}

} // namespace

void TakeOverQuantityColumn(PrintColumn *column) {
    if (CellRenderCallback *slot = ColumnRenderSlot())
        *slot = &RenderQuantityCell;

    // Printing that begins again before it ended finds the column already
    // taken over: its own settings are saved from the first time.
    if (!SavedColumnState.takenOver) {
        SavedColumnState.styleCode = column->style->styleCode;
        SavedColumnState.formatFlags = column->format->formatFlags;
        SavedColumnState.columnCode = column->columnCode;
        SavedColumnState.attributeCode = column->attributes->attributeCode;
        const char **headers = ColumnHeaders();
        SavedColumnState.headerText = headers != nullptr ? headers[column->definition->headerIndex] : nullptr;
        SavedColumnState.takenOver = true;
    }

    column->style->styleCode = static_cast<uint8_t>(ColumnStyleCode);
    column->format->formatFlags = TakenOverFormatFlags;
    column->columnCode = TakenOverColumnCode;
    column->attributes->attributeCode = TakenOverAttributeCode;

    if (const char **headers = ColumnHeaders())
        headers[column->definition->headerIndex] = print_texts::QuantityPackHeader;
}

extern "C" int32_t __stdcall RenderQuantityCell(int32_t request, void *field, char *text, uint32_t) {
    switch (request) {
    case CellRequestKind:
        return CellKindAnswer;
    case CellRequestStyle:
        return CellStyleAnswer;
    case CellRequestText:
        break;
    default:
        return 0;
    }

    // The column is bound to the line's quantity, which lies 140 bytes into the line.
    auto *line = reinterpret_cast<const DocLine *>(static_cast<char *>(field) - offsetof(DocLine, quantity));
    const double quantity = static_cast<double>(line->quantity);
    // Composed in a buffer of the call's own; an absurd decimals setting cuts
    // the text at its end instead of going past it.
    char cell[CellTextBufferSize];

    // A line without a stock item has no packages, but still a quantity: it
    // shows the quantity alone, as a line whose item has no factor does.
    const bool hasItem = line->itemKeyHigh != 0;
    const double factor = hasItem ? FindPackageFactor(line->itemKeyHigh, line->itemKeyLow) : 0.0;
    const bool withPackages = hasItem && IsUsable(factor, RoundThousandths) != 0;
    const double packages =
        withPackages ? RoundValue(quantity / factor, RoundThousandths) * Thousandth : 0.0;
    const double units = RoundValue(quantity, RoundThousandths) * Thousandth;
    ComposeQuantityCell(cell, sizeof cell, units, QuantityDecimals(), withPackages, packages);
    CopyText(text, cell);
    return 0;
}
