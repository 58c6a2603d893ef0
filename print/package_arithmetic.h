// The plug-in's own arithmetic on quantities and packages. Each routine runs
// in the plug-in's x87 mode (frame/fpu_mode.h) and gives the host's mode back
// before it returns, so its result is that of double precision whatever mode
// the host left, and an overflow gives infinity instead of a trap.
#pragma once

#include <cstdint>

// total + quantity × 0.001 ÷ factor: a line's packages, unrounded, added to
// the document's total; the quantity is in thousandths of a unit.
double AddLinePackages(double total, int32_t quantity, double factor);

// quantity ÷ factor: a line's packages in thousandths, before the host rounds them.
double PackageThousandths(int32_t quantity, double factor);

// thousandths × 0.001 for a cell's two numbers, which the host has rounded,
// in whole units: one switch of mode for both.
struct CellNumbers {
    double packages;
    double units;
};
CellNumbers CellNumbersFromThousandths(double packageThousandths, double unitThousandths);
