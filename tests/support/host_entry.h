// A host entry point of the stand-in VELTRA.dll loaded in this process, by
// ordinal, for tests that call the host themselves, in its own place.
#pragma once

#include <windows.h>

template <typename Function>
Function HostEntryPoint(WORD ordinal) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("VELTRA"), MAKEINTRESOURCEA(ordinal))));
}
