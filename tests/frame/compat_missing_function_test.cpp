// A pseudo-module function that no module exports, bound by the delay-load
// facility through CompatDelayHook: for TELVI the not-found box, then the
// facility's exception 0xC06D007F; for QAMOR the exception alone.
//
// This program is linked as the plug-in is, with the hook and with USER32
// delay-loaded, and declares one such function under each pseudo-module; the
// stand-in host is its host module and answers its MessageBoxA. A vectored
// handler sees the exception and, as a failure hook could, hands the
// facility a function to bind instead, so the call returns.
#include "frame/frame.h"
#include "standin/standin_control.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <delayimp.h>

#include <string>

// The frame state the hook reads; this program plays the plug-in's part.
HINSTANCE__ *HostModule;
HostQueryCallback HostQuery;

extern "C" __declspec(dllimport) int WINAPI NoSuchTelviFunction(int value);
extern "C" __declspec(dllimport) int WINAPI NoSuchQamorFunction(int value);

namespace {

constexpr DWORD ProcNotFound = 0xC06D007F;

struct SeenException {
    DWORD code = 0;
    std::string moduleName;
    std::string function;
    int dialogsShownBefore = -1;
};
std::vector<SeenException> Seen;

int WINAPI Replacement(int value) { return value * 3; }

LONG CALLBACK OnDelayLoadFailure(EXCEPTION_POINTERS *pointers) {
    const EXCEPTION_RECORD *record = pointers->ExceptionRecord;
    if ((record->ExceptionCode & 0xFFFF0000u) != 0xC06D0000u || record->NumberParameters != 1)
        return EXCEPTION_CONTINUE_SEARCH;
    auto *info = reinterpret_cast<DelayLoadInfo *>(record->ExceptionInformation[0]);
    Seen.push_back({record->ExceptionCode, info->szDll,
                    info->dlp.fImportByName ? info->dlp.szProcName : "#", StandinDialogCount()});
    info->pfnCur = reinterpret_cast<FARPROC>(reinterpret_cast<void *>(&Replacement));
    return EXCEPTION_CONTINUE_EXECUTION;
}

class MissingFunction : public ::testing::Test {
protected:
    void *handler = nullptr;
    void SetUp() override {
        StandinReset();
        HostModule = GetModuleHandleA("VELTRA");
        ASSERT_NE(HostModule, nullptr);
        HostQuery = &StandinHostQuery;
        Seen.clear();
        handler = AddVectoredExceptionHandler(1, &OnDelayLoadFailure);
    }
    void TearDown() override { RemoveVectoredExceptionHandler(handler); }
};

TEST_F(MissingFunction, TelviShowsTheBoxThenTheFacilityRaisesItsException) {
    EXPECT_EQ(NoSuchTelviFunction(7), 21);

    ASSERT_EQ(StandinDialogCount(), 1);
    StandinDialog dialog;
    ASSERT_TRUE(StandinGetDialog(0, &dialog));
    EXPECT_EQ(dialog.kind, StandinDialogMessageBox);
    EXPECT_EQ(std::string(dialog.text), "Nie znaleziono\nNoSuchTelviFunction\nfrom TELVI.dll");
    EXPECT_EQ(std::string(dialog.caption), "Blad wtyczki");
    EXPECT_EQ(dialog.style, 0x40);

    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].code, ProcNotFound);
    EXPECT_EQ(Seen[0].moduleName, "TELVI.dll");
    EXPECT_EQ(Seen[0].function, "NoSuchTelviFunction");
    EXPECT_EQ(Seen[0].dialogsShownBefore, 1) << "the box comes before the exception";

    // Bound to what the handler gave: no second box, no second exception.
    EXPECT_EQ(NoSuchTelviFunction(5), 15);
    EXPECT_EQ(StandinDialogCount(), 1);
    EXPECT_EQ(Seen.size(), 1u);
}

TEST_F(MissingFunction, QamorRaisesTheExceptionWithoutABox) {
    EXPECT_EQ(NoSuchQamorFunction(4), 12);

    EXPECT_EQ(StandinDialogCount(), 0);
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].code, ProcNotFound);
    EXPECT_EQ(Seen[0].moduleName, "QAMOR.dll");
    EXPECT_EQ(Seen[0].function, "NoSuchQamorFunction");
}

} // namespace
