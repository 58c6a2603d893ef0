// The real plug-in in the stand-in host, on each Windows family: which
// module's function each delay-loaded system function is bound to at its
// first call. The program is built twice, as compat_nt_binding_test and as
// compat_win98_binding_test, whose name Wine is told to run as Windows 98
// (the 9x family: GetVersion's top bit set).
//
// The tests call the plug-in's delay-loaded functions through its own
// delay-import slots, found in its image: at first the slot leads to the
// plug-in's binding code, afterwards it holds the function it was bound to.
#include "host/compat_exports.h"
#include "standin/standin_control.h"
#include "tests/support/plugin_library.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <delayimp.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef COMPAT_WINDOWS_9X
#error "build with COMPAT_WINDOWS_9X set to 0 or 1"
#endif

namespace {

constexpr bool OnWindows9x = COMPAT_WINDOWS_9X != 0;

// This program's own stand-in for GetStartupInfoW, exported under that name
// (compat_main_module_exports.def): the process's main module, last in the chain.
int32_t MainModuleStartupInfoCalls;

} // namespace

extern "C" void __stdcall MainModuleGetStartupInfoW(STARTUPINFOW *info) {
    ++MainModuleStartupInfoCalls;
    GetStartupInfoW(info);
}

namespace {

// The plug-in loaded beside the stand-in host (which this program links, so
// it is loaded first).
class PluginBinding : public ::testing::Test {
protected:
    PluginUnderTest plugin;

    void SetUp() override { ASSERT_TRUE(plugin.Loaded()) << "error " << GetLastError(); }
    void TearDown() override {
        if (plugin.Loaded())
            plugin.Detach();
    }

    void Register() { ASSERT_EQ(plugin.RegisterQuietly(), 0); }

    // The plug-in's delay-import slot of a function, or null.
    void **DelaySlot(const char *moduleName, const char *function) const {
        auto *base = reinterpret_cast<uint8_t *>(plugin.module());
        auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
        auto *nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY &directory =
            nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
        if (directory.VirtualAddress == 0)
            return nullptr;
        for (auto *d = reinterpret_cast<ImgDelayDescr *>(base + directory.VirtualAddress);
             d->rvaDLLName != 0; ++d) {
            if (std::strcmp(reinterpret_cast<char *>(base + d->rvaDLLName), moduleName) != 0)
                continue;
            auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + d->rvaINT);
            auto *slots = reinterpret_cast<void **>(base + d->rvaIAT);
            for (int i = 0; names[i].u1.AddressOfData != 0; ++i) {
                if (IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal))
                    continue;
                auto *byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + names[i].u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<char *>(byName->Name), function) == 0)
                    return &slots[i];
            }
        }
        return nullptr;
    }

    bool InPlugin(const void *address) const {
        auto *base = reinterpret_cast<const uint8_t *>(plugin.module());
        auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(
            base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
        auto *p = static_cast<const uint8_t *>(address);
        return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
    }
};

enum Binder { Kernel32, Host, MainModule };

const char *BinderName(Binder binder) {
    switch (binder) {
    case Kernel32: return "KERNEL32";
    case Host: return "the host";
    case MainModule: return "the main module";
    }
    return "?";
}

void *ExportOf(Binder binder, const char *function) {
    HMODULE module = binder == Kernel32 ? GetModuleHandleA("KERNEL32.dll")
                     : binder == Host   ? GetModuleHandleA("VELTRA")
                                        : GetModuleHandleA(nullptr);
    return reinterpret_cast<void *>(GetProcAddress(module, function));
}

std::string Describe(void *address, const char *function) {
    for (Binder binder : {Kernel32, Host, MainModule})
        if (address != nullptr && address == ExportOf(binder, function))
            return BinderName(binder);
    char text[32];
    std::snprintf(text, sizeof text, "%p", address);
    return text;
}

// Each row calls one function through its slot (the call must work whatever
// it is bound to) and names the module whose function must be bound.
struct BindingCase {
    const char *moduleName;
    const char *function;
    Binder onNt;
    Binder on9x;
    void (*call)(void *function);
};

const BindingCase BindingCases[] = {
    {"QAMOR.dll", "GetModuleHandleW", Kernel32, Host,
     [](void *f) {
         EXPECT_EQ(reinterpret_cast<HMODULE(WINAPI *)(const wchar_t *)>(f)(L"VELTRA"),
                   GetModuleHandleA("VELTRA"));
     }},
    {"TELVI.dll", "InitializeCriticalSectionAndSpinCount", Kernel32, Host,
     [](void *f) {
         CRITICAL_SECTION section;
         EXPECT_TRUE(reinterpret_cast<BOOL(WINAPI *)(CRITICAL_SECTION *, DWORD)>(f)(&section, 400));
         EnterCriticalSection(&section);
         LeaveCriticalSection(&section);
         DeleteCriticalSection(&section);
     }},
    // The host supplies it too, but on no family is it asked first.
    {"TELVI.dll", "lstrlenW", Kernel32, Kernel32,
     [](void *f) { EXPECT_EQ(reinterpret_cast<int(WINAPI *)(const wchar_t *)>(f)(L"Opak.zb."), 8); }},
    {"QAMOR.dll", "GetStartupInfoW", Kernel32, MainModule,
     [](void *f) {
         STARTUPINFOW info = {};
         reinterpret_cast<void(WINAPI *)(STARTUPINFOW *)>(f)(&info);
         EXPECT_EQ(info.cb, sizeof info);
     }},
    // Neither the host nor the main module has it.
    {"QAMOR.dll", "GetDriveTypeW", Kernel32, Kernel32,
     [](void *f) {
         EXPECT_EQ(reinterpret_cast<UINT(WINAPI *)(const wchar_t *)>(f)(L"C:\\"), GetDriveTypeW(L"C:\\"));
     }},
    // One that the runtime's own character conversions call.
    {"TELVI.dll", "MultiByteToWideChar", Kernel32, Kernel32,
     [](void *f) {
         wchar_t wide[8] = {};
         EXPECT_EQ(reinterpret_cast<int(WINAPI *)(UINT, DWORD, const char *, int, wchar_t *, int)>(f)(
                       CP_ACP, 0, "Opak", -1, wide, 8),
                   5);
         EXPECT_EQ(std::wstring(wide), L"Opak");
     }},
};

TEST(BindingFamily, RunsAsTheFamilyItWasBuiltFor) {
    EXPECT_EQ((GetVersion() & 0x80000000u) != 0, OnWindows9x) << std::hex << GetVersion();
}

TEST_F(PluginBinding, EachFunctionBindsToTheModuleItsFamilyAsksFirst) {
    Register();
    for (const BindingCase &c : BindingCases) {
        SCOPED_TRACE(std::string(c.moduleName) + " " + c.function);
        void **slot = DelaySlot(c.moduleName, c.function);
        ASSERT_NE(slot, nullptr) << "not delay-loaded";
        // The runtime may have bound it already, at load or during
        // registration; the binding is then checked all the same.
        const int32_t hostCallsBefore = StandinSystemFunctionCalls(c.function);
        const int32_t mainCallsBefore = MainModuleStartupInfoCalls;

        c.call(*slot);
        ASSERT_FALSE(InPlugin(*slot)) << "not bound by its first call";

        const Binder expected = OnWindows9x ? c.on9x : c.onNt;
        EXPECT_EQ(Describe(*slot, c.function), BinderName(expected));
        if (hostCallsBefore >= 0)
            EXPECT_EQ(StandinSystemFunctionCalls(c.function) - hostCallsBefore, expected == Host ? 1 : 0);
        if (std::strcmp(c.function, "GetStartupInfoW") == 0)
            EXPECT_EQ(MainModuleStartupInfoCalls - mainCallsBefore, expected == MainModule ? 1 : 0);
    }
    // The pseudo-modules are names only: no file of theirs was loaded.
    EXPECT_EQ(GetModuleHandleA("TELVI.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA("QAMOR.dll"), nullptr);
    EXPECT_EQ(StandinFaults(), std::vector<std::string>{});
}

bool AskedHostFor(const char *function) {
    const std::string call = std::string("HostQuery(2,") + function + ")";
    for (const std::string &entry : StandinCalls())
        if (entry == call)
            return true;
    return false;
}

int32_t CallMessageBox(void *f, const char *text, const char *caption) {
    return reinterpret_cast<int(WINAPI *)(HWND, const char *, const char *, UINT)>(f)(nullptr, text, caption,
                                                                                      MB_OK);
}

TEST_F(PluginBinding, MessageBoxIsTheHostsWhenItOffersOne) {
    Register();
    void **slot = DelaySlot("USER32.dll", "MessageBoxA");
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(InPlugin(*slot));
    StandinClearLogs();

    EXPECT_EQ(CallMessageBox(*slot, "tekst", "tytu\x92"), IDOK);

    EXPECT_TRUE(AskedHostFor("MessageBoxA"));
    const intptr_t hostsAnswer = StandinHostQuery(2, reinterpret_cast<intptr_t>("MessageBoxA"));
    EXPECT_EQ(*slot, reinterpret_cast<void *>(hostsAnswer));
    ASSERT_EQ(StandinDialogCount(), 1);
    StandinDialog dialog;
    ASSERT_TRUE(StandinGetDialog(0, &dialog));
    EXPECT_EQ(dialog.kind, StandinDialogMessageBox);
    EXPECT_EQ(std::string(dialog.text), "tekst");
    EXPECT_EQ(std::string(dialog.caption), "tytu\x92");

    EXPECT_EQ(CallMessageBox(*slot, "znowu", "tytu\x92"), IDOK);
    EXPECT_EQ(StandinDialogCount(), 2);
}

TEST_F(PluginBinding, MessageBoxIsUser32sWhenTheHostOffersNone) {
    StandinSetSystemFunction("MessageBoxA", nullptr);
    Register();
    void **slot = DelaySlot("USER32.dll", "MessageBoxA");
    ASSERT_NE(slot, nullptr);
    StandinClearLogs();

    CallMessageBox(*slot, "tekst", "tytul"); // headless: returns at once

    EXPECT_TRUE(AskedHostFor("MessageBoxA"));
    EXPECT_EQ(*slot, reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("USER32.dll"), "MessageBoxA")));
    EXPECT_EQ(StandinDialogCount(), 0);
}

// Before PluginEntry there is no HostQuery: the system's function serves, and
// keeps serving, as every binding is made once.
TEST_F(PluginBinding, MessageBoxBeforeRegistrationIsUser32sWithoutAskingTheHost) {
    void **slot = DelaySlot("USER32.dll", "MessageBoxA");
    ASSERT_NE(slot, nullptr);

    CallMessageBox(*slot, "tekst", "tytul");

    EXPECT_EQ(*slot, reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("USER32.dll"), "MessageBoxA")));
    EXPECT_FALSE(AskedHostFor("MessageBoxA"));
    EXPECT_EQ(StandinDialogCount(), 0);
}

} // namespace
