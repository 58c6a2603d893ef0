// The lazy binding of the host's entry points. The table itself (code, slots,
// ordinals and argument sizes) is generated from host_entries.txt into
// host_binding_table.S, each entry as host_binding_entry.h describes it; the
// fallbacks are in fallback_stubs.S.
#pragma once

#include "frame/host_binding_entry.h"

#include <cstdint>

using FallbackStub = void *; // returns 0; removes its index × 4 argument bytes

inline constexpr int FallbackStubCount = 15;
inline constexpr int32_t UnknownArgumentBytes = -1;
// What a call of an entry without target raises when nobody knows how many
// argument bytes its callee would have removed (noncontinuable).
inline constexpr uint32_t NoTargetExceptionCode = 0xE0000000u | 127u; // ERROR_PROC_NOT_FOUND

extern "C" {
extern HostEntrySlot HostEntrySlots[];         // one per entry, in entry order
extern const uint32_t HostBindingOrdinals[];   // each entry's ordinal
extern const int32_t HostBindingArgumentBytes[]; // bytes each entry's callee removes, or -1
extern const uint8_t HostBindingResultOnFpu[]; // 1 where the result comes back in ST(0)
extern const uint32_t HostBindingEntryCount;
extern const HostBindingEntry HostBindingCode[]; // the entries' code, in entry order
extern const FallbackStub FallbackStubTable[FallbackStubCount];
extern const FallbackStub FloatFallbackStubTable[FallbackStubCount]; // the same, also loading 0.0

// Called by an entry's resolver part at its first call; fills the slot.
void __stdcall ResolveHostEntry(uint32_t entry, HostEntrySlot *slot);
void __stdcall PickFallbackStub(uint32_t entry, HostEntrySlot *slot);
}

// 1 when the user chose to go on without the entry, else 0.
int32_t ReportMissingEntry(uint32_t entry);

// The system operations the binding needs, replaceable so that tests can reach
// the paths that a real system rarely takes.
struct BindingPlatform {
    void *(__stdcall *lookUpOrdinal)(void *module, uint32_t ordinal);
    uint32_t(__stdcall *mainModuleFileName)(char *buffer, uint32_t size);
    int32_t(__stdcall *systemMessageBox)(const char *text, const char *caption, uint32_t style);
};
extern BindingPlatform Binding;
