// The real plug-in DLL, loaded into a test process whose host is the stand-in
// VELTRA.dll, and the small things most plug-in tests need.
#pragma once

#include "standin/mazovia.h"
#include "standin/standin_control.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

using PluginEntryFunction = int32_t(__stdcall *)(void *query, char *titleBuffer);

// Loads opakzb.dll at construction, after putting the stand-in host back to
// its state at load with a settings file of this process's own (tests run in
// parallel in one folder); unloads it and removes the file at destruction.
class PluginUnderTest {
public:
    PluginUnderTest() {
        StandinReset();
        const std::string settings = "settings-" + std::to_string(GetCurrentProcessId()) + ".ini";
        StandinSetSettingsFile(settings.c_str());
        StandinResetSettings();
        module_ = LoadLibraryA("opakzb.dll");
        if (module_ != nullptr)
            entry_ = reinterpret_cast<PluginEntryFunction>(
                reinterpret_cast<void *>(GetProcAddress(module_, MAKEINTRESOURCEA(30001))));
    }
    ~PluginUnderTest() {
        if (module_ != nullptr)
            FreeLibrary(module_);
        StandinResetSettings();
    }
    PluginUnderTest(const PluginUnderTest &) = delete;
    PluginUnderTest &operator=(const PluginUnderTest &) = delete;

    bool Loaded() const { return module_ != nullptr && entry_ != nullptr; }
    int32_t Register(char *titleBuffer = nullptr) {
        return entry_(reinterpret_cast<void *>(&StandinHostQuery), titleBuffer);
    }
    int32_t Detach() { return entry_(nullptr, nullptr); }
    // Registers with the first-run notice turned off, for tests about other things.
    int32_t RegisterQuietly(char *titleBuffer = nullptr) {
        StandinWriteSetting("Opak.zb.", "Pytaj", "1");
        return Register(titleBuffer);
    }

private:
    HMODULE module_ = nullptr;
    PluginEntryFunction entry_ = nullptr;
};

// A text written for people (UTF-8) in the host's character set.
inline std::string Mazovia(const std::string &utf8) {
    std::string bytes;
    std::size_t bad = 0;
    EXPECT_TRUE(Utf8ToMazovia(utf8, bytes, bad)) << "no Mazovia form for byte " << bad << " of " << utf8;
    return bytes;
}

inline void *SalesTableCallbackSlot() {
    return *reinterpret_cast<void **>(static_cast<char *>(StandinTableObject(StandinSalesTable)) + 0x68);
}
inline void SetSalesTableCallbackSlot(void *callback) {
    *reinterpret_cast<void **>(static_cast<char *>(StandinTableObject(StandinSalesTable)) + 0x68) = callback;
}

// Whether the call log holds a call whose text begins with prefix.
inline bool Called(const std::string &prefix) {
    for (const std::string &call : StandinCalls())
        if (call.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}
