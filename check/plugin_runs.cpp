#include "check/plugin_runs.h"

#include "check/carried_files.h"
#include "check/check_texts.h"
#include "check/package_files.h"
#include "check/report.h"
#include "standin/host_program/host_exit_codes.h"

#include <windows.h>

namespace {

// How long one printout may take before it counts as a hang: a run takes
// well under a second even on the slowest computer the plug-in is for.
constexpr unsigned RunTimeLimitSeconds = 20;

constexpr char HostProgram[] = "veltra_host.exe";
constexpr char CasesFile[] = "cases.txt";
constexpr char OutputFile[] = "wydruk.txt";

struct Case {
    const char *document;
    unsigned fpu_word;
    const char *expected;
    const char *description;
};

constexpr unsigned MostCases = 256;
Case cases[MostCases];
unsigned case_count;
char cases_text[16384];

char temp_folder[MAX_PATH];

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// cases.txt: `#` comments, and per run "document 0xNNNN expected description".
bool ParseCases(const char *bytes, unsigned size) {
    if (size >= sizeof cases_text)
        return false;
    for (unsigned i = 0; i < size; ++i)
        cases_text[i] = bytes[i];
    cases_text[size] = '\0';
    case_count = 0;
    char *line = cases_text;
    while (*line) {
        char *next = CutLine(line);
        if (*line != '#' && *line != '\0') {
            char *field[4];
            char *at = line;
            for (unsigned f = 0; f < 4; ++f) {
                while (IsBlank(*at))
                    ++at;
                field[f] = at;
                if (f < 3) {
                    while (*at && !IsBlank(*at))
                        ++at;
                    if (*at)
                        *at++ = '\0';
                }
            }
            unsigned word = 0;
            const char *digit = field[1];
            if (digit[0] != '0' || (digit[1] != 'x' && digit[1] != 'X'))
                return false;
            for (digit += 2; *digit; ++digit) {
                const char c = *digit;
                const int value = c >= '0' && c <= '9'   ? c - '0'
                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                         : -1;
                if (value < 0 || word > 0xFFF)
                    return false;
                word = word << 4 | static_cast<unsigned>(value);
            }
            if (!*field[0] || !*field[2] || case_count == MostCases)
                return false;
            cases[case_count].document = field[0];
            cases[case_count].fpu_word = word;
            cases[case_count].expected = field[2];
            cases[case_count].description = field[3];
            ++case_count;
        }
        line = next;
    }
    return case_count > 0;
}

bool MakeTempFolder(DWORD *error) {
    char system_temp[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof system_temp, system_temp);
    if (length == 0 || length + 20 >= sizeof system_temp) {
        *error = GetLastError();
        return false;
    }
    // A name no other folder has: it is made anew, never taken over.
    DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        wsprintfA(temp_folder, "%ssprawdz-%08X", system_temp, seed + attempt);
        if (CreateDirectoryA(temp_folder, nullptr)) {
            lstrcatA(temp_folder, "\\");
            return true;
        }
        *error = GetLastError();
        if (*error != ERROR_ALREADY_EXISTS && *error != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

// Everything in the folder is the check's own: the carried files and what
// the host wrote there. A process just ended may still hold its files for a
// moment, so the removal is tried for a while.
bool RemoveTempFolder() {
    char pattern[MAX_PATH], path[MAX_PATH];
    JoinPath(pattern, temp_folder, "*");
    lstrcpyA(path, temp_folder);
    path[lstrlenA(path) - 1] = '\0';
    for (unsigned attempt = 0; attempt < 50; ++attempt) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern, &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                char file[MAX_PATH];
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    JoinPath(file, temp_folder, found.cFileName)) {
                    SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(file);
                }
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        if (RemoveDirectoryA(path))
            return true;
        Sleep(100);
    }
    return false;
}

// A printout line as the report shows it: the host writes UTF-8, the report
// is Windows-1250. The printouts hold Polish letters and ASCII; anything else
// shows as '?'.
void ShowLine(const char *line, unsigned length, char *shown, unsigned room) {
    static constexpr struct { unsigned short code; unsigned char byte; } polish[] = {
        {0x104, 0xA5}, {0x105, 0xB9}, {0x106, 0xC6}, {0x107, 0xE6}, {0x118, 0xCA}, {0x119, 0xEA},
        {0x141, 0xA3}, {0x142, 0xB3}, {0x143, 0xD1}, {0x144, 0xF1}, {0xD3, 0xD3},  {0xF3, 0xF3},
        {0x15A, 0x8C}, {0x15B, 0x9C}, {0x179, 0x8F}, {0x17A, 0x9F}, {0x17B, 0xAF}, {0x17C, 0xBF}};
    unsigned out = 0;
    shown[out++] = '"';
    for (unsigned i = 0; i < length && out + 5 < room;) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c < 0x80) {
            shown[out++] = c >= 0x20 && c != 0x7F ? static_cast<char>(c) : '?';
            ++i;
            continue;
        }
        char byte = '?';
        if ((c & 0xE0) == 0xC0 && i + 1 < length && (static_cast<unsigned char>(line[i + 1]) & 0xC0) == 0x80) {
            const unsigned code = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(line[i + 1]) & 0x3Fu);
            for (const auto &letter : polish)
                if (letter.code == code)
                    byte = static_cast<char>(letter.byte);
            i += 2;
        } else {
            ++i;
            while (i < length && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80)
                ++i;
        }
        shown[out++] = byte;
    }
    shown[out++] = '"';
    shown[out] = '\0';
}

unsigned LineEnd(const char *bytes, unsigned size, unsigned at) {
    while (at < size && bytes[at] != '\n')
        ++at;
    return at < size ? at + 1 : at;
}

// Byte for byte, line by line: the first line that differs is reported.
bool SameOutput(const Case *run, const char *actual, unsigned actual_size, const char *expected,
                      unsigned expected_size) {
    unsigned a = 0, e = 0, line = 1;
    while (a < actual_size || e < expected_size) {
        const unsigned a_end = LineEnd(actual, actual_size, a), e_end = LineEnd(expected, expected_size, e);
        bool same = a_end - a == e_end - e;
        for (unsigned i = 0; same && i < a_end - a; ++i)
            same = actual[a + i] == expected[e + i];
        if (!same) {
            static char shown[1024];
            ReportLine(TEXT_RUN_DIFFERS, run->document, run->description, run->fpu_word, line);
            if (e < expected_size)
                ShowLine(expected + e, e_end - e, shown, sizeof shown);
            else
                lstrcpyA(shown, TEXT_NO_LINE);
            ReportLine(TEXT_RUN_EXPECTED, shown);
            if (a < actual_size)
                ShowLine(actual + a, a_end - a, shown, sizeof shown);
            else
                lstrcpyA(shown, TEXT_NO_LINE);
            ReportLine(TEXT_RUN_ACTUAL, shown);
            return false;
        }
        a = a_end;
        e = e_end;
        ++line;
    }
    return true;
}

// The printout the host wrote; a runaway one is cut at a size no printout
// of the check reaches, and then differs.
char *ReadOutput(const char *path, unsigned *size) {
    constexpr DWORD MostBytes = 4 << 20;
    *size = 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD length = GetFileSize(file, nullptr);
    if (length == INVALID_FILE_SIZE || length > MostBytes)
        length = MostBytes;
    char *bytes = static_cast<char *>(HeapAlloc(GetProcessHeap(), 0, length + 1));
    DWORD got = 0;
    if (bytes && !ReadFile(file, bytes, length, &got, nullptr))
        got = 0;
    CloseHandle(file);
    if (bytes) {
        bytes[got] = '\0';
        *size = got;
    }
    return bytes;
}

unsigned HexDigits(const char *text, unsigned count, bool *ok) {
    unsigned value = 0;
    for (unsigned i = 0; i < count; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            *ok = false;
        value = value << 4 | static_cast<unsigned>(digit & 0xF);
    }
    return value;
}

// The host's line for an exception it did not handle:
// "host: exception 0xCCCCCCCC at 0xAAAAAAAA".
bool FindExceptionLine(const char *output, unsigned size, unsigned *code, unsigned *address) {
    static constexpr char prefix[] = "host: exception 0x";
    const unsigned prefix_length = sizeof prefix - 1, line_length = prefix_length + 8 + 6 + 8;
    for (unsigned at = 0; at + line_length <= size; at = LineEnd(output, size, at)) {
        bool ok = true;
        for (unsigned i = 0; ok && i < prefix_length; ++i)
            ok = output[at + i] == prefix[i];
        const char *rest = output + at + prefix_length;
        if (!ok || rest[8] != ' ' || rest[9] != 'a' || rest[10] != 't' || rest[11] != ' ' || rest[12] != '0' ||
            rest[13] != 'x')
            continue;
        *code = HexDigits(rest, 8, &ok);
        *address = HexDigits(rest + 14, 8, &ok);
        if (ok)
            return true;
    }
    return false;
}

char command_line[4 * MAX_PATH];

void AddToCommand(const char *text) {
    if (lstrlenA(command_line) + lstrlenA(text) < static_cast<int>(sizeof command_line))
        lstrcatA(command_line, text);
}

// Runs one case; false when the runs after it cannot tell anything more.
bool RunCase(const Case *run, const char *plugin_path, unsigned *equal) {
    char host_path[MAX_PATH], output_path[MAX_PATH], fpu_option[8];
    JoinPath(host_path, temp_folder, HostProgram);
    JoinPath(output_path, temp_folder, OutputFile);
    wsprintfA(fpu_option, "0x%04X", run->fpu_word);
    command_line[0] = '\0';
    const char *parts[] = {"\"", host_path, "\" --plugin \"", plugin_path,
                           "\" --fpu-mode ", fpu_option, " ",
                           run->document};
    for (const char *part : parts)
        AddToCommand(part);

    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE output = CreateFileA(output_path, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                               0, nullptr);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input;
    start.hStdOutput = output;
    start.hStdError = output;
    PROCESS_INFORMATION process;
    // Detached: the host needs no console, and none opens for it when the
    // check runs from a window.
    const BOOL started = output != INVALID_HANDLE_VALUE &&
                         CreateProcessA(host_path, command_line, nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                                        temp_folder, &start, &process);
    const DWORD start_error = GetLastError();
    if (output != INVALID_HANDLE_VALUE)
        CloseHandle(output);
    if (input != INVALID_HANDLE_VALUE)
        CloseHandle(input);
    if (!started) {
        ReportLine(TEXT_NO_HOST_START, start_error);
        return false;
    }
    CloseHandle(process.hThread);
    DWORD exit_code = 0;
    const bool hung = WaitForSingleObject(process.hProcess, RunTimeLimitSeconds * 1000) != WAIT_OBJECT_0;
    if (hung) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
    }
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hProcess);
    if (hung) {
        ReportLine(TEXT_RUN_TIMEOUT, run->document, run->description, run->fpu_word, RunTimeLimitSeconds);
        return false;
    }

    unsigned actual_size = 0, expected_size = 0;
    char *actual = ReadOutput(output_path, &actual_size);
    const char *expected = CarriedFile(run->expected, &expected_size);
    bool go_on = true, is_equal = false;
    unsigned code = 0, address = 0;
    if (!expected) {
        ReportLine(TEXT_CARRIED_MISSING, run->expected);
        go_on = false;
    } else if (exit_code == ExitUnhandledException && actual && FindExceptionLine(actual, actual_size, &code, &address)) {
        ReportLine(TEXT_RUN_EXCEPTION, run->document, run->description, run->fpu_word, code, address);
    } else if (exit_code >= 0x80000000u) {
        // Ended by an exception that no filter of the host saw.
        ReportLine(TEXT_RUN_EXCEPTION_NO_ADDRESS, run->document, run->description, run->fpu_word, exit_code);
    } else if (exit_code == ExitPluginNotLoadable) {
        ReportLine(TEXT_NOT_LOADABLE);
        go_on = false;
    } else if (exit_code == ExitNotThePlugin) {
        ReportLine(TEXT_NOT_THE_PLUGIN);
        go_on = false;
    } else if (exit_code == ExitDocumentUnreadable) {
        ReportLine(TEXT_RUN_UNREADABLE_DOCUMENT, run->document, run->description, run->fpu_word);
    } else if (exit_code == ExitPrinted || exit_code == ExitHostFault) {
        is_equal = SameOutput(run, actual ? actual : "", actual_size, expected, expected_size);
        if (exit_code == ExitHostFault) {
            ReportLine(TEXT_RUN_HOST_FAULT, run->document, run->description, run->fpu_word);
            is_equal = false;
        } else if (is_equal) {
            ReportLine(TEXT_RUN_EQUAL, run->document, run->description, run->fpu_word);
        }
    } else {
        // Bad options among them: every run would end so.
        ReportLine(TEXT_RUN_EXIT_CODE, run->document, run->description, run->fpu_word, exit_code);
        go_on = exit_code != ExitBadOptions;
    }
    if (actual)
        HeapFree(GetProcessHeap(), 0, actual);
    if (is_equal)
        ++*equal;
    return go_on;
}

} // namespace

void RunPluginCases(const char *folder) {
    char plugin_path[MAX_PATH];
    ReportLine(TEXT_RUNS_SECTION);
    if (!JoinPath(plugin_path, folder, PluginFileName) || GetFileAttributesA(plugin_path) == INVALID_FILE_ATTRIBUTES) {
        ReportLine(TEXT_NO_DLL);
        ReportFailure(FailedRuns);
        return;
    }
    unsigned cases_size = 0;
    const char *cases_bytes = CarriedFile(CasesFile, &cases_size);
    if (!cases_bytes || !ParseCases(cases_bytes, cases_size)) {
        ReportLine(TEXT_CARRIED_MISSING, CasesFile);
        ReportFailure(FailedRuns);
        return;
    }
    DWORD error = 0;
    if (!MakeTempFolder(&error)) {
        ReportLine(TEXT_NO_TEMP_FOLDER, error);
        ReportFailure(FailedRuns);
        return;
    }
    ReportLine(TEXT_TEMP_FOLDER, temp_folder);
    char failed_name[MAX_PATH];
    unsigned equal = 0;
    if (!WriteCarriedFiles(temp_folder, failed_name, &error)) {
        ReportLine(TEXT_NO_TEMP_FILE, failed_name, error);
    } else {
        for (unsigned i = 0; i < case_count; ++i)
            if (!RunCase(&cases[i], plugin_path, &equal)) {
                if (i + 1 < case_count)
                    ReportLine(TEXT_RUNS_STOPPED);
                break;
            }
        ReportLine(TEXT_RUNS_SUMMARY, equal, case_count);
    }
    if (equal != case_count)
        ReportFailure(FailedRuns);
    if (!RemoveTempFolder()) {
        ReportLine(TEXT_TEMP_LEFT, temp_folder);
        ReportFailure(FailedRuns);
    }
}
