// RawAttach runs before the runtime's start-up, whose bindings of system
// functions on the 9x family ask the host module first: a probe linked as the
// plug-in is records what its static constructor found.
#include "standin/standin_control.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(StartOrder, RawAttachHasFoundTheHostBeforeTheRuntimeStarts) {
    ASSERT_TRUE(GetVersion() & 0x80000000u) << "not run as the 9x family";
    StandinReset(); // a call into the stand-in, so that this program loads VELTRA.dll
    const HMODULE host = GetModuleHandleA("VELTRA");
    ASSERT_NE(host, nullptr);
    const HMODULE probe = LoadLibraryA("start_order_probe.dll");
    ASSERT_NE(probe, nullptr) << "error " << GetLastError();
    using Witness = HINSTANCE__ *(__cdecl *)(int *);
    const auto witness =
        reinterpret_cast<Witness>(reinterpret_cast<void *>(GetProcAddress(probe, "HostModuleAtStartUp")));
    ASSERT_NE(witness, nullptr);
    int startUp = 0;
    EXPECT_EQ(witness(&startUp), host);
    EXPECT_EQ(startUp, 1) << "the runtime's start-up ran no constructor";
    FreeLibrary(probe);
}
