#include "print/sales_event_hook.h"

#include "frame/frame.h"
#include "print/host_records.h"
#include "print/package_computation.h"
#include "print/print_cleanup.h"
#include "print/quantity_column.h"

// The plug-in's own work comes first; then the event goes on, with all its
// arguments, to the table's own callback, whose result is the hook's.
extern "C" int32_t __stdcall OnSalesTableEvent(int32_t event, uint32_t arg2, int32_t *lineCount,
                                               DocLine **lines, uint32_t arg5, PrintColumn *column,
                                               uint32_t arg7, uint32_t arg8, uint32_t arg9,
                                               uint32_t arg10, uint32_t arg11) {
    if (event == PrintBeginEvent || event == PrintBeginAltEvent) {
        ObliczIloscOpakowanZbiorczych(lines, *lineCount);
        TakeOverQuantityColumn(column);
    } else if (event == PrintEndEvent) {
        ZwolnijDane(column);
    }

    // A table that had no callback of its own when it was hooked: the events
    // have nowhere to go, and a null call would bring the host down.
    if (SavedTableCallback == nullptr)
        return 0;
    // Arguments 2 and 10 are 16-bit values; their cells' upper halves carry
    // nothing and are passed on cleared.
    return SavedTableCallback(event, arg2 & 0xffff, lineCount, lines, arg5, column, arg7, arg8,
                              arg9, arg10 & 0xffff, arg11);
}
