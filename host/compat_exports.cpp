// The system functions VELTRA.dll supplies itself (compat_exports.h). They
// are exported under the system's names but defined under names of their own,
// so that the host's own calls of those functions still reach the system.
// Plain Windows calls only: the field host, which has no C runtime, links
// this file as the stand-in does.
#include "host/compat_exports.h"

#include <windows.h>

namespace {

enum SuppliedFunction { ModuleHandleW, SpinCountSection, StringLengthW, SuppliedCount };

constexpr const char *SuppliedNames[SuppliedCount] = {
    "GetModuleHandleW", "InitializeCriticalSectionAndSpinCount", "lstrlenW"};

int32_t SuppliedCalls[SuppliedCount];

// The system's function of that name, found when it is called: bound at
// load, one that the system lacks would keep VELTRA.dll itself from loading
// on the Windows 95 family, for which it stands in.
template <typename Function>
Function *SystemFunction(SuppliedFunction which) {
    const FARPROC found = GetProcAddress(GetModuleHandleA("KERNEL32"), SuppliedNames[which]);
    return reinterpret_cast<Function *>(reinterpret_cast<void (*)()>(found));
}

} // namespace

extern "C" {

HMODULE __stdcall StandinGetModuleHandleW(const wchar_t *name) {
    ++SuppliedCalls[ModuleHandleW];
    if (auto *system = SystemFunction<HMODULE WINAPI(const wchar_t *)>(ModuleHandleW))
        if (HMODULE module = system(name))
            return module;
    // Where the system has only a stub: the name in the system's code page.
    if (name == nullptr)
        return GetModuleHandleA(nullptr);
    char narrow[MAX_PATH];
    if (WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow, nullptr, nullptr) == 0)
        return nullptr;
    return GetModuleHandleA(narrow);
}

BOOL __stdcall StandinInitializeCriticalSectionAndSpinCount(CRITICAL_SECTION *section, DWORD spinCount) {
    ++SuppliedCalls[SpinCountSection];
    if (auto *system = SystemFunction<BOOL WINAPI(CRITICAL_SECTION *, DWORD)>(SpinCountSection))
        return system(section, spinCount);
    InitializeCriticalSection(section); // spinning needs more than the one processor of that family
    return TRUE;
}

int __stdcall StandinLstrlenW(const wchar_t *text) {
    ++SuppliedCalls[StringLengthW];
    if (auto *system = SystemFunction<int WINAPI(const wchar_t *)>(StringLengthW))
        return system(text);
    int length = 0;
    while (text != nullptr && text[length] != L'\0')
        ++length;
    return length;
}

int32_t __cdecl StandinSystemFunctionCalls(const char *name) {
    for (int i = 0; i < SuppliedCount; ++i)
        if (name != nullptr && lstrcmpA(name, SuppliedNames[i]) == 0)
            return SuppliedCalls[i];
    return -1;
}

} // extern "C"
