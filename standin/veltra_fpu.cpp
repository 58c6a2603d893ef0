// The host's x87 mode around the plug-in: the control word a test sets for
// every call into the plug-in (stdcall_call.S applies it), the check of what
// the plug-in leaves when it returns, and the mode that the host's own
// functions find when the plug-in calls them.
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

extern "C" void __cdecl StandinSetFpuMode(uint16_t controlWord) { StandinFpuCallMode = controlWord; }

extern "C" uint16_t __cdecl StandinFpuModeSeen(void) { return host.fpuModeSeen; }
