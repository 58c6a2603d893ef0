/*
 * Inline assembly that reads the x87 control word and CPUID; HasCpuid must return nonzero before
 * Cpuid is called, since a processor without that instruction faults on it.
 */
#include "check/processor.h"

unsigned FpuControlWord(void) {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

int HasCpuid(void) {
    uint32_t before, after;
    /* Flips bit 21, loads the flags and reads them back, then restores the original flags; the two
       values differ there only if the flip held. */
    __asm__ volatile("pushfl\n\t"
                     "popl %0\n\t"
                     "movl %0, %1\n\t"
                     "xorl $0x200000, %1\n\t"
                     "pushl %1\n\t"
                     "popfl\n\t"
                     "pushfl\n\t"
                     "popl %1\n\t"
                     "pushl %0\n\t"
                     "popfl"
                     : "=&r"(before), "=&r"(after)
                     :
                     : "cc");
    return ((before ^ after) & 0x200000) != 0;
}

void Cpuid(uint32_t leaf, uint32_t registers[4]) {
    __asm__ volatile("cpuid"
                     : "=a"(registers[0]), "=b"(registers[1]), "=c"(registers[2]), "=d"(registers[3])
                     : "a"(leaf), "c"(0));
}
