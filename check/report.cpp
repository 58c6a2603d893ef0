/*
 * Builds the report from wrapped lines in a heap buffer and shows each piece as it is added.
 * ReportLine and ReportPath each make one logical line, AppendWrapped cuts it to ReportWidth, and
 * Append stores the pieces and sends them through WriteOut to Write, which suits the bytes to a
 * console, file or pipe. WriteError goes to Write directly, so its bytes never enter the stored
 * text. SetQuiet silences both outputs while the text goes on growing.
 */
#include "check/report.h"

#include "check/code_page.h"
#include "check/system_files.h"

#include <stdarg.h>

namespace {

char *text;
unsigned length, capacity;
unsigned failures;
bool quiet;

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

// One logical line, wrapped.
void AppendWrapped(const char *line, unsigned count) {
    unsigned indent = 0;
    while (indent < count && line[indent] == ' ')
        ++indent;
    // Continuations of a line that is mostly indentation keep a little of it.
    if (indent > ReportWidth / 2)
        indent = 3;
    unsigned at = 0;
    bool first = true;
    // The body runs at least once, so an empty line still gets its line end.
    do {
        const unsigned lead = first ? 0 : indent;
        const unsigned room = ReportWidth - lead;
        unsigned take = count - at;
        if (take > room) {
            // Looks back for a space from the first character that does not fit: with room 78 and
            // the last space at 70, 70 characters go out and the space is skipped below. On the
            // first pass a space inside the indentation does not count, or a blank line would come
            // out.
            unsigned cut = room;
            while (cut > 0 && line[at + cut] != ' ')
                --cut;
            // A word longer than the line (a path) is cut where the line ends.
            take = cut > (first ? indent : 0) ? cut : room;
        }
        for (unsigned i = 0; i < lead; ++i)
            Append(" ", 1);
        Append(line + at, take);
        Append("\r\n", 2);
        at += take;
        while (at < count && line[at] == ' ')
            ++at;
        first = false;
    } while (at < count);
}

void Write(DWORD which, const char *bytes, unsigned count) {
    HANDLE out = GetStdHandle(which);
    DWORD mode, written;
    if (quiet || out == nullptr || out == INVALID_HANDLE_VALUE || count == 0)
        return;
    if (GetConsoleMode(out, &mode)) {
        using WriteConsoleWide = BOOL WINAPI(HANDLE, const void *, DWORD, DWORD *, void *);
        // Looked up once, at the first console write; when null, each part goes through the code
        // page conversion below.
        static WriteConsoleWide *const write_console = IsNineX() ? nullptr
            : reinterpret_cast<WriteConsoleWide *>(reinterpret_cast<void (*)()>(
                  GetProcAddress(GetModuleHandleA("KERNEL32"), "WriteConsoleW")));
        static WCHAR wide[1024];
        static char shown[2048];
        while (count > 0) {
            const unsigned part = count < 1024 ? count : 1024;
            const unsigned wide_count = Cp1250ToWide(bytes, part, wide);
            if (!write_console || !write_console(out, wide, wide_count, &written, nullptr)) {
                // The 9x family: the console's own code page, whose table it has.
                const int shown_count = WideCharToMultiByte(GetConsoleOutputCP(), 0, wide, static_cast<int>(wide_count),
                                                            shown, sizeof shown, nullptr, nullptr);
                WriteFile(out, shown_count > 0 ? shown : bytes, shown_count > 0 ? shown_count : part, &written,
                          nullptr);
            }
            bytes += part;
            count -= part;
        }
        return;
    }
    // A write may take only some of the bytes, so the loop goes on from where it stopped; one that
    // takes none ends it, or it would repeat for ever.
    while (count > 0 && WriteFile(out, bytes, count, &written, nullptr) && written > 0) {
        bytes += written;
        count -= written;
    }
}

} // namespace

void ReportLine(const char *format, ...) {
    char line[1030];
    va_list arguments;
    va_start(arguments, format);
    const int count = wvsprintfA(line, format, arguments);
    va_end(arguments);
    AppendWrapped(line, count > 0 ? static_cast<unsigned>(count) : 0);
}

// The path is never part of a format, so a % in it stays as it is. first must fit in line by
// itself, since lstrcpyA checks no length.
void ReportPath(const char *first, const WCHAR *path) {
    static char line[LongestPath + 1100];
    const int first_length = lstrlenA(first);
    lstrcpyA(line, first);
    WideToCp1250(path, line + first_length, sizeof line - first_length);
    AppendWrapped(line, static_cast<unsigned>(lstrlenA(line)));
}

void ReportFailure(unsigned kind) { failures |= kind; }
unsigned ReportFailures() { return failures; }
// The pointer holds only until the next append, which may move the buffer.
const char *ReportText() { return text ? text : ""; }
unsigned ReportLength() { return length; }

void SetQuiet(bool silent) { quiet = silent; }
void WriteOut(const char *bytes, unsigned count) { Write(STD_OUTPUT_HANDLE, bytes, count); }
void WriteError(const char *bytes, unsigned count) { Write(STD_ERROR_HANDLE, bytes, count); }
