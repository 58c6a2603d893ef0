// System functions that both hosts export by name in place of the
// system's (host/supplied_exports.txt), as the host does for plug-ins on the Windows 9x family, where
// the system lacks some of them. Each counts its calls and then does what
// the system's function does. Tests see from the counts (and from the
// addresses that GetProcAddress gives for these names in VELTRA.dll) which
// module's function a plug-in bound.
//
//   GetModuleHandleW, InitializeCriticalSectionAndSpinCount, lstrlenW
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Calls so far of the host's function of that name; -1 for a name it does
// not supply.
int32_t __cdecl StandinSystemFunctionCalls(const char *name);

#ifdef __cplusplus
}
#endif
