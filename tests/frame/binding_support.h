// What the binding tests share: the plug-in's binding table linked into the
// test program, a variant of the stand-in host beside it (lacking the entries
// the program's tests are about), and stand-ins for the binding's system
// operations that count and script what the binding asks of them.
#pragma once

#include "frame/frame.h"
#include "frame/host_binding.h"
#include "frame/host_ordinals.h"
#include "standin/standin_control.h"
#include "tests/frame/report_texts.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

// The index of the occurrence-th entry with this ordinal, or -1.
inline int EntryIndexOf(uint32_t ordinal, int occurrence = 0) {
    for (uint32_t i = 0; i < HostBindingEntryCount; ++i)
        if (HostBindingOrdinals[i] == ordinal && occurrence-- == 0)
            return static_cast<int>(i);
    return -1;
}

inline const HostBindingEntry *JumpPartOf(int index) { return &HostBindingCode[index]; }
inline const uint8_t *ResolverPartOf(int index) { return &HostBindingCode[index].resolver; }

inline HostEntrySlot &SlotOf(uint32_t ordinal) {
    const int index = EntryIndexOf(ordinal);
    EXPECT_GE(index, 0) << "no entry for ordinal " << ordinal;
    return HostEntrySlots[index < 0 ? 0 : index];
}

// The FallbackStubTable index a slot leads to, or -1.
inline int FallbackIndexIn(HostEntrySlot content, const FallbackStub *table = FallbackStubTable) {
    for (int i = 0; i < FallbackStubCount; ++i)
        if (table[i] == content)
            return i;
    return -1;
}

// One call through an entry with 32-bit arguments, as a __stdcall caller makes it.
struct CallOutcome {
    int32_t result;
    int32_t bytesRemoved;
};
inline CallOutcome CallEntry(const void *entry, const std::vector<uint32_t> &arguments) {
    CallOutcome outcome{0, -1};
    outcome.result = StandinCallStdcall(entry, arguments.data(), static_cast<int32_t>(arguments.size()),
                                        &outcome.bytesRemoved);
    return outcome;
}
inline uint32_t Cell(const void *pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

// The system message box of a HostMessage report as the binding asked for it.
struct SystemBoxCall {
    std::string text;
    std::string caption;
    uint32_t style;
};

// What the binding's system operations have seen and will answer.
struct BindingPlatformScript {
    BindingPlatform real;                   // the binding's own operations
    std::map<uint32_t, int> lookups;        // lookUpOrdinal calls per ordinal
    std::vector<void *> lookupModules;      // the module of each lookup
    bool fileNameFails = false;             // mainModuleFileName returns 0
    bool fileNameScripted = false;          // mainModuleFileName gives fileName
    std::string fileName;                   // written as GetModuleFileNameA would, cut to the size
    std::deque<int32_t> systemBoxAnswers;   // answers in turn; 5 (Ignore) when none is left
    std::vector<SystemBoxCall> systemBoxes;
};
inline BindingPlatformScript Script;

inline void *__stdcall CountedLookUp(void *module, uint32_t ordinal) {
    ++Script.lookups[ordinal];
    Script.lookupModules.push_back(module);
    return Script.real.lookUpOrdinal(module, ordinal);
}

// Like GetModuleFileNameA of Windows XP: a name that does not fit fills the
// buffer without terminator, and the result is the size.
inline uint32_t __stdcall ScriptedFileName(char *buffer, uint32_t size) {
    if (Script.fileNameFails)
        return 0;
    if (!Script.fileNameScripted)
        return Script.real.mainModuleFileName(buffer, size);
    const size_t length = Script.fileName.size();
    const size_t written = length < size ? length : size;
    std::memcpy(buffer, Script.fileName.data(), written);
    if (written < size)
        buffer[written] = '\0';
    return static_cast<uint32_t>(written);
}

inline int32_t __stdcall ScriptedSystemBox(const char *text, const char *caption, uint32_t style) {
    Script.systemBoxes.push_back({text, caption, style});
    if (Script.systemBoxAnswers.empty())
        return IDIGNORE;
    const int32_t answer = Script.systemBoxAnswers.front();
    Script.systemBoxAnswers.pop_front();
    return answer;
}

// Binds against the VELTRA.dll beside the program, whose log starts empty,
// with the binding's system operations under the script's eye.
class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandinReset();
        savedHostModule_ = HostModule;
        HostModule = GetModuleHandleA("VELTRA");
        ASSERT_NE(HostModule, nullptr);
        Script = BindingPlatformScript{};
        Script.real = Binding;
        Binding = {&CountedLookUp, &ScriptedFileName, &ScriptedSystemBox};
    }
    void TearDown() override {
        Binding = Script.real;
        HostModule = savedHostModule_;
        StandinSetDialogObserver(nullptr);
    }

private:
    HINSTANCE__ *savedHostModule_ = nullptr;
};
