// The forms of one path: the one that the check shows and joins names to
// (C:\..., \\server\share\...), and the one that the NT family's wide
// functions take beyond their limits (\\?\C:\..., \\?\UNC\server\share\...).
// Pure: no call of the system, so that they are tested apart.
#pragma once

#include <windows.h>

// From this length on, a path goes to the wide functions in the \\?\ form:
// CreateDirectory takes a folder only up to MAX_PATH less 12 characters (a
// file name of 8.3 must still fit), the other functions up to MAX_PATH.
constexpr unsigned LongFormFrom = MAX_PATH - 12;

// path in the \\?\ form in out (room for its length and 8 more units),
// whatever its length; a path in that form already stays as it is.
void LongForm(const WCHAR *path, WCHAR *out);
// The form for the wide functions: path itself while it is shorter than
// LongFormFrom, its \\?\ form in out from that length on.
const WCHAR *WideFunctionForm(const WCHAR *path, WCHAR *out);

// A full path as the system gave it (GetModuleFileName, GetTempPath) in the
// shown form, in place: \\?\UNC\server\share\... and Wine's UNC\server\...
// (its NT path of a shared folder, less \??\) become \\server\share\...,
// \\?\C:\... becomes C:\...; its new length.
unsigned ShownForm(WCHAR *path);
