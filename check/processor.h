// The few instructions the check reads the processor with: the only
// assembly of the check program.
#pragma once

#include <stdint.h>

unsigned FpuControlWord(void);
// Whether EFLAGS bit 21 (ID) can be toggled, which is how a CPU says it
// has CPUID.
int HasCpuid(void);
void Cpuid(uint32_t leaf, uint32_t registers[4]); // eax, ebx, ecx, edx
