/*
 * Carries UTF-8 text between the program and its standard handles. Both writers share one path
 * that tries the console as UTF-16 and otherwise sends the bytes as they are; reading takes UTF-16
 * from the console and hands back UTF-8. Nothing is kept between calls: handles and console
 * functions are looked up anew.
 */
#include "standin/host_program/host_console.h"

#include <windows.h>

#include <vector>

namespace {

// The wide-character console functions, looked up when first needed: the
// Windows 95 family may lack them or answer them with a stub that fails,
// and a static import of one it lacks would keep the program from starting.
using WriteConsoleWide = BOOL WINAPI(HANDLE, const void *, DWORD, DWORD *, void *);
using ReadConsoleWide = BOOL WINAPI(HANDLE, void *, DWORD, DWORD *, void *);

template <typename Function>
Function *ConsoleFunction(const char *name) {
    // KERNEL32 is already loaded in a Win32 process, so its handle needs no release. The result is
    // null where the function is absent, and callers must test for that.
    const FARPROC found = GetProcAddress(GetModuleHandleA("KERNEL32"), name);
    return reinterpret_cast<Function *>(reinterpret_cast<void (*)()>(found));
}

void Write(DWORD which, const std::string &utf8) {
    HANDLE handle = GetStdHandle(which);
    DWORD mode, written;
    WriteConsoleWide *const writeConsole = ConsoleFunction<WriteConsoleWide>("WriteConsoleW");
    // GetConsoleMode fails for a pipe or a file, which sends those to the byte loop below.
    if (writeConsole != nullptr && GetConsoleMode(handle, &mode)) {
        const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        // The extra element keeps the buffer non-empty when the text is empty.
        std::vector<wchar_t> wide(static_cast<std::size_t>(length) + 1);
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
        if (writeConsole(handle, wide.data(), static_cast<DWORD>(length), &written, nullptr))
            return;
    }
    std::size_t done = 0;
    // A pipe may take part of the text at a time, so the rest is offered again; the test on
    // written ends the loop if nothing moves.
    while (done < utf8.size() &&
           WriteFile(handle, utf8.data() + done, static_cast<DWORD>(utf8.size() - done), &written, nullptr) &&
           written > 0)
        done += written;
}

} // namespace

void WriteOut(const std::string &utf8) { Write(STD_OUTPUT_HANDLE, utf8); }

void WriteError(const std::string &utf8) { Write(STD_ERROR_HANDLE, utf8); }

bool InputIsTerminal() {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool ReadInputLine(std::string &utf8) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    ReadConsoleWide *const readConsole = ConsoleFunction<ReadConsoleWide>("ReadConsoleW");
    std::wstring line;
    wchar_t c;
    DWORD got;
    // Reading one UTF-16 unit at a time leaves whatever follows the line end for the next call.
    while (readConsole != nullptr && readConsole(input, &c, 1, &got, nullptr) && got == 1) {
        if (c == L'\n') {
            if (!line.empty() && line.back() == L'\r')
                line.pop_back();
            // Converting the whole line at once keeps surrogate pairs together. An empty line
            // gives length 0 and still counts as a line read.
            const int length = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                                   nullptr, 0, nullptr, nullptr);
            utf8.assign(static_cast<std::size_t>(length), '\0');
            WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), &utf8[0], length,
                                nullptr, nullptr);
            return true;
        }
        line += c;
    }
    return false;
}
