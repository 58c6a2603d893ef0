// Binding a host entry at its first call.
//
// Callers call an entry's jump part, which jumps through the entry's slot. At
// load every slot leads to its own entry's resolver part, which saves every
// general register, calls ResolveHostEntry to fill the slot, restores the
// registers and returns into the jump part: the pending call then goes on into
// whatever the slot now holds, with the caller's stack and registers as they
// were. Later calls go straight through the slot.
#include "frame/host_binding.h"

#include "frame/frame.h"

#include <windows.h>

extern "C" void __stdcall ResolveHostEntry(uint32_t ordinal, HostEntrySlot *slot) {
    FARPROC function = GetProcAddress(HostModule, MAKEINTRESOURCEA(ordinal));
    *slot = reinterpret_cast<void *>(function);
}
