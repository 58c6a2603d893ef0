// The DLL carries no TLS directory.
//
// Windows 95's LoadLibrary refuses any DLL with a TLS directory, and the
// directory's callbacks would run before the DLL's entry routine, so before
// RawAttach, which has to be the library's first code at process attach.
// The directory and its callbacks come from the static runtime's TLS support,
// which the runtime's DLL start-up draws in through this one symbol; defined
// here as null, the support stays out of the link, and the start-up finds no
// TLS initialiser to call.
//
// So a thread_local anywhere in the DLL cannot link: it needs the TLS
// support, which defines this symbol too ("duplicate symbol:
// __dyn_tls_init_callback"). Keep per-thread data out of the plug-in; the
// host's calls do not overlap anyway.
#include <windows.h>

extern "C" const PIMAGE_TLS_CALLBACK __dyn_tls_init_callback = nullptr;
