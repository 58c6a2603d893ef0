// The hook on the sales-document table's events: the plug-in's only way into
// a printout.
#pragma once

#include "frame/host_api.h"

enum : int32_t {
    PrintBeginEvent = 2009,
    PrintBeginAltEvent = 2010, // the plug-in treats it as 2009
    PrintEndEvent = 2013,
};

extern "C" int32_t __stdcall OnSalesTableEvent(int32_t event, uint32_t arg2, int32_t *lineCount,
                                               DocLine **lines, uint32_t arg5, PrintColumn *column,
                                               uint32_t arg7, uint32_t arg8, uint32_t arg9,
                                               uint32_t arg10, uint32_t arg11);
