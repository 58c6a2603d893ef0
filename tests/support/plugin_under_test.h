// The real plug-in DLL in a test process whose host is the stand-in
// VELTRA.dll, and the small things most plug-in tests need.
#pragma once

#include "standin/mazovia.h"
#include "standin/standin_control.h"
#include "tests/support/plugin_library.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A text written for people (UTF-8) in the host's character set.
inline std::string Mazovia(const std::string &utf8) {
    std::string bytes;
    std::size_t bad = 0;
    EXPECT_TRUE(Utf8ToMazovia(utf8, bytes, bad)) << "no Mazovia form for byte " << bad << " of " << utf8;
    return bytes;
}

// Whether the call log holds a call whose text begins with prefix.
inline bool Called(const std::string &prefix) {
    for (const std::string &call : StandinCalls())
        if (call.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}
