// HostMessage (52028) missing: this program's VELTRA.dll lacks it, so its
// report cannot use it and comes in the system's message box instead.
#include "tests/frame/binding_support.h"

namespace {

// Two Retry answers, then Ignore, drive a single pending call through three boxes. Retry shows the
// same report again and does not repeat the lookup; Ignore ends the loop and binds a fallback that
// returns zero.
TEST_F(BindingTest, MissingHostMessageIsReportedInTheSystemBoxUntilTheAnswerIsNoRetry) {
    Script.systemBoxAnswers = {IDRETRY, IDRETRY, IDIGNORE};

    const CallOutcome pending = CallEntry(reinterpret_cast<const void *>(&HostMessage),
                                          {Cell("Tytu\x92"), Cell("Tekst"), MessageStylePlain});

    ASSERT_EQ(Script.systemBoxes.size(), 3u);
    for (const SystemBoxCall &box : Script.systemBoxes) {
        EXPECT_EQ(box.text, ConvertedReportText(ExecutableFileName(), HostMessageOrdinal));
        EXPECT_EQ(box.caption, SystemBoxCaption);
        EXPECT_EQ(box.style, SystemBoxStyle);
    }
    EXPECT_EQ(Script.lookups[HostMessageOrdinal], 1) << "Retry looked the entry up again";
    EXPECT_EQ(pending.result, 0);
    EXPECT_EQ(pending.bytesRemoved, 12) << "HostMessage takes three arguments";
    // Index 3 is the stub for three arguments: 3 * 4 = 12 bytes, the count that the call above
    // took off the stack.
    EXPECT_EQ(FallbackIndexIn(SlotOf(HostMessageOrdinal)), 3);
    // Two conversions for three boxes: the texts are converted once per report, and Retry reuses
    // them.
    EXPECT_EQ(StandinCalls(), (std::vector<std::string>{"ConvertText(1,3)", "ConvertText(1,3)"}));
    EXPECT_EQ(StandinDialogCount(), 0);

    // The slot now holds the stub, so this call returns without a lookup or a box and the count
    // stays at three.
    const CallOutcome later = CallEntry(reinterpret_cast<const void *>(&HostMessage),
                                        {Cell("Tytu\x92"), Cell("Tekst"), MessageStylePlain});
    EXPECT_EQ(later.result, 0);
    EXPECT_EQ(later.bytesRemoved, 12);
    EXPECT_EQ(Script.systemBoxes.size(), 3u);
}

TEST_F(BindingTest, OnlyIgnoreInTheSystemBoxGoesOn) {
    struct Row {
        std::deque<int32_t> answers;
        int32_t wentOn;
    };
    // Each row lists the answers in order and the result expected after the last one. Only Retry
    // asks again, so {IDRETRY, IDRETRY, IDABORT} means three boxes and a result of 0.
    const Row rows[] = {
        {{IDIGNORE}, 1}, {{IDRETRY, IDIGNORE}, 1}, {{IDABORT}, 0}, {{IDRETRY, IDRETRY, IDABORT}, 0},
        {{IDOK}, 0},     {{IDCANCEL}, 0},          {{-1}, 0} /* no box could be shown */,
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("answers ending in " + std::to_string(row.answers.back()));
        // The log outlasts a row: uncleared, the second row would count 1 + 2 = 3 boxes instead of
        // 2.
        Script.systemBoxes.clear();
        Script.systemBoxAnswers = row.answers;

        EXPECT_EQ(ReportMissingEntry(HostMessageOrdinal), row.wentOn);

        EXPECT_EQ(Script.systemBoxes.size(), row.answers.size());
    }
    EXPECT_EQ(StandinDialogCount(), 0);
}

// Declining must still leave an entry that removes its own 12 argument bytes, since the caller
// relies on that for its stack.
TEST_F(BindingTest, AbortLeavesHostMessageReturningZeroWithTheCallersStackIntact) {
    Script.systemBoxAnswers = {IDABORT};

    const CallOutcome pending = CallEntry(reinterpret_cast<const void *>(&HostMessage),
                                          {Cell("Tytu\x92"), Cell("Tekst"), MessageStylePlain});
    const CallOutcome later = CallEntry(reinterpret_cast<const void *>(&HostMessage),
                                        {Cell("Tytu\x92"), Cell("Tekst"), MessageStylePlain});

    EXPECT_EQ(pending.result, 0);
    EXPECT_EQ(pending.bytesRemoved, 12);
    EXPECT_EQ(later.result, 0);
    EXPECT_EQ(later.bytesRemoved, 12);
    // One box for two calls: the refusal holds, and the later call does not ask again.
    EXPECT_EQ(Script.systemBoxes.size(), 1u);
    EXPECT_EQ(Script.lookups[HostMessageOrdinal], 1);
}

} // namespace
