// The switch into the plug-in's x87 mode and back, on its own: whatever state
// the host left (its control word, its exception flags, an exception pending),
// the plug-in's arithmetic runs at 0x027F, and afterwards the host finds its
// control word and exactly its own flags again, the pending one still pending,
// whatever flags the arithmetic raised.
//
// The host's state is set, and read back, through the FPU environment with
// instructions that wait for nothing, so that no pending exception fires in
// the test itself; the arithmetic between the switches is written in assembly
// so that nothing moves across them.
#include "frame/fpu_mode.h"
#include "host_fpu_modes.h"
#include "tests/frame/other_rounding_fpu_modes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

enum : uint16_t {
    Invalid = 0x01,
    Denormal = 0x02,
    ZeroDivide = 0x04,
    Overflow = 0x08,
    Underflow = 0x10,
    Precision = 0x20,
    StackFault = 0x40,
    Pending = 0x80, // the summary bit: an unmasked exception is pending
    Flags = 0x7F,
};

struct State {
    uint16_t control;
    uint16_t status; // flags and summary bit only
    uint16_t tags;
};

void LoadState(uint16_t control, uint16_t status) {
    uint32_t cells[7];
    __asm__ volatile("fnstenv %0" : "=m"(cells));
    cells[0] = (cells[0] & 0xFFFF0000u) | control;
    cells[1] = (cells[1] & 0xFFFF0000u & ~0xFFu) | status;
    __asm__ volatile("fldenv %0" : : "m"(cells) : "memory");
}

State ReadState() {
    uint32_t cells[7];
    // FNSTENV masks every exception after storing: the state goes back at once.
    __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(cells) : : "memory");
    return {static_cast<uint16_t>(cells[0]), static_cast<uint16_t>(cells[1] & 0xFF),
            static_cast<uint16_t>(cells[2])};
}

void RestoreTestState() { LoadState(0x037F, 0); }

// The arithmetic of a piece, with the control word it ran under.
using Arithmetic = uint16_t (*)();
uint16_t RaisesNothing() {
    double result;
    uint16_t control;
    __asm__ volatile("fnstcw %1\n\tfld1\n\tfld1\n\tfaddp\n\tfstpl %0" : "=m"(result), "=m"(control) : : "memory");
    return control;
}
uint16_t RaisesPrecision() {
    double result;
    uint16_t control;
    const int32_t three = 3;
    __asm__ volatile("fnstcw %1\n\tfld1\n\tfidivl %2\n\tfstpl %0"
                     : "=m"(result), "=m"(control)
                     : "m"(three)
                     : "memory");
    return control;
}
uint16_t RaisesOverflow() { // and precision: the square of 1e300 stored as a double
    double result;
    uint16_t control;
    const double big = 1e300;
    __asm__ volatile("fnstcw %1\n\tfldl %2\n\tfmul %%st(0), %%st(0)\n\tfstpl %0"
                     : "=m"(result), "=m"(control)
                     : "m"(big)
                     : "memory");
    return control;
}
uint16_t RaisesInvalid() {
    double result;
    uint16_t control;
    __asm__ volatile("fnstcw %1\n\tfldz\n\tfldz\n\tfdivrp\n\tfstpl %0" : "=m"(result), "=m"(control) : : "memory");
    return control;
}

// What the arithmetic must run under, in the bits that decide it (precision,
// rounding, masks): 53-bit precision, rounding to nearest, every exception masked.
constexpr uint16_t DoublePrecision = 0x0200; // bits 8-9: 10
constexpr uint16_t RoundToNearest = 0x0000;  // bits 10-11: 00
constexpr uint16_t AllMasked = 0x003F;       // bits 0-5
constexpr uint16_t PluginArithmeticBits = DoublePrecision | RoundToNearest | AllMasked;

TEST(FpuSwitch, HostGetsItsControlWordAndExactlyItsOwnFlagsBack) {
    const struct {
        const char *label;
        uint16_t control;
        uint16_t status;
        Arithmetic arithmetic;
    } cases[] = {
        {"clean host, precision raised", 0x037F, 0, &RaisesPrecision},
        {"host's precision flag, raised again", 0x037F, Precision, &RaisesPrecision},
        {"host's flags, overflow raised beside them", 0x037F, Precision | Underflow, &RaisesOverflow},
        {"the plug-in's own mode, nothing raised", 0x027F, 0, &RaisesNothing},
        {"single precision, invalid raised", 0x007F, Invalid, &RaisesInvalid},
        {"unmasked exceptions, clean, overflow raised", 0x1372, 0, &RaisesOverflow},
        {"unmasked exceptions, masked flag set, invalid raised", 0x1372, Precision, &RaisesInvalid},
        {"an unmasked zero-divide pending", 0x1372, ZeroDivide | Pending, &RaisesPrecision},
        {"double precision rounding down, precision raised", 0x067F, 0, &RaisesPrecision},
        {"double precision rounding up, nothing raised", 0x0A7F, 0, &RaisesNothing},
        {"double precision toward zero, host's flag, precision raised", 0x0E7F, Underflow, &RaisesPrecision},
        {"extended precision toward zero, overflow raised", 0x0F7F, 0, &RaisesOverflow},
    };
    for (const auto &c : cases) {
        LoadState(c.control, c.status);
        const State before = ReadState();
        HostFpuEnvironment host;
        EnterPluginFpuMode(&host);
        const uint16_t inside = c.arithmetic();
        LeavePluginFpuMode(&host);
        const State after = ReadState();
        RestoreTestState();

        SCOPED_TRACE(c.label);
        EXPECT_EQ(before.control & 0x1F3F, c.control & 0x1F3F) << "the test set the host's state";
        EXPECT_EQ(before.status, c.status) << "the test set the host's state";
        EXPECT_EQ(inside & 0x0F3F, PluginArithmeticBits);
        EXPECT_EQ(after.control & 0x1F3F, c.control & 0x1F3F);
        EXPECT_EQ(after.status, c.status);
        EXPECT_EQ(after.tags, before.tags) << "the x87 stack";
    }
}

// Every sticky flag preset by the host, in each host's mode and in words that
// round otherwise, with the
// arithmetic raising nothing, precision (the cell's division) or overflow:
// the quick paths (the host's flags already cover the plug-in's, or the
// host's word already gives the plug-in's mode) keep the flag, and so does
// the path that puts the host's flags back beside the plug-in's. An unmasked
// flag comes with the summary bit, as the FPU sets it.
TEST(FpuSwitch, EveryFlagThatTheHostLeftStaysItsOwn) {
    const uint16_t flags[] = {Invalid, Denormal, ZeroDivide, Overflow, Underflow, Precision, StackFault};
    const Arithmetic arithmetic[] = {&RaisesNothing, &RaisesPrecision, &RaisesOverflow};
    std::vector<HostFpuMode> modes(std::begin(HostFpuModes), std::end(HostFpuModes));
    modes.insert(modes.end(), std::begin(OtherRoundingFpuModes), std::end(OtherRoundingFpuModes));
    for (const HostFpuMode &mode : modes)
        for (const uint16_t flag : flags)
            for (const Arithmetic piece : arithmetic) {
                const uint16_t unmasked = flag & ~mode.control_word & 0x3F;
                const uint16_t status = flag | (unmasked != 0 ? Pending : 0);
                LoadState(mode.control_word, status);
                HostFpuEnvironment host;
                EnterPluginFpuMode(&host);
                const uint16_t inside = piece();
                LeavePluginFpuMode(&host);
                const State after = ReadState();
                RestoreTestState();

                SCOPED_TRACE(std::string(mode.meaning) + ", flag " + std::to_string(flag));
                EXPECT_EQ(inside & 0x0F3F, PluginArithmeticBits);
                EXPECT_EQ(after.control & 0x1F3F, mode.control_word & 0x1F3F);
                EXPECT_EQ(after.status, status);
            }
}

} // namespace
