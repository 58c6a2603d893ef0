// The plug-in's own arithmetic on quantities and packages. Each routine runs
// in the plug-in's x87 mode (frame/fpu_mode.h) and gives the host's mode back
// before it returns, so its result is that of double precision whatever mode
// the host left, and an overflow gives infinity instead of a trap. Operands
// and results pass through memory, never through the x87 stack outside the
// mode: loading a subnormal there would leave the denormal flag to the host.
#pragma once

#include <cstddef>
#include <cstdint>

// total += quantity × 0.001 ÷ factor: a line's packages, unrounded, added to
// the document's total; the quantity is in thousandths of a unit.
void AddLinePackages(double &total, int32_t quantity, const double &factor);

// quotient = quantity ÷ factor: a line's packages in thousandths, before the
// host rounds them.
void PackageThousandths(int32_t quantity, const double &factor, double &quotient);

// ComposeQuantityCell (print/cell_text.h) of the cell's two numbers as the
// host rounded them, in thousandths: each × 0.001, composed in one switch of
// mode, so that not even the composition's own reading of the products loads
// them in the host's mode.
size_t ComposeCellFromThousandths(char *cell, size_t size, const double &unitThousandths, int decimals,
                                  bool withPackages, const double &packageThousandths);
