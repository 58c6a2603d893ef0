// Every event of the sales-document table reaches the table's own callback,
// handled or not, and the hook answers with that callback's result.
#include "tests/print/hand_print.h"
#include "tests/support/print_event.h"

namespace {

using hand_print::PluginCalls;

class EventHook : public hand_print::PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        StandinSetEventResult(0x1234ABCD);
    }
};

// Arguments 2 and 10 arrive with their upper halves cleared; all others as sent.
void ExpectPassedOn(const StandinEvent &got, const PrintEvent &sent) {
    for (int i = 0; i < 11; ++i) {
        const uint32_t expected = (i == 1 || i == 9) ? (sent.arguments[i] & 0xffff) : sent.arguments[i];
        EXPECT_EQ(got.arguments[i], expected) << "argument " << i + 1;
    }
}

TEST_F(EventHook, UnhandledEventsPassThroughUnchanged) {
    // Arguments 3, 4 and 6 point nowhere: an event the plug-in does not handle
    // must not read them.
    for (uint32_t event : {0u, 1u, 2008u, 2011u, 2012u, 2014u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(event);
        StandinClearLogs();
        const PrintEvent sent(static_cast<int32_t>(event), 0x13u, 0x14u, 0x16u);
        int32_t removed = 0;
        const int32_t result = RaisePrintEvent(sent, &removed);
        EXPECT_EQ(result, 0x1234ABCD);
        EXPECT_EQ(removed, 44);
        ASSERT_EQ(StandinEventCount(), 1);
        StandinEvent got;
        StandinGetEvent(0, &got);
        ExpectPassedOn(got, sent);
        EXPECT_TRUE(PluginCalls().empty()) << PluginCalls().front();
    }
}

TEST_F(EventHook, PrintEventsAreHandledAndPassedOn) {
    StandinAddItem(1, 7, "Woda", "6");
    const StandinLine lines[] = {{1, 7, 12000, nullptr}};
    for (int32_t begin : {2009, 2010}) {
        SCOPED_TRACE(begin);
        StandinClearLogs();
        StandinDocument document{"FV 1/2026", lines, 1, "uwagi", 3, begin};
        ASSERT_GE(StandinPrintDocument(&document), 0);
        ASSERT_EQ(StandinEventCount(), 2);
        StandinEvent beginEvent, endEvent;
        StandinGetEvent(0, &beginEvent);
        StandinGetEvent(1, &endEvent);
        EXPECT_EQ(static_cast<int32_t>(beginEvent.arguments[0]), begin);
        EXPECT_EQ(endEvent.arguments[0], 2013u);
        for (const StandinEvent *event : {&beginEvent, &endEvent}) {
            EXPECT_EQ(event->arguments[1], StandinEventArg2 & 0xffff);
            EXPECT_EQ(event->arguments[4], StandinEventArg5);
            EXPECT_EQ(event->arguments[6], StandinEventArg7);
            EXPECT_EQ(event->arguments[7], StandinEventArg8);
            EXPECT_EQ(event->arguments[8], StandinEventArg9);
            EXPECT_EQ(event->arguments[9], StandinEventArg10 & 0xffff);
            EXPECT_EQ(event->arguments[10], StandinEventArg11);
        }
        int32_t beginResult = 0, endResult = 0;
        StandinPrintResults(&beginResult, &endResult);
        EXPECT_EQ(beginResult, 0x1234ABCD);
        EXPECT_EQ(endResult, 0x1234ABCD);
        EXPECT_TRUE(Called("OpenTable(62)")) << "the begin event was not handled";
        EXPECT_TRUE(StandinFaults().empty()) << StandinFaults().front();
    }
}

// Arguments 3 and 4 (line count and lines) belong to the begin events only;
// with nothing taken over, the end event reads no column either.
TEST_F(EventHook, EndOfPrintingWithNothingTakenOverReadsNothing) {
    int32_t removed = 0;
    EXPECT_EQ(RaisePrintEvent(PrintEvent(2013, 0x13u, 0x14u, 0x16u), &removed), 0x1234ABCD);
    EXPECT_EQ(StandinEventCount(), 1);
    EXPECT_TRUE(PluginCalls().empty()) << PluginCalls().front();
}

// A sales table that had no callback of its own when the plug-in hooked it:
// the plug-in still does its work, and the events end with the hook, which
// answers 0.
TEST(EventHookWithoutOwnCallback, PrintsAndAnswersZero) {
    PluginUnderTest plugin;
    ASSERT_TRUE(plugin.Loaded());
    StandinSetSalesEventCallback(nullptr);
    ASSERT_EQ(plugin.RegisterQuietly(), 0);
    StandinAddItem(1, 7, "Woda", "6");
    StandinSetAuxText("uwagi");
    hand_print::Printout print({{1, 7, 12000, nullptr}});
    EXPECT_EQ(print.Begin(), 0);
    EXPECT_STREQ(StandinAuxText(), "2.00");
    EXPECT_EQ(print.Cell(0), "  12,000/2,00");
    EXPECT_EQ(print.Begin(2011), 0);
    EXPECT_EQ(print.End(), 0);
    EXPECT_STREQ(StandinAuxText(), "uwagi");
    EXPECT_EQ(print.columnCode(), StandinColumnCode);
    EXPECT_EQ(StandinEventCount(), 0);
    EXPECT_EQ(plugin.Detach(), 0);
    EXPECT_EQ(StandinSalesEventCallback(), nullptr);
}

} // namespace
