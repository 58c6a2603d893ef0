// Entry, registration and teardown, seen from the host.
#include "frame/host_ordinals.h"
#include "tests/frame/report_texts.h"
#include "tests/support/plugin_under_test.h"

#include <cstring>

namespace {

// Pure ASCII and 38 characters long, so it reads the same in every code page; with its terminator
// it takes 39 bytes of a title buffer.
const std::string Title = "Opakowania zbiorcze na wydruku faktury";

// Google Test builds a new fixture object for each TEST_F, so every one of these tests gets a
// PluginUnderTest of its own that has not registered yet.
class Registration : public ::testing::Test {
protected:
    PluginUnderTest plugin;
    // A fatal failure here makes Google Test skip the test body, so no test calls into a plug-in
    // that did not load.
    void SetUp() override { ASSERT_TRUE(plugin.Loaded()); }
};

TEST_F(Registration, DetachBeforeAnyRegistrationTouchesNothing) {
    // With nothing saved there is nothing to put back: both calls answer 0 and leave the slot
    // alone. Writing back a callback that was never saved would lose the host's own.
    EXPECT_EQ(plugin.Detach(), 0);
    EXPECT_EQ(plugin.Detach(), 0);
    EXPECT_TRUE(StandinCalls().empty());
    EXPECT_EQ(StandinSalesEventCallback(), StandinOwnEventCallback());
}

TEST_F(Registration, HooksTheSalesTableAndDetachPutsItsCallbackBack) {
    EXPECT_EQ(plugin.RegisterQuietly(), 0);
    EXPECT_NE(StandinSalesEventCallback(), StandinOwnEventCallback());
    EXPECT_EQ(StandinDialogCount(), 0);
    EXPECT_EQ(plugin.Detach(), 0);
    EXPECT_EQ(StandinSalesEventCallback(), StandinOwnEventCallback());
}

// What registration asks of the host, in its order: the flags, the host's own
// build date and then the earliest one it accepts, the sales table, the
// print style of the quantity column for its pair (9, 10), and last the
// first-run notice's setting.
TEST_F(Registration, AsksTheHostInOrder) {
    ASSERT_EQ(plugin.RegisterQuietly(), 0);
    // The lists are compared whole, so an extra, missing or swapped call fails just as a wrong
    // argument does.
    EXPECT_EQ(StandinCalls(), (std::vector<std::string>{"HostQuery(1,1)", "DateCode(null)", "DateCode(Jan 22 2009)",
                                                        "OpenTable(45)", "StyleCode(9,10)",
                                                        "ProfileValue(1,Opak.zb.,Pytaj)"}));
}

TEST_F(Registration, TitleBufferGetsExactlyTheTitleAndItsTerminator) {
    char buffer[64];
    std::memset(buffer, 0xCC, sizeof buffer);
    ASSERT_EQ(plugin.RegisterQuietly(buffer), 0);
    // Adding the character '\0' appends a real 39th byte, whereas the literal "\0" would append
    // nothing. The left side is taken by count, so it includes the terminator instead of stopping
    // at it.
    EXPECT_EQ(std::string(buffer, 39), Title + '\0');
    for (size_t i = 39; i < sizeof buffer; ++i)
        EXPECT_EQ(static_cast<uint8_t>(buffer[i]), 0xCC) << "byte " << i << " was written";
}

TEST_F(Registration, NullTitleBufferStillRegisters) {
    EXPECT_EQ(plugin.RegisterQuietly(nullptr), 0);
    EXPECT_NE(StandinSalesEventCallback(), StandinOwnEventCallback());
}

TEST_F(Registration, HostFlagWithoutBitZeroRefusesBeforeAskingAnythingElse) {
    // 2 is binary 10: some flag is set but bit 0 is not, so a test for merely non-zero flags would
    // wrongly let this host through.
    StandinSetHostFlags(2);
    EXPECT_EQ(plugin.Register(), -1);
    const auto dialogs = StandinDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, StandinDialogHostNotice);
    EXPECT_EQ(std::string(dialogs[0].text), HostTooOld);
    EXPECT_FALSE(Called("DateCode"));
    EXPECT_FALSE(Called("OpenTable"));
}

// Each case loads the plug-in afresh (unloading it in between resets it).
// The plug-in needs a host built on "Jan 22 2009" or later; codes compare
// unsigned, so a code with its top bit set is never older.
TEST(RegistrationCases, BuildDateComparison) {
    struct Case {
        const char *label;
        const char *date;
        // Used only when date is null. Read as signed, 0x80000000 would be -2147483648 and count
        // as older than the required day; the expected 0 therefore holds the plug-in to the
        // unsigned comparison.
        uint32_t code;
        int32_t expected;
    } const cases[] = {
        {"the same day", "Jan 22 2009", 0, 0},
        {"a day earlier", "Jan 21 2009", 0, -1},
        {"a year earlier", "Jan 22 2008", 0, -1},
        {"later", "Feb 01 2009", 0, 0},
        {"top bit set", nullptr, 0x80000000u, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        PluginUnderTest fresh;
        if (c.date != nullptr)
            StandinSetBuildDate(c.date);
        else
            StandinSetBuildDateCode(c.code);
        // This case calls Register directly, so it writes the first-run notice's setting itself;
        // with the value 1 an accepted host must see no dialog.
        StandinWriteSetting("Opak.zb.", "Pytaj", "1");
        EXPECT_EQ(fresh.Register(), c.expected);
        const auto dialogs = StandinDialogs();
        if (c.expected == 0) {
            EXPECT_TRUE(dialogs.empty());
        } else {
            // ASSERT leaves the whole test and not just this pass, which keeps dialogs[0] from
            // being read out of an empty list.
            ASSERT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(std::string(dialogs[0].text), HostTooOld);
            EXPECT_FALSE(Called("OpenTable"));
        }
    }
}

// hostVersion comes as text so that the caller fixes how a negative number reads. 298 is the
// plug-in's own table version, and \x02 and \x01 enclose the highlighted words.
std::string MismatchText(const std::string &hostVersion) {
    return Mazovia("Wersje tabeli \x02tabPelm_dok\x01 w programie i we wtyczce\n"
                   "nie pasują do siebie (WT:298, SB:" + hostVersion + ")!\n\n\n"
                   "Wtyczka \x02" + Title + "\x01\nNIE zostanie załadowana!");
}

TEST(RegistrationCases, AnotherTableVersionStopsWithTheFormattedMessage) {
    struct Case {
        // The version is 16-bit and shown as signed: 0xFFFF is -1, so the message must say SB:-1
        // and not SB:65535.
        int16_t version;
        const char *shown;
    } const cases[] = {{297, "297"}, {static_cast<int16_t>(0xFFFF), "-1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        PluginUnderTest fresh;
        StandinSetSalesTableVersion(c.version);
        EXPECT_EQ(fresh.Register(), -1);
        const auto dialogs = StandinDialogs();
        // The order matters: first the message that names both versions, then the general notice
        // of refusal.
        ASSERT_EQ(dialogs.size(), 2u);
        EXPECT_EQ(dialogs[0].kind, StandinDialogHostStopMessage);
        EXPECT_EQ(std::string(dialogs[0].caption), "STOP!");
        EXPECT_EQ(std::string(dialogs[0].text), MismatchText(c.shown));
        EXPECT_EQ(dialogs[0].style, 1);
        EXPECT_EQ(dialogs[1].kind, StandinDialogHostNotice);
        EXPECT_EQ(std::string(dialogs[1].text), PluginTooOld);
        EXPECT_EQ(StandinSalesEventCallback(), StandinOwnEventCallback());
    }
}

TEST_F(Registration, MissingSalesTableRefusesWithoutTouchingAnything) {
    StandinSetTableMissing(StandinSalesTable, 1);
    EXPECT_EQ(plugin.Register(), -1);
    const auto dialogs = StandinDialogs();
    // Without a table there is no version to report, so the mismatch message must stay away and
    // the notice comes alone.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, StandinDialogHostNotice);
    EXPECT_EQ(std::string(dialogs[0].text), PluginTooOld);
    EXPECT_EQ(StandinSalesEventCallback(), StandinOwnEventCallback());
}

TEST_F(Registration, SecondRegistrationKeepsTheHostsOwnCallbackSaved) {
    ASSERT_EQ(plugin.RegisterQuietly(), 0);
    void *hook = StandinSalesEventCallback();
    // The slot now holds the plug-in's hook. If this call saved the slot again, the hook would
    // replace the host's callback as the saved one, and Detach would put the hook back.
    ASSERT_EQ(plugin.Register(), 0);
    EXPECT_EQ(StandinSalesEventCallback(), hook);
    EXPECT_EQ(plugin.Detach(), 0);
    EXPECT_EQ(StandinSalesEventCallback(), StandinOwnEventCallback());
}

// Only its address matters here, since no event is raised while it is in the slot.
int32_t __stdcall SomeoneElsesCallback(int32_t, uint32_t, void *, void *, uint32_t, void *, uint32_t,
                                       uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}

TEST_F(Registration, RemovalRestoresTheSavedCallbackWhateverTheSlotHolds) {
    ASSERT_EQ(plugin.RegisterQuietly(), 0);
    StandinSetSalesEventCallback(reinterpret_cast<void *>(&SomeoneElsesCallback));
    // Detach does not first check that the slot still holds its hook: the callback saved at
    // registration overwrites SomeoneElsesCallback too.
    EXPECT_EQ(plugin.Detach(), 0);
    EXPECT_EQ(StandinSalesEventCallback(), StandinOwnEventCallback());
}

// The runtime's per-thread translator setter answers with the translator it
// replaces: after registration that is the host's export 30005.
TEST_F(Registration, InstallsTheHostsExceptionTranslatorOnTheCallingThread) {
    using Translator = void(__cdecl *)(unsigned, EXCEPTION_POINTERS *);
    using Setter = Translator(__cdecl *)(Translator);
    auto set = reinterpret_cast<Setter>(reinterpret_cast<void *>(GetProcAddress(
        GetModuleHandleA("msvcrt.dll"), "?_set_se_translator@@YAP6AXIPAU_EXCEPTION_POINTERS@@@ZP6AXI0@Z@Z")));
    ASSERT_NE(set, nullptr);
    auto hostTranslator = reinterpret_cast<Translator>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleA("VELTRA.dll"), MAKEINTRESOURCEA(HostExceptionTranslatorOrdinal))));
    ASSERT_NE(hostTranslator, nullptr);
    set(nullptr);
    // The slot was emptied just above, so a translator found afterwards must come from this
    // registration. The setting is per thread, so both setter calls and the registration have to
    // run on the same one.
    ASSERT_EQ(plugin.RegisterQuietly(), 0);
    EXPECT_EQ(set(nullptr), hostTranslator);
}

} // namespace
