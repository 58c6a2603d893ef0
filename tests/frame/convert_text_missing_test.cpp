// ConvertText (52158) missing: this program's VELTRA.dll lacks it. Every
// report converts its texts through ConvertText, so the report of its own
// absence, and any report after it, stays in the host's character set.
#include "tests/frame/binding_support.h"

namespace {

constexpr char HostDialogCaptionLine[] = "HostMessage(Powa\xa7ny b\x92\x86" "d wtyczki,0x700c0)";

TEST_F(BindingTest, MissingConvertTextIsReportedOnceAndUnconverted) {
    StandinQueueAnswer(StandinDialogHostMessage, 0x5006);
    char destination[8] = "zmiana";

    const CallOutcome pending = CallEntry(reinterpret_cast<const void *>(&ConvertText),
                                          {Cell(destination), Cell("\x92\x86"), 1, 3});

    ASSERT_EQ(StandinDialogCount(), 1);
    const StandinDialog dialog = StandinDialogs()[0];
    EXPECT_EQ(std::string(dialog.caption), HostDialogCaption);
    EXPECT_EQ(std::string(dialog.text), UnconvertedReportText(ExecutableFileName(), ConvertTextOrdinal));
    EXPECT_EQ(Script.lookups[ConvertTextOrdinal], 1);
    EXPECT_EQ(pending.result, 0);
    EXPECT_EQ(pending.bytesRemoved, 16);
    EXPECT_STREQ(destination, "zmiana");
    EXPECT_EQ(StandinCalls(), std::vector<std::string>{HostDialogCaptionLine});
}

// The usual way it comes: reporting another entry is ConvertText's first call.
TEST_F(BindingTest, ReportThatFindsConvertTextMissingReportsBothUnconverted) {
    StandinQueueAnswer(StandinDialogHostMessage, 0x5006); // ConvertText's report
    StandinQueueAnswer(StandinDialogHostMessage, 0x5006); // the entry's own
    const void *entry = JumpPartOf(EntryIndexOf(30204)); // one argument by the numbering

    const CallOutcome pending = CallEntry(entry, {7});
    const CallOutcome later = CallEntry(entry, {7});

    const std::vector<StandinDialog> dialogs = StandinDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(std::string(dialogs[0].text), UnconvertedReportText(ExecutableFileName(), ConvertTextOrdinal));
    EXPECT_EQ(std::string(dialogs[1].text), UnconvertedReportText(ExecutableFileName(), 30204));
    EXPECT_EQ(Script.lookups,
              (std::map<uint32_t, int>{{30204, 1}, {ConvertTextOrdinal, 1}, {HostMessageOrdinal, 1}}));
    EXPECT_EQ(pending.result, 0);
    EXPECT_EQ(pending.bytesRemoved, 4);
    EXPECT_EQ(later.bytesRemoved, 4);
    EXPECT_EQ(StandinDialogCount(), 2);
}

} // namespace
