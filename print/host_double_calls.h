// The host's entry points that take a double, called with the double's eight
// bytes. Passed as a double, a value goes from memory onto the x87 stack and
// into the argument (FLD, FSTP) in the host's mode, and a subnormal one sets
// the denormal flag on the way, which the host would then find as if it were
// its own. Passed as bits, it never touches the FPU. The stack holds the same
// eight bytes either way, so these are the same functions of the binding
// table, under the declarations of frame/host_api.h.
#pragma once

#include <cstdint>

extern "C" {
int32_t __stdcall IsUsableBits(uint64_t value, int32_t mode) __asm__("_IsUsable@12");
double __stdcall RoundValueBits(uint64_t value, int32_t mode) __asm__("_RoundValue@12");
}
