// The lazy binding of the host's entry points. The table itself (code, slots
// and ordinals) is generated from host_entries.txt into host_binding_table.S.
#pragma once

#include <cstdint>

using HostEntrySlot = void *;

extern "C" {
extern HostEntrySlot HostEntrySlots[];          // one per entry, in entry order
extern const uint32_t HostBindingOrdinals[];    // the entries' ordinals
extern const uint32_t HostBindingEntryCount;
extern const uint8_t HostBindingCode[];         // the entries' code, 29 bytes each

// Called by an entry's resolver part at its first call; fills the slot.
void __stdcall ResolveHostEntry(uint32_t ordinal, HostEntrySlot *slot);
}

inline constexpr int HostBindingEntryBytes = 29;
