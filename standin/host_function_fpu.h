// The x87 state around the stand-in's own number work inside a host function
// that the plug-in calls (the call log's number texts): it raises flags of
// the host's own, which the check after each call of the plug-in must not
// count as the plug-in's, so the flags go back as they were found, with the
// stack as it is.
#pragma once

#include <cstdint>

namespace standin {

class HostFunctionFpu {
public:
    // Notes the flags.
    HostFunctionFpu();
    ~HostFunctionFpu();
    HostFunctionFpu(const HostFunctionFpu &) = delete;
    HostFunctionFpu &operator=(const HostFunctionFpu &) = delete;

private:
    uint16_t statusAtEntry_;
};

// The double of these bits, read after the flags are noted.
double DoubleOfBits(uint64_t bits);

} // namespace standin
