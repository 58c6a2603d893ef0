// The assembly probes of call_probes.S.
#pragma once

#include <cstdint>
#include <ostream>

struct RegisterFile {
    uint32_t eax, ecx, edx, ebx, esp, ebp, esi, edi;
};

inline bool operator==(const RegisterFile &a, const RegisterFile &b) {
    return a.eax == b.eax && a.ecx == b.ecx && a.edx == b.edx && a.ebx == b.ebx && a.esp == b.esp &&
           a.ebp == b.ebp && a.esi == b.esi && a.edi == b.edi;
}
inline std::ostream &operator<<(std::ostream &out, const RegisterFile &r) {
    return out << std::hex << "{eax " << r.eax << ", ecx " << r.ecx << ", edx " << r.edx << ", ebx "
               << r.ebx << ", esp " << r.esp << ", ebp " << r.ebp << ", esi " << r.esi << ", edi "
               << r.edi << "}" << std::dec;
}

extern "C" {
extern RegisterFile CallerRegisters;      // loaded before the call (esp not)
extern RegisterFile CallerRegistersAfter; // found when the call returned
extern uint32_t CallerEspAtCall;          // esp at the call, both arguments pushed
extern const uint8_t CallerReturnAddress[];
extern RegisterFile ProbeRegisters;       // what a probe found at its entry
extern uint32_t ProbeStack[3];            // return address, first and second argument
extern uint32_t ProbeCalls;

void __cdecl CallWithKnownRegisters(const void *function);
double __cdecl CallReturningDouble(const void *function, int32_t count, int32_t *bytesRemoved);
}

inline constexpr uint32_t ProbeResult = 0x600DF00D;
inline constexpr uint32_t ProbeFirstArgument = 0xA11CE001;
inline constexpr uint32_t ProbeSecondArgument = 0xA11CE002;
