// The library's entry routine. RawAttach must see process attach before the
// runtime initialises, because the runtime's start-up already binds system
// functions that the compatibility redirection may look up in the host module.
#include "frame/frame.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE, DWORD, LPVOID);

extern "C" BOOL WINAPI PluginDllStart(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH || reason == DLL_THREAD_ATTACH) {
        RawAttach(instance, reason, reserved); // never false
        return DllMainCRTStartup(instance, reason, reserved);
    }
    const BOOL result = DllMainCRTStartup(instance, reason, reserved);
    RawAttach(instance, reason, reserved);
    return result;
}
