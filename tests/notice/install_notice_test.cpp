// The first-run notice at the end of registration, and the host setting that
// turns it off.
#include "tests/support/plugin_under_test.h"

#include <string>

namespace {

const std::string DialogText = Mazovia("Zainstalowano wtyczkę: Opakowania zbiorcze na wydruku faktury");
const std::string Explanation = Mazovia(
    "Podczas drukowania dokumentu sprzedaży wtyczka zmienia rubryke ilość. Zmiana polega na "
    "zmianie naglówka \"Ilosc/Opak.\". W treści tej rubryki będzie ilość jednostek oraz ilość "
    "opakowań zbiorczych. W rubryce 'nazwa skr. dla kasy' w magazynie należy wpisać ile "
    "jednostek podstawowych jest w opakowaniu zbiorczym. Dodatkowo wtyczka sumuje ilość "
    "wszystkich opakowań zbiorczych na dokumencie sprzedaży i zapisuje w polu uwagi1_40x1 w "
    "rekordzie 'Pomocnicze pola uwag, liczb i dat' (należy to pole umieścić na wzorze wydruku!).");

std::string StoredSetting() {
    char value[64] = "";
    return StandinReadSetting("Opak.zb.", "Pytaj", value, sizeof value) ? value : "<none>";
}

// The notice's own calls, in order, without the registration's.
std::vector<std::string> NoticeCalls() {
    // Calls are cut before the parenthesis, except that ProfileValue keeps it and the first
    // character of its arguments, as in "ProfileValue(1". That character tells the read (1) from
    // the write (2).
    std::vector<std::string> calls;
    for (const std::string &call : StandinCalls())
        for (const char *name : {"ProfileValue", "ShowInfoDialog", "HostMessage"})
            if (call.rfind(name, 0) == 0)
                calls.push_back(call.substr(0, call.find('(')) +
                                (call.rfind("ProfileValue", 0) == 0 ? call.substr(call.find('('), 2) : ""));
    return calls;
}

// The answer is written between the two dialogs, before the explanation appears.
const std::vector<std::string> ShownInOrder = {"ProfileValue(1", "ShowInfoDialog", "ProfileValue(2",
                                               "HostMessage"};

void ExpectNoticeShown(const char *storedAfter) {
    const auto dialogs = StandinDialogs();
    // Stops this helper before the indexing below when the count is wrong; the calling test goes
    // on.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].kind, StandinDialogShowInfo);
    EXPECT_EQ(dialogs[0].style, 1194);
    EXPECT_EQ(dialogs[0].flag, 0) << "the dialog gets the flag as 0";
    EXPECT_EQ(std::string(dialogs[0].text), DialogText);
    EXPECT_EQ(dialogs[1].kind, StandinDialogHostMessage);
    EXPECT_EQ(std::string(dialogs[1].caption), "uwaga");
    EXPECT_EQ(std::string(dialogs[1].text), Explanation);
    EXPECT_EQ(dialogs[1].style, 1);
    EXPECT_EQ(NoticeCalls(), ShownInOrder);
    EXPECT_EQ(StoredSetting(), storedAfter);
}

// No answer is queued, so the flag keeps the 0 it was passed with, and that 0 is what gets stored.
TEST(InstallNotice, ShownWhenNothingIsStored) {
    PluginUnderTest plugin;
    EXPECT_EQ(plugin.Register(), 0);
    ExpectNoticeShown("0");
}

// A stored 0 has the same effect as no entry: the notice comes back until an answer other than 0
// is stored.
TEST(InstallNotice, StoredZeroShowsItAtEveryStartUp) {
    PluginUnderTest plugin;
    StandinWriteSetting("Opak.zb.", "Pytaj", "0");
    EXPECT_EQ(plugin.Register(), 0);
    ExpectNoticeShown("0");
    StandinClearLogs();
    EXPECT_EQ(plugin.Register(), 0);
    ExpectNoticeShown("0");
}

// The values include a negative one and the largest signed 16-bit number. The single
// ProfileValue(1 call shows that the setting was read and nothing written.
TEST(InstallNotice, AnyNonZeroValueSuppressesItAndWritesNothing) {
    for (const char *stored : {"1", "-1", "32767"}) {
        SCOPED_TRACE(stored);
        PluginUnderTest plugin;
        StandinWriteSetting("Opak.zb.", "Pytaj", stored);
        EXPECT_EQ(plugin.Register(), 0);
        EXPECT_EQ(StandinDialogCount(), 0);
        EXPECT_EQ(NoticeCalls(), std::vector<std::string>{"ProfileValue(1"});
        EXPECT_EQ(StoredSetting(), stored);
    }
}

// The stored 1 would suppress the notice if it could be read. With the read failing the notice
// appears, and its write replaces the 1 with 0.
TEST(InstallNotice, FailedReadCountsAsZero) {
    PluginUnderTest plugin;
    StandinWriteSetting("Opak.zb.", "Pytaj", "1");
    StandinSetProfileFailures(1, 0);
    EXPECT_EQ(plugin.Register(), 0);
    StandinSetProfileFailures(0, 0);
    ExpectNoticeShown("0");
}

// The flag is 16 bits and is stored widened with its sign.
TEST(InstallNotice, DialogAnswerIsStoredAndSuppressesTheNextStartUp) {
    for (int32_t answer : {1, -1, 7}) {
        SCOPED_TRACE(answer);
        PluginUnderTest plugin;
        // The first start-up finds no entry, so the dialog is shown and takes this answer.
        StandinQueueAnswer(StandinDialogShowInfo, answer);
        EXPECT_EQ(plugin.Register(), 0);
        // For -1 the stored text must be "-1"; widening without the sign would give 65535.
        ExpectNoticeShown(std::to_string(answer).c_str());
        StandinClearLogs();
        EXPECT_EQ(plugin.Register(), 0);
        EXPECT_EQ(StandinDialogCount(), 0);
    }
}

// The failed write changes neither Register's result nor the explanation that follows it. The
// answer 1 is lost, so the second start-up shows the notice again and, with no answer queued,
// stores 0.
TEST(InstallNotice, FailedWriteGoesUnnoticedAndTheNoticeComesAgain) {
    PluginUnderTest plugin;
    StandinQueueAnswer(StandinDialogShowInfo, 1);
    StandinSetProfileFailures(0, 1);
    EXPECT_EQ(plugin.Register(), 0);
    ExpectNoticeShown("<none>");
    StandinSetProfileFailures(0, 0);
    StandinClearLogs();
    EXPECT_EQ(plugin.Register(), 0);
    ExpectNoticeShown("0");
}

} // namespace
