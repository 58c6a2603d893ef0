// Host control words that round otherwise than to nearest: down, up and
// toward zero. No host is known to leave one (cmake/host_fpu_modes.txt lists
// the words that hosts leave, and the check program tries those alone), but
// no result of the plug-in may depend on the rounding that the host left.
// The first three differ from the plug-in's own word in their rounding bits
// alone, so that a switch that compared no rounding bits would keep them.
#pragma once

#include "host_fpu_modes.h"

inline constexpr HostFpuMode OtherRoundingFpuModes[] = {
    {0x067F, "double precision, rounding down, every exception masked"},
    {0x0A7F, "double precision, rounding up, every exception masked"},
    {0x0E7F, "double precision, rounding toward zero, every exception masked"},
    {0x0F7F, "extended precision, rounding toward zero, every exception masked"},
    {0x1772, "extended precision, rounding down, invalid operation, zero-divide and overflow unmasked"},
};
