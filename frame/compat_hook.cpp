// Where the system functions that the plug-in delay-loads come from.
//
// The facility (mingw-w64's __delayLoadHelper2) binds a delay-loaded function
// at its first call: for the function's module it first asks the hook at
// code 1 for a handle, while the module's handle cell is still empty, and
// loads the module by name only if the hook gives none; then it asks at code 2
// for the function's address, and looks the name up in the module only if
// the hook gives none. It stores what it got, so later calls go straight to
// the function and the hook is never asked about it again. When the lookup
// fails too, it raises 0xC06D007F (0xC06D007E for a module) with its
// information record, there being no failure hook.
//
// TELVI.dll and QAMOR.dll are names only: both take KERNEL32's handle, and
// their functions are looked for in KERNEL32, the host and the main module,
// on the Windows 9x family the host first where that family lacks them.
// USER32 and GDI32 functions are offered to the host first, which may stand
// in for them.
//
// The hook runs from the plug-in's load on, also while the runtime starts at
// process attach: it keeps no state, reads HostModule (set before the runtime
// starts) and HostQuery (set by PluginEntry), and reaches the system only
// through CompatSystem.
#include "frame/compat_hook.h"

#include "frame/compat_platform.h"
#include "frame/compat_texts.h"
#include "frame/frame.h"

#include <cstdint>

// The facility reads its hook from this cell; being initialised data, it
// holds the hook before any code of the plug-in has run. Defining it keeps
// the runtime library's empty cell out of the link.
extern "C" PfnDliHook __pfnDliNotifyHook2 = &CompatDelayHook;

namespace {

constexpr UINT NotFoundBoxStyle = MB_OK | MB_ICONINFORMATION; // 0x40
constexpr DWORD Windows9xFamily = 0x80000000u;                // GetVersion's top bit

bool Equal(const char *left, const char *right) {
    return CompatSystem.compareExact(left, right) == 0;
}

bool EqualIgnoringCase(const char *left, const char *right) {
    return CompatSystem.compareIgnoringCase(left, right) == 0;
}

bool OnWindows9x() { return (CompatSystem.version() & Windows9xFamily) != 0; }

// A null module would make the system search the main module instead.
FARPROC ProcIn(HMODULE module, const char *name) {
    return module != nullptr ? CompatSystem.procAddress(module, name) : nullptr;
}

FARPROC HostReplacement(const char *name) {
    // Before PluginEntry there is no host to ask (the runtime's start-up, or
    // the not-found box of a function it binds): the system module serves.
    if (HostQuery == nullptr)
        return nullptr;
    return reinterpret_cast<FARPROC>(
        HostQuery(HostQuerySystemFunction, reinterpret_cast<intptr_t>(name)));
}

void ShowNotFound(const char *name, const char *moduleName) {
    char text[compat_texts::NotFoundBufferSize];
    CompatSystem.formatText(text, sizeof text, compat_texts::NotFound, name, moduleName);
    CompatSystem.messageBox(nullptr, text, compat_texts::NotFoundCaption, NotFoundBoxStyle);
}

} // namespace

extern "C" FARPROC WINAPI CompatDelayHook(unsigned code, DelayLoadInfo *info) {
    switch (code) {
    case CompatBeforeModuleLoad:
        return reinterpret_cast<FARPROC>(RedirectModuleLoad(info->szDll));
    case CompatBeforeProcLookup:
        return RedirectProcLookup(info->hmodCur, info->szDll, info->dlp.szProcName);
    default:
        return nullptr;
    }
}

HMODULE RedirectModuleLoad(const char *moduleName) {
    if (Equal(moduleName, compat_texts::TelviModule) || Equal(moduleName, compat_texts::QamorModule))
        return CompatSystem.moduleHandle(compat_texts::Kernel32Module);
    return nullptr;
}

FARPROC FindProcInChain(HMODULE module, const char *name) {
    if (FARPROC found = ProcIn(module, name))
        return found;
    if (FARPROC found = ProcIn(HostModule, name))
        return found;
    return ProcIn(CompatSystem.moduleHandle(nullptr), name);
}

FARPROC RedirectProcLookup(HMODULE module, const char *moduleName, const char *function) {
    if (reinterpret_cast<uintptr_t>(function) <= 0xffff) // by ordinal: the facility's business
        return nullptr;
    const char *name = function;

    if (EqualIgnoringCase(moduleName, compat_texts::Gdi32Module) ||
        EqualIgnoringCase(moduleName, compat_texts::User32Module)) {
        if (FARPROC replacement = HostReplacement(name))
            return replacement;
        return ProcIn(module, name);
    }

    if (Equal(moduleName, compat_texts::TelviModule)) {
        const bool hostFirst = OnWindows9x() && Equal(name, compat_texts::SpinCountFunction);
        FARPROC found = FindProcInChain(hostFirst ? HostModule : module, name);
        if (found == nullptr)
            ShowNotFound(name, moduleName);
        return found;
    }

    if (Equal(moduleName, compat_texts::QamorModule)) {
        FARPROC found = OnWindows9x() ? FindProcInChain(HostModule, name) : nullptr;
        if (found == nullptr)
            found = FindProcInChain(module, name);
        return found;
    }

    return nullptr;
}
