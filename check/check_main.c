// sprawdz.exe: run in the unpacked package folder before the plug-in is
// installed, it checks the package's files, runs the package's own plug-in
// in the stand-in host it carries, and tells in Polish whether the plug-in
// works on this computer. `sprawdz /raport` prints the report instead of
// showing a window; the exit code is 0 only when everything holds.
//
// It has no C runtime and imports only from KERNEL32 and USER32, so that it
// starts on every Windows from 95 on, msvcrt.dll or not.
#include "check/check_texts.h"
#include "check/package_files.h"
#include "check/plugin_runs.h"
#include "check/processor.h"
#include "check/report.h"
#include "check/support_facts.h"

#include <windows.h>

static const char ReportName[] = "sprawdz-raport";

static int HasReportOption(void) {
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
            return 0;
        const char *end = at;
        while (*end && *end != ' ' && *end != '\t')
            ++end;
        char word[16];
        const int length = (int)(end - at);
        if (length < (int)sizeof word) {
            lstrcpynA(word, at, length + 1);
            if (lstrcmpiA(word, "/raport") == 0 || lstrcmpiA(word, "-raport") == 0)
                return 1;
        }
        at = end;
    }
}

// The report as a new file in folder: a name no file there has yet.
static int SaveReport(const char *folder, char path[MAX_PATH]) {
    for (unsigned number = 1; number < 1000; ++number) {
        char name[40];
        if (number == 1)
            wsprintfA(name, "%s.txt", ReportName);
        else
            wsprintfA(name, "%s-%u.txt", ReportName, number);
        if (!JoinPath(path, folder, name))
            return 0;
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return 0;
        }
        DWORD written = 0;
        const BOOL ok = WriteFile(file, ReportText(), ReportLength(), &written, NULL) && written == ReportLength();
        CloseHandle(file);
        if (!ok)
            DeleteFileA(path);
        return ok;
    }
    return 0;
}

static char program_path[MAX_PATH], folder[MAX_PATH], report_path[MAX_PATH];
static char window_text[2048];

static void AddToWindow(const char *text) {
    if (lstrlenA(window_text) + lstrlenA(text) + 3 < (int)sizeof window_text) {
        lstrcatA(window_text, text);
        lstrcatA(window_text, "\r\n");
    }
}

void CheckStart(void) {
    // Before any other code can change it.
    const unsigned start_fpu_word = FpuControlWord();
    // A plug-in that crashes the host is a result of the check, not a
    // system error box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    const int window = !HasReportOption();

    const DWORD length = GetModuleFileNameA(NULL, program_path, sizeof program_path);
    lstrcpyA(folder, program_path);
    int cut = length > 0 && length < sizeof program_path ? (int)length : 0;
    while (cut > 0 && folder[cut - 1] != '\\')
        --cut;
    folder[cut] = '\0';

    SYSTEMTIME now;
    GetLocalTime(&now);
    ReportLine(TEXT_HEADING, CHECK_PACKAGE_NAME);
    ReportLine(TEXT_DATE, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute);
    ReportLine(TEXT_PROGRAM, program_path);
    ReportLine("");

    CheckPackageFiles(folder);
    ReportLine("");
    const int msvcrt = ReportSupportFacts(start_fpu_word);
    ReportLine("");
    if (msvcrt) {
        RunPluginCases(folder);
    } else {
        ReportLine(TEXT_RUNS_SECTION);
        ReportLine(TEXT_NO_MSVCRT);
        ReportFailure(FailedMsvcrt);
    }
    ReportLine("");

    const unsigned failures = ReportFailures();
    ReportLine(TEXT_VERDICT_SECTION);
    AddToWindow(failures ? TEXT_VERDICT_BAD : TEXT_VERDICT_GOOD);
    ReportLine(failures ? TEXT_VERDICT_BAD : TEXT_VERDICT_GOOD);
    static const struct { unsigned kind; const char *what, *advice; } failure_texts[] = {
        {FailedFiles, TEXT_FILES_FAILED, TEXT_ADVICE_FILES},
        {FailedMsvcrt, TEXT_MSVCRT_FAILED, TEXT_ADVICE_MSVCRT},
        {FailedRuns, TEXT_RUNS_FAILED, TEXT_ADVICE_RUNS}};
    for (unsigned i = 0; i < sizeof failure_texts / sizeof failure_texts[0]; ++i)
        if (failures & failure_texts[i].kind) {
            ReportLine("%s %s", failure_texts[i].what, failure_texts[i].advice);
            AddToWindow("");
            AddToWindow(failure_texts[i].what);
            AddToWindow(failure_texts[i].advice);
        }

    // Beside the program when its folder can be written (not on a CD), in
    // the system's temporary folder otherwise.
    char temp[MAX_PATH];
    const DWORD temp_length = GetTempPathA(sizeof temp, temp);
    const int saved = SaveReport(folder, report_path) ||
                      (temp_length > 0 && temp_length < sizeof temp && SaveReport(temp, report_path));
    AddToWindow("");
    if (saved) {
        ReportLine("");
        ReportLongLine(TEXT_REPORT_SAVED " ", report_path);
        AddToWindow(TEXT_REPORT_SAVED);
        AddToWindow(report_path);
    } else {
        ReportLine(TEXT_REPORT_NOT_SAVED);
        AddToWindow(TEXT_REPORT_NOT_SAVED);
    }
    if (window)
        MessageBoxA(NULL, window_text, TEXT_WINDOW_TITLE,
                    MB_OK | MB_SETFOREGROUND | (failures ? MB_ICONERROR : MB_ICONINFORMATION));
    ExitProcess(failures || !saved ? 1 : 0);
}
