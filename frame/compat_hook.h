// The redirection of the system functions declared under the pseudo-modules
// TELVI.dll and QAMOR.dll, and of USER32 and GDI32 functions to the host's
// replacements, as the delay-load facility binds each at its first call.
#pragma once

#include <windows.h>

#include <delayimp.h>

// Notification codes of the delay-load facility that the hook answers.
enum : unsigned {
    CompatBeforeModuleLoad = dliNotePreLoadLibrary,    // 1
    CompatBeforeProcLookup = dliNotePreGetProcAddress, // 2
};

// The facility's notification hook: a handle at code 1, an address at code 2,
// nothing (0) for every other code and for whatever is not the plug-in's.
extern "C" FARPROC WINAPI CompatDelayHook(unsigned code, DelayLoadInfo *info);

// The module a declared module stands for, or null to let the facility load it.
HMODULE RedirectModuleLoad(const char *moduleName);

// The address a function is to be bound to, or null to let the facility look
// it up itself. function is a name, or an ordinal (a value below 0x10000).
FARPROC RedirectProcLookup(HMODULE module, const char *moduleName, const char *function);

// The first of module, the host module and the process's main module that
// exports the name.
FARPROC FindProcInChain(HMODULE module, const char *name);
