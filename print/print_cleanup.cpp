#include "print/print_cleanup.h"

#include "frame/host_api.h"
#include "print/package_computation.h"
#include "print/print_texts.h"
#include "print/quantity_column.h"
#include "print/text_copy.h"

// Only what the plug-in changed is put back: an end of printing with nothing
// taken over leaves the column and the field as the host has them, so no
// zero settings, null header or stale text of an earlier document reach them.
void ZwolnijDane(PrintColumn *column) {
    if (SavedColumnState.takenOver) {
        column->style->styleCode = SavedColumnState.styleCode;
        column->format->formatFlags = SavedColumnState.formatFlags;
        column->columnCode = SavedColumnState.columnCode;
        column->attributes->attributeCode = SavedColumnState.attributeCode;
        if (const char **headers = ColumnHeaders())
            headers[column->definition->headerIndex] = SavedColumnState.headerText;
        SavedColumnState.takenOver = false;
    }

    EmptyPackageFactorTable();

    if (!AuxFieldHoldsTotal)
        return;
    HostTable *auxTable = OpenTable(AuxiliaryRecordTable);
    if (auxTable == nullptr) {
        HostMessage(print_texts::ErrorCaption, print_texts::CleanupAuxTableFailed, MessageStylePlain);
        return;
    }
    ReadRecord(auxTable, ReadCurrentRecord);
    auto *aux = static_cast<AuxRecord *>(auxTable->recordBuffer);
    EditRecord(EditBegin, auxTable);
    CopyTextBounded(aux->uwagi1_40x1, SavedAuxText, AuxTextLength);
    EditRecord(EditStore, auxTable);
    AuxFieldHoldsTotal = false;
}
