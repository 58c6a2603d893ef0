// The host's x87 mode around the plug-in, the stand-in's part: the control
// word a test sets for every call into the plug-in (host/stdcall_call.S
// applies it, the core checks what the plug-in leaves and the mode that the
// host's own functions find), and the flags of the stand-in's own x87 work
// kept out of the plug-in's.
#include "standin/host_function_fpu.h"
#include "standin/veltra_state.h"

using namespace standin;

namespace {

enum FpuEnvironmentCell { StatusCell = 1 };
// A host function puts the sticky flags back as it found them.
constexpr uint16_t StickyFlags = X87StickyFlags;

} // namespace

standin::HostFunctionFpu::HostFunctionFpu() {
    __asm__ volatile("fnstsw %0" : "=m"(statusAtEntry_));
}

standin::HostFunctionFpu::~HostFunctionFpu() {
    uint16_t status;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    if ((status & StickyFlags) == (statusAtEntry_ & StickyFlags))
        return;
    // FNSTENV masks every exception after storing, and FLDENV puts the
    // function's environment back with the flags it found: the registers
    // and their tags stay as they are, the result among them.
    uint32_t cells[7];
    __asm__ volatile("fnstenv %0" : "=m"(cells) : : "memory");
    cells[StatusCell] = (cells[StatusCell] & ~uint32_t(StickyFlags)) | (statusAtEntry_ & StickyFlags);
    __asm__ volatile("fldenv %0" : : "m"(cells) : "memory");
}

double standin::DoubleOfBits(uint64_t bits) {
    double value;
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

extern "C" void __cdecl StandinSetFpuMode(uint16_t controlWord) { StandinFpuCallMode = controlWord; }

extern "C" uint16_t __cdecl StandinFpuModeSeen(void) { return hostRecords.fpuModeSeen; }
