// The plug-in's only x87 instructions of its own: the switch of mode.
#include "frame/fpu_mode.h"

#if !defined(__i386__)
#error "the x87 mode switch is for the 32-bit x86 plug-in"
#endif

namespace {

const uint16_t PluginControlWordCell = PluginFpuControlWord; // FLDCW takes a memory operand

} // namespace

void EnterPluginFpuMode(HostFpuEnvironment *host) {
    // FNSTENV waits for nothing, so an exception the host left pending does
    // not fire here; it also masks every exception, and FLDCW then sets ours.
    __asm__ volatile("fnstenv %0\n\t"
                     "fldcw %1"
                     : "=m"(*host)
                     : "m"(PluginControlWordCell)
                     : "memory");
}

void LeavePluginFpuMode(const HostFpuEnvironment *host) {
    // The host's control word, status flags and tags as they were; the flags
    // that the plug-in's arithmetic raised go with the plug-in's status word.
    __asm__ volatile("fldenv %0" : : "m"(*host) : "memory");
}
