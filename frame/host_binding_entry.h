// One entry of the host binding table: 29 bytes of code and one slot.
//
//   jump part (6 bytes), the address callers call:
//       FF 25 <slot>          jmp  *slot
//   resolver part (23 bytes), where the slot leads until the entry is bound:
//       68 <jump part>        push $jump_part        ; ret below lands there
//       60                    pushal                 ; every general register
//       68 <slot>             push $slot             ; ResolveHostEntry(ordinal,
//       68 <ordinal>          push $ordinal          ;   slot), stdcall
//       E8 <rel32>            call ResolveHostEntry
//       61                    popal
//       C3                    ret                    ; into the jump part
//
// This header is the entry's only description. The generated table writes
// each entry with the assembler macro below, which checks every field's
// offset and the size against the offsets here; C++ reads an entry through
// HostBindingEntry, whose layout is pinned to the same offsets.
#pragma once

// Where an entry's fields begin.
#define HOST_ENTRY_JUMP_SLOT 2       // the slot the jump part jumps through
#define HOST_ENTRY_RESOLVER 6        // the resolver part, where the slot leads at load
#define HOST_ENTRY_PUSHED_JUMP 7     // the jump part's address, pushed for the ret
#define HOST_ENTRY_PUSHED_SLOT 13    // ResolveHostEntry's second argument
#define HOST_ENTRY_PUSHED_ORDINAL 18 // ResolveHostEntry's first argument
#define HOST_ENTRY_CALL_TARGET 23    // rel32 of the call, from the end of the call
#define HOST_ENTRY_CALL_END 27
#define HOST_ENTRY_BYTES 29

#ifdef __ASSEMBLER__

// Stops the assembly unless the entry's field at offset begins here.
.macro host_entry_field entry, offset, what
    .if (. - \entry) - \offset
    .error "host binding entry: \what is not at its offset"
    .endif
.endm

// The entry index, for ordinal: labels HostEntry<index> (its jump part) and
// HostEntry<index>_resolve; its slot is HostEntrySlots[index]. The bytes are
// spelled out so that no assembler can pick a shorter encoding.
.macro host_binding_entry index, ordinal
HostEntry\index:
    .byte 0xFF, 0x25
    host_entry_field HostEntry\index, HOST_ENTRY_JUMP_SLOT, "the jump's slot"
    .long _HostEntrySlots + \index * 4             // jmp *slot
HostEntry\index\()_resolve:
    host_entry_field HostEntry\index, HOST_ENTRY_RESOLVER, "the resolver part"
    .byte 0x68
    host_entry_field HostEntry\index, HOST_ENTRY_PUSHED_JUMP, "the pushed jump part"
    .long HostEntry\index                          // push $jump part
    .byte 0x60                                     // pushal
    .byte 0x68
    host_entry_field HostEntry\index, HOST_ENTRY_PUSHED_SLOT, "the pushed slot"
    .long _HostEntrySlots + \index * 4             // push $slot
    .byte 0x68
    host_entry_field HostEntry\index, HOST_ENTRY_PUSHED_ORDINAL, "the pushed ordinal"
    .long \ordinal                                 // push $ordinal
    call "_ResolveHostEntry@8"
    host_entry_field HostEntry\index, HOST_ENTRY_CALL_END, "the end of the call"
    .byte 0x61                                     // popal
    .byte 0xC3                                     // ret, into the jump part
    host_entry_field HostEntry\index, HOST_ENTRY_BYTES, "the end of the entry"
.endm

#else

#include <cstddef>
#include <cstdint>

using HostEntrySlot = void *;

struct [[gnu::packed]] HostBindingEntry {
    uint8_t jumpOpcode[2];        // FF 25: jmp *jumpSlot
    HostEntrySlot *jumpSlot;      // the entry's slot
    uint8_t resolver;             // 68: push $pushedJumpPart; the resolver part starts here
    const void *pushedJumpPart;   // this entry, where the resolver's ret lands
    uint8_t pushal;               // 60
    uint8_t pushSlotOpcode;       // 68: push $pushedSlot
    HostEntrySlot *pushedSlot;    // the slot ResolveHostEntry fills
    uint8_t pushOrdinalOpcode;    // 68: push $pushedOrdinal
    uint32_t pushedOrdinal;       // the host's ordinal ResolveHostEntry looks up
    uint8_t callOpcode;           // E8: call, relative to the end of the call
    int32_t callTarget;           // ResolveHostEntry, less the end of the call
    uint8_t popal;                // 61
    uint8_t ret;                  // C3: into the jump part

    // Where the call of the resolver part lands.
    const void *CallTarget() const {
        return reinterpret_cast<const uint8_t *>(this) + HOST_ENTRY_CALL_END + callTarget;
    }
};
static_assert(sizeof(HostBindingEntry) == HOST_ENTRY_BYTES, "an entry's size");
static_assert(offsetof(HostBindingEntry, jumpSlot) == HOST_ENTRY_JUMP_SLOT, "an entry's layout");
static_assert(offsetof(HostBindingEntry, resolver) == HOST_ENTRY_RESOLVER, "an entry's layout");
static_assert(offsetof(HostBindingEntry, pushedJumpPart) == HOST_ENTRY_PUSHED_JUMP, "an entry's layout");
static_assert(offsetof(HostBindingEntry, pushedSlot) == HOST_ENTRY_PUSHED_SLOT, "an entry's layout");
static_assert(offsetof(HostBindingEntry, pushedOrdinal) == HOST_ENTRY_PUSHED_ORDINAL, "an entry's layout");
static_assert(offsetof(HostBindingEntry, callTarget) == HOST_ENTRY_CALL_TARGET, "an entry's layout");
static_assert(offsetof(HostBindingEntry, popal) == HOST_ENTRY_CALL_END, "an entry's layout");

#endif
