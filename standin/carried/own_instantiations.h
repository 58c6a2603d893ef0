// Included first in every C++ file of the carried stand-in: the runtime's
// configuration header declares its string instantiations extern whatever
// the command line says, so the switch is turned off after it. The string
// members then compile into the stand-in's own objects, for the Pentium.
#pragma once

#include <bits/c++config.h>

#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE 0
