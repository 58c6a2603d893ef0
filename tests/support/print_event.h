// A print event raised by a test or benchmark as the host raises one: its
// eleven 32-bit arguments, called through whatever stands in table 45's
// callback slot.
#pragma once

#include "standin/standin_control.h"

#include <cstdint>

inline uint32_t HostAddress(const void *pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

// The event number; the document's line count and its array of line pointers
// (the begin events' only); the quantity column; the other cells carry
// nothing for the plug-in, and 2 and 10 are 16-bit values with noise above.
struct PrintEvent {
    uint32_t arguments[11];

    PrintEvent(int32_t event, uint32_t lineCount, uint32_t lines, uint32_t column)
        : arguments{static_cast<uint32_t>(event), StandinEventArg2, lineCount, lines, StandinEventArg5, column,
                    StandinEventArg7, StandinEventArg8, StandinEventArg9, StandinEventArg10, StandinEventArg11} {}
    PrintEvent(int32_t event, const int32_t *lineCount, const void *lines, const void *column)
        : PrintEvent(event, HostAddress(lineCount), HostAddress(lines), HostAddress(column)) {}
};

// Raises the event under the host's x87 mode, with the host's check of what
// the callback left; bytesRemoved (may be null) tells how many argument bytes
// it removed, which should be 44.
inline int32_t RaisePrintEvent(const PrintEvent &event, int32_t *bytesRemoved) {
    return StandinCallStdcall(StandinSalesEventCallback(), event.arguments, 11, bytesRemoved);
}

// The callback called directly, without the host's checks around it, where
// their cost would be measured too.
inline int32_t CallPrintEvent(const PrintEvent &event) {
    using Callback = int32_t(__stdcall *)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                          uint32_t, uint32_t, uint32_t, uint32_t);
    const uint32_t *a = event.arguments;
    return reinterpret_cast<Callback>(StandinSalesEventCallback())(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                                                  a[8], a[9], a[10]);
}

// One render request through the render slot, as the host asks for a cell
// it does not format itself; bytesRemoved (may be null) should come back 16.
inline int32_t RaiseRender(int32_t request, const void *field, char *text, int32_t *bytesRemoved) {
    const uint32_t arguments[4] = {static_cast<uint32_t>(request), HostAddress(field), HostAddress(text),
                                   StandinRenderArg4};
    return StandinCallStdcall(StandinRenderSlot(), arguments, 4, bytesRemoved);
}
