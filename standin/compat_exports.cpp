// The system functions VELTRA.dll supplies itself (compat_exports.h). They
// are exported under the system's names but defined under names of their own,
// so that the stand-in's own calls of those functions still reach the system.
#include "standin/compat_exports.h"

#include <windows.h>

#include <cstring>

namespace {

enum SuppliedFunction { ModuleHandleW, SpinCountSection, StringLengthW, SuppliedCount };

constexpr const char *SuppliedNames[SuppliedCount] = {
    "GetModuleHandleW", "InitializeCriticalSectionAndSpinCount", "lstrlenW"};

int32_t SuppliedCalls[SuppliedCount];

} // namespace

extern "C" {

HMODULE __stdcall StandinGetModuleHandleW(const wchar_t *name) {
    ++SuppliedCalls[ModuleHandleW];
    return GetModuleHandleW(name);
}

BOOL __stdcall StandinInitializeCriticalSectionAndSpinCount(CRITICAL_SECTION *section, DWORD spinCount) {
    ++SuppliedCalls[SpinCountSection];
    return InitializeCriticalSectionAndSpinCount(section, spinCount);
}

int __stdcall StandinLstrlenW(const wchar_t *text) {
    ++SuppliedCalls[StringLengthW];
    return lstrlenW(text);
}

int32_t __cdecl StandinSystemFunctionCalls(const char *name) {
    for (int i = 0; i < SuppliedCount; ++i)
        if (name != nullptr && std::strcmp(name, SuppliedNames[i]) == 0)
            return SuppliedCalls[i];
    return -1;
}

} // extern "C"
