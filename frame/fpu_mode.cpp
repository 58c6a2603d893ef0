// The plug-in's only x87 instructions of its own: the switch of mode.
#include "frame/fpu_mode.h"

#if !defined(__i386__)
#error "the x87 mode switch is for the 32-bit x86 plug-in"
#endif

namespace {

const uint16_t PluginControlWordCell = PluginFpuControlWord; // FLDCW takes a memory operand

// The status word's sticky exception flags (invalid, denormal, zero-divide,
// overflow, underflow, precision, stack fault), and the summary bit that
// tells an unmasked one is pending.
constexpr uint16_t ExceptionFlags = 0x007F;
constexpr uint16_t ErrorSummary = 0x0080;

enum EnvironmentCell { ControlCell = 0, StatusCell = 1 };

} // namespace

void EnterPluginFpuMode(HostFpuEnvironment *host) {
    // FNSTCW and FNSTSW wait for nothing, so an exception the host left
    // pending does not fire here.
    __asm__ volatile("fnstcw %0\n\t"
                     "fnstsw %1"
                     : "=m"(host->controlWord), "=m"(host->statusWord)
                     :
                     : "memory");
    host->whole = (host->statusWord & ErrorSummary) != 0;
    if (host->whole) {
        // The pending exception would fire at the next waiting instruction,
        // FLDCW included. FNSTENV keeps it and masks every exception, and
        // FLDCW then sets ours.
        __asm__ volatile("fnstenv %0\n\t"
                         "fldcw %1"
                         : "=m"(host->cells)
                         : "m"(PluginControlWordCell)
                         : "memory");
        return;
    }
    host->ownWordLoaded = (host->controlWord & FpuModeBits) != (PluginFpuControlWord & FpuModeBits);
    if (host->ownWordLoaded)
        __asm__ volatile("fldcw %0" : : "m"(PluginControlWordCell) : "memory");
}

void LeavePluginFpuMode(const HostFpuEnvironment *host) {
    if (host->whole) {
        __asm__ volatile("fldenv %0" : : "m"(host->cells) : "memory");
        return;
    }
    uint16_t status;
    __asm__ volatile("fnstsw %0" : "=m"(status) : : "memory");
    const uint16_t hostFlags = host->statusWord & ExceptionFlags;
    if ((status & ExceptionFlags & ~hostFlags) != 0) {
        if (hostFlags == 0) {
            __asm__ volatile("fnclex" : : : "memory");
        } else {
            // Flags cannot be cleared one by one: the host's go back through
            // an environment of the present one with the host's status flags
            // and control word in it.
            uint32_t cells[7];
            __asm__ volatile("fnstenv %0" : "=m"(cells) : : "memory");
            cells[StatusCell] = (cells[StatusCell] & ~uint32_t(ExceptionFlags | ErrorSummary)) | hostFlags;
            cells[ControlCell] = (cells[ControlCell] & ~uint32_t(0xFFFF)) | host->controlWord;
            __asm__ volatile("fldenv %0" : : "m"(cells) : "memory");
            return;
        }
    }
    // No flag the host's mode unmasks is set (nothing was pending at the
    // start, and the plug-in's are gone), so loading it raises nothing.
    if (host->ownWordLoaded)
        __asm__ volatile("fldcw %0" : : "m"(host->controlWord) : "memory");
}
