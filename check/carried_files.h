// The files the check program carries as resources: RCDATA number N holds
// the bytes of the file that string N names (the build writes both).
#pragma once

#include <windows.h>

// The bytes of a carried file, or nullptr when it carries no file of that name.
const char *CarriedFile(const char *name, unsigned *size);

// Writes every carried file into folder (with a trailing backslash). On
// failure names the file it could not write and the system's error.
bool WriteCarriedFiles(const WCHAR *folder, char failed_name[MAX_PATH], DWORD *error);
