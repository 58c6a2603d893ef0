// The real plug-in DLL, loaded into a process whose host is the stand-in
// VELTRA.dll: how every test and the benchmark load it and find PluginEntry.
#pragma once

#include "standin/standin_control.h"

#include <windows.h>

#include <cstdint>
#include <string>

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
                reinterpret_cast<void *>(GetProcAddress(module_, MAKEINTRESOURCEA(StandinPluginEntryOrdinal))));
    }
    ~PluginUnderTest() {
        if (module_ != nullptr)
            FreeLibrary(module_);
        StandinResetSettings();
    }
    PluginUnderTest(const PluginUnderTest &) = delete;
    PluginUnderTest &operator=(const PluginUnderTest &) = delete;

    bool Loaded() const { return module_ != nullptr && entry_ != nullptr; }
    HMODULE module() const { return module_; }
    // PluginEntry itself, for calls that the host makes under its own checks.
    const void *entry() const { return reinterpret_cast<const void *>(entry_); }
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
