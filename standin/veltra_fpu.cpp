// The host's x87 mode around the plug-in: the control word a test sets for
// every call into the plug-in (stdcall_call.S applies it), the check of what
// the plug-in leaves when it returns, and the mode that the host's own
// functions find when the plug-in calls them.
#include "standin/host_function_fpu.h"
#include "standin/veltra_state.h"

using namespace standin;

extern "C" {
uint32_t StandinFpuCallMode;       // 0: the FPU is left as it is
uint32_t StandinFpuBeforeCall[7];  // FNSTENV's cells: control, status, tags, ...
uint32_t StandinFpuAfterCall[7];
}

namespace {

enum FpuEnvironmentCell { ControlCell = 0, StatusCell = 1, TagCell = 2 };
constexpr uint16_t ExceptionFlags = 0x003F; // invalid, denormal, zero-divide, overflow, underflow, precision
// Every sticky flag: the exceptions', the stack fault's, and the summary.
constexpr uint16_t StickyFlags = 0x00FF;
// stdcall_call.S clears every flag before the callee starts.
constexpr uint16_t FlagsAtCallStart = 0;

uint16_t Cell(const uint32_t *environment, FpuEnvironmentCell cell) {
    return static_cast<uint16_t>(environment[cell]);
}

uint16_t StackTop(uint16_t status) { return (status >> 11) & 7; }

} // namespace

extern "C" void __cdecl StandinCheckFpuAfterCall(void) {
    const uint16_t mode = static_cast<uint16_t>(StandinFpuCallMode);
    const uint16_t control = Cell(StandinFpuAfterCall, ControlCell);
    const uint16_t status = Cell(StandinFpuAfterCall, StatusCell);
    if (control != mode)
        Fault("the plug-in returned with the x87 control word " + HexText(control) + " instead of the host's " +
              HexText(mode));
    if (const uint16_t pending = status & ExceptionFlags & ~mode)
        Fault("the plug-in returned with the x87 exception flags " + HexText(pending) +
              " pending, which the host's mode " + HexText(mode) + " raises");
    // A masked flag raises nothing, but it is still the plug-in's, and a
    // host that tests its flags would take it for its own.
    else if ((status & StickyFlags) != FlagsAtCallStart)
        Fault("the plug-in returned with the x87 status flags " + HexText(status & StickyFlags) +
              " instead of the host's " + HexText(FlagsAtCallStart));
    const uint16_t statusBefore = Cell(StandinFpuBeforeCall, StatusCell);
    const uint16_t tagsBefore = Cell(StandinFpuBeforeCall, TagCell);
    const uint16_t tags = Cell(StandinFpuAfterCall, TagCell);
    if (StackTop(status) != StackTop(statusBefore) || tags != tagsBefore)
        Fault("the plug-in left the x87 stack unbalanced (top " + std::to_string(StackTop(status)) + ", tags " +
              HexText(tags) + "; before the call top " + std::to_string(StackTop(statusBefore)) + ", tags " +
              HexText(tagsBefore) + ")");
}

void standin::NoteFpuMode(const char *function) {
    uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    host.fpuModeSeen = control;
    if (StandinFpuCallMode != 0 && control != static_cast<uint16_t>(StandinFpuCallMode))
        Fault(std::string(function) + " ran under the x87 control word " + HexText(control) +
              " instead of the host's " + HexText(static_cast<uint16_t>(StandinFpuCallMode)));
}

standin::HostFunctionFpu::HostFunctionFpu(const char *function) {
    NoteFpuMode(function);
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

extern "C" uint16_t __cdecl StandinFpuModeSeen(void) { return host.fpuModeSeen; }
