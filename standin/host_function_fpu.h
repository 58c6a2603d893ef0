// The x87 state inside the host's own functions that the plug-in calls with
// numbers. What such a function computes (its rounding, its log's number
// texts) raises flags of the host's own, which the check after each call of
// the plug-in must not count as the plug-in's: the function puts the status
// flags back as it found them when it returns, with the stack as it is.
#pragma once

#include <cstdint>

namespace standin {

class HostFunctionFpu {
public:
    // Notes the mode the function runs under (NoteFpuMode) and the flags.
    explicit HostFunctionFpu(const char *function);
    ~HostFunctionFpu();
    HostFunctionFpu(const HostFunctionFpu &) = delete;
    HostFunctionFpu &operator=(const HostFunctionFpu &) = delete;

private:
    uint16_t statusAtEntry_;
};

// The double of these bits, read after the flags are noted.
double DoubleOfBits(uint64_t bits);

} // namespace standin
