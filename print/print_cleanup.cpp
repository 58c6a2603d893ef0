#include "print/print_cleanup.h"

#include "frame/host_api.h"
#include "print/package_computation.h"
#include "print/print_texts.h"
#include "print/quantity_column.h"
#include "print/text_copy.h"

// Only what the plug-in changed, and what still holds the plug-in's own
// value, is put back: an end of printing with nothing taken over leaves the
// column and the field as the host has them, so no zero settings, null header
// or stale text of an earlier document reach them; a setting, header or text
// that the host or the user put there since the begin stays theirs.
void ZwolnijDane(PrintColumn *column) {
    GiveQuantityColumnBack(column);

    EmptyPackageFactorTable();

    if (!AuxTotalWritten)
        return;
    HostTable *auxTable = OpenTable(AuxiliaryRecordTable);
    if (auxTable == nullptr) {
        HostMessage(print_texts::ErrorCaption, print_texts::CleanupAuxTableFailed, MessageStylePlain);
        return;
    }
    ReadRecord(auxTable, ReadCurrentRecord);
    auto *aux = static_cast<AuxRecord *>(auxTable->recordBuffer);
    EditRecord(EditBegin, auxTable);
    if (AuxFieldHoldsOwnTotal(aux->uwagi1_40x1))
        CopyTextBounded(aux->uwagi1_40x1, SavedAuxText, AuxTextLength);
    EditRecord(EditStore, auxTable);
    AuxTotalWritten = false;
}
