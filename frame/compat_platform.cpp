// The system's own operations for the compatibility redirection.
//
// Formatting is the plug-in's message composer, over the system C library's
// _vsnprintf: never the runtime's own printf family, which converts characters
// through the very system functions that the hook may be binding at that
// moment.
#include "frame/compat_platform.h"

#include "frame/message_format.h"

namespace {

HMODULE WINAPI SystemModuleHandle(const char *name) { return GetModuleHandleA(name); }

FARPROC WINAPI SystemProcAddress(HMODULE module, const char *name) {
    return GetProcAddress(module, name);
}

DWORD WINAPI SystemVersion() { return GetVersion(); }

int WINAPI SystemCompareExact(const char *left, const char *right) { return lstrcmpA(left, right); }

int WINAPI SystemCompareIgnoringCase(const char *left, const char *right) {
    return lstrcmpiA(left, right);
}

// Delay-loaded from USER32 like every other use of it in the plug-in.
int WINAPI SystemMessageBox(HWND owner, const char *text, const char *caption, UINT style) {
    return MessageBoxA(owner, text, caption, style);
}

int __cdecl SystemFormatText(char *buffer, size_t size, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const size_t length = FormatMessageTextList(buffer, size, format, arguments);
    va_end(arguments);
    return static_cast<int>(length);
}

} // namespace

[[clang::require_constant_initialization]] CompatPlatform CompatSystem = {
    &SystemModuleHandle, &SystemProcAddress,         &SystemVersion,    &SystemCompareExact,
    &SystemCompareIgnoringCase, &SystemMessageBox, &SystemFormatText,
};
