// sprawdz.exe: run in the unpacked package folder before the plug-in is
// installed, it checks the package's files, runs the package's own plug-in
// in the program próbny that it carries, and tells in Polish whether the
// plug-in works on this computer. `sprawdz /raport` prints the report
// instead of showing a window. The exit codes (CheckExit) tell the verdicts
// apart.
//
// It has no C runtime and imports only from KERNEL32 and USER32, so that it
// starts on every Windows from 95 on, msvcrt.dll or not.
#include "check/check_texts.h"
#include "check/code_page.h"
#include "check/package_files.h"
#include "check/plugin_runs.h"
#include "check/processor.h"
#include "check/report.h"
#include "check/support_facts.h"
#include "check/system_files.h"

namespace {

enum CheckExit {
    CheckPassed = 0,            // the plug-in works here
    CheckPluginMisbehaves = 1,  // it ran and did not print as it must: send the report
    CheckPackageWrong = 2,      // the package is incomplete or not this package's files
    CheckNotPossibleHere = 3,   // nothing is known of the plug-in: path, temporary folder, msvcrt.dll, report
    CheckInterrupted = 4        // Ctrl+C, Ctrl+Break, the console closed, logging off
};

constexpr char ReportName[] = "sprawdz-raport";
constexpr unsigned MostReportNumber = 999;
// The longest name that the check opens beside itself: sprawdz-raport-999.txt.
constexpr unsigned LongestPackageName = 22;

bool HasReportOption() {
    const char *at = GetCommandLineA();
    // The program's own name first, quoted or not.
    if (*at == '"') {
        ++at;
        while (*at && *at != '"')
            ++at;
        if (*at)
            ++at;
    } else {
        while (*at && *at != ' ' && *at != '\t')
            ++at;
    }
    for (;;) {
        while (*at == ' ' || *at == '\t')
            ++at;
        if (!*at)
            return false;
        const char *end = at;
        while (*end && *end != ' ' && *end != '\t')
            ++end;
        char word[16];
        const int length = static_cast<int>(end - at);
        if (length < static_cast<int>(sizeof word)) {
            lstrcpynA(word, at, length + 1);
            if (lstrcmpiA(word, "/raport") == 0 || lstrcmpiA(word, "-raport") == 0)
                return true;
        }
        at = end;
    }
}

WCHAR program_path[LongestPath + 1], folder[LongestPath + 1], report_path[LongestPath + 1];
HANDLE volatile report_file = INVALID_HANDLE_VALUE;

// The report as a new file in folder, under a name that no file there has
// yet; the system's error when none can be made (ERROR_FILE_EXISTS when
// every name is taken).
DWORD OpenReport(const WCHAR *in) {
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned number = 1; number <= MostReportNumber; ++number) {
        char name[40];
        if (number == 1)
            wsprintfA(name, "%s.txt", ReportName);
        else
            wsprintfA(name, "%s-%u.txt", ReportName, number);
        if (!JoinAscii(report_path, in, name))
            return ERROR_FILENAME_EXCED_RANGE;
        report_file = CreateNewFile(report_path);
        if (report_file != INVALID_HANDLE_VALUE)
            return 0;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return error;
    }
    return ERROR_FILE_EXISTS;
}

WCHAR report_folder[LongestPath + 1];

// Beside the program when its folder can be written (not on a CD), in the
// system's temporary folder otherwise, and the report says why. Tried now,
// so that the report can tell, and made again at the end, so that a check
// killed midway leaves no empty report.
void ChooseReportFolder(bool folder_usable) {
    const DWORD beside = folder_usable ? OpenReport(folder) : ERROR_FILENAME_EXCED_RANGE;
    if (beside == 0) {
        WideCopy(report_folder, folder);
    } else if (TempFolder(report_folder) > 0 && OpenReport(report_folder) == 0) {
        char reason[96];
        if (beside == ERROR_FILE_EXISTS || beside == ERROR_ALREADY_EXISTS)
            lstrcpyA(reason, TEXT_REPORT_NAMES_TAKEN);
        else
            wsprintfA(reason, TEXT_SYSTEM_ERROR, beside);
        ReportLine(TEXT_REPORT_IN_TEMP, reason);
    } else {
        report_folder[0] = 0;
        ReportLine(TEXT_REPORT_NOT_SAVED);
        ReportFailure(FailedReport);
        return;
    }
    CloseHandle(report_file);
    report_file = INVALID_HANDLE_VALUE;
    RemoveFile(report_path);
}

bool WriteReport() {
    if (!report_folder[0] || OpenReport(report_folder) != 0)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(report_file, ReportText(), ReportLength(), &written, nullptr) && written == ReportLength();
    CloseHandle(report_file);
    report_file = INVALID_HANDLE_VALUE;
    if (!ok)
        RemoveFile(report_path);
    return ok;
}

// Ctrl+C, Ctrl+Break, the console's window closed, logging off or shutting
// down: on a thread of its own, while the check may be anywhere. Nothing of
// the check stays behind, the report's empty file among it.
HANDLE main_thread;

BOOL WINAPI Interrupted(DWORD) {
    // The check goes no further, so that nothing it does races the clean-up.
    StopRuns();
    if (main_thread)
        SuspendThread(main_thread);
    EndRunsNow();
    HANDLE file = report_file;
    report_file = INVALID_HANDLE_VALUE;
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        RemoveFile(report_path);
    }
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
            Say(TEXT_ADVICE_REPORT);
        return CheckPluginMisbehaves;
    }
    if (failures & FailedHere) {
        Say(TEXT_HERE_FAILED);
        // The advice on the temporary folder's path gives its limit.
        static constexpr struct { unsigned kind; const char *advice; } advice[] = {
            {FailedPath, TEXT_ADVICE_PATH}, {FailedTempPath, TEXT_ADVICE_TEMP_PATH}, {FailedTemp, TEXT_ADVICE_TEMP},
            {FailedMsvcrt, TEXT_ADVICE_MSVCRT}, {FailedReport, TEXT_ADVICE_REPORT}};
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

WCHAR wide_text[sizeof window_text], wide_title[sizeof TEXT_WINDOW_TITLE];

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
    PrepareRuns();
    SetConsoleCtrlHandler(&Interrupted, TRUE);
    const bool window = !HasReportOption();

    const unsigned length = ProgramPath(program_path);
    WideCopy(folder, program_path);
    unsigned cut = length;
    while (cut > 0 && folder[cut - 1] != '\\')
        --cut;
    folder[cut] = 0;
    // Every file that the check opens beside itself must stay within the
    // system's limit.
    const bool folder_usable = cut > 0 && cut + LongestPackageName <= PathLimit();

    SYSTEMTIME now;
    GetLocalTime(&now);
    ReportLine(TEXT_HEADING, CHECK_PACKAGE_NAME);
    ReportLine(TEXT_DATE, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute);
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
        if (!(ReportFailures() & FailedReport))
            ReportLine(TEXT_REPORT_NOT_SAVED);
        AddToWindow(TEXT_REPORT_NOT_SAVED);
        if (verdict == CheckPassed)
            verdict = CheckNotPossibleHere;
    }
    if (window) {
        wide_text[Cp1250ToWide(window_text, static_cast<unsigned>(lstrlenA(window_text)), wide_text)] = 0;
        wide_title[Cp1250ToWide(TEXT_WINDOW_TITLE, sizeof TEXT_WINDOW_TITLE - 1, wide_title)] = 0;
        MessageBoxW(nullptr, wide_text, wide_title,
                    MB_OK | MB_SETFOREGROUND | (verdict == CheckPassed ? MB_ICONINFORMATION : MB_ICONERROR));
    }
    ExitProcess(verdict);
}
