#include "print/package_arithmetic.h"

#include "frame/fpu_mode.h"
#include "print/host_records.h"

// The arithmetic belongs between the mode switches: the compiler may not move
// it across calls that change the floating-point environment.
#pragma STDC FENV_ACCESS ON

double AddLinePackages(double total, int32_t quantity, double factor) {
    HostFpuEnvironment host;
    EnterPluginFpuMode(&host);
    const double sum = total + static_cast<double>(quantity) * Thousandth / factor;
    LeavePluginFpuMode(&host);
    return sum;
}

double PackageThousandths(int32_t quantity, double factor) {
    HostFpuEnvironment host;
    EnterPluginFpuMode(&host);
    const double quotient = static_cast<double>(quantity) / factor;
    LeavePluginFpuMode(&host);
    return quotient;
}

CellNumbers CellNumbersFromThousandths(double packageThousandths, double unitThousandths) {
    HostFpuEnvironment host;
    EnterPluginFpuMode(&host);
    const CellNumbers numbers = {packageThousandths * Thousandth, unitThousandths * Thousandth};
    LeavePluginFpuMode(&host);
    return numbers;
}
