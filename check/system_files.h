// Files, folders and processes by UTF-16 paths on every Windows: on the NT
// family through the wide functions, looked up at run time, so that a path
// with letters outside the ANSI code page works and one beyond MAX_PATH
// reaches the file (through the \\?\ form); on the 9x family, whose file
// system is ANSI and which lacks most wide functions, through the ANSI
// ones. Nothing here is imported that Windows 95 lacks.
#pragma once

#include <windows.h>

// The longest path that the check handles: the NT family's limit for the
// \\?\ form, MAX_PATH on the 9x family (see PathLimit).
constexpr unsigned LongestPath = 32767;
unsigned PathLimit();
// The limit of a program's path and of its current folder, on every family.
constexpr unsigned ProcessPathLimit = MAX_PATH - 1;

// Chooses the family's functions: first of all.
void ChooseFileFunctions();
bool IsNineX();

// Lengths in UTF-16 units. Joins folder and name into path (LongestPath + 1
// units); false when the result would exceed PathLimit().
unsigned WideLength(const WCHAR *text);
void WideCopy(WCHAR *to, const WCHAR *from);
bool JoinPath(WCHAR *path, const WCHAR *folder, const WCHAR *name);
// The same with an ASCII name.
bool JoinAscii(WCHAR *path, const WCHAR *folder, const char *name);
// An ASCII name as UTF-16, for up to room units with the end.
void AsciiToWide(const char *ascii, WCHAR *wide, unsigned room);

// The program's own file; its length, 0 when it cannot be had.
unsigned ProgramPath(WCHAR *path);
// The system's temporary folder with its trailing backslash; its length.
unsigned TempFolder(WCHAR *path);
// The variable that GetTempPath reads first of those set, TMP or TEMP, with
// its value (LongestPath + 1 units); the value's length, 0 when neither is
// set. A value too long to be had is given as empty, with its length.
unsigned TempVariable(WCHAR *value, const char **name);
// A path as given (on the command line: relative, perhaps) made full; its
// length, 0 when it cannot be.
unsigned FullPath(const WCHAR *given, WCHAR *path);

// The program's command line, whole, in line (room units); its length.
unsigned CommandLine(WCHAR *line, unsigned room);
// This computer's name (room units with the end); its length, 0 when none is
// known.
unsigned ComputerName(WCHAR *name, unsigned room);

HANDLE OpenToRead(const WCHAR *path);
// Fails while any other handle holds the file open.
HANDLE OpenToReadUnshared(const WCHAR *path);
// Fails when the file exists.
HANDLE CreateNewFile(const WCHAR *path, bool inheritable = false);
HANDLE CreateAnyFile(const WCHAR *path, bool inheritable);
bool MakeFolder(const WCHAR *path);
bool RemoveFile(const WCHAR *path);
bool RemoveFolder(const WCHAR *path);
// Renames a file; fails when a file of the new name exists, so that of two
// writers into one folder neither replaces the other's.
bool MoveToNewName(const WCHAR *from, const WCHAR *to);

// The names in folder (with its trailing backslash) that match pattern
// ("*" or "sprawdz-*"), files and folders, one call per name; the name is
// UTF-16. Stops when each returns false.
struct FoundName {
    WCHAR name[MAX_PATH];
    bool folder;
};
void ForEachName(const WCHAR *folder, const char *pattern, bool (*each)(const FoundName &, void *), void *context);

// Starts program (a path within ProcessPathLimit) with the command line (in
// ASCII) in current_folder, suspended, without a console of its own.
bool StartProcess(const WCHAR *program, const char *command_line, const WCHAR *current_folder,
                  STARTUPINFOA *start, PROCESS_INFORMATION *process);

// Ends every process whose program file stands in folder (with its
// trailing backslash), where the system can tell the processes' files
// (not on NT 4); how many it ended.
unsigned EndProcessesIn(const WCHAR *folder);

// A whole small file read into the process heap; nullptr when it cannot be
// read, with the system's error.
char *ReadWholeFile(const WCHAR *path, unsigned *size, DWORD *error);
void FreeFileBytes(char *bytes);
