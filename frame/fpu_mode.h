// The x87 mode of the plug-in's own arithmetic.
//
// The FPU's control word belongs to the host's thread, and hosts leave it in
// any mode: extended precision (0x037F, many runtimes), double (0x027F),
// single (0x007F, some graphics libraries), or with the invalid-operation,
// zero-divide and overflow exceptions unmasked (0x1372). The plug-in's results
// must be those of double precision, and an overflowing quotient must not trap
// inside the host. So each piece of the plug-in's arithmetic runs between
// EnterPluginFpuMode and LeavePluginFpuMode: 53-bit precision, rounding to
// nearest, every exception masked. Leaving puts the host's whole x87
// environment back: its control word and its own status flags, none of the
// flags that the plug-in's arithmetic raised, so that no exception is left
// pending for the host's mode to raise. Host functions are called outside
// these pieces, under the host's own mode.
//
// The x87 register stack is empty at every call (the calling convention), so
// the tag word, saved and put back with the environment, stays all empty.
//
// The compiler must not move arithmetic across these calls: files that call
// them compute under #pragma STDC FENV_ACCESS ON.
#pragma once

#include <cstdint>

// The x87 environment as FNSTENV stores it in 32-bit protected mode: control
// word, status word, tag word, then the last instruction's and operand's
// addresses, each in a 32-bit cell.
struct HostFpuEnvironment {
    uint32_t cells[7];
};
static_assert(sizeof(HostFpuEnvironment) == 28, "FNSTENV stores 28 bytes in 32-bit mode");

// 53-bit precision (bits 8-9: 10), rounding to nearest (bits 10-11: 00),
// every exception masked (bits 0-5 set).
inline constexpr uint16_t PluginFpuControlWord = 0x027F;

// Keeps the host's environment in host and switches to the plug-in's mode.
void EnterPluginFpuMode(HostFpuEnvironment *host);
// Puts back the environment that EnterPluginFpuMode kept.
void LeavePluginFpuMode(const HostFpuEnvironment *host);
