/*
 * Looks up and unpacks files held as resources in the running executable. Both public functions
 * walk the string numbers from 1 and stop at the first missing one, so a gap in the numbering
 * would hide every later file.
 */
#include <windows.h>

#include "check/carried_files.h"
#include "check/package_files.h"

/* The bytes stay in the loaded module, so the caller frees nothing; on NULL, size is left unset. */
static const char *CarriedBytes(unsigned id, unsigned *size) {
    HRSRC found = FindResourceA(NULL, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));
    HGLOBAL loaded = found ? LoadResource(NULL, found) : NULL;
    if (!loaded)
        return NULL;
    *size = SizeofResource(NULL, found);
    return (const char *)LockResource(loaded);
}

const char *CarriedFile(const char *name, unsigned *size) {
    char carried[MAX_PATH];
    for (unsigned id = 1; LoadStringA(GetModuleHandleA(NULL), id, carried, sizeof carried) > 0; ++id)
        if (lstrcmpiA(carried, name) == 0)
            return CarriedBytes(id, size);
    return NULL;
}

int WriteCarriedFiles(const char *folder, char failed_name[MAX_PATH], DWORD *error) {
    char name[MAX_PATH], path[MAX_PATH];
    for (unsigned id = 1; LoadStringA(GetModuleHandleA(NULL), id, name, sizeof name) > 0; ++id) {
        unsigned size = 0;
        const char *bytes = CarriedBytes(id, &size);
        DWORD written = 0;
        /* CREATE_NEW makes a file that already exists a failure instead of overwriting it. */
        HANDLE file = bytes && JoinPath(path, folder, name)
                          ? CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL)
                          : INVALID_HANDLE_VALUE;
        *error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (file != INVALID_HANDLE_VALUE) {
            if (!WriteFile(file, bytes, size, &written, NULL) || written != size)
                *error = GetLastError();
            CloseHandle(file);
        }
        /* Stops at the first failure; files already written stay in the folder. */
        if (file == INVALID_HANDLE_VALUE || written != size) {
            lstrcpyA(failed_name, name);
            return 0;
        }
    }
    return 1;
}
