// The stand-in's entry points behave as the host must: each is reached by its
// ordinal in VELTRA.dll, exactly as the plug-in reaches it.
#include "frame/host_ordinals.h"
#include "standin/standin_control.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

template <typename Function>
Function Entry(WORD ordinal) {
    HMODULE host = GetModuleHandleA("VELTRA");
    FARPROC address = host != nullptr ? GetProcAddress(host, MAKEINTRESOURCEA(ordinal)) : nullptr;
    EXPECT_NE(address, nullptr) << "VELTRA.dll does not export ordinal " << ordinal;
    return reinterpret_cast<Function>(reinterpret_cast<void *>(address));
}

using DateCodeEntry = uint32_t(__stdcall *)(const char *);
using StopMessageEntry = int32_t(__cdecl *)(const char *, const char *, int32_t, ...);
using ProfileValueEntry = int16_t(__cdecl *)(int16_t, const char *, const char *, const char *, va_list);
using ConvertTextEntry = void(__stdcall *)(char *, const char *, int32_t, int32_t);

class HostEntries : public testing::Test {
protected:
    void SetUp() override {
        StandinReset();
        char path[MAX_PATH];
        std::snprintf(path, sizeof path, "settings-%s.ini", testing::UnitTest::GetInstance()->current_test_info()->name());
        StandinSetSettingsFile(path);
        StandinResetSettings();
    }
    void TearDown() override { StandinResetSettings(); }
};

TEST_F(HostEntries, EveryHostEntryPointIsExportedByOrdinalOnly) {
    // The plug-in's own list (frame/host_entries.txt) names what it reaches.
    for (uint32_t ordinal : HostEntryOrdinals)
        Entry<void *>(static_cast<WORD>(ordinal));
    EXPECT_EQ(GetProcAddress(GetModuleHandleA("VELTRA"), "OpenTable"), nullptr);
}

TEST_F(HostEntries, DateCodeGrowsWithTheDate) {
    const auto dateCode = Entry<DateCodeEntry>(52006);
    const char *ascending[] = {"Dec 31 2008", "Jan  1 2009", "Jan 21 2009", "Jan 22 2009",
                               "Feb  1 2009", "Oct 10 2009", "Jan  1 2010", "Sep 14 2012"};
    for (std::size_t i = 1; i < sizeof ascending / sizeof ascending[0]; ++i) {
        SCOPED_TRACE(ascending[i]);
        EXPECT_LT(dateCode(ascending[i - 1]), dateCode(ascending[i]));
    }
    EXPECT_EQ(dateCode("Jan 02 2009"), dateCode("Jan  2 2009"));
    EXPECT_EQ(dateCode(nullptr), dateCode(StandinDefaultBuildDate));
    StandinSetBuildDate("Jan 22 2009");
    EXPECT_EQ(dateCode(nullptr), dateCode("Jan 22 2009"));
    StandinSetBuildDateCode(0x80000001u);
    EXPECT_EQ(dateCode(nullptr), 0x80000001u);
    EXPECT_EQ(StandinFaultCount(), 0);
    EXPECT_EQ(dateCode("2009-01-22"), 0u);
    EXPECT_EQ(StandinFaultCount(), 1);
}

TEST_F(HostEntries, StopMessageFormatsItsOwnText) {
    const auto stopMessage = Entry<StopMessageEntry>(52029);
    StandinQueueAnswer(StandinDialogHostStopMessage, 77);
    const int32_t answer = stopMessage("STOP!", "Wersje tabeli \x02%s\x01 (WT:%d, SB:%d)\nWtyczka \x02%s\x01", 1,
                                       "tabPelm_dok", 298, -1, "Opakowania");
    EXPECT_EQ(answer, 77);
    StandinDialog dialog;
    ASSERT_EQ(StandinDialogCount(), 1);
    ASSERT_TRUE(StandinGetDialog(0, &dialog));
    EXPECT_EQ(dialog.kind, StandinDialogHostStopMessage);
    EXPECT_STREQ(dialog.caption, "STOP!");
    EXPECT_STREQ(dialog.text, "Wersje tabeli \x02tabPelm_dok\x01 (WT:298, SB:-1)\nWtyczka \x02Opakowania\x01");
    EXPECT_EQ(dialog.style, 1);
    EXPECT_EQ(StandinCalls(), std::vector<std::string>{"HostStopMessage(STOP!,0x1)"});
}

// The plug-in's way of calling: its own variadic accessor hands the list on.
int16_t Setting(ProfileValueEntry profile, int16_t mode, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int16_t status = profile(mode, "Opak.zb.", "Pytaj", format, arguments);
    va_end(arguments);
    return status;
}

TEST_F(HostEntries, ProfileValueWritesAndReadsBack) {
    const auto profile = Entry<ProfileValueEntry>(52224);
    int32_t cell = 12345;
    EXPECT_NE(Setting(profile, 1, "%d", &cell), 0) << "a missing setting is no success";
    EXPECT_EQ(cell, 12345) << "a missing setting leaves the cell alone";

    EXPECT_EQ(Setting(profile, 2, "%d", -7), 0);
    char stored[16];
    ASSERT_TRUE(StandinReadSetting("Opak.zb.", "Pytaj", stored, sizeof stored));
    EXPECT_STREQ(stored, "-7");
    EXPECT_EQ(Setting(profile, 1, "%d", &cell), 0);
    EXPECT_EQ(cell, -7);

    EXPECT_EQ(Setting(profile, 2, "%d", 1), 0); // replaces, does not add
    EXPECT_EQ(Setting(profile, 1, "%d", &cell), 0);
    EXPECT_EQ(cell, 1);

    StandinSetProfileFailures(0, 1);
    EXPECT_NE(Setting(profile, 2, "%d", 5), 0);
    StandinSetProfileFailures(1, 0);
    EXPECT_NE(Setting(profile, 1, "%d", &cell), 0);
    EXPECT_EQ(static_cast<uint32_t>(cell), 0xDEADBEEFu) << "a failed read leaves garbage";
    StandinSetProfileFailures(0, 0);
    EXPECT_EQ(Setting(profile, 1, "%d", &cell), 0);
    EXPECT_EQ(cell, 1) << "the failed write stored nothing";

    const std::vector<std::string> calls = StandinCalls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[1], "ProfileValue(2,Opak.zb.,Pytaj)");
    EXPECT_EQ(StandinFaultCount(), 0);
}

TEST_F(HostEntries, ConvertTextTurnsMazoviaIntoCodePage1250InPlace) {
    const auto convert = Entry<ConvertTextEntry>(52158);
    const char mazovia[] = "\x8f\x95\x90\x9c\xa5\xa3\x98\xa0\xa1 \x86\x8d\x91\x92\xa4\xa2\x9e\xa6\xa7 Ab1\x02\xb3";
    const char cp1250[] = "\xa5\xc6\xca\xa3\xd1\xd3\x8c\x8f\xaf \xb9\xe6\xea\xb3\xf1\xf3\x9c\x9f\xbf Ab1\x02?";
    char text[sizeof mazovia + 8];
    std::memset(text, 'x', sizeof text);
    std::memcpy(text, mazovia, sizeof mazovia);
    convert(text, text, 1, 3);
    EXPECT_STREQ(text, cp1250);
    EXPECT_EQ(text[sizeof mazovia], 'x') << "nothing after the terminator";
    EXPECT_EQ(StandinCalls(), std::vector<std::string>{"ConvertText(1,3)"});
}

} // namespace
