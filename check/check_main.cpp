// sprawdz.exe: run in the unpacked package folder before the plug-in is
// installed, it checks the package's files, runs the package's own plug-in
// in the program próbny that it carries, and tells in Polish whether the
// plug-in works on this computer. `sprawdz /raport` prints the report
// instead of showing a window; check/options.h tells the other options,
// among them those for many computers. The exit codes (CheckExit) tell the
// verdicts apart.
//
// It has no C runtime and imports only from KERNEL32 and USER32, so that it
// starts on every Windows from 95 on, msvcrt.dll or not.
#include "check/check_exit.h"
#include "check/check_texts.h"
#include "check/code_page.h"
#include "check/options.h"
#include "check/package_files.h"
#include "check/plugin_runs.h"
#include "check/processor.h"
#include "check/report.h"
#include "check/summary.h"
#include "check/support_facts.h"
#include "check/system_files.h"
#include "check/window_text.h"

namespace {

constexpr char ReportName[] = "sprawdz-raport";
constexpr unsigned MostReportNumber = 999;
// The longest name that the check opens beside itself: sprawdz-raport-999.txt.
constexpr unsigned LongestPackageName = 22;
// Of the computer's name, the part that names its reports.
constexpr unsigned ComputerNameRoom = 64;

CheckOptions options;
SYSTEMTIME now;
WCHAR computer[ComputerNameRoom];

WCHAR program_path[LongestPath + 1], folder[LongestPath + 1], report_path[LongestPath + 1];
WCHAR report_draft[LongestPath + 1];
HANDLE volatile report_file = INVALID_HANDLE_VALUE;
// Set while the report's first name is tried and given up again: the file
// may be made before its handle is known, or closed and not yet removed.
volatile bool trying_report_name = false;
// Set once the report is written whole under its draft name: the check has
// its verdict and its report, and an interruption from then on is none.
volatile bool report_whole = false;

// The name of report number `number`: beside the program sprawdz-raport.txt,
// sprawdz-raport-2.txt and on; in a folder given after /raport-do, which
// many computers share, sprawdz-<computer>-<date>-<time>.txt, then -2 and on.
void ReportFileName(unsigned number, WCHAR *name) {
    char ascii[48];
    if (!options.report_folder[0]) {
        if (number == 1)
            wsprintfA(ascii, "%s.txt", ReportName);
        else
            wsprintfA(ascii, "%s-%u.txt", ReportName, number);
        AsciiToWide(ascii, name, MAX_PATH);
        return;
    }
    AsciiToWide("sprawdz-", name, MAX_PATH);
    unsigned at = WideLength(name);
    for (unsigned i = 0; computer[i]; ++i) {
        // A letter that no file name may hold (a name from the variable
        // COMPUTERNAME may have any).
        const WCHAR c = computer[i];
        const bool forbidden = c < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' ||
                               c == '"' || c == '<' || c == '>' || c == '|';
        name[at++] = forbidden ? '_' : c;
    }
    wsprintfA(ascii, "-%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
              now.wSecond);
    if (number > 1)
        wsprintfA(ascii + lstrlenA(ascii), "-%u", number);
    lstrcatA(ascii, ".txt");
    AsciiToWide(ascii, name + at, MAX_PATH);
}

// The report as a new file in folder, under a name that no file there has
// yet; the system's error when none can be made (ERROR_FILE_EXISTS when
// every name is taken).
DWORD OpenReport(const WCHAR *in) {
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned number = 1; number <= MostReportNumber; ++number) {
        WCHAR name[MAX_PATH];
        ReportFileName(number, name);
        if (!JoinPath(report_path, in, name))
            return ERROR_FILENAME_EXCED_RANGE;
        trying_report_name = true;
        report_file = CreateNewFile(report_path);
        trying_report_name = false;
        if (report_file != INVALID_HANDLE_VALUE)
            return 0;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return error;
    }
    return ERROR_FILE_EXISTS;
}

WCHAR report_folder[LongestPath + 1];

// Beside the program when its folder can be written (not on a CD), or in
// the folder given after /raport-do; in the system's temporary folder
// otherwise, and the report says why. Tried now, so that the report can
// tell, and made again at the end, so that a check killed midway leaves no
// empty report.
void ChooseReportFolder(bool folder_usable) {
    const bool given = options.report_folder[0] != 0;
    const WCHAR *first = given ? options.report_folder : folder;
    const DWORD beside = given || folder_usable ? OpenReport(first) : ERROR_FILENAME_EXCED_RANGE;
    if (beside == 0) {
        WideCopy(report_folder, first);
    } else if (TempFolder(report_folder) > 0 && OpenReport(report_folder) == 0) {
        char reason[96];
        if (beside == ERROR_FILE_EXISTS || beside == ERROR_ALREADY_EXISTS)
            lstrcpyA(reason, given ? TEXT_REPORT_NAMES_TAKEN_GIVEN : TEXT_REPORT_NAMES_TAKEN);
        else
            wsprintfA(reason, TEXT_SYSTEM_ERROR, beside);
        ReportLine(given ? TEXT_REPORT_IN_TEMP_GIVEN : TEXT_REPORT_IN_TEMP, reason);
        if (given)
            ReportPath(TEXT_GIVEN_FOLDER, options.report_folder);
    } else {
        report_folder[0] = 0;
        ReportLine(given ? TEXT_REPORT_NOT_SAVED_GIVEN : TEXT_REPORT_NOT_SAVED);
        ReportFailure(FailedReport);
        return;
    }
    trying_report_name = true;
    CloseHandle(report_file);
    report_file = INVALID_HANDLE_VALUE;
    RemoveFile(report_path);
    trying_report_name = false;
}

// Written whole under a draft name of its own, then given the first free
// report name: of many computers writing into one folder, none replaces
// another's report, and whoever reads the folder meanwhile never finds half
// a report under a report's name.
bool WriteReport() {
    if (!report_folder[0])
        return false;
    char draft[32];
    wsprintfA(draft, "~sprawdz-%08X.tmp", GetCurrentProcessId() ^ GetTickCount() << 12);
    if (!JoinAscii(report_draft, report_folder, draft))
        return false;
    report_file = CreateNewFile(report_draft);
    if (report_file == INVALID_HANDLE_VALUE) {
        report_draft[0] = 0;
        return false;
    }
    DWORD written = 0;
    bool ok = WriteFile(report_file, ReportText(), ReportLength(), &written, nullptr) && written == ReportLength();
    CloseHandle(report_file);
    report_file = INVALID_HANDLE_VALUE;
    report_whole = ok;
    bool named = false;
    for (unsigned number = 1; ok && !named && number <= MostReportNumber; ++number) {
        WCHAR name[MAX_PATH];
        ReportFileName(number, name);
        ok = JoinPath(report_path, report_folder, name);
        named = ok && MoveToNewName(report_draft, report_path);
        const DWORD error = GetLastError();
        ok = ok && (named || error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
    }
    if (!named)
        RemoveFile(report_draft);
    report_draft[0] = 0;
    return named;
}

// Ctrl+C, Ctrl+Break, the console's window closed, logging off or shutting
// down: on a thread of its own, while the check may be anywhere. Nothing of
// the check stays behind, the report's empty file among it.
HANDLE main_thread;

// Stops the check's thread and waits until it stands still: SuspendThread
// only asks, and reading the thread's registers waits for it, so that what
// the thread set last is seen here.
void StopMainThread() {
    SuspendThread(main_thread);
    CONTEXT registers;
    registers.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(main_thread, &registers);
}

BOOL WINAPI Interrupted(DWORD) {
    if (report_whole)
        return TRUE;
    // The check goes no further, so that nothing it does races the clean-up.
    StopRuns();
    if (main_thread) {
        StopMainThread();
        // A report's first name made but its handle not yet known: let the
        // thread finish that call, then its file is the report's to remove.
        while (trying_report_name && !report_whole) {
            ResumeThread(main_thread);
            Sleep(1);
            StopMainThread();
        }
        if (report_whole) {
            ResumeThread(main_thread);
            return TRUE;
        }
    }
    EndRunsNow();
    HANDLE file = report_file;
    report_file = INVALID_HANDLE_VALUE;
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (report_draft[0])
        RemoveFile(report_draft);
    else if (file != INVALID_HANDLE_VALUE)
        RemoveFile(report_path);
    static constexpr char said[] = "\r\n" TEXT_INTERRUPTED "\r\n";
    WriteError(said, sizeof said - 1);
    // Not ExitProcess: the stopped thread may hold the locks that a
    // process's orderly end takes.
    TerminateProcess(GetCurrentProcess(), CheckInterrupted);
    return TRUE;
}

char window_text[4096];

void AddToWindow(const char *text) {
    if (lstrlenA(window_text) + lstrlenA(text) + 3 < static_cast<int>(sizeof window_text)) {
        lstrcatA(window_text, text);
        lstrcatA(window_text, "\r\n");
    }
}

void Say(const char *text) {
    ReportLine("%s", text);
    AddToWindow(text);
}

const char *ReportAdvice() { return options.report_folder[0] ? TEXT_ADVICE_REPORT_GIVEN : TEXT_ADVICE_REPORT; }

// The verdict: what happened, and the advice for it.
CheckExit Verdict() {
    const unsigned failures = ReportFailures();
    ReportLine(TEXT_VERDICT_SECTION);
    if (failures & FailedFiles) {
        Say(TEXT_FILES_FAILED);
        Say(TEXT_ADVICE_FILES);
        return CheckPackageWrong;
    }
    if (failures & FailedRuns) {
        Say(TEXT_RUNS_FAILED);
        Say(TEXT_ADVICE_RUNS);
        if (failures & FailedReport)
            Say(ReportAdvice());
        return CheckPluginMisbehaves;
    }
    if (failures & FailedHere) {
        Say(TEXT_HERE_FAILED);
        // The advice on the temporary folder's path gives its limit.
        const struct { unsigned kind; const char *advice; } advice[] = {
            {FailedPath, TEXT_ADVICE_PATH}, {FailedTempPath, TEXT_ADVICE_TEMP_PATH}, {FailedTemp, TEXT_ADVICE_TEMP},
            {FailedMsvcrt, TEXT_ADVICE_MSVCRT}, {FailedReport, ReportAdvice()}};
        for (const auto &each : advice)
            if (failures & each.kind) {
                char said[512];
                if (each.kind == FailedTempPath)
                    wsprintfA(said, each.advice, TempPathLimit());
                else
                    lstrcpynA(said, each.advice, sizeof said);
                Say(said);
            }
        return CheckNotPossibleHere;
    }
    Say(TEXT_VERDICT_GOOD);
    Say(TEXT_VERDICT_NOT_PROVEN);
    return CheckPassed;
}

WCHAR wide_text[sizeof window_text * 2], wide_title[sizeof TEXT_WINDOW_TITLE];

} // namespace

// The program's entry point, named in the link options: unmangled.
extern "C" void CheckStart() {
    // Before any other code can change it.
    const unsigned start_fpu_word = FpuControlWord();
    // A plug-in that crashes the host is a result of the check, not a
    // system error box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    ChooseFileFunctions();
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    ReadOptions(&options);
    // Silent: for logon scripts and remote shells, where no one reads.
    SetQuiet(options.silent && !options.report_out);
    if (options.lacks_folder) {
        char said[200];
        wsprintfA(said, TEXT_OPTION_LACKS_FOLDER, options.lacks_folder, options.lacks_folder);
        WriteError(said, static_cast<unsigned>(lstrlenA(said)));
        ExitProcess(CheckNotPossibleHere);
    }
    GetLocalTime(&now);
    if (options.summary_folder[0])
        ExitProcess(WriteSummary(options.summary_folder, now));
    PrepareRuns();
    SetConsoleCtrlHandler(&Interrupted, TRUE);
    const bool window = !options.report_out && !options.silent;

    const unsigned length = ProgramPath(program_path);
    WideCopy(folder, program_path);
    unsigned cut = length;
    while (cut > 0 && folder[cut - 1] != '\\')
        --cut;
    folder[cut] = 0;
    // Every file that the check opens beside itself must stay within the
    // system's limit.
    const bool folder_usable = cut > 0 && cut + LongestPackageName <= PathLimit();
    if (ComputerName(computer, ComputerNameRoom) == 0)
        AsciiToWide(TEXT_SUMMARY_NO_NAME, computer, ComputerNameRoom);

    ReportLine(TEXT_HEADING, CHECK_PACKAGE_NAME);
    ReportLine(TEXT_DATE, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    ReportPath(TEXT_COMPUTER, computer);
    ReportPath(TEXT_PROGRAM, program_path);
    ChooseReportFolder(folder_usable);
    RemoveLeftoverFolders();
    ReportLine("");

    bool plugin_is_own = false;
    if (folder_usable) {
        CheckPackageFiles(folder, &plugin_is_own);
    } else {
        ReportLine(TEXT_FILES_SECTION);
        ReportLine(TEXT_PATH_TOO_LONG, TEXT_PATH_PACKAGE, cut ? cut : length, PathLimit(), LongestPackageName);
        ReportFailure(FailedPath);
    }
    ReportLine("");
    const bool msvcrt = ReportSupportFacts(start_fpu_word);
    ReportLine("");
    if (ReportFailures() & FailedPath) {
        ReportLine(TEXT_NOT_RUN_SECTION);
    } else if (ReportFailures() & FailedFiles || !plugin_is_own) {
        ReportLine(TEXT_NOT_RUN_SECTION);
        ReportLine(TEXT_NOT_RUN_PACKAGE);
        ReportFailure(FailedFiles);
    } else if (!msvcrt) {
        ReportLine(TEXT_NOT_RUN_SECTION);
        ReportLine(TEXT_NO_MSVCRT);
        ReportFailure(FailedMsvcrt);
    } else {
        RunPluginCases(folder);
    }
    ReportLine("");

    CheckExit verdict = Verdict();
    ReportLine("%s%u", TEXT_EXIT_CODE, verdict);
    AddToWindow("");
    // The saved file holds the report as standard output showed it; where it
    // went is told on standard error and in the window. Once it is written,
    // closing the console while the window waits is no interruption.
    const bool saved = WriteReport();
    SetConsoleCtrlHandler(&Interrupted, FALSE);
    if (saved) {
        char shown[MAX_PATH * 2 + 64];
        lstrcpyA(shown, TEXT_REPORT_SAVED "\r\n");
        WideToCp1250(report_path, shown + lstrlenA(shown), MAX_PATH * 2);
        lstrcatA(shown, "\r\n");
        WriteError(shown, static_cast<unsigned>(lstrlenA(shown)));
        AddToWindow(shown);
    } else {
        const char *not_saved = options.report_folder[0] ? TEXT_REPORT_NOT_SAVED_GIVEN : TEXT_REPORT_NOT_SAVED;
        if (!(ReportFailures() & FailedReport))
            ReportLine(not_saved);
        AddToWindow(not_saved);
        if (verdict == CheckPassed) {
            verdict = CheckNotPossibleHere;
            ReportLine("%s%u", TEXT_EXIT_CODE, verdict);
        }
    }
    if (window) {
        static char shown[sizeof window_text * 2];
        BreakLongWords(window_text, shown, sizeof shown);
        wide_text[Cp1250ToWide(shown, static_cast<unsigned>(lstrlenA(shown)), wide_text)] = 0;
        wide_title[Cp1250ToWide(TEXT_WINDOW_TITLE, sizeof TEXT_WINDOW_TITLE - 1, wide_title)] = 0;
        MessageBoxW(nullptr, wide_text, wide_title,
                    MB_OK | MB_SETFOREGROUND | (verdict == CheckPassed ? MB_ICONINFORMATION : MB_ICONERROR));
    }
    ExitProcess(verdict);
}
