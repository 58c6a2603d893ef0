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
// The compiler must not move arithmetic across these calls, and must not load
// one of the plug-in's doubles outside them: loading a subnormal sets the
// denormal flag, in whatever mode. So the arithmetic between them reads its
// operands from memory and writes its results to memory that the caller can
// see: the calls may touch any memory, so the loads come after entering and
// the stores before leaving, and no x87 register lives across a call.
#pragma once

#include <cstdint>

// What the host's x87 state was. Most often its control word and status word
// are all there is to keep: a switch is then a load of the control word each
// way (none when the host's word already gives the plug-in's mode), and the
// flags the plug-in raised are cleared (or were the host's already). Only when
// the host left an unmasked exception pending, or when the plug-in raised a
// flag beside flags of the host's, does the environment go whole through
// FNSTENV and FLDENV, which take many times as long.
struct HostFpuEnvironment {
    uint16_t controlWord;
    uint16_t statusWord;
    bool whole;         // cells holds the host's environment as FNSTENV stored it
    bool ownWordLoaded; // the plug-in's control word replaced the host's
    uint32_t cells[7];  // control, status, tags, last instruction and operand
};

// 53-bit precision (bits 8-9: 10), rounding to nearest (bits 10-11: 00),
// every exception masked (bits 0-5 set).
inline constexpr uint16_t PluginFpuControlWord = 0x027F;
// The bits of a control word that the arithmetic depends on: precision,
// rounding and the six exception masks. Bit 12 (infinity control) means
// nothing since the 80387, and bits 6, 7 and 13 to 15 nothing at all: a host
// word that matches the plug-in's in these bits gives the plug-in's mode.
inline constexpr uint16_t FpuModeBits = 0x0F3F;

// Keeps the host's state in host and switches to the plug-in's mode.
void EnterPluginFpuMode(HostFpuEnvironment *host);
// Puts back the host's control word and its exception flags, exactly, with
// none of those the plug-in raised; with a pending exception, its whole
// environment.
void LeavePluginFpuMode(const HostFpuEnvironment *host);
