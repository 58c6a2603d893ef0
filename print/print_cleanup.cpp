#include "print/print_cleanup.h"

#include "print/aux_field.h"
#include "print/factor_table.h"
#include "print/quantity_column.h"

// Each step puts back only what the plug-in changed and what still holds the
// plug-in's own value: whatever the host or the user put there since the
// begin stays theirs, and an end with nothing taken over changes nothing.
void ZwolnijDane(PrintColumn *column) {
    GiveQuantityColumnBack(column);
    EmptyPackageFactorTable();
    PutBackAuxText();
}
