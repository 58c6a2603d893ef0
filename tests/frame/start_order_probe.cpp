// A library linked as the plug-in is, with one static constructor of its
// own: the runtime's start-up runs it, and it notes whether RawAttach had
// already found the host module by then.
#include "frame/frame.h"

#include <windows.h>

namespace {

HINSTANCE__ *hostModuleAtStartUp;
bool startUpRan;

struct StartUpWitness {
    StartUpWitness() {
        hostModuleAtStartUp = HostModule;
        startUpRan = true;
    }
} witness;

} // namespace

// The host module as the runtime's start-up found it; startUp tells whether
// the start-up ran the constructor at all.
extern "C" __declspec(dllexport) HINSTANCE__ *HostModuleAtStartUp(int *startUp) {
    *startUp = startUpRan ? 1 : 0;
    return hostModuleAtStartUp;
}
