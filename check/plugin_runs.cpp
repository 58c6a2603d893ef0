#include "check/plugin_runs.h"

#include "check/carried_files.h"
#include "check/check_texts.h"
#include "check/code_page.h"
#include "host/host_protocol.h"
#include "check/package_files.h"
#include "check/report.h"
#include "check/system_files.h"

namespace {

// How long one printout may take before it counts as a hang: a run takes
// well under a second even on the slowest computer the plug-in is for.
constexpr unsigned RunTimeLimitSeconds = 20;

constexpr char HostProgram[] = "veltra_host.exe";
constexpr char CasesFile[] = "cases.txt";
constexpr char OutputFile[] = "wydruk.txt";
constexpr char FolderPattern[] = "sprawdz-*";
// The longest name that the check writes into its temporary folder, with the
// folder's own name before it ("sprawdz-XXXXXXXX\").
constexpr unsigned LongestTempName = 17 + 40;

// A folder is the check's own when it holds this file with these bytes; the
// check that made it holds it open, unshared, for as long as it runs, so
// that another check running at the same time leaves it alone.
constexpr char MarkerFile[] = "sprawdz.znacznik";
constexpr char MarkerText[] = "Folder tymczasowy programu sprawdz.exe: usuwa go ten program.\r\n";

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

WCHAR system_temp[LongestPath + 1];
WCHAR temp_folder[LongestPath + 1];
HANDLE marker = INVALID_HANDLE_VALUE;
// The host that runs now, for the console's control handler.
HANDLE volatile running_host;
// Held by the check's own thread whenever it has a file of its temporary
// folder open, makes or removes that folder, or starts a host and makes it
// known; the console's control handler takes it before it ends the host and
// removes the folder, so that it meets no file that the stopped thread
// holds open, and no host that was started and is not yet known (and would
// stay suspended for good).
CRITICAL_SECTION run_files;
// The job that ends the hosts when the check ends, however it ends; the
// check is in it itself where the system allows it, and each host with it
// from its creation (job_holds_check).
HANDLE job;
bool job_holds_check;
bool volatile ending;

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
                const int value = HexValue(*digit);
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

bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// A name in a folder, held to an ASCII one without case.
bool IsName(const WCHAR *name, const char *ascii) {
    for (;; ++name, ++ascii) {
        WCHAR a = *name, b = static_cast<unsigned char>(*ascii);
        if (a >= 'A' && a <= 'Z')
            a = static_cast<WCHAR>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<WCHAR>(b - 'A' + 'a');
        if (a != b)
            return false;
        if (!a)
            return true;
    }
}

bool IsDotName(const WCHAR *name) { return IsName(name, ".") || IsName(name, ".."); }

// What kept a folder from going: the first name in it that stayed (empty
// when only the folder itself did), and the system's error.
struct Removal {
    WCHAR left[MAX_PATH];
    bool left_is_folder;
    DWORD error;
};

// Every file in folder (with its trailing backslash) but the marker, then
// the marker, then the folder: a folder that keeps any file keeps its
// marker, so that a later check still knows it for the check's own. A
// process just ended may still hold its files for a moment, so the removal
// is tried for a while. held is the marker's handle where this check holds
// it, closed once nothing else is left. True once the folder is gone.
bool RemoveFolderAndFiles(const WCHAR *folder, unsigned attempts, HANDLE *held, Removal *removal) {
    static WCHAR path[LongestPath + 1], marker_path[LongestPath + 1];
    WideCopy(path, folder);
    path[WideLength(path) - 1] = 0;
    JoinAscii(marker_path, folder, MarkerFile);
    static struct Pass {
        const WCHAR *folder;
        Removal *removal;
    } pass;
    pass = {folder, removal};
    for (unsigned attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0)
            Sleep(100);
        removal->left[0] = 0;
        removal->error = 0;
        ForEachName(folder, "*", [](const FoundName &found, void *context) {
            const Pass *pass = static_cast<const Pass *>(context);
            static WCHAR file[LongestPath + 1];
            if (IsDotName(found.name) || IsName(found.name, MarkerFile))
                return true;
            if (!found.folder && JoinPath(file, pass->folder, found.name) && RemoveFile(file))
                return true;
            if (!pass->removal->error) {
                WideCopy(pass->removal->left, found.name);
                pass->removal->left_is_folder = found.folder;
                pass->removal->error = found.folder ? ERROR_DIR_NOT_EMPTY : GetLastError();
            }
            return true;
        }, &pass);
        if (removal->error)
            continue;
        if (held && *held != INVALID_HANDLE_VALUE) {
            CloseHandle(*held);
            *held = INVALID_HANDLE_VALUE;
        }
        if (!RemoveFile(marker_path) && !IsGone(GetLastError())) {
            removal->error = GetLastError();
            AsciiToWide(MarkerFile, removal->left, MAX_PATH);
            removal->left_is_folder = false;
            continue;
        }
        // Gone already counts: a check that ends removes its own folder, and
        // one that starts may take it for a leftover in that moment.
        if (RemoveFolder(path) || IsGone(GetLastError()))
            return true;
        removal->error = GetLastError();
    }
    return false;
}

// The name that the check gives its temporary folders: sprawdz-XXXXXXXX.
bool HasCheckName(const WCHAR *name) {
    constexpr unsigned PrefixLength = sizeof FolderPattern - 2;
    for (unsigned i = 0; i < PrefixLength; ++i)
        if (name[i] != static_cast<unsigned char>(FolderPattern[i]))
            return false;
    for (unsigned i = PrefixLength; i < PrefixLength + 8; ++i)
        if (name[i] >= 0x80 || HexValue(static_cast<char>(name[i])) < 0)
            return false;
    return name[PrefixLength + 8] == 0;
}

// A name that the check writes into its temporary folder.
bool IsCheckFileName(const WCHAR *name) {
    char ascii[MAX_PATH];
    unsigned i = 0;
    for (; name[i] && i + 1 < sizeof ascii; ++i) {
        if (name[i] >= 0x80)
            return false;
        ascii[i] = static_cast<char>(name[i]);
    }
    ascii[i] = '\0';
    unsigned size = 0;
    return IsName(name, MarkerFile) || IsName(name, OutputFile) || IsName(name, PluginFileName) ||
           CarriedFile(ascii, &size) != nullptr;
}

bool HoldsOnlyCheckFiles(const WCHAR *folder) {
    bool only = true;
    ForEachName(folder, "*", [](const FoundName &found, void *context) {
        if (IsDotName(found.name))
            return true;
        if (found.folder || !IsCheckFileName(found.name))
            *static_cast<bool *>(context) = false;
        return *static_cast<bool *>(context);
    }, &only);
    return only;
}

// A folder that an earlier check left (folder with its trailing backslash,
// name its own name). Its marker holds the marker's bytes and opens
// unshared, which fails while the check that made it runs. A check ended
// before its marker was written, or after it was removed, leaves a folder
// with the check's name that holds the check's files alone: that is a
// leftover too. A marker of other bytes is not the check's.
bool IsLeftover(const WCHAR *folder, const WCHAR *name) {
    static WCHAR path[LongestPath + 1];
    if (!JoinAscii(path, folder, MarkerFile))
        return false;
    HANDLE file = OpenToReadUnshared(path);
    if (file != INVALID_HANDLE_VALUE) {
        char bytes[sizeof MarkerText];
        DWORD got = 0;
        bool same = ReadFile(file, bytes, sizeof bytes, &got, nullptr) && got < sizeof MarkerText;
        for (unsigned i = 0; same && i < got; ++i)
            same = bytes[i] == MarkerText[i];
        CloseHandle(file);
        if (!same)
            return false;
        if (got == sizeof MarkerText - 1)
            return true;
    } else if (!IsGone(GetLastError())) {
        return false;
    }
    return HasCheckName(name) && HoldsOnlyCheckFiles(folder);
}

bool MakeTempFolder(DWORD *error) {
    // A name no other folder has: it is made anew, never taken over.
    const unsigned temp_length = WideLength(system_temp);
    DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        char name[32];
        wsprintfA(name, "sprawdz-%08X", seed + attempt);
        WideCopy(temp_folder, system_temp);
        AsciiToWide(name, temp_folder + temp_length, 32);
        if (MakeFolder(temp_folder)) {
            const unsigned length = WideLength(temp_folder);
            temp_folder[length] = '\\';
            temp_folder[length + 1] = 0;
            static WCHAR path[LongestPath + 1];
            JoinAscii(path, temp_folder, MarkerFile);
            HANDLE file = CreateNewFile(path);
            *error = GetLastError();
            // Empty, the folder looks like a leftover to a check that starts
            // now, which may remove it first: another name then.
            if (file == INVALID_HANDLE_VALUE && IsGone(*error))
                continue;
            DWORD written = 0;
            if (file == INVALID_HANDLE_VALUE ||
                !WriteFile(file, MarkerText, sizeof MarkerText - 1, &written, nullptr)) {
                *error = GetLastError();
                static Removal removal;
                RemoveFolderAndFiles(temp_folder, 1, &file, &removal);
                temp_folder[0] = 0;
                return false;
            }
            // Held, unshared, from its making until the folder goes: closed
            // and opened again, it would be free for a moment, and another
            // check looking for leftovers then would take the folder for one.
            marker = file;
            return true;
        }
        *error = GetLastError();
        if (*error != ERROR_ALREADY_EXISTS && *error != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

bool RemoveTempFolder(unsigned attempts, Removal *removal) {
    if (!temp_folder[0])
        return true;
    const bool removed = RemoveFolderAndFiles(temp_folder, attempts, &marker, removal);
    if (removed)
        temp_folder[0] = 0;
    return removed;
}

// What stayed of a folder, as RemoveFolderAndFiles found it.
void ReportLeft(const Removal &removal) {
    char name[MAX_PATH * 2];
    WideToCp1250(removal.left, name, sizeof name);
    if (!removal.left[0])
        ReportLine(TEXT_FOLDER_ITSELF_LEFT, removal.error);
    else if (removal.left_is_folder)
        ReportLine(TEXT_SUBFOLDER_LEFT, name);
    else
        ReportLine(TEXT_FILE_LEFT, name, removal.error);
}

// A printout line as the report shows it, quoted: the host writes UTF-8,
// the report is Windows-1250; a character that it lacks shows as '?'.
void ShowLine(const char *line, unsigned length, char *shown, unsigned room) {
    unsigned out = 0;
    shown[out++] = '"';
    for (unsigned i = 0; i < length && out + 3 < room;) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        unsigned used = 1;
        const char byte = Utf8ToCp1250(line + i, length - i, &used);
        shown[out++] = static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F ? '?' : byte;
        i += used;
    }
    shown[out++] = '"';
    shown[out] = '\0';
}

unsigned LineEnd(const char *bytes, unsigned size, unsigned at) {
    while (at < size && bytes[at] != '\n')
        ++at;
    return at < size ? at + 1 : at;
}

// Byte for byte, line by line, to the end of both: the first line that
// differs is reported, a missing one among them.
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
            ReportLine(TEXT_RUN_EXPECTED);
            ReportLine(TEXT_RUN_LINE, shown);
            if (a < actual_size)
                ShowLine(actual + a, a_end - a, shown, sizeof shown);
            else
                lstrcpyA(shown, TEXT_NO_LINE);
            ReportLine(TEXT_RUN_ACTUAL);
            ReportLine(TEXT_RUN_LINE, shown);
            return false;
        }
        a = a_end;
        e = e_end;
        ++line;
    }
    return true;
}

// When the line at `at` starts with prefix: its rest, cut at its end, in
// line (room bytes), in ASCII.
bool LineWith(const char *output, unsigned size, unsigned at, const char *prefix, char *line, unsigned room) {
    const unsigned prefix_length = static_cast<unsigned>(lstrlenA(prefix));
    bool same = at + prefix_length <= size;
    for (unsigned i = 0; same && i < prefix_length; ++i)
        same = output[at + i] == prefix[i];
    if (!same)
        return false;
    unsigned length = 0;
    for (unsigned i = at + prefix_length; i < size && output[i] != '\n' && output[i] != '\r' && length + 1 < room; ++i)
        line[length++] = static_cast<unsigned char>(output[i]) < 0x80 ? output[i] : '?';
    line[length] = '\0';
    return true;
}

// The host's last line that starts with prefix.
bool LastLineWith(const char *output, unsigned size, const char *prefix, char *line, unsigned room) {
    bool found = false;
    for (unsigned at = 0; at < size; at = LineEnd(output, size, at))
        found |= LineWith(output, size, at, prefix, line, room);
    return found;
}

unsigned Decimal(const char *text, bool *ok) {
    unsigned value = 0;
    *ok = *text >= '0' && *text <= '9';
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + static_cast<unsigned>(*text - '0');
    *ok = *ok && *text == '\0';
    return value;
}

void ReportLoadError(const char *output, unsigned size) {
    char rest[64];
    bool ok = false;
    const unsigned error = LastLineWith(output, size, FieldHostLoadErrorLine, rest, sizeof rest) ? Decimal(rest, &ok) : 0;
    char reason[256];
    static constexpr struct { unsigned error; const char *text; } known[] = {
        {126, TEXT_LOAD_ERROR_126}, {127, TEXT_LOAD_ERROR_127}, {193, TEXT_LOAD_ERROR_193}, {5, TEXT_LOAD_ERROR_5}};
    wsprintfA(reason, TEXT_LOAD_ERROR_OTHER, error);
    for (const auto &each : known)
        if (ok && each.error == error)
            lstrcpyA(reason, each.text);
    ReportLine(TEXT_NOT_LOADABLE, reason);
}

// "host: exception 0xCCCCCCCC at 0xAAAAAAAA in <module>+0xOOOOOOOO"
bool ReportException(const Case *run, const char *output, unsigned size) {
    char rest[300];
    if (!LastLineWith(output, size, FieldHostExceptionLine, rest, sizeof rest))
        return false;
    char *code = rest, *address = nullptr, *where = nullptr;
    for (char *at = rest; *at; ++at) {
        if (!address && at[0] == ' ' && at[1] == 'a' && at[2] == 't' && at[3] == ' ' && at[4] == '0' && at[5] == 'x') {
            *at = '\0';
            address = at + 6;
            at += 5;
        } else if (address && !where && at[0] == ' ' && at[1] == 'i' && at[2] == 'n' && at[3] == ' ') {
            *at = '\0';
            where = at + 4;
            break;
        }
    }
    if (!address)
        return false;
    if (!where || lstrcmpA(where, "?") == 0)
        where = const_cast<char *>("?");
    ReportLine(TEXT_RUN_EXCEPTION, run->document, run->description, run->fpu_word, code, address, where);
    return true;
}

void ReportFaults(const Case *run, const char *output, unsigned size) {
    ReportLine(TEXT_RUN_HOST_FAULT, run->document, run->description, run->fpu_word);
    static constexpr const char *texts[] = {TEXT_FAULT_CONTROL_WORD, TEXT_FAULT_STICKY_FLAGS, TEXT_FAULT_FPU_STACK,
                                            TEXT_FAULT_RECORD, TEXT_FAULT_RENDER_BUFFER, TEXT_FAULT_HOST_CALL};
    bool any = false;
    for (unsigned at = 0; at < size; at = LineEnd(output, size, at)) {
        char line[256];
        if (!LineWith(output, size, at, FieldHostFaultLine, line, sizeof line))
            continue;
        char *detail = line;
        while (*detail && *detail != ' ')
            ++detail;
        if (*detail)
            *detail++ = '\0';
        bool ok = false;
        const unsigned code = Decimal(line, &ok);
        if (ok && code >= FaultControlWordChanged && code <= FaultHostCallMisused)
            ReportLine(texts[code - FaultControlWordChanged], detail);
        else
            ReportLine(TEXT_FAULT_OTHER, code, detail);
        any = true;
    }
    if (!any)
        ReportLine(TEXT_FAULT_BLOCKS);
}

// A job that ends every process in it when its last handle closes, which
// the system does when the check ends, however it ends. Windows 2000 and
// later; elsewhere the console's control handler ends the host, and the
// next check one that a killed check left (EndProcessesIn).
HANDLE MakeJob() {
    using CreateJob = HANDLE WINAPI(SECURITY_ATTRIBUTES *, const char *);
    using SetJobInformation = BOOL WINAPI(HANDLE, int, void *, DWORD);
    HMODULE kernel = GetModuleHandleA("KERNEL32");
    auto *const create = reinterpret_cast<CreateJob *>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "CreateJobObjectA")));
    auto *const set = reinterpret_cast<SetJobInformation *>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetInformationJobObject")));
    if (!create || !set)
        return nullptr;
    HANDLE made = create(nullptr, nullptr);
    if (!made)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!set(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(made);
        return nullptr;
    }
    return made;
}

bool PutInJob(HANDLE process) {
    using AssignToJob = BOOL WINAPI(HANDLE, HANDLE);
    auto *const assign = reinterpret_cast<AssignToJob *>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("KERNEL32"), "AssignProcessToJobObject")));
    return job && assign && assign(job, process);
}

// The check in the job itself, so that every host is in it from its
// creation: a host started suspended and put in afterwards would outlive a
// check killed in between. A check that runs in a job already may not nest
// one (before Windows 8): each host is then put in as it starts, and the
// control handler still ends it.
void MakeJobForHosts() {
    job = MakeJob();
    job_holds_check = PutInJob(GetCurrentProcess());
}

char command_line[512];

// The modes in which the document that runs now printed as expected: the
// report gives each document one line of them once its runs are done.
const Case *equal_document;
char equal_modes[256];

void NoteEqual(const Case *run) {
    char mode[16];
    wsprintfA(mode, TEXT_RUN_EQUAL_MODE, run->fpu_word);
    if (lstrlenA(equal_modes) + lstrlenA(mode) + 3 > static_cast<int>(sizeof equal_modes))
        return;
    if (equal_modes[0])
        lstrcatA(equal_modes, ", ");
    lstrcatA(equal_modes, mode);
    equal_document = run;
}

void ReportEqualModes() {
    if (equal_document)
        ReportLine(TEXT_RUN_EQUAL, equal_document->document, equal_document->description, equal_modes);
    equal_document = nullptr;
    equal_modes[0] = '\0';
}

// Runs one case; false when the runs after it cannot tell anything more.
bool RunCase(const Case *run, unsigned *equal) {
    static WCHAR host_path[LongestPath + 1], output_path[LongestPath + 1];
    JoinAscii(host_path, temp_folder, HostProgram);
    JoinAscii(output_path, temp_folder, OutputFile);
    // Names relative to the host's current folder, the temporary one: the
    // command line is ASCII on every code page.
    wsprintfA(command_line, "%s --plugin .\\%s --fpu-mode 0x%04X %s", HostProgram, PluginFileName, run->fpu_word,
              run->document);

    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION process;
    EnterCriticalSection(&run_files);
    HANDLE output = ending ? INVALID_HANDLE_VALUE : CreateAnyFile(output_path, true);
    HANDLE input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                               0, nullptr);
    start.hStdInput = input;
    start.hStdOutput = output;
    start.hStdError = output;
    const bool started = output != INVALID_HANDLE_VALUE &&
                         StartProcess(host_path, command_line, temp_folder, &start, &process);
    const DWORD start_error = GetLastError();
    if (started) {
        running_host = process.hProcess;
        if (!job_holds_check)
            PutInJob(process.hProcess);
    }
    if (output != INVALID_HANDLE_VALUE)
        CloseHandle(output);
    if (input != INVALID_HANDLE_VALUE)
        CloseHandle(input);
    LeaveCriticalSection(&run_files);
    if (!started) {
        ReportLine(TEXT_NO_HOST_START, start_error);
        return false;
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    DWORD exit_code = 0;
    const bool hung = WaitForSingleObject(process.hProcess, RunTimeLimitSeconds * 1000) != WAIT_OBJECT_0;
    if (hung) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
    }
    GetExitCodeProcess(process.hProcess, &exit_code);
    unsigned actual_size = 0, expected_size = 0;
    DWORD error = 0;
    EnterCriticalSection(&run_files);
    running_host = nullptr;
    CloseHandle(process.hProcess);
    char *actual = hung || ending ? nullptr : ReadWholeFile(output_path, &actual_size, &error);
    LeaveCriticalSection(&run_files);
    if (hung) {
        ReportLine(TEXT_RUN_TIMEOUT, run->document, run->description, run->fpu_word, RunTimeLimitSeconds);
        return false;
    }

    const char *shown_output = actual ? actual : "";
    const char *expected = CarriedFile(run->expected, &expected_size);
    bool go_on = true, is_equal = false;
    if (!expected) {
        ReportLine(TEXT_CARRIED_MISSING, run->expected);
        go_on = false;
    } else if (exit_code == FieldHostUnhandledException && ReportException(run, shown_output, actual_size)) {
    } else if (exit_code >= 0x80000000u) {
        // Ended by an exception that no filter of the host saw.
        ReportLine(TEXT_RUN_EXCEPTION_NO_ADDRESS, run->document, run->description, run->fpu_word, exit_code);
    } else if (exit_code == FieldHostPluginNotLoadable) {
        ReportLoadError(shown_output, actual_size);
        go_on = false;
    } else if (exit_code == FieldHostNotThePlugin) {
        ReportLine(TEXT_NOT_THE_PLUGIN);
        go_on = false;
    } else if (exit_code == FieldHostDocumentUnreadable) {
        ReportLine(TEXT_RUN_UNREADABLE_DOCUMENT, run->document, run->description, run->fpu_word);
    } else if (exit_code == FieldHostFault) {
        ReportFaults(run, shown_output, actual_size);
    } else if (exit_code == FieldHostPrinted) {
        is_equal = SameOutput(run, shown_output, actual_size, expected, expected_size);
        if (is_equal)
            NoteEqual(run);
    } else {
        // Bad options among them: every run would end so.
        ReportLine(TEXT_RUN_EXIT_CODE, run->document, run->description, run->fpu_word, exit_code);
        go_on = exit_code != FieldHostBadOptions;
    }
    FreeFileBytes(actual);
    if (is_equal)
        ++*equal;
    return go_on;
}

// The system's temporary folder, if the check can work in it.
bool FindSystemTemp() {
    unsigned length = TempFolder(system_temp);
    // GetTempPath gives no folder whose path passes MAX_PATH: the variable
    // it reads tells one that is too long from one that is not given.
    const char *variable = nullptr;
    if (length == 0) {
        length = TempVariable(system_temp, &variable);
        // With its trailing backslash, as GetTempPath would give it.
        if (length > 0 && length < LongestPath && (!system_temp[0] || system_temp[length - 1] != '\\')) {
            if (system_temp[0]) {
                system_temp[length] = '\\';
                system_temp[length + 1] = 0;
            }
            ++length;
        }
    }
    if (length == 0 || (variable && length + LongestTempName <= ProcessPathLimit)) {
        ReportLine(TEXT_NOT_RUN_SECTION);
        ReportLine(TEXT_NO_TEMP_PATH);
        ReportFailure(FailedTemp);
        return false;
    }
    // The host runs there: a program's path and current folder stay within
    // MAX_PATH on every Windows.
    if (length + LongestTempName > ProcessPathLimit) {
        ReportLine(TEXT_NOT_RUN_SECTION);
        ReportLine(TEXT_PATH_TOO_LONG, TEXT_PATH_TEMP, length, ProcessPathLimit, LongestTempName);
        char shown[64];
        if (variable)
            wsprintfA(shown, TEXT_TEMP_FOLDER_FROM, variable);
        ReportPath(variable ? shown : TEXT_TEMP_FOLDER, system_temp);
        ReportFailure(FailedTempPath);
        return false;
    }
    return true;
}

bool RemoveLeftover(const FoundName &found, void *) {
    static WCHAR folder[LongestPath + 1];
    if (!found.folder || !JoinPath(folder, system_temp, found.name))
        return true;
    const unsigned length = WideLength(folder);
    if (length + 2 > LongestPath)
        return true;
    folder[length] = '\\';
    folder[length + 1] = 0;
    if (!IsLeftover(folder, found.name))
        return true;
    static Removal removal;
    bool removed = RemoveFolderAndFiles(folder, 1, nullptr, &removal);
    // A host that a killed check left running holds its program file and its
    // printout: ended first when it is the check's own, its program in that
    // folder.
    const unsigned ended = removed ? 0 : EndProcessesIn(folder);
    if (ended)
        removed = RemoveFolderAndFiles(folder, 20, nullptr, &removal);
    ReportPath(removed ? TEXT_LEFTOVER_REMOVED : TEXT_LEFTOVER_LEFT, folder);
    if (ended)
        ReportLine(TEXT_LEFTOVER_HOSTS_ENDED, ended);
    if (!removed)
        ReportLeft(removal);
    return true;
}

} // namespace

// Without its trailing backslash, as TEMP and TMP are set.
unsigned TempPathLimit() { return ProcessPathLimit - LongestTempName - 1; }

void RemoveLeftoverFolders() {
    if (TempFolder(system_temp) == 0)
        return;
    ForEachName(system_temp, FolderPattern, RemoveLeftover, nullptr);
}

void RunPluginCases(const WCHAR *folder) {
    unsigned cases_size = 0;
    const char *cases_bytes = CarriedFile(CasesFile, &cases_size);
    if (!cases_bytes || !ParseCases(cases_bytes, cases_size)) {
        ReportLine(TEXT_NOT_RUN_SECTION);
        ReportLine(TEXT_CARRIED_MISSING, CasesFile);
        ReportFailure(FailedFiles);
        return;
    }
    DWORD error = 0;
    unsigned plugin_size = 0;
    static WCHAR plugin_path[LongestPath + 1];
    char *plugin = JoinAscii(plugin_path, folder, PluginFileName) ? ReadWholeFile(plugin_path, &plugin_size, &error)
                                                                 : nullptr;
    if (!plugin) {
        ReportLine(TEXT_NOT_RUN_SECTION);
        ReportLine(TEXT_NO_DLL);
        ReportFailure(FailedFiles);
        return;
    }
    if (!FindSystemTemp()) {
        FreeFileBytes(plugin);
        return;
    }
    MakeJobForHosts();
    EnterCriticalSection(&run_files);
    const bool made = MakeTempFolder(&error);
    bool copied = false, carried = false;
    char failed_name[MAX_PATH];
    if (made) {
        static WCHAR copy_path[LongestPath + 1];
        HANDLE copy = JoinAscii(copy_path, temp_folder, PluginFileName) ? CreateNewFile(copy_path) : INVALID_HANDLE_VALUE;
        DWORD written = 0;
        copied = copy != INVALID_HANDLE_VALUE && WriteFile(copy, plugin, plugin_size, &written, nullptr) &&
                 written == plugin_size;
        error = GetLastError();
        if (copy != INVALID_HANDLE_VALUE)
            CloseHandle(copy);
        carried = copied && WriteCarriedFiles(temp_folder, failed_name, &error);
    }
    LeaveCriticalSection(&run_files);
    FreeFileBytes(plugin);
    unsigned equal = 0;
    if (!made) {
        ReportLine(TEXT_NOT_RUN_SECTION);
        char path[MAX_PATH * 2];
        WideToCp1250(system_temp, path, sizeof path);
        ReportLine(TEXT_NO_TEMP_FOLDER, path, error);
        ReportFailure(FailedTemp);
        return;
    } else if (!copied) {
        ReportLine(TEXT_NOT_RUN_SECTION);
        ReportLine(TEXT_NO_TEMP_FILE, PluginFileName, error);
        ReportFailure(FailedTemp);
    } else if (!carried) {
        ReportLine(TEXT_NOT_RUN_SECTION);
        ReportLine(TEXT_NO_TEMP_FILE, failed_name, error);
        ReportFailure(FailedTemp);
    } else {
        ReportLine(TEXT_RUNS_SECTION);
        ReportPath(TEXT_TEMP_FOLDER, temp_folder);
        for (unsigned i = 0; i < case_count; ++i) {
            // The runs of one document follow each other.
            if (i > 0 && lstrcmpA(cases[i].document, cases[i - 1].document) != 0)
                ReportEqualModes();
            if (!RunCase(&cases[i], &equal)) {
                ReportEqualModes();
                if (i + 1 < case_count)
                    ReportLine(TEXT_RUNS_STOPPED);
                break;
            }
        }
        ReportEqualModes();
        ReportLine(TEXT_RUNS_SUMMARY, equal, case_count);
        if (equal != case_count)
            ReportFailure(FailedRuns);
    }
    static Removal removal;
    EnterCriticalSection(&run_files);
    const bool removed = RemoveTempFolder(50, &removal);
    LeaveCriticalSection(&run_files);
    if (!removed) {
        ReportLine(TEXT_TEMP_LEFT);
        ReportLeft(removal);
        ReportFailure(FailedTemp);
    }
    // A job that holds the check itself stays until the check ends: closed,
    // it would end the check.
    if (job && !job_holds_check) {
        CloseHandle(job);
        job = nullptr;
    }
}

void PrepareRuns() { InitializeCriticalSection(&run_files); }

void StopRuns() {
    ending = true;
    EnterCriticalSection(&run_files);
}

void EndRunsNow() {
    ending = true;
    HANDLE host = running_host;
    if (host) {
        TerminateProcess(host, 1);
        WaitForSingleObject(host, 5000);
    }
    static Removal removal;
    RemoveTempFolder(20, &removal);
}
