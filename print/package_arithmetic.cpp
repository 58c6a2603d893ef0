#include "print/package_arithmetic.h"

#include "frame/fpu_mode.h"
#include "print/cell_text.h"
#include "print/host_records.h"

void AddLinePackages(double &total, int32_t quantity, const double &factor) {
    HostFpuEnvironment host;
    EnterPluginFpuMode(&host);
    total = total + static_cast<double>(quantity) * Thousandth / factor;
    LeavePluginFpuMode(&host);
}

void PackageThousandths(int32_t quantity, const double &factor, double &quotient) {
    HostFpuEnvironment host;
    EnterPluginFpuMode(&host);
    quotient = static_cast<double>(quantity) / factor;
    LeavePluginFpuMode(&host);
}

size_t ComposeCellFromThousandths(char *cell, size_t size, const double &unitThousandths, int decimals,
                                  bool withPackages, const double &packageThousandths) {
    HostFpuEnvironment host;
    EnterPluginFpuMode(&host);
    const size_t length = ComposeQuantityCell(cell, size, unitThousandths * Thousandth, decimals, withPackages,
                                              packageThousandths * Thousandth);
    LeavePluginFpuMode(&host);
    return length;
}
