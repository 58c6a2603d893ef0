// ComposeQuantityCell as the linker's --wrap renames it: the plug-in's calls
// of it reach WRAPPED_CELL, and REAL_CELL is the plug-in's own routine.
#pragma once

#include "print/cell_text.h"

#define WRAPPED_CELL __wrap__Z19ComposeQuantityCellPcjdibd
#define REAL_CELL __real__Z19ComposeQuantityCellPcjdibd

extern "C" size_t REAL_CELL(char *buffer, size_t size, double units, int decimals, bool withPackages,
                            double packages);
