#include "check/report.h"

#include <windows.h>

#include <stdarg.h>

namespace {

char *text;
unsigned length, capacity;
unsigned failures;

void Append(const char *bytes, unsigned count) {
    if (length + count + 1 > capacity) {
        unsigned wanted = capacity ? capacity : 16384;
        while (length + count + 1 > wanted)
            wanted *= 2;
        char *larger = static_cast<char *>(text ? HeapReAlloc(GetProcessHeap(), 0, text, wanted)
                                                : HeapAlloc(GetProcessHeap(), 0, wanted));
        if (!larger)
            return; // the report ends where memory did
        text = larger;
        capacity = wanted;
    }
    for (unsigned i = 0; i < count; ++i)
        text[length + i] = bytes[i];
    length += count;
    text[length] = '\0';
    WriteOut(bytes, count);
}

} // namespace

void ReportLine(const char *format, ...) {
    char line[1030];
    va_list arguments;
    va_start(arguments, format);
    const int count = wvsprintfA(line, format, arguments);
    va_end(arguments);
    if (count > 0)
        Append(line, static_cast<unsigned>(count));
    Append("\r\n", 2);
}

void ReportLongLine(const char *first, const char *second) {
    Append(first, static_cast<unsigned>(lstrlenA(first)));
    Append(second, static_cast<unsigned>(lstrlenA(second)));
    Append("\r\n", 2);
}

void ReportFailure(unsigned kind) { failures |= kind; }
unsigned ReportFailures() { return failures; }
const char *ReportText() { return text ? text : ""; }
unsigned ReportLength() { return length; }

// A console shows bytes in its output code page (852 on a Polish Windows),
// not in the Windows one; anything else (a file, a pipe) gets the report's
// own bytes, so that `sprawdz /raport > plik.txt` makes a file like the
// report.
void WriteOut(const char *bytes, unsigned count) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode, written;
    if (out == nullptr || out == INVALID_HANDLE_VALUE || count == 0)
        return;
    if (GetConsoleMode(out, &mode)) {
        static WCHAR wide[2048];
        static char shown[4096];
        while (count > 0) {
            const unsigned part = count < 2048 ? count : 2048;
            const int wide_count = MultiByteToWideChar(1250, 0, bytes, static_cast<int>(part), wide, 2048);
            const int shown_count = wide_count > 0 ? WideCharToMultiByte(GetConsoleOutputCP(), 0, wide, wide_count,
                                                                         shown, sizeof shown, nullptr, nullptr)
                                                   : 0;
            if (shown_count > 0)
                WriteFile(out, shown, static_cast<DWORD>(shown_count), &written, nullptr);
            else
                WriteFile(out, bytes, part, &written, nullptr);
            bytes += part;
            count -= part;
        }
        return;
    }
    while (count > 0 && WriteFile(out, bytes, count, &written, nullptr) && written > 0) {
        bytes += written;
        count -= written;
    }
}
