/*
 * Collects the report in one growing heap buffer and shows each piece on standard output as it is
 * added. Both line functions go through Append, which keeps the text zero-terminated and passes
 * the same bytes to WriteOut, while the kinds of failure gather apart from it as bits. The state
 * is shared without a lock, so calls must come from one thread at a time.
 */
#include "check/report.h"

#include <windows.h>

static char *text;
static unsigned length, capacity;
static unsigned failures;

static void Append(const char *bytes, unsigned count) {
    // The extra 1 is the terminating zero. Room doubles from 16384: with length 16300 and count
    // 100, 16401 bytes are needed and wanted becomes 32768.
    if (length + count + 1 > capacity) {
        unsigned wanted = capacity ? capacity : 16384;
        while (length + count + 1 > wanted)
            wanted *= 2;
        // A failed HeapReAlloc leaves the old block as it was, so the result goes to larger first
        // and text stays usable.
        char *larger = text ? HeapReAlloc(GetProcessHeap(), 0, text, wanted)
                            : HeapAlloc(GetProcessHeap(), 0, wanted);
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

void ReportLine(const char *format, ...) {
    char line[1030];
    va_list arguments;
    va_start(arguments, format);
    const int count = wvsprintfA(line, format, arguments);
    va_end(arguments);
    if (count > 0)
        Append(line, (unsigned)count);
    Append("\r\n", 2);
}

// Goes round wvsprintfA, whose output stops at 1024 bytes, and so also takes a % in either text
// literally.
void ReportLongLine(const char *first, const char *second) {
    Append(first, (unsigned)lstrlenA(first));
    Append(second, (unsigned)lstrlenA(second));
    Append("\r\n", 2);
}

void ReportFailure(unsigned kind) { failures |= kind; }
unsigned ReportFailures(void) { return failures; }
const char *ReportText(void) { return text ? text : ""; }
unsigned ReportLength(void) { return length; }

// A console shows bytes in its output code page (852 on a Polish Windows),
// not in the Windows one; anything else (a file, a pipe) gets the report's
// own bytes, so that `sprawdz /raport > plik.txt` makes a file like the
// report.
void WriteOut(const char *bytes, unsigned count) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode, written;
    if (out == NULL || out == INVALID_HANDLE_VALUE || count == 0)
        return;
    if (GetConsoleMode(out, &mode)) {
        static WCHAR wide[2048];
        static char shown[4096];
        while (count > 0) {
            // Windows-1250 has one byte to a character, so a part never ends inside one and 2048
            // wide characters hold it.
            const unsigned part = count < 2048 ? count : 2048;
            const int wide_count = MultiByteToWideChar(1250, 0, bytes, (int)part, wide, 2048);
            const int shown_count = wide_count > 0 ? WideCharToMultiByte(GetConsoleOutputCP(), 0, wide, wide_count,
                                                                         shown, sizeof shown, NULL, NULL)
                                                   : 0;
            if (shown_count > 0)
                WriteFile(out, shown, (DWORD)shown_count, &written, NULL);
            else
                WriteFile(out, bytes, part, &written, NULL);
            bytes += part;
            count -= part;
        }
        return;
    }
    while (count > 0 && WriteFile(out, bytes, count, &written, NULL) && written > 0) {
        bytes += written;
        count -= written;
    }
}
