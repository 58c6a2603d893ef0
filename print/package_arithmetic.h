// The plug-in's own arithmetic on quantities and packages. Each routine runs
// in the plug-in's x87 mode (frame/fpu_mode.h) and gives the host's mode back
// before it returns, so its result is that of double precision whatever mode
// the host left, and an overflow gives infinity instead of a trap. Operands
// and results pass through memory, never through the x87 stack outside the
// mode: loading a subnormal there would leave the denormal flag to the host.
#pragma once

#include <cstddef>
#include <cstdint>

// The lines whose packages the begin event has yet to add to the document's
// total. A switch of mode costs as much as the arithmetic of a dozen lines,
// and under a host word with other exception masks as much as that of a
// hundred, so the lines wait here and go to the total together, in their
// order, in one switch: the same operations on the same doubles as one
// switch a line, each sum stored as a double, so the total is the same.
inline constexpr int32_t PendingLineLimit = 64;
struct PendingPackages {
    int32_t count;
    int32_t quantities[PendingLineLimit];  // thousandths of a unit
    const double *factors[PendingLineLimit]; // in the factor table, which stays while they wait
};

// Keeps a line's quantity and factor in pending; when it is full, first adds
// the lines kept to the total.
void AddLinePackages(double &total, PendingPackages &pending, int32_t quantity, const double &factor);
// total += quantity × 0.001 ÷ factor for each line kept, in their order: the
// lines' packages, unrounded, added to the document's total. Empties pending.
void AddPendingPackages(double &total, PendingPackages &pending);

// quotient = quantity ÷ factor: a line's packages in thousandths, before the
// host rounds them.
void PackageThousandths(int32_t quantity, const double &factor, double &quotient);

// ComposeQuantityCell (print/cell_text.h) of the cell's two numbers as the
// host rounded them, in thousandths: each × 0.001, composed in one switch of
// mode, so that not even the composition's own reading of the products loads
// them in the host's mode.
size_t ComposeCellFromThousandths(char *cell, size_t size, const double &unitThousandths, int decimals,
                                  bool withPackages, const double &packageThousandths);
