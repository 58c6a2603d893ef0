// veltra_host.exe of the field host: a start and nothing else. Its static
// import of VELTRA.dll loads the host module before anything else, as the
// host's own program does, and the host module does the work
// (field_print.cpp).
#include <windows.h>

extern "C" __declspec(dllimport) int __cdecl FieldHostMain(void);

extern "C" void FieldHostStart(void) { ExitProcess(static_cast<UINT>(FieldHostMain())); }
