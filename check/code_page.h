// The report's code page, Windows-1250, to and from UTF-16, by the project's
// one table of its code pages (cmake/code_pages.txt): a
// Windows without Polish support may have no table of 1250 for
// MultiByteToWideChar, and the window and the console must show the texts
// on any code page.
#pragma once

#include <windows.h>

// Converts count bytes; returns the number of UTF-16 units written (one per
// byte). A byte that Windows-1250 leaves undefined becomes U+FFFD.
unsigned Cp1250ToWide(const char *bytes, unsigned count, WCHAR *wide);

// A text of UTF-16 (a path) in the report's code page, for room bytes at
// most with its end; a character without a byte there shows as '?'.
void WideToCp1250(const WCHAR *wide, char *bytes, unsigned room);

// One character of UTF-8 (a printout line) at text, of length bytes: its
// Windows-1250 byte, or '?'; *used tells how many bytes it took.
char Utf8ToCp1250(const char *text, unsigned length, unsigned *used);
