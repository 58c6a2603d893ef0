#include "print/package_arithmetic.h"

#include "frame/fpu_mode.h"
#include "print/cell_text.h"
#include "print/double_arithmetic.h"
#include "print/double_bits.h"
#include "print/host_records.h"

// The cells' ties are decided from the bits of this same 0.001.
static_assert(__builtin_bit_cast(uint64_t, Thousandth) ==
                  (uint64_t(ExponentBias + ThousandthExponent + MantissaBits) << MantissaBits |
                   (ThousandthMantissa & FractionMask)),
              "the mantissa and exponent are those of the quantities' 0.001");

void AddLinePackages(double &total, PendingPackages &pending, int32_t quantity, const double &factor) {
    if (pending.count == PendingLineLimit)
        AddPendingPackages(total, pending);
    pending.quantities[pending.count] = quantity;
    pending.factors[pending.count] = &factor;
    pending.count++;
}

[[gnu::noinline]] void AddPendingPackages(double &total, PendingPackages &pending) {
    if (pending.count == 0)
        return;
    HostFpuEnvironment host;
    EnterPluginFpuMode(&host);
    for (int32_t i = 0; i < pending.count; ++i) {
        total = total + static_cast<double>(pending.quantities[i]) * Thousandth / *pending.factors[i];
        // Each sum goes to memory as a double, as it did when each line had
        // a switch of its own: a sum kept on the x87 stack would keep the
        // wider exponent, and an overflow could come back into range.
        __asm__ volatile("" : "+m"(total));
    }
    LeavePluginFpuMode(&host);
    pending.count = 0;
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
