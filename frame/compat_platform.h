// The few system operations through which the compatibility redirection
// reaches the platform. The hook uses nothing else, so a test can put its own
// operations in place of these and drive every path, the Windows 9x family's
// among them, on any system.
#pragma once

#include <windows.h>

#include <cstddef>

struct CompatPlatform {
    // A loaded module by name, without loading or referencing it; a null name
    // gives the process's main module.
    HMODULE(WINAPI *moduleHandle)(const char *name);
    FARPROC(WINAPI *procAddress)(HMODULE module, const char *name);
    DWORD(WINAPI *version)(); // the Windows 9x family sets the top bit
    int(WINAPI *compareExact)(const char *left, const char *right);        // 0 when equal
    int(WINAPI *compareIgnoringCase)(const char *left, const char *right); // 0 when equal
    int(WINAPI *messageBox)(HWND owner, const char *text, const char *caption, UINT style);
    // printf-style; always terminates the text within the buffer's size, cutting it if need be.
    int(__cdecl *formatText)(char *buffer, size_t size, const char *format, ...);
};

// The operations in use: the system's own unless a test has replaced them.
// Constant-initialised, because the hook runs before the runtime's start-up.
extern CompatPlatform CompatSystem;
