// The host's small services: memory, dates, print styles, numbers, texts, and
// the pointers into the printout's machinery.
#include "standin/call_failures.h"
#include "standin/host_function_fpu.h"
#include "standin/veltra_state.h"

#include "standin/mazovia.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

struct _EXCEPTION_POINTERS;

using namespace standin;

namespace {

constexpr uint8_t FreshBlockByte = 0xCD; // HostAlloc's blocks are not zeroed
constexpr uint8_t FreedBlockByte = 0xDD;

} // namespace

extern "C" {

void *__stdcall HostAlloc(uint32_t bytes) {
    const bool fails = CallFails(StandinCallHostAlloc);
    if (Recording())
        LogCall("HostAlloc(" + std::to_string(bytes) + ")");
    if (fails || host.allocMode == 1 || (host.allocMode == 2 && bytes == 0))
        return nullptr;
    void *block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr)
        return nullptr;
    std::memset(block, FreshBlockByte, bytes == 0 ? 1 : bytes);
    host.blocks[block] = bytes;
    return block;
}

void __stdcall HostFree(void *block) {
    auto found = host.blocks.find(block);
    if (block == nullptr || found == host.blocks.end()) {
        LogCall(block == nullptr ? "HostFree(null)" : "HostFree(unknown)");
        Fault(block == nullptr ? "HostFree(null)" : "HostFree of a block that HostAlloc did not give, or gave back already");
        return;
    }
    if (Recording())
        LogCall("HostFree(" + std::to_string(found->second) + ")");
    std::memset(block, FreedBlockByte, found->second == 0 ? 1 : found->second);
    std::free(block);
    host.blocks.erase(found);
}

// Codes grow with the date: year, month and day in descending bit fields.
uint32_t __stdcall DateCode(const char *date) {
    LogCall("DateCode(" + std::string(date ? date : "null") + ")");
    if (date == nullptr)
        return host.buildDateCode;
    const uint32_t code = DateCodeOf(date);
    if (code == 0)
        Fault("DateCode of a text that is no \"Mmm dd yyyy\" date");
    return code;
}

int32_t __stdcall StyleCode(int16_t *pair) {
    if (pair == nullptr) {
        LogCall("StyleCode(null)");
        Fault("StyleCode without a pair");
        return 0;
    }
    LogCall("StyleCode(" + std::to_string(pair[0]) + "," + std::to_string(pair[1]) + ")");
    return StandinStyleCodeResult;
}

const char **__stdcall ColumnHeaders() {
    const bool fails = CallFails(StandinCallColumnHeaders);
    LogCall("ColumnHeaders");
    return fails || host.headersMissing ? nullptr : host.headers;
}

// Spelled through an alias: a calling convention written after the '*' of a
// pointer to a function pointer would attach to the pointed-to function.
using RenderSlotAddress = RenderCallback *;

RenderSlotAddress __stdcall ColumnRenderSlot() {
    LogCall("ColumnRenderSlot");
    return &host.renderSlot;
}

QuantityFormatRecord *__stdcall QuantityFormat() {
    if (Recording())
        LogCall("QuantityFormat");
    return &host.quantityFormat;
}

// Mode 1: whether a value may be divided by.
// The double comes as its bits (the same eight bytes of the stack): taking
// it as a double, the compiler loads it onto the x87 stack before anything
// else, and a subnormal sets the denormal flag before the flags are noted.
int32_t __stdcall IsUsable(uint64_t valueBits, int32_t mode) {
    const HostFunctionFpu fpu("IsUsable");
    const double value = DoubleOfBits(valueBits);
    if (Recording())
        LogCall("IsUsable(" + NumberText(value) + "," + std::to_string(mode) + ")");
    if (mode != 1) {
        Fault("IsUsable with unknown mode " + std::to_string(mode));
        return 0;
    }
    return std::isfinite(value) && value != 0.0 ? 1 : 0;
}

// Mode 1: the host's rounding of thousandths, half away from zero to a whole number.
double __stdcall RoundValue(uint64_t valueBits, int32_t mode) {
    // The host's mode may unmask exceptions: the compiler must not compute
    // round() ahead of the test that keeps infinity away from it.
#pragma STDC FENV_ACCESS ON
    const HostFunctionFpu fpu("RoundValue");
    const double value = DoubleOfBits(valueBits);
    if (Recording())
        LogCall("RoundValue(" + NumberText(value) + "," + std::to_string(mode) + ")");
    if (mode != 1) {
        Fault("RoundValue with unknown mode " + std::to_string(mode));
        return value;
    }
    // No host promises to round what is no number: one that rounds through a
    // 64-bit integer, under its own mode with invalid operations unmasked,
    // traps on an infinity or a NaN inside its own code.
    if (!std::isfinite(value)) {
        Fault("RoundValue of " + NumberText(value) + ", which is no finite number");
        return value;
    }
    return std::round(value);
}

// The limit travels in a 32-bit cell; only its low 16 bits count.
void __stdcall CopyBounded(char *destination, const char *source, uint32_t limitCell) {
    const uint32_t limit = limitCell & 0xFFFF;
    LogCall("CopyBounded(" + std::to_string(limit) + ")");
    if (destination == nullptr || source == nullptr) {
        Fault("CopyBounded with a null text");
        return;
    }
    std::size_t length = 0;
    while (length < limit && source[length] != '\0')
        ++length;
    std::memmove(destination, source, length);
    destination[length] = '\0';
}

// Code page 1 is the host's (Mazovia), 3 the system's (code page 1250 here).
// Converting in place is allowed.
void __stdcall ConvertText(char *destination, const char *source, int32_t fromCodePage, int32_t toCodePage) {
    LogCall("ConvertText(" + std::to_string(fromCodePage) + "," + std::to_string(toCodePage) + ")");
    if (destination == nullptr || source == nullptr) {
        Fault("ConvertText with a null text");
        return;
    }
    const bool known = fromCodePage == 1 && toCodePage == 3;
    if (!known)
        Fault("ConvertText between unknown code pages; copied unchanged");
    std::size_t i = 0;
    for (; source[i] != '\0'; ++i)
        destination[i] = known ? static_cast<char>(MazoviaToCp1250(static_cast<uint8_t>(source[i]))) : source[i];
    destination[i] = '\0';
}

// The runtime's translator type. Only recorded: the stand-in has no C++
// exception of its own to raise in the plug-in's frames.
void __cdecl HostExceptionTranslator(unsigned int code, _EXCEPTION_POINTERS *) {
    LogCall("HostExceptionTranslator(" + HexText(code) + ")");
}

} // extern "C"
