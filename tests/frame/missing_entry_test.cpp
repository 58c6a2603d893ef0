// Entries the host lacks (this program's VELTRA.dll has no StyleCode, 34004,
// and no RoundValue, 52179; no stand-in has the entries the plug-in never
// calls): the report in the host's dialog, the user's answer, and what the
// entry leads to afterwards.
#include "tests/frame/binding_support.h"
#include "tests/frame/call_probes.h"

#include <cstdio>

namespace {

int16_t StylePair[2] = {9, 10};

CallOutcome CallStyleCode() { return CallEntry(reinterpret_cast<const void *>(&StyleCode), {Cell(StylePair)}); }

TEST_F(BindingTest, MissingStyleCodeIsReportedAndGoingOnBindsTheStubOfOneArgument) {
    StandinQueueAnswer(StandinDialogHostMessage, 0x7A5A5006); // only the low 16 bits count

    const CallOutcome pending = CallStyleCode();

    EXPECT_EQ(pending.result, 0);
    EXPECT_EQ(pending.bytesRemoved, 4);
    const std::vector<StandinDialog> dialogs = StandinDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, StandinDialogHostMessage);
    EXPECT_EQ(std::string(dialogs[0].caption), HostDialogCaption);
    EXPECT_EQ(std::string(dialogs[0].text), ConvertedReportText(ExecutableFileName(), StyleCodeOrdinal));
    EXPECT_EQ(dialogs[0].style, GoOnStyle);
    EXPECT_EQ(FallbackIndexIn(SlotOf(StyleCodeOrdinal)), 1);
    EXPECT_EQ(StandinCalls(), (std::vector<std::string>{"ConvertText(1,3)", "ConvertText(1,3)",
                                                        std::string("HostMessage(") + HostDialogCaption + ",0x700c0)"}));

    const CallOutcome later = CallStyleCode();
    EXPECT_EQ(later.result, 0);
    EXPECT_EQ(later.bytesRemoved, 4);
    EXPECT_EQ(StandinDialogCount(), 1) << "a second report";
    EXPECT_EQ(Script.lookups[StyleCodeOrdinal], 1);
}

TEST_F(BindingTest, OnlyTheHostsGoOnAnswerInTheLow16BitsGoesOn) {
    struct Row {
        int32_t answer;
        int32_t wentOn;
    };
    const Row rows[] = {{0x5006, 1}, {0x7A5A5006, 1}, {-0x7FFFAFFA, 1}, {0x5007, 0},
                        {0x50060000, 0}, {1, 0}, {0, 0}, {-1, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE("answer " + std::to_string(row.answer));
        StandinQueueAnswer(StandinDialogHostMessage, row.answer);
        EXPECT_EQ(ReportMissingEntry(StyleCodeOrdinal), row.wentOn);
    }
    EXPECT_EQ(StandinDialogCount(), 8);
    EXPECT_EQ(Script.lookups.count(StyleCodeOrdinal), 0u) << "the report looked its entry up";
}

TEST_F(BindingTest, DecliningLeavesAnEntryThatReturnsZeroWithTheCallersStackIntact) {
    StandinQueueAnswer(StandinDialogHostMessage, 1);

    const CallOutcome pending = CallStyleCode();
    const CallOutcome later = CallStyleCode();

    EXPECT_EQ(pending.result, 0);
    EXPECT_EQ(pending.bytesRemoved, 4);
    EXPECT_EQ(later.result, 0);
    EXPECT_EQ(later.bytesRemoved, 4);
    EXPECT_EQ(StandinDialogCount(), 1);
    EXPECT_NE(SlotOf(StyleCodeOrdinal), ResolverPartOf(EntryIndexOf(StyleCodeOrdinal)));
    EXPECT_EQ(Script.lookups[StyleCodeOrdinal], 1);
}

// A second call of the same entry while its report is open (the dialog's own
// message handling, or another thread) finds the entry without target.
CallOutcome NestedCall;
CallOutcome OtherThreadCall;
int32_t DialogsDuringNestedCalls;

DWORD WINAPI CallStyleCodeOnThisThread(void *) {
    OtherThreadCall = CallStyleCode();
    return 0;
}

void __cdecl CallAgainWhileTheReportIsOpen(StandinDialog *) {
    NestedCall = CallStyleCode();
    HANDLE thread = CreateThread(nullptr, 0, &CallStyleCodeOnThisThread, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    DialogsDuringNestedCalls = StandinDialogCount();
}

TEST_F(BindingTest, CallsWhileTheReportIsOpenReturnZeroAtOnce) {
    NestedCall = OtherThreadCall = {-1, -1};
    StandinSetDialogObserver(&CallAgainWhileTheReportIsOpen);
    StandinQueueAnswer(StandinDialogHostMessage, 0x5006);

    const CallOutcome pending = CallStyleCode();

    EXPECT_EQ(NestedCall.result, 0);
    EXPECT_EQ(NestedCall.bytesRemoved, 4);
    EXPECT_EQ(OtherThreadCall.result, 0);
    EXPECT_EQ(OtherThreadCall.bytesRemoved, 4);
    EXPECT_EQ(DialogsDuringNestedCalls, 1) << "a second report opened";
    EXPECT_EQ(pending.result, 0);
    EXPECT_EQ(pending.bytesRemoved, 4);
    EXPECT_EQ(StandinDialogCount(), 1);
    EXPECT_EQ(Script.lookups[StyleCodeOrdinal], 1);
}

TEST_F(BindingTest, MissingRoundValueLeavesZeroOnTheFpuStack) {
    StandinQueueAnswer(StandinDialogHostMessage, 0x5006); // no fallback by the numbering: 52179

    const double pending = RoundValue(2.5, RoundThousandths);
    double later = 0.0;
    for (int i = 0; i < 10; ++i) // an unbalanced FPU stack would spoil the sum
        later += RoundValue(i + 0.5, RoundThousandths);

    EXPECT_EQ(pending, 0.0);
    EXPECT_EQ(later, 0.0);
    EXPECT_EQ(FallbackIndexIn(SlotOf(RoundValueOrdinal), FloatFallbackStubTable), 3);
    EXPECT_EQ(StandinDialogCount(), 1);
    int32_t removed = -1;
    EXPECT_EQ(CallReturningDouble(reinterpret_cast<const void *>(&RoundValue), 3, &removed), 0.0);
    EXPECT_EQ(removed, 12);
}

TEST_F(BindingTest, UnavailableProgramFileNameIsReportedAsUnknown) {
    Script.fileNameFails = true;
    StandinQueueAnswer(StandinDialogHostMessage, 0x5006);

    CallStyleCode();

    ASSERT_EQ(StandinDialogCount(), 1);
    EXPECT_EQ(std::string(StandinDialogs()[0].text), ConvertedReportText("<nieznany>", StyleCodeOrdinal));
}

// A path of exactly this many characters that ends in the program's name.
std::string PathOfLength(size_t length) {
    std::string path = "C:\\";
    while (path.size() + 20 < length)
        path += "Programy\\";
    path += "VELTRA.EXE";
    path.insert(3, length - path.size(), 'x');
    return path;
}

TEST_F(BindingTest, LongProgramPathKeepsItsEndAndTheMessageFitsItsBuffer) {
    struct Row {
        size_t pathLength; // what the system has
        size_t seen;       // what fits the 300-character buffer with its terminator
        bool cut;
    };
    // 282 characters is what the message leaves for the file name.
    const Row rows[] = {{40, 40, false}, {282, 282, false}, {283, 283, true},
                        {299, 299, true}, {300, 299, true}, {1000, 299, true}};
    Script.fileNameScripted = true;
    for (const Row &row : rows) {
        SCOPED_TRACE("path of " + std::to_string(row.pathLength));
        Script.fileName = PathOfLength(row.pathLength);
        ASSERT_EQ(Script.fileName.size(), row.pathLength);
        StandinClearLogs();

        ReportMissingEntry(StyleCodeOrdinal);

        ASSERT_EQ(StandinDialogCount(), 1);
        const std::string text = StandinDialogs()[0].text;
        const std::string seen = Script.fileName.substr(0, row.seen);
        const std::string moduleText = row.cut ? "..." + seen.substr(seen.size() - 279) : seen;
        EXPECT_EQ(moduleText.size(), row.cut ? 282u : row.seen);
        EXPECT_EQ(text, ConvertedReportText(moduleText, StyleCodeOrdinal));
        EXPECT_LE(text.size(), 507u);
    }
}

// The numbering's fallback for each ordinal, overruled by the argument bytes
// the table knows for the entries the plug-in calls.
enum class Outcome { Stub, FloatStub, Raises };
struct RuleRow {
    uint32_t ordinal;
    Outcome outcome;
    int index;
};
const RuleRow FallbackRule[] = {
    // Entries the plug-in never calls: the numbering alone.
    {20000, Outcome::Stub, 0},    {36900, Outcome::Stub, 0},    {32699, Outcome::Stub, 0},
    {20999, Outcome::Stub, 0},    {30204, Outcome::Stub, 1},    {40004, Outcome::Stub, 1},
    {30908, Outcome::Stub, 2},    {31012, Outcome::Stub, 3},    {35916, Outcome::Stub, 4},
    {30120, Outcome::Stub, 5},    {51028, Outcome::Stub, 7},    {50148, Outcome::Stub, 12},
    {21052, Outcome::Stub, 13},   {20956, Outcome::Stub, 14},   {21060, Outcome::Raises, 0},
    {50376, Outcome::Raises, 0},  {52001, Outcome::Raises, 0},  {41607, Outcome::Raises, 0},
    {38450, Outcome::Raises, 0},  {21998, Outcome::Raises, 0},  {22082, Outcome::Raises, 0},
    // Entries the plug-in calls, where the numbering agrees.
    {QuantityFormatOrdinal, Outcome::Stub, 0},   {ColumnHeadersOrdinal, Outcome::Stub, 0},
    {ColumnRenderSlotOrdinal, Outcome::Stub, 0}, {StyleCodeOrdinal, Outcome::Stub, 1},
    // Where it does not, or gives nothing: the known argument bytes.
    {HostMessageOrdinal, Outcome::Stub, 3},      {ProfileValueOrdinal, Outcome::Stub, 0},
    {OpenTableOrdinal, Outcome::Stub, 1},        {LoadItemOrdinal, Outcome::Stub, 2},
    {DateCodeOrdinal, Outcome::Stub, 1},         {ShowInfoDialogOrdinal, Outcome::Stub, 4},
    {EditRecordOrdinal, Outcome::Stub, 2},       {HostStopMessageOrdinal, Outcome::Stub, 0},
    {RoundValueOrdinal, Outcome::FloatStub, 3},
};

TEST_F(BindingTest, FallbackFollowsTheNumberingUnlessTheArgumentBytesAreKnown) {
    for (const RuleRow &row : FallbackRule) {
        SCOPED_TRACE("ordinal " + std::to_string(row.ordinal));
        HostEntrySlot &slot = SlotOf(row.ordinal);

        PickFallbackStub(row.ordinal, &slot);

        const int plain = FallbackIndexIn(slot, FallbackStubTable);
        const int floating = FallbackIndexIn(slot, FloatFallbackStubTable);
        switch (row.outcome) {
        case Outcome::Stub:
            EXPECT_EQ(plain, row.index);
            break;
        case Outcome::FloatStub:
            EXPECT_EQ(floating, row.index);
            break;
        case Outcome::Raises:
            EXPECT_EQ(plain, -1);
            EXPECT_EQ(floating, -1);
            EXPECT_NE(slot, nullptr);
            EXPECT_NE(slot, ResolverPartOf(EntryIndexOf(row.ordinal)));
            break;
        }
    }
    EXPECT_EQ(StandinDialogCount(), 0);
    EXPECT_TRUE(Script.lookups.empty());
}

TEST_F(BindingTest, FallbackBoundUncalledEntryReturnsZeroWithoutFurtherReports) {
    const void *entry = JumpPartOf(EntryIndexOf(30120)); // the numbering: five arguments
    StandinQueueAnswer(StandinDialogHostMessage, 0x5006);

    const CallOutcome pending = CallEntry(entry, {1, 2, 3, 4, 5});
    const CallOutcome later = CallEntry(entry, {1, 2, 3, 4, 5});

    ASSERT_EQ(StandinDialogCount(), 1);
    EXPECT_EQ(std::string(StandinDialogs()[0].text), ConvertedReportText(ExecutableFileName(), 30120));
    EXPECT_EQ(pending.result, 0);
    EXPECT_EQ(pending.bytesRemoved, 20);
    EXPECT_EQ(later.result, 0);
    EXPECT_EQ(later.bytesRemoved, 20);
    EXPECT_EQ(Script.lookups[30120], 1);
}

// Ends the process with a code of its own when the binding's exception
// arrives, noncontinuable, so that no debugger is asked in.
constexpr UINT RaisedNoTarget = 0x7F;
LONG CALLBACK ExitOnNoTarget(EXCEPTION_POINTERS *exception) {
    const EXCEPTION_RECORD *record = exception->ExceptionRecord;
    if (record->ExceptionCode == NoTargetExceptionCode && (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) != 0) {
        std::fflush(nullptr);
        ExitProcess(RaisedNoTarget);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// Uncalled entries have no known convention: without a target their calls
// cannot return with the caller's stack intact.
TEST_F(BindingTest, UncalledEntryWithoutTargetRaisesANoncontinuableException) {
    struct Row {
        uint32_t ordinal;
        int32_t answer;
    };
    const Row rows[] = {{30120, 1} /* declined */, {50376, 0x5006} /* no fallback by the numbering */};
    for (const Row &row : rows) {
        SCOPED_TRACE("ordinal " + std::to_string(row.ordinal));
        EXPECT_EXIT(
            {
                AddVectoredExceptionHandler(1, &ExitOnNoTarget);
                StandinQueueAnswer(StandinDialogHostMessage, row.answer);
                CallEntry(JumpPartOf(EntryIndexOf(row.ordinal)), {1, 2, 3, 4, 5});
            },
            testing::ExitedWithCode(RaisedNoTarget), "");
    }
}

// Without the host module nothing binds: each entry is reported, the report
// of HostMessage in the system box, and nothing of the program (which
// exports ReadRecord's ordinal) is taken instead.
TEST_F(BindingTest, WithoutHostModuleEveryEntryIsMissingAndNothingElseIsBound) {
    HostModule = nullptr;
    Script.systemBoxAnswers = {IDABORT};
    const uint32_t probeCalls = ProbeCalls;

    const CallOutcome outcome = CallEntry(reinterpret_cast<const void *>(&ReadRecord), {62, 255});

    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.bytesRemoved, 8);
    EXPECT_EQ(ProbeCalls, probeCalls);
    ASSERT_EQ(Script.systemBoxes.size(), 1u);
    EXPECT_EQ(Script.systemBoxes[0].text, UnconvertedReportText(ExecutableFileName(), HostMessageOrdinal));
    EXPECT_EQ(Script.lookups,
              (std::map<uint32_t, int>{{ReadRecordOrdinal, 1}, {ConvertTextOrdinal, 1}, {HostMessageOrdinal, 1}}));
    EXPECT_EQ(StandinCallCount(), 0) << "the host was reached: " << StandinCall(0);
}

} // namespace
