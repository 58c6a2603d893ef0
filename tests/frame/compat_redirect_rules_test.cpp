// Where CompatDelayHook sends each binding, driven through a replaced
// platform layer: a few fake modules that export chosen names, a version with
// or without the Windows 9x bit, a HostQuery stand-in, and a recorded message
// box. Each case records which modules were asked, in order, and which one
// answered.
#include "frame/compat_hook.h"
#include "frame/compat_platform.h"
#include "frame/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The frame state the hook reads; this program has no frame of its own.
HINSTANCE__ *HostModule;
// Null stands for the time before the plug-in has been given its query function. SetUp and
// TearDown both return it to null, so a test that wants the host asked sets it itself.
HostQueryCallback HostQuery;

namespace {

// Fake module handles, and the address a fake module "exports" a name at.
HMODULE const Kernel32 = reinterpret_cast<HMODULE>(0x10000);
// SetUp stores this handle in HostModule, which is how the hook comes to ask it. The handles are
// only compared and added to, and point at no real module.
HMODULE const Host = reinterpret_cast<HMODULE>(0x20000);
HMODULE const MainModule = reinterpret_cast<HMODULE>(0x30000);
HMODULE const User32 = reinterpret_cast<HMODULE>(0x40000);
HMODULE const Gdi32 = reinterpret_cast<HMODULE>(0x50000);

// The address depends on the module alone, not on the function name, so an answer tells which
// module supplied it: Host gives 0x20000 + 0x1234 = 0x21234. The handles lie 0x10000 apart, so no
// two modules share an address.
FARPROC ExportedAt(HMODULE module) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<uintptr_t>(module) + 0x1234);
}

// Null has a label of its own, so asking a null handle would show up in the recorded order instead
// of passing unnoticed.
std::string ModuleLabel(HMODULE module) {
    if (module == Kernel32) return "KERNEL32";
    if (module == Host) return "host";
    if (module == MainModule) return "main";
    if (module == User32) return "USER32";
    if (module == Gdi32) return "GDI32";
    if (module == nullptr) return "null";
    return "unknown";
}

// Reverses ExportedAt by trying each fake module: 0x31234 gives "main". An address that belongs to
// none of them becomes "other", which no test expects.
std::string AnswerLabel(FARPROC answer) {
    if (answer == nullptr) return "nothing";
    for (HMODULE module : {Kernel32, Host, MainModule, User32, Gdi32})
        if (answer == ExportedAt(module)) return ModuleLabel(module);
    return "other";
}

// Text and caption are copied into strings, so a test can still read them after the hook has
// returned and its buffer is gone.
struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

// What the fake platform holds and what it saw.
struct FakeSystem {
    // The top bit is clear here, which is what marks the NT family; OnWindows9x puts in a value
    // with that bit set.
    DWORD version = 0x1DB10106;         // NT family
    bool hasMainModule = true;
    // A function counts as exported only if this exact pair is present, and the name's case
    // matters. Empty means that no module has anything.
    std::set<std::pair<HMODULE, std::string>> exports;
    std::vector<std::string> moduleHandleNames; // "(main)" for a null name
    std::vector<HMODULE> asked;                 // procAddress modules, in order
    std::vector<Box> boxes;
    // The buffer size passed to each formatting call, so a test can check both the limit and how
    // often text was formatted.
    std::vector<size_t> formatSizes;
    // HostQuery stand-in.
    FARPROC hostAnswer = nullptr;
    std::vector<std::pair<int32_t, std::string>> hostQueries;
    // Counts calls through the seven CompatSystem functions, name comparisons included.
    // FakeHostQuery does not add to it.
    int platformCalls = 0;
};
// The fakes are plain functions with no context argument, so they reach the running test's state
// through this pointer. It is valid only between SetUp and TearDown.
FakeSystem *Fake;

// As with GetModuleHandleA, a null name means the process's main module. Names are logged before
// the answer is chosen, so failed requests are recorded too.
HMODULE WINAPI FakeModuleHandle(const char *name) {
    ++Fake->platformCalls;
    if (name == nullptr) {
        Fake->moduleHandleNames.push_back("(main)");
        return Fake->hasMainModule ? MainModule : nullptr;
    }
    Fake->moduleHandleNames.push_back(name);
    // Case is ignored here, as Windows does for module names; any name but KERNEL32.dll gets null.
    return lstrcmpiA(name, "KERNEL32.dll") == 0 ? Kernel32 : nullptr;
}

// Logs the module before looking, so modules that lack the function still appear in the order
// asked. The name must be a real string: an ordinal such as 0x1234 would be read as an address.
FARPROC WINAPI FakeProcAddress(HMODULE module, const char *name) {
    ++Fake->platformCalls;
    Fake->asked.push_back(module);
    return Fake->exports.count({module, name}) ? ExportedAt(module) : nullptr;
}

DWORD WINAPI FakeVersion() {
    ++Fake->platformCalls;
    return Fake->version;
}

int WINAPI FakeCompareExact(const char *left, const char *right) {
    ++Fake->platformCalls;
    return std::strcmp(left, right);
}

int WINAPI FakeCompareIgnoringCase(const char *left, const char *right) {
    ++Fake->platformCalls;
    return lstrcmpiA(left, right);
}

// Answers IDOK at once without showing anything, so the tests run unattended.
int WINAPI FakeMessageBox(HWND owner, const char *text, const char *caption, UINT style) {
    ++Fake->platformCalls;
    Fake->boxes.push_back({owner, text, caption, style});
    return IDOK;
}

// vsnprintf terminates the text whenever size is not zero, and returns the full length even when
// it cuts. The real formatter's behaviour at the limit is therefore tested separately, in
// CompatSystemFormat.
int __cdecl FakeFormatText(char *buffer, size_t size, const char *format, ...) {
    ++Fake->platformCalls;
    Fake->formatSizes.push_back(size);
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return written;
}

// The argument carries a pointer to the function name as an integer. The code is recorded beside
// it so that a test can check which query was made.
intptr_t __stdcall FakeHostQuery(int32_t code, intptr_t argument) {
    Fake->hostQueries.push_back({code, reinterpret_cast<const char *>(argument)});
    return reinterpret_cast<intptr_t>(Fake->hostAnswer);
}

// Puts the fake platform in place of the system's and gives it back at the end.
class RedirectRules : public ::testing::Test {
protected:
    FakeSystem fake;
    // Filled while the fixture is constructed, before SetUp replaces CompatSystem, so it holds the
    // real functions.
    CompatPlatform saved = CompatSystem;

    void SetUp() override {
        Fake = &fake;
        // The entries are matched to the members of CompatPlatform by position, so a change of
        // order there must be repeated here.
        CompatSystem = {&FakeModuleHandle, &FakeProcAddress,  &FakeVersion,    &FakeCompareExact,
                        &FakeCompareIgnoringCase, &FakeMessageBox, &FakeFormatText};
        HostModule = Host;
        HostQuery = nullptr;
    }
    void TearDown() override {
        // CompatSystemFormat runs in the same program and calls the real formatter, so the fakes
        // must not outlive the fixture.
        CompatSystem = saved;
        HostModule = nullptr;
        HostQuery = nullptr;
        Fake = nullptr;
    }

    // Only the top bit of 0xC0000A04 matters for the family. Call this after any reset of fake,
    // since assigning a new FakeSystem brings the NT version back.
    void OnWindows9x() { fake.version = 0xC0000A04; }

    // A binding as the facility reports it at code 2.
    FARPROC Lookup(const char *moduleName, const char *function, HMODULE loaded = Kernel32) {
        DelayLoadInfo info = {};
        info.cb = sizeof info;
        info.szDll = moduleName;
        // An ordinal fits in 16 bits, so a value up to 0xffff is passed on as one: 0x1234 gives
        // false, while the address of a string literal gives true.
        info.dlp.fImportByName = reinterpret_cast<uintptr_t>(function) > 0xffff;
        // The name shares a union with the ordinal, so storing a small number cast to a pointer
        // sets the ordinal as well.
        info.dlp.szProcName = function;
        // KERNEL32 is the default because that is the module the hook hands out for the
        // pseudo-modules at the load step.
        info.hmodCur = loaded;
        return CompatDelayHook(CompatBeforeProcLookup, &info);
    }

    // The modules asked, each listed at its first asking.
    std::vector<std::string> FirstAsked() const {
        // Repeated requests are folded into the first: KERNEL32, host, KERNEL32 becomes "KERNEL32,
        // host". The tests thus fix the order of the modules, not the number of lookups.
        std::vector<std::string> order;
        for (HMODULE module : fake.asked) {
            const std::string label = ModuleLabel(module);
            if (std::find(order.begin(), order.end(), label) == order.end())
                order.push_back(label);
        }
        return order;
    }
};

// An empty list gives an empty string, which the tables use for "no module was asked".
std::string Joined(const std::vector<std::string> &labels) {
    std::string text;
    for (const std::string &label : labels)
        text += (text.empty() ? "" : ", ") + label;
    return text;
}

TEST_F(RedirectRules, PseudoModulesBorrowKernel32AndOtherModulesAreLoadedByName) {
    struct Case {
        const char *moduleName;
        HMODULE expected;
    } const cases[] = {
        {"TELVI.dll", Kernel32},
        {"QAMOR.dll", Kernel32},
        {"telvi.dll", nullptr}, // declared names compare exactly
        {"QAMOR.DLL", nullptr},
        {"USER32.dll", nullptr},
        {"GDI32.dll", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moduleName);
        // Only this log is cleared for each case; the list of modules asked must stay empty
        // through the whole loop.
        fake.moduleHandleNames.clear();
        DelayLoadInfo info = {};
        info.cb = sizeof info;
        info.szDll = c.moduleName;
        info.dlp.fImportByName = TRUE;
        info.dlp.szProcName = "GetModuleHandleW";
        // At this notification the returned FARPROC is really a module handle, hence the cast back
        // below. Null leaves the loading to the facility.
        const FARPROC answer = CompatDelayHook(CompatBeforeModuleLoad, &info);
        EXPECT_EQ(reinterpret_cast<HMODULE>(answer), c.expected) << ModuleLabel(reinterpret_cast<HMODULE>(answer));
        if (c.expected != nullptr)
            EXPECT_EQ(fake.moduleHandleNames, std::vector<std::string>{"KERNEL32.dll"});
        else
            EXPECT_TRUE(fake.moduleHandleNames.empty());
        EXPECT_TRUE(fake.asked.empty());
    }
}

TEST_F(RedirectRules, EveryOtherNotificationIsAnsweredWithNothingAndTouchesNothing) {
    // Codes 1 and 2 are left out, being the two the hook acts on. The names used would get an
    // answer at those codes, so a null here comes from the code alone.
    for (unsigned code : {0u, 3u, 4u, 5u, 6u, 0xffffffffu}) {
        SCOPED_TRACE(code);
        DelayLoadInfo info = {};
        info.cb = sizeof info;
        info.szDll = "TELVI.dll";
        info.dlp.fImportByName = TRUE;
        info.dlp.szProcName = "GetModuleHandleW";
        info.hmodCur = Kernel32;
        EXPECT_EQ(CompatDelayHook(code, &info), nullptr);
    }
    // Comparisons are counted too, so the hook has to check the code before it looks at the module
    // name.
    EXPECT_EQ(fake.platformCalls, 0);
}

// The order in which the modules are asked for each kind of function, on each
// Windows family, and which module's function is bound.
TEST_F(RedirectRules, ModulesAskedAndTheOneThatAnswers) {
    enum Family { NT, Win9x };
    // Bits that combine: K | M is 5, so KERNEL32 and the main module export the name and the host
    // does not.
    enum : unsigned { K = 1, H = 2, M = 4 }; // who exports the name
    struct Case {
        const char *label;
        const char *moduleName;
        const char *function;
        Family family;
        unsigned exportedBy;
        const char *asked;    // modules at their first asking, in order
        const char *answered; // whose function is bound
        bool box;
    } const cases[] = {
        {"QAMOR on NT: KERNEL32 first", "QAMOR.dll", "GetModuleHandleW", NT, K | H | M, "KERNEL32", "KERNEL32", false},
        {"QAMOR on NT: host when KERNEL32 lacks it", "QAMOR.dll", "GetModuleHandleW", NT, H | M, "KERNEL32, host", "host", false},
        {"QAMOR on NT: main module last", "QAMOR.dll", "GetDriveTypeW", NT, M, "KERNEL32, host, main", "main", false},
        {"QAMOR on 9x: host first though KERNEL32 has it", "QAMOR.dll", "GetModuleHandleW", Win9x, K | H, "host", "host", false},
        {"QAMOR on 9x: main module before KERNEL32", "QAMOR.dll", "GetStartupInfoW", Win9x, K | M, "host, main", "main", false},
        {"QAMOR on 9x: KERNEL32 when neither has it", "QAMOR.dll", "GetStartupInfoW", Win9x, K, "host, main, KERNEL32", "KERNEL32", false},
        {"QAMOR found nowhere: no box", "QAMOR.dll", "GetLocaleInfoW", Win9x, 0, "host, main, KERNEL32", "nothing", false},
        {"QAMOR on NT found nowhere", "QAMOR.dll", "GetLocaleInfoW", NT, 0, "KERNEL32, host, main", "nothing", false},
        {"spin count on 9x: host", "TELVI.dll", "InitializeCriticalSectionAndSpinCount", Win9x, K | H | M, "host", "host", false},
        {"spin count on 9x: main module", "TELVI.dll", "InitializeCriticalSectionAndSpinCount", Win9x, K | M, "host, main", "main", false},
        {"spin count on 9x: never KERNEL32", "TELVI.dll", "InitializeCriticalSectionAndSpinCount", Win9x, K, "host, main", "nothing", true},
        {"spin count on NT: KERNEL32", "TELVI.dll", "InitializeCriticalSectionAndSpinCount", NT, K | H, "KERNEL32", "KERNEL32", false},
        {"other TELVI on 9x: KERNEL32 though the host has it", "TELVI.dll", "lstrlenW", Win9x, K | H, "KERNEL32", "KERNEL32", false},
        {"TELVI on NT: host when KERNEL32 lacks it", "TELVI.dll", "EncodePointer", NT, H | M, "KERNEL32, host", "host", false},
        {"TELVI on 9x: main module last", "TELVI.dll", "GetConsoleWindow", Win9x, M, "KERNEL32, host, main", "main", false},
        {"TELVI found nowhere: box", "TELVI.dll", "GetConsoleWindow", NT, 0, "KERNEL32, host, main", "nothing", true},
        {"other module: the facility's own lookup", "ADVAPI32.dll", "RegOpenKeyA", NT, K | H | M, "", "nothing", false},
        {"pseudo-module name in another case", "telvi.dll", "lstrlenW", NT, K | H | M, "", "nothing", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Assigned in place, so Fake still points at it. This also resets the version, which is
        // why the family is set afterwards.
        fake = FakeSystem();
        if (c.family == Win9x)
            OnWindows9x();
        if (c.exportedBy & K) fake.exports.insert({Kernel32, c.function});
        if (c.exportedBy & H) fake.exports.insert({Host, c.function});
        if (c.exportedBy & M) fake.exports.insert({MainModule, c.function});

        const FARPROC answer = Lookup(c.moduleName, c.function);

        // For "main module before KERNEL32", the host is asked and lacks the name, the main module
        // answers with 0x31234, and KERNEL32 is never reached although it exports it.
        EXPECT_EQ(Joined(FirstAsked()), c.asked);
        EXPECT_EQ(AnswerLabel(answer), c.answered);
        EXPECT_EQ(fake.boxes.size(), c.box ? 1u : 0u);
        EXPECT_TRUE(fake.hostQueries.empty());
    }
}

TEST_F(RedirectRules, WithoutHostModuleTheHostStepsAreSkipped) {
    // With no host handle the chain closes up: 9x order becomes main module, then KERNEL32, and
    // the spin count function has the main module alone.
    HostModule = nullptr;
    OnWindows9x();
    fake.exports.insert({Kernel32, "GetModuleHandleW"});
    fake.exports.insert({Kernel32, "InitializeCriticalSectionAndSpinCount"});
    fake.exports.insert({MainModule, "InitializeCriticalSectionAndSpinCount"});

    EXPECT_EQ(AnswerLabel(Lookup("QAMOR.dll", "GetModuleHandleW")), "KERNEL32");
    EXPECT_EQ(Joined(FirstAsked()), "main, KERNEL32");
    // The log grows across lookups, so it is emptied before the second one; otherwise the first
    // order would be joined to it.
    fake.asked.clear();
    EXPECT_EQ(AnswerLabel(Lookup("TELVI.dll", "InitializeCriticalSectionAndSpinCount")), "main");
    EXPECT_EQ(Joined(FirstAsked()), "main");
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(RedirectRules, WithoutMainModuleTheLastStepFindsNothing) {
    fake.hasMainModule = false;
    EXPECT_EQ(Lookup("QAMOR.dll", "GetDriveTypeW"), nullptr);
    // "null" would appear at the end if the hook passed the missing main module's handle on to the
    // lookup.
    EXPECT_EQ(Joined(FirstAsked()), "KERNEL32, host");
    // One request in all: the main module is sought once, and the host comes from HostModule, not
    // from a search by name.
    EXPECT_EQ(fake.moduleHandleNames, std::vector<std::string>{"(main)"});
}

TEST_F(RedirectRules, ImportsByOrdinalAreLeftToTheFacility) {
    // The host is made ready to answer, so an ordinal import wrongly offered to it would return
    // its address instead of null.
    HostQuery = &FakeHostQuery;
    fake.hostAnswer = ExportedAt(Host);
    for (const char *moduleName : {"TELVI.dll", "QAMOR.dll", "USER32.dll", "GDI32.dll"}) {
        // The smallest, a middle and the largest 16-bit ordinal; 0xffff is the last value that
        // Lookup does not treat as a name.
        for (uintptr_t ordinal : {uintptr_t{1}, uintptr_t{0x1234}, uintptr_t{0xffff}}) {
            SCOPED_TRACE(std::string(moduleName) + " #" + std::to_string(ordinal));
            EXPECT_EQ(Lookup(moduleName, reinterpret_cast<const char *>(ordinal)), nullptr);
        }
    }
    EXPECT_TRUE(fake.asked.empty());
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_TRUE(fake.hostQueries.empty());
}

TEST_F(RedirectRules, TelviFunctionFoundNowhereShowsTheBoxThenAnswersNothing) {
    EXPECT_EQ(Lookup("TELVI.dll", "GetLargestConsoleWindowSize"), nullptr);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].owner, nullptr);
    EXPECT_EQ(fake.boxes[0].text, "Nie znaleziono\nGetLargestConsoleWindowSize\nfrom TELVI.dll");
    EXPECT_EQ(fake.boxes[0].caption, "Blad wtyczki");
    // 0x40 is the information icon with a single OK button.
    EXPECT_EQ(fake.boxes[0].style, 0x40u);
    EXPECT_EQ(fake.formatSizes, std::vector<size_t>{208});

    // Each such lookup brings its own box.
    EXPECT_EQ(Lookup("TELVI.dll", "GetLargestConsoleWindowSize"), nullptr);
    // A failed lookup is not remembered, so the second call searches again and reports again.
    EXPECT_EQ(fake.boxes.size(), 2u);
}

// USER32 and GDI32 functions: the host may stand in for them once PluginEntry
// has given the plug-in its HostQuery; before that the system module serves.
TEST_F(RedirectRules, SystemFunctionsAreOfferedToTheHostOnceItIsKnown) {
    struct Case {
        const char *label;
        const char *moduleName;
        HMODULE loaded; // what the facility loaded for it
        const char *function;
        bool hostQueryKnown;
        bool hostAnswers;
        const char *answered;
    } const cases[] = {
        {"USER32, no HostQuery yet", "USER32.dll", User32, "MessageBoxA", false, true, "USER32"},
        {"USER32, host answers", "USER32.dll", User32, "MessageBoxA", true, true, "host"},
        {"USER32, host has nothing", "USER32.dll", User32, "MessageBoxA", true, false, "USER32"},
        {"other case of the name", "user32.DLL", User32, "MessageBoxA", true, true, "host"},
        {"GDI32, host answers", "GDI32.dll", Gdi32, "TextOutA", true, true, "host"},
        {"GDI32, host has nothing", "Gdi32.Dll", Gdi32, "TextOutA", true, false, "GDI32"},
        {"GDI32, no HostQuery yet", "gdi32.dll", Gdi32, "TextOutA", false, true, "GDI32"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        fake = FakeSystem();
        // The system module has the function in every case, so "host" as the answer means that the
        // host was preferred, not that it was the only source.
        fake.exports.insert({c.loaded, c.function});
        fake.hostAnswer = c.hostAnswers ? ExportedAt(Host) : nullptr;
        // HostQuery lies outside FakeSystem, so the reset above does not touch it and it must be
        // set for each case.
        HostQuery = c.hostQueryKnown ? &FakeHostQuery : nullptr;

        const FARPROC answer = Lookup(c.moduleName, c.function, c.loaded);

        EXPECT_EQ(AnswerLabel(answer), c.answered);
        if (c.hostQueryKnown) {
            ASSERT_EQ(fake.hostQueries.size(), 1u);
            EXPECT_EQ(fake.hostQueries[0].first, 2);
            EXPECT_EQ(fake.hostQueries[0].second, c.function);
        } else {
            EXPECT_TRUE(fake.hostQueries.empty());
        }
        // The system module is asked only when the host gave nothing.
        const bool hostServed = c.hostQueryKnown && c.hostAnswers;
        // When the host answers, the hook returns that address without any procAddress call, so
        // the expected order is empty.
        EXPECT_EQ(Joined(FirstAsked()), hostServed ? "" : ModuleLabel(c.loaded));
        EXPECT_TRUE(fake.boxes.empty());
    }
}

// Calls the chain directly, so neither a pseudo-module name nor the Windows family plays a part in
// the order.
TEST_F(RedirectRules, FindProcInChainGoesModuleThenHostThenMainModule) {
    fake.exports.insert({MainModule, "CreateProcessA"});
    EXPECT_EQ(AnswerLabel(FindProcInChain(Kernel32, "CreateProcessA")), "main");
    EXPECT_EQ(Joined(FirstAsked()), "KERNEL32, host, main");
    fake.asked.clear();
    // The main module still exports the name, so the answer "host" shows that the search stops at
    // the first module that has it.
    fake.exports.insert({Host, "CreateProcessA"});
    EXPECT_EQ(AnswerLabel(FindProcInChain(Kernel32, "CreateProcessA")), "host");
    EXPECT_EQ(Joined(FirstAsked()), "KERNEL32, host");
}

// The system's own formatter, which the not-found box uses: a text longer
// than the buffer is cut and still terminated inside it.
TEST(CompatSystemFormat, CutsAtTheBufferAndTerminates) {
    char buffer[16];
    // The filler makes any write past the given size visible, since only 12 of the 16 bytes are
    // offered to the formatter.
    std::memset(buffer, 'X', sizeof buffer);
    CompatSystem.formatText(buffer, 12, "Nie znaleziono\n%s", "CreateProcessA");
    // The full text has 29 characters; 11 of them and the terminator fill the 12 bytes. The
    // explicit length keeps the terminator in the comparison, where a plain string would stop
    // before it.
    EXPECT_EQ(std::string(buffer, 12), std::string("Nie znalezi\0", 12));
    EXPECT_EQ(buffer[12], 'X');

    CompatSystem.formatText(buffer, sizeof buffer, "%s from %s", "A", "B");
    EXPECT_EQ(std::string(buffer), "A from B");

    // A text that just fills the buffer is where _vsnprintf writes no terminator.
    std::memset(buffer, 'X', sizeof buffer);
    // Seven digits and the 8 make 8 characters, which with the terminator take exactly 9 bytes.
    // Nothing is cut, so the result is the full length.
    EXPECT_EQ(CompatSystem.formatText(buffer, 9, "%s%d", "1234567", 8), 8);
    // Index 8 must hold the terminator and index 9 the untouched filler.
    EXPECT_EQ(std::string(buffer, 10), std::string("12345678\0X", 10));
}

} // namespace
