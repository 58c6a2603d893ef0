// Taking over the quantity column when printing begins, and composing its
// cells while the host prints.
#include "print/quantity_column.h"

#include "frame/frame.h"
#include "frame/host_api.h"
#include "print/cell_text.h"
#include "print/double_arithmetic.h"
#include "print/double_bits.h"
#include "print/host_double_calls.h"
#include "print/package_arithmetic.h"
#include "print/factor_table.h"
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

// What a line whose item has no entry divides by, should the host admit it.
const double NoFactor = 0.0;

// 2^53: the doubles from it on are all whole numbers.
constexpr uint64_t FirstDoubleWithoutFraction = uint64_t(ExponentBias + MantissaBits + 1) << MantissaBits;

uint8_t TakenOverStyleCode() { return static_cast<uint8_t>(ColumnStyleCode); }

template <typename T>
void SaveUnlessOwn(T &saved, T current, T own, bool takenOver) {
    if (!takenOver || current != own)
        saved = current;
}

template <typename T>
void PutBackIfOwn(T &current, T saved, T own) {
    if (current == own)
        current = saved;
}

void SaveHeader(const char **headers, const PrintColumn *column) {
    SaveUnlessOwn(SavedColumnState.headerText, headers[column->definition->headerIndex],
                  static_cast<const char *>(print_texts::QuantityPackHeader), true);
}

} // namespace

void TakeOverQuantityColumn(PrintColumn *column) {
    if (CellRenderCallback *slot = ColumnRenderSlot())
        *slot = &RenderQuantityCell;

    // A begin that finds the column taken over (printing begun again, or an
    // end that never came) keeps the saved value of each setting that still
    // holds the take-over's value, and saves anew one the host has changed.
    ColumnState &saved = SavedColumnState;
    const bool takenOver = saved.takenOver;
    SaveUnlessOwn(saved.styleCode, column->style->styleCode, TakenOverStyleCode(), takenOver);
    SaveUnlessOwn(saved.formatFlags, column->format->formatFlags, int16_t{TakenOverFormatFlags}, takenOver);
    SaveUnlessOwn(saved.columnCode, column->columnCode, int16_t{TakenOverColumnCode}, takenOver);
    SaveUnlessOwn(saved.attributeCode, column->attributes->attributeCode, uint8_t{TakenOverAttributeCode},
                  takenOver);
    // No entry holds the plug-in's header unless the plug-in put it there, so
    // an entry that holds it keeps the header saved before, whether or not
    // the column counts as taken over. Without a header array there is
    // nothing to save yet.
    const char **savedFrom = ColumnHeaders();
    if (savedFrom != nullptr)
        SaveHeader(savedFrom, column);
    saved.takenOver = true;

    column->style->styleCode = TakenOverStyleCode();
    column->format->formatFlags = TakenOverFormatFlags;
    column->columnCode = TakenOverColumnCode;
    column->attributes->attributeCode = TakenOverAttributeCode;

    // An array that the host gives only now has its entry saved first: the
    // end would otherwise put back a header saved for another printout, or none.
    if (const char **headers = ColumnHeaders()) {
        if (savedFrom == nullptr)
            SaveHeader(headers, column);
        headers[column->definition->headerIndex] = print_texts::QuantityPackHeader;
    }
}

// A setting that the host changed while the column was taken over is the
// host's now; writing the older saved value over it (or a header pointer into
// an array the host has since rebuilt) would undo the host's change.
void GiveQuantityColumnBack(PrintColumn *column) {
    ColumnState &saved = SavedColumnState;
    if (!saved.takenOver)
        return;
    PutBackIfOwn(column->style->styleCode, saved.styleCode, TakenOverStyleCode());
    PutBackIfOwn(column->format->formatFlags, saved.formatFlags, int16_t{TakenOverFormatFlags});
    PutBackIfOwn(column->columnCode, saved.columnCode, int16_t{TakenOverColumnCode});
    PutBackIfOwn(column->attributes->attributeCode, saved.attributeCode, uint8_t{TakenOverAttributeCode});
    if (const char **headers = ColumnHeaders())
        PutBackIfOwn(headers[column->definition->headerIndex], saved.headerText,
                     static_cast<const char *>(print_texts::QuantityPackHeader));
    saved.takenOver = false;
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

    // A line without a stock item has no packages, but still a quantity: it
    // shows the quantity alone, as a line whose item has no factor does. A
    // whole-number factor, nearly every one, divides in integers; any other
    // stays in memory until the division, in the plug-in's mode, loads it
    // (package_arithmetic.h). The host gets every number as bits.
    const bool hasItem = line->itemKeyHigh != 0;
    const PackageFactor *entry = hasItem ? FindPackageFactorEntry(line->itemKeyHigh, line->itemKeyLow) : nullptr;
    const double &factor = entry != nullptr ? entry->unitsPerPackage : NoFactor;
    const uint64_t factorBits = BitsOf(factor);
    bool withPackages = hasItem && IsUsableBits(factorBits, RoundThousandths) != 0;
    double packageThousandths = 0.0;
    if (withPackages) {
        uint64_t quotientBits;
        WholeFactor whole;
        if (WholeFactorOf(factorBits, whole)) {
            quotientBits = QuotientBits(line->quantity, whole);
        } else {
            double quotient;
            PackageThousandths(line->quantity, factor, quotient);
            quotientBits = BitsOf(quotient);
        }
        // From 2^53 on a double has no fraction left to round, and no count
        // of packages means anything; a host that rounds through a 64-bit
        // integer traps or answers nonsense from 2^63 on, and past the range
        // of doubles there is no number at all. The line shows its quantity
        // alone, as one without a usable factor does.
        withPackages = (quotientBits & ~SignBit) < FirstDoubleWithoutFraction;
        if (withPackages)
            packageThousandths = RoundValueBits(quotientBits, RoundThousandths);
    }
    const double unitThousandths = RoundValueBits(BitsOfInteger(line->quantity), RoundThousandths);
    const int decimals = QuantityDecimals();

    // Whole thousandths, the cells of nearly every document, are composed
    // from integers straight into the host's buffer; any other cell through
    // the general composition in a buffer of the call's own, which an absurd
    // decimals setting cuts at its end instead of going past it.
    if (ComposeWholeThousandthsCell(text, BitsOf(unitThousandths), decimals, withPackages,
                                    BitsOf(packageThousandths)))
        return 0;
    char cell[CellTextBufferSize];
    ComposeCellFromThousandths(cell, sizeof cell, unitThousandths, decimals, withPackages, packageThousandths);
    CopyText(text, cell);
    return 0;
}
