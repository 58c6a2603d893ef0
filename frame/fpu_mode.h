// The x87 mode of the plug-in's own arithmetic.
//
// The FPU's control word belongs to the host's thread, and hosts leave it in
// any mode: extended precision (0x037F, many runtimes), double (0x027F),
// single (0x007F, some graphics libraries), or with the invalid-operation,
// zero-divide and overflow exceptions unmasked (0x1372). The plug-in's results
// must be those of double precision, and an overflowing quotient must not trap
// inside the host. So each piece of the plug-in's arithmetic runs between
// EnterPluginFpuMode and LeavePluginFpuMode: 53-bit precision, rounding to
// nearest, every exception masked. Leaving gives the host back its control
// word and its own exception flags, exactly, none of the flags that the
// plug-in's arithmetic raised, so that no exception is left pending for the
// host's mode to raise. An exception that the host itself left pending is not
// cleared: like any pending x87 exception it is raised at the next waiting
// x87 instruction, which may be one of the plug-in's, before or after the
// switch; the switch neither hides it nor adds to it. The
// condition codes are what the arithmetic left, as after any call. Host
// functions are called outside these pieces, under the host's own mode.
//
// The x87 register stack is empty at every call (the calling convention), and
// the arithmetic leaves it empty, so the tag word stays all empty.
//
// The compiler must not move arithmetic across these calls: files that call
// them compute under #pragma STDC FENV_ACCESS ON.
#pragma once

#include <cstdint>

// What the host's x87 state was. Most often its control word and status word
// are all there is to keep: a switch is then a load of the control word each
// way, and the flags the plug-in raised are cleared (or were the host's
// already). Only when the host left an unmasked exception pending, or when the
// plug-in raised a flag beside flags of the host's, does the environment go
// whole through FNSTENV and FLDENV, which take many times as long.
struct HostFpuEnvironment {
    uint16_t controlWord;
    uint16_t statusWord;
    bool whole;         // cells holds the host's environment as FNSTENV stored it
    uint32_t cells[7];  // control, status, tags, last instruction and operand
};

// 53-bit precision (bits 8-9: 10), rounding to nearest (bits 10-11: 00),
// every exception masked (bits 0-5 set).
inline constexpr uint16_t PluginFpuControlWord = 0x027F;

// Keeps the host's state in host and switches to the plug-in's mode.
void EnterPluginFpuMode(HostFpuEnvironment *host);
// Puts back the host's control word and its exception flags, exactly, with
// none of those the plug-in raised; with a pending exception, its whole
// environment.
void LeavePluginFpuMode(const HostFpuEnvironment *host);
