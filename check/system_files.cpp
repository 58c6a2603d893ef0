/*
 * Carries out each file, folder and process operation through either the ANSI or the wide system
 * functions, as the flag nine_x tells. ChooseFileFunctions has to run before the rest, since it
 * sets that flag and fills the tables of function pointers. Callers pass UTF-16 paths, which are
 * turned into the family's form in two rotating buffers just before the system call; results in
 * ANSI are turned back to UTF-16. EndProcessesIn works from a second table, whose entries may be
 * null. Many buffers are static, so the functions must not run on two threads at once.
 */
#include "check/system_files.h"

#include "check/path_forms.h"

#include <tlhelp32.h>

namespace {

// False until ChooseFileFunctions has run. It means "use the ANSI functions" and is also set on an
// NT system that lacks one of the wide ones.
bool nine_x;

// The wide functions of the NT family's KERNEL32.
struct WideFunctions {
    // These stay null on the 9x family. The functions below test nine_x and not the pointer, so a
    // new entry must also go into the list that ChooseFileFunctions checks.
    DWORD(WINAPI *GetModuleFileName)(HMODULE, WCHAR *, DWORD);
    DWORD(WINAPI *GetTempPath)(DWORD, WCHAR *);
    HANDLE(WINAPI *CreateFile)(const WCHAR *, DWORD, DWORD, SECURITY_ATTRIBUTES *, DWORD, DWORD, HANDLE);
    BOOL(WINAPI *CreateDirectory)(const WCHAR *, SECURITY_ATTRIBUTES *);
    BOOL(WINAPI *DeleteFile)(const WCHAR *);
    BOOL(WINAPI *RemoveDirectory)(const WCHAR *);
    BOOL(WINAPI *SetFileAttributes)(const WCHAR *, DWORD);
    HANDLE(WINAPI *FindFirstFile)(const WCHAR *, WIN32_FIND_DATAW *);
    BOOL(WINAPI *FindNextFile)(HANDLE, WIN32_FIND_DATAW *);
    BOOL(WINAPI *CreateProcess)(const WCHAR *, WCHAR *, SECURITY_ATTRIBUTES *, SECURITY_ATTRIBUTES *, BOOL, DWORD,
                                void *, const WCHAR *, STARTUPINFOW *, PROCESS_INFORMATION *);
    BOOL(WINAPI *MoveFile)(const WCHAR *, const WCHAR *);
    DWORD(WINAPI *GetFullPathName)(const WCHAR *, DWORD, WCHAR *, WCHAR **);
    DWORD(WINAPI *GetEnvironmentVariable)(const WCHAR *, WCHAR *, DWORD);
    BOOL(WINAPI *GetComputerName)(WCHAR *, DWORD *);
    WCHAR *(WINAPI *GetCommandLine)();
} wide;

// What finds the processes of a folder, where the system has it: the
// snapshot functions (Windows 95 and 2000 on, not NT 4), the program's path
// of a process on NT (Vista on; the first module's before), and the long
// form of a path (Windows 98 and 2000 on), which a short one is held to.
struct ProcessFunctions {
    HANDLE(WINAPI *CreateSnapshot)(DWORD, DWORD);
    // The entry is passed as void * because one pointer serves both the ANSI and the wide
    // structure; its dwSize must fit the function chosen.
    BOOL(WINAPI *FirstProcess)(HANDLE, void *);
    BOOL(WINAPI *NextProcess)(HANDLE, void *);
    BOOL(WINAPI *FirstModule)(HANDLE, void *);
    BOOL(WINAPI *QueryImageName)(HANDLE, DWORD, WCHAR *, DWORD *);
    DWORD(WINAPI *LongPathWide)(const WCHAR *, WCHAR *, DWORD);
    DWORD(WINAPI *LongPathAnsi)(const char *, char *, DWORD);
} processes;

template <typename Function>
void Find(Function *&function, const char *name) {
    // The pointer's own type gives the signature, so a field declared wrongly would be called
    // wrongly. A name that KERNEL32 lacks leaves the pointer null, which the later checks rely on.
    function = reinterpret_cast<Function *>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("KERNEL32"), name)));
}

// A path for the family's functions: on NT the \\?\ form once it nears
// MAX_PATH, on 9x the ANSI bytes (which take \\server\share\... as it is).
// Two at once at most (a search and its results are one).
WCHAR long_form[2][LongestPath + 8];
// Twice MAX_PATH, because a letter can take two bytes in a double-byte code page.
char ansi_form[2][MAX_PATH * 2];
// Counts the conversions of both families. Its parity picks the slot, so a third conversion
// overwrites the first, and a result must not be kept beyond the next one.
unsigned turn;

const WCHAR *ForNt(const WCHAR *path) { return WideFunctionForm(path, long_form[turn++ % 2]); }

const char *For9x(const WCHAR *path) {
    char *out = ansi_form[turn++ % 2];
    const int count = WideCharToMultiByte(CP_ACP, 0, path, -1, out, sizeof ansi_form[0], nullptr, nullptr);
    // A path that cannot be converted becomes empty, so the system call is not given a
    // half-written name.
    if (count <= 0)
        out[0] = '\0';
    return out;
}

unsigned FromAnsi(const char *ansi, WCHAR *path, unsigned room) {
    // The count includes the end, as the source length is -1: "C:\" gives 4 and the function
    // returns 3. Text that does not fit in room units fails as a whole and leaves path empty.
    const int count = MultiByteToWideChar(CP_ACP, 0, ansi, -1, path, static_cast<int>(room));
    if (count <= 0) {
        path[0] = 0;
        return 0;
    }
    return static_cast<unsigned>(count - 1);
}

// Letters of ASCII compared without case, any others as they are: the paths
// compared come from the system in one spelling but for the case of a drive
// or a folder typed by hand.
bool SameLetter(WCHAR a, WCHAR b) {
    if (a >= 'a' && a <= 'z')
        a = static_cast<WCHAR>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z')
        b = static_cast<WCHAR>(b - 'a' + 'A');
    return a == b;
}

// A path within MAX_PATH in its long form, where the system gives one: a
// temporary folder may be given in its short form (C:\DOCUME~1\...).
void LongForm(WCHAR *path) {
    static WCHAR longer[MAX_PATH + 1];
    static char ansi_longer[MAX_PATH * 2];
    if (WideLength(path) >= MAX_PATH)
        return;
    if (nine_x) {
        const DWORD length = processes.LongPathAnsi ? processes.LongPathAnsi(For9x(path), ansi_longer, sizeof ansi_longer) : 0;
        // On success the length leaves out the end; when the buffer is too small it is the size
        // needed, and on failure 0. In the last two cases path keeps the form it had.
        if (length > 0 && length < sizeof ansi_longer)
            FromAnsi(ansi_longer, path, MAX_PATH);
        return;
    }
    const DWORD length = processes.LongPathWide ? processes.LongPathWide(path, longer, MAX_PATH + 1) : 0;
    if (length > 0 && length < MAX_PATH)
        WideCopy(path, longer);
}

// The program file of a process, in program (LongestPath + 1 units).
bool ProgramOf(DWORD id, const char *nine_x_program, WCHAR *program) {
    if (nine_x)
        return FromAnsi(nine_x_program, program, LongestPath + 1) > 0;
    if (processes.QueryImageName) {
        constexpr DWORD QueryLimitedInformation = 0x1000; // Vista on, as the function is
        HANDLE process = OpenProcess(QueryLimitedInformation, FALSE, id);
        // Some processes cannot be opened, such as those of the system; they count as having no
        // known program and are passed over.
        if (!process)
            return false;
        // In: the room in program; out: the path's length without the end.
        DWORD length = LongestPath + 1;
        const bool got = processes.QueryImageName(process, 0, program, &length) && length > 0;
        CloseHandle(process);
        return got;
    }
    if (!processes.FirstModule)
        return false;
    // CreateSnapshot is not tested here: EndProcessesIn returns early when it is null. The first
    // module listed for a process is its program file.
    HANDLE modules = processes.CreateSnapshot(TH32CS_SNAPMODULE, id);
    if (modules == INVALID_HANDLE_VALUE)
        return false;
    static MODULEENTRY32W module;
    module.dwSize = sizeof module;
    const bool got = processes.FirstModule(modules, &module);
    CloseHandle(modules);
    if (got)
        WideCopy(program, module.szExePath);
    return got;
}

// Whether program's file stands in folder itself (folder ends with a backslash).
bool InFolder(const WCHAR *program, const WCHAR *folder) {
    unsigned at = 0;
    // A program path shorter than folder stops here too, since its end differs from folder's next
    // letter, so nothing past the end is read.
    for (; folder[at]; ++at)
        if (!SameLetter(program[at], folder[at]))
            return false;
    if (!program[at])
        return false;
    // A further backslash means a subfolder: with folder C:\T\, c:\t\a.exe is in it and
    // C:\T\x\a.exe is not.
    for (; program[at]; ++at)
        if (program[at] == '\\')
            return false;
    return true;
}

// The process functions of the family chosen, in the same form as its file functions.
void ChooseProcessFunctions() {
    // nine_x must be final by now, because it picks which form of the entry functions is looked
    // up. A function that is missing stays null and is tested where it is used.
    Find(processes.CreateSnapshot, "CreateToolhelp32Snapshot");
    Find(processes.FirstProcess, nine_x ? "Process32First" : "Process32FirstW");
    Find(processes.NextProcess, nine_x ? "Process32Next" : "Process32NextW");
    Find(processes.LongPathAnsi, "GetLongPathNameA");
    if (nine_x)
        return;
    Find(processes.FirstModule, "Module32FirstW");
    Find(processes.QueryImageName, "QueryFullProcessImageNameW");
    Find(processes.LongPathWide, "GetLongPathNameW");
}

} // namespace

void ChooseFileFunctions() {
    nine_x = (GetVersion() & 0x80000000u) != 0;
    if (nine_x) {
        ChooseProcessFunctions();
        return;
    }
    Find(wide.GetModuleFileName, "GetModuleFileNameW");
    Find(wide.GetTempPath, "GetTempPathW");
    Find(wide.CreateFile, "CreateFileW");
    Find(wide.CreateDirectory, "CreateDirectoryW");
    Find(wide.DeleteFile, "DeleteFileW");
    Find(wide.RemoveDirectory, "RemoveDirectoryW");
    Find(wide.SetFileAttributes, "SetFileAttributesW");
    Find(wide.FindFirstFile, "FindFirstFileW");
    Find(wide.FindNextFile, "FindNextFileW");
    Find(wide.CreateProcess, "CreateProcessW");
    Find(wide.MoveFile, "MoveFileW");
    Find(wide.GetFullPathName, "GetFullPathNameW");
    Find(wide.GetEnvironmentVariable, "GetEnvironmentVariableW");
    Find(wide.GetComputerName, "GetComputerNameW");
    Find(wide.GetCommandLine, "GetCommandLineW");
    // Every NT has them all; should one lack any, the ANSI ones serve.
    const void *const all[] = {reinterpret_cast<void *>(wide.GetModuleFileName), reinterpret_cast<void *>(wide.GetTempPath),
        reinterpret_cast<void *>(wide.CreateFile), reinterpret_cast<void *>(wide.CreateDirectory),
        reinterpret_cast<void *>(wide.DeleteFile), reinterpret_cast<void *>(wide.RemoveDirectory),
        reinterpret_cast<void *>(wide.SetFileAttributes), reinterpret_cast<void *>(wide.FindFirstFile),
        reinterpret_cast<void *>(wide.FindNextFile), reinterpret_cast<void *>(wide.CreateProcess),
        reinterpret_cast<void *>(wide.MoveFile), reinterpret_cast<void *>(wide.GetFullPathName),
        reinterpret_cast<void *>(wide.GetEnvironmentVariable), reinterpret_cast<void *>(wide.GetComputerName),
        reinterpret_cast<void *>(wide.GetCommandLine)};
    // One gap turns every operation to the ANSI functions, and PathLimit to 259 with them, so no
    // wrapper can meet a null pointer. ChooseProcessFunctions comes after this so that it follows
    // the same choice.
    for (const void *function : all)
        if (!function)
            nine_x = true;
    ChooseProcessFunctions();
}

bool IsNineX() { return nine_x; }
// Both limits leave out the terminating zero, which is why path buffers have LongestPath + 1
// units.
unsigned PathLimit() { return nine_x ? MAX_PATH - 1 : LongestPath; }

unsigned WideLength(const WCHAR *text) {
    unsigned length = 0;
    while (text[length])
        ++length;
    return length;
}

void WideCopy(WCHAR *to, const WCHAR *from) {
    while ((*to++ = *from++) != 0) {
    }
}

bool JoinPath(WCHAR *path, const WCHAR *folder, const WCHAR *name) {
    const unsigned folder_length = WideLength(folder), name_length = WideLength(name);
    // No separator is added, so folder must bring its own backslash. On 9x a folder of 250 units
    // takes a name of 9 but not of 10; when refused, path is left untouched.
    if (folder_length + name_length > PathLimit())
        return false;
    WideCopy(path, folder);
    WideCopy(path + folder_length, name);
    return true;
}

bool JoinAscii(WCHAR *path, const WCHAR *folder, const char *name) {
    WCHAR wide_name[MAX_PATH];
    AsciiToWide(name, wide_name, MAX_PATH);
    return JoinPath(path, folder, wide_name);
}

void AsciiToWide(const char *ascii, WCHAR *wide_text, unsigned room) {
    unsigned i = 0;
    // Text that is too long is cut to room - 1 letters and still ended, so room must be at least
    // 1. The cast keeps a byte such as 0xE9 at 0x00E9 instead of sign-extending it to 0xFFE9.
    for (; ascii[i] && i + 1 < room; ++i)
        wide_text[i] = static_cast<unsigned char>(ascii[i]);
    wide_text[i] = 0;
}

unsigned ProgramPath(WCHAR *path) {
    if (nine_x) {
        char ansi[MAX_PATH];
        const DWORD length = GetModuleFileNameA(nullptr, ansi, sizeof ansi);
        // A length equal to the buffer's size means that the path was cut, so it counts as a
        // failure. The same holds for the wide call below with LongestPath + 1.
        return length > 0 && length < sizeof ansi && FromAnsi(ansi, path, LongestPath + 1) ? ShownForm(path) : 0;
    }
    const DWORD length = wide.GetModuleFileName(nullptr, path, LongestPath + 1);
    if (length == 0 || length > LongestPath)
        return 0;
    path[length] = 0;
    return ShownForm(path);
}

unsigned TempFolder(WCHAR *path) {
    if (nine_x) {
        char ansi[MAX_PATH];
        const DWORD length = GetTempPathA(sizeof ansi, ansi);
        return length > 0 && length < sizeof ansi && FromAnsi(ansi, path, LongestPath + 1) ? ShownForm(path) : 0;
    }
    const DWORD length = wide.GetTempPath(LongestPath + 1, path);
    // When the buffer is too small the call returns the size needed, which is above LongestPath
    // and so gives 0.
    return length > 0 && length <= LongestPath ? ShownForm(path) : 0;
}

unsigned FullPath(const WCHAR *given, WCHAR *path) {
    if (nine_x) {
        char ansi[MAX_PATH];
        char *name = nullptr;
        const DWORD length = GetFullPathNameA(For9x(given), sizeof ansi, ansi, &name);
        return length > 0 && length < sizeof ansi && FromAnsi(ansi, path, LongestPath + 1) ? ShownForm(path) : 0;
    }
    WCHAR *name = nullptr;
    // A relative path is completed from the current folder, and the file need not exist. The
    // pointer to the last part of the name is received but not used.
    const DWORD length = wide.GetFullPathName(given, LongestPath + 1, path, &name);
    return length > 0 && length <= LongestPath ? ShownForm(path) : 0;
}

unsigned CommandLine(WCHAR *line, unsigned room) {
    // A line that does not fit comes back empty with length 0 here, while the wide branch cuts it
    // to room - 1 units.
    if (nine_x)
        return FromAnsi(GetCommandLineA(), line, room);
    const WCHAR *given = wide.GetCommandLine();
    unsigned length = 0;
    for (; given[length] && length + 1 < room; ++length)
        line[length] = given[length];
    line[length] = 0;
    return length;
}

unsigned ComputerName(WCHAR *name, unsigned room) {
    // The variable first: logon scripts and remote shells know the computer
    // by it, and it is what a name of the computer's own choosing is set in.
    if (nine_x) {
        char ansi[MAX_PATH];
        DWORD length = GetEnvironmentVariableA("COMPUTERNAME", ansi, sizeof ansi);
        // Unset gives 0 and too long gives the size needed; both lead to the system's own name. If
        // that fails too, the empty string converts to length 0.
        if (length == 0 || length >= sizeof ansi) {
            length = sizeof ansi;
            if (!GetComputerNameA(ansi, &length))
                ansi[0] = 0;
        }
        return FromAnsi(ansi, name, room);
    }
    DWORD length = wide.GetEnvironmentVariable(L"COMPUTERNAME", name, room);
    if (length > 0 && length < room)
        return length;
    // GetComputerName takes the room in length and puts the name's length there, without the end.
    length = room;
    if (!wide.GetComputerName(name, &length)) {
        name[0] = 0;
        return 0;
    }
    return length;
}

unsigned TempVariable(WCHAR *value, const char **name) {
    // In the order in which GetTempPath reads them.
    static constexpr const char *names[] = {"TMP", "TEMP"};
    for (const char *each : names) {
        DWORD length = 0;
        if (nine_x) {
            static char ansi[1024];
            length = GetEnvironmentVariableA(each, ansi, sizeof ansi);
            // For a value that does not fit, the length is the size needed with its end: 1024
            // letters give 1025 here, returned as 1024.
            if (length >= sizeof ansi) {
                value[0] = 0;
                length -= 1;
            } else if (length > 0) {
                length = FromAnsi(ansi, value, LongestPath + 1);
            }
        } else {
            WCHAR wide_name[8];
            AsciiToWide(each, wide_name, 8);
            length = wide.GetEnvironmentVariable(wide_name, value, LongestPath + 1);
            if (length > LongestPath) {
                value[0] = 0;
                length -= 1;
            }
        }
        // A variable that is unset or empty passes the turn to the next name; name is written only
        // when one is found.
        if (length > 0) {
            *name = each;
            return length;
        }
    }
    return 0;
}

HANDLE CreateAnyFile(const WCHAR *path, bool inheritable) {
    // The structure is needed only during the call. An inheritable handle reaches the process that
    // StartProcess creates, which is told to inherit.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    SECURITY_ATTRIBUTES *security = inheritable ? &inherited : nullptr;
    // An existing file is emptied, and others may read the file while it is being written. Failure
    // is INVALID_HANDLE_VALUE, not null.
    return nine_x ? CreateFileA(For9x(path), GENERIC_WRITE, FILE_SHARE_READ, security, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr)
                  : wide.CreateFile(ForNt(path), GENERIC_WRITE, FILE_SHARE_READ, security, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenToRead(const WCHAR *path) {
    // Sharing for writing is allowed so that a file which another handle still has open for
    // writing can be read.
    return nine_x ? CreateFileA(For9x(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr)
                  : wide.CreateFile(ForNt(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
}

HANDLE OpenToReadUnshared(const WCHAR *path) {
    // With no sharing, later opens by others also fail until this handle is closed.
    return nine_x ? CreateFileA(For9x(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                  : wide.CreateFile(ForNt(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

HANDLE CreateNewFile(const WCHAR *path, bool inheritable) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    SECURITY_ATTRIBUTES *security = inheritable ? &inherited : nullptr;
    // CREATE_NEW tests for the file and creates it in one step, so two programs cannot both
    // succeed with one name. Nobody else can open it until the handle is closed.
    return nine_x ? CreateFileA(For9x(path), GENERIC_WRITE, 0, security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)
                  : wide.CreateFile(ForNt(path), GENERIC_WRITE, 0, security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
}

bool MakeFolder(const WCHAR *path) {
    return nine_x ? CreateDirectoryA(For9x(path), nullptr) : wide.CreateDirectory(ForNt(path), nullptr);
}

bool RemoveFile(const WCHAR *path) {
    if (nine_x) {
        const char *ansi = For9x(path);
        // DeleteFile refuses a read-only file, so the attributes are reset first. The result is
        // not looked at, as a failure that matters shows in the deletion.
        SetFileAttributesA(ansi, FILE_ATTRIBUTE_NORMAL);
        return DeleteFileA(ansi);
    }
    const WCHAR *form = ForNt(path);
    wide.SetFileAttributes(form, FILE_ATTRIBUTE_NORMAL);
    return wide.DeleteFile(form);
}

bool MoveToNewName(const WCHAR *from, const WCHAR *to) {
    if (nine_x) {
        static char ansi_from[MAX_PATH * 2];
        // The old name gets a buffer of its own, so only the new one has to last in the rotating
        // pair.
        lstrcpyA(ansi_from, For9x(from));
        return MoveFileA(ansi_from, For9x(to));
    }
    // The two forms fill both rotating slots, whichever is made first; a third conversion in this
    // call would spoil one.
    return wide.MoveFile(ForNt(from), ForNt(to));
}

bool RemoveFolder(const WCHAR *path) {
    // The system removes only an empty folder, so its files must be gone before.
    return nine_x ? RemoveDirectoryA(For9x(path)) : wide.RemoveDirectory(ForNt(path));
}

void ForEachName(const WCHAR *folder, const char *pattern, bool (*each)(const FoundName &, void *), void *context) {
    static WCHAR search[LongestPath + 1];
    WCHAR wide_pattern[32];
    AsciiToWide(pattern, wide_pattern, 32);
    // A path that is too long ends like a folder without matches: each is simply not called.
    if (!JoinPath(search, folder, wide_pattern))
        return;
    FoundName found;
    if (nine_x) {
        WIN32_FIND_DATAA data;
        HANDLE handle = FindFirstFileA(For9x(search), &data);
        if (handle == INVALID_HANDLE_VALUE)
            return;
        do {
            FromAnsi(data.cFileName, found.name, MAX_PATH);
            // The pattern "*" also brings the entries "." and "..", as folders, so each has to
            // expect them.
            found.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        } while (each(found, context) && FindNextFileA(handle, &data));
        FindClose(handle);
        return;
    }
    WIN32_FIND_DATAW data;
    // The search path is not needed after this call, so each may convert paths or call ForEachName
    // itself. Each search keeps its handle and data on the stack.
    HANDLE handle = wide.FindFirstFile(ForNt(search), &data);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    do {
        WideCopy(found.name, data.cFileName);
        found.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    } while (each(found, context) && wide.FindNextFile(handle, &data));
    FindClose(handle);
}

bool StartProcess(const WCHAR *program, const char *command_line, const WCHAR *current_folder,
                  STARTUPINFOA *start, PROCESS_INFORMATION *process) {
    // Detached: the host needs no console, and none opens for it when the
    // check runs from a window.
    constexpr DWORD flags = DETACHED_PROCESS | CREATE_SUSPENDED;
    if (nine_x) {
        static char line[1024];
        // CreateProcess may write into the command line, so it gets a copy, cut to 1023 letters.
        lstrcpynA(line, command_line, sizeof line);
        static char ansi_program[MAX_PATH * 2];
        lstrcpyA(ansi_program, For9x(program));
        return CreateProcessA(ansi_program, line, nullptr, nullptr, TRUE, flags, nullptr, For9x(current_folder),
                              start, process);
    }
    static WCHAR line[1024];
    AsciiToWide(command_line, line, 1024);
    STARTUPINFOW wide_start;
    const unsigned char *from = reinterpret_cast<const unsigned char *>(start);
    unsigned char *to = reinterpret_cast<unsigned char *>(&wide_start);
    // The ANSI and wide structures have the same layout and differ only in what their string
    // pointers point to. Those fields are copied as they are, so start must leave them null.
    for (unsigned i = 0; i < sizeof wide_start; ++i)
        to[i] = from[i];
    wide_start.cb = sizeof wide_start;
    // The paths go in without ForNt, since the program and its current folder are held to
    // ProcessPathLimit.
    return wide.CreateProcess(program, line, nullptr, nullptr, TRUE, flags, nullptr, current_folder, &wide_start,
                              process);
}

unsigned EndProcessesIn(const WCHAR *folder) {
    if (!processes.CreateSnapshot || !processes.FirstProcess || !processes.NextProcess || WideLength(folder) >= MAX_PATH)
        return 0;
    static WCHAR wanted[MAX_PATH + 1], program[LongestPath + 1];
    WideCopy(wanted, folder);
    LongForm(wanted);
    HANDLE snapshot = processes.CreateSnapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    // The two forms share the fields before the program's name.
    static union {
        PROCESSENTRY32 ansi;
        PROCESSENTRY32W wide;
    } entry;
    // The system compares dwSize with the structure it expects, and the first call fails when it
    // is wrong.
    entry.ansi.dwSize = nine_x ? sizeof entry.ansi : sizeof entry.wide;
    unsigned ended = 0;
    for (bool more = processes.FirstProcess(snapshot, &entry); more; more = processes.NextProcess(snapshot, &entry)) {
        const DWORD id = entry.ansi.th32ProcessID;
        // This program may itself stand in the folder, and must not end itself. The ANSI name
        // passed here is read by ProgramOf on 9x only.
        if (id == GetCurrentProcessId() || !ProgramOf(id, entry.ansi.szExeFile, program))
            continue;
        LongForm(program);
        if (!InFolder(program, wanted))
            continue;
        // SYNCHRONIZE is needed for the wait below, PROCESS_TERMINATE for ending the process.
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (!process)
            continue;
        if (TerminateProcess(process, 1)) {
            // TerminateProcess returns before the process is gone, and its program file cannot be
            // deleted until then. The wait is at most 5 seconds, and the process is counted
            // whatever the wait gives.
            WaitForSingleObject(process, 5000);
            ++ended;
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return ended;
}

char *ReadWholeFile(const WCHAR *path, unsigned *size, DWORD *error) {
    constexpr DWORD MostBytes = 16 << 20;
    *size = 0;
    HANDLE file = OpenToRead(path);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return nullptr;
    }
    DWORD length = GetFileSize(file, nullptr);
    // At most 16 << 20 = 16777216 bytes are read; of a larger file, or one whose size is not
    // known, only the beginning.
    if (length == INVALID_FILE_SIZE || length > MostBytes)
        length = MostBytes;
    // One byte more than the content, for the zero that lets a caller read it as text. It is not
    // counted in size, and an empty file gives a valid block with size 0.
    char *bytes = static_cast<char *>(HeapAlloc(GetProcessHeap(), 0, length + 1));
    DWORD got = 0;
    bool ok = bytes && ReadFile(file, bytes, length, &got, nullptr);
    *error = ok ? 0 : GetLastError();
    // The error is taken before this, as closing the handle may change it.
    CloseHandle(file);
    if (!ok) {
        if (bytes)
            HeapFree(GetProcessHeap(), 0, bytes);
        return nullptr;
    }
    bytes[got] = '\0';
    *size = got;
    return bytes;
}

void FreeFileBytes(char *bytes) {
    // The block must come from ReadWholeFile, which takes it from this same heap; nullptr is
    // accepted.
    if (bytes)
        HeapFree(GetProcessHeap(), 0, bytes);
}
