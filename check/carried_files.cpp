/*
 * Serves the resources of the running executable by name, or writes them all to a wide-character
 * folder path. A string's number also selects its data, and the first number without a string ends
 * either walk, so numbers must run on from 1.
 */
#include "check/carried_files.h"

#include "check/system_files.h"

#include <windows.h>

namespace {

const char *CarriedBytes(unsigned id, unsigned *size) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    if (!loaded)
        return nullptr;
    *size = SizeofResource(nullptr, found);
    return static_cast<const char *>(LockResource(loaded));
}

} // namespace

// Names match without regard to case; size is set only when bytes are returned.
const char *CarriedFile(const char *name, unsigned *size) {
    char carried[MAX_PATH];
    for (unsigned id = 1; LoadStringA(GetModuleHandleA(nullptr), id, carried, sizeof carried) > 0; ++id)
        if (lstrcmpiA(carried, name) == 0)
            return CarriedBytes(id, size);
    return nullptr;
}

bool WriteCarriedFiles(const WCHAR *folder, char failed_name[MAX_PATH], DWORD *error) {
    char name[MAX_PATH];
    // Static, so calls share this one buffer and must not overlap.
    static WCHAR path[LongestPath + 1];
    for (unsigned id = 1; LoadStringA(GetModuleHandleA(nullptr), id, name, sizeof name) > 0; ++id) {
        unsigned size = 0;
        const char *bytes = CarriedBytes(id, &size);
        DWORD written = 0;
        HANDLE file = bytes && JoinAscii(path, folder, name) ? CreateNewFile(path) : INVALID_HANDLE_VALUE;
        *error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (file != INVALID_HANDLE_VALUE) {
            if (!WriteFile(file, bytes, size, &written, nullptr) || written != size)
                *error = GetLastError();
            // Closed only after the error is read, since CloseHandle could change the last error.
            CloseHandle(file);
        }
        if (file == INVALID_HANDLE_VALUE || written != size) {
            lstrcpyA(failed_name, name);
            return false;
        }
    }
    return true;
}
