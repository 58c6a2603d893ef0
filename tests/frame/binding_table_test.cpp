// The generated host binding table, read through the entries' layout, and the
// fallback stubs, called bare, before anything is bound.
#include "tests/frame/binding_support.h"
#include "tests/frame/call_probes.h"

#include <set>

namespace {

struct CalledEntry {
    const char *name;
    uint32_t ordinal;
    const void *symbol; // what the plug-in's callers call
    int32_t argumentBytes;
    bool resultOnFpu;
};

// Every host entry point the plug-in calls, with the ordinal and the
// convention the host gives it: the host's contract, written here apart from
// the entry list that the table is generated from.
const CalledEntry PluginCalls[] = {
    {"OpenTable", 52256, reinterpret_cast<const void *>(&OpenTable), 4, false},
    {"ReadRecord", 52465, reinterpret_cast<const void *>(&ReadRecord), 8, false},
    {"EditRecord", 52466, reinterpret_cast<const void *>(&EditRecord), 8, false},
    {"ItemKeyLow", 52265, reinterpret_cast<const void *>(&ItemKeyLow), 0, false},
    {"ItemKeyHigh", 52266, reinterpret_cast<const void *>(&ItemKeyHigh), 0, false},
    {"LoadItem", 52412, reinterpret_cast<const void *>(&LoadItem), 8, false},
    {"HostAlloc", 21284, reinterpret_cast<const void *>(&HostAlloc), 4, false},
    {"HostFree", 21287, reinterpret_cast<const void *>(&HostFree), 4, false},
    {"HostMessage", 52028, reinterpret_cast<const void *>(&HostMessage), 12, false},
    {"HostStopMessage", 52029, reinterpret_cast<const void *>(&HostStopMessage), 0, false},
    {"HostNotice", 52030, reinterpret_cast<const void *>(&HostNotice), 4, false},
    {"ShowInfoDialog", 52023, reinterpret_cast<const void *>(&ShowInfoDialog), 16, false},
    {"ProfileValue", 52224, reinterpret_cast<const void *>(&ProfileValue), 0, false},
    {"DateCode", 52006, reinterpret_cast<const void *>(&DateCode), 4, false},
    {"StyleCode", 34004, reinterpret_cast<const void *>(&StyleCode), 4, false},
    {"ColumnHeaders", 33700, reinterpret_cast<const void *>(&ColumnHeaders), 0, false},
    {"ColumnRenderSlot", 41600, reinterpret_cast<const void *>(&ColumnRenderSlot), 0, false},
    {"QuantityFormat", 32500, reinterpret_cast<const void *>(&QuantityFormat), 0, false},
    {"IsUsable", 52178, reinterpret_cast<const void *>(&IsUsable), 12, false},
    {"RoundValue", 52179, reinterpret_cast<const void *>(&RoundValue), 12, true},
    {"CopyBounded", 52161, reinterpret_cast<const void *>(&CopyBounded), 12, false},
    {"ConvertText", 52158, reinterpret_cast<const void *>(&ConvertText), 16, false},
};

TEST(HostBindingTable, CoversEveryEntryThePluginCallsWithItsConvention) {
    for (const CalledEntry &call : PluginCalls) {
        SCOPED_TRACE(call.name);
        const int index = EntryIndexOf(call.ordinal);
        ASSERT_GE(index, 0) << "no entry for " << call.ordinal;
        EXPECT_EQ(EntryIndexOf(call.ordinal, 1), -1) << "a second entry for " << call.ordinal;
        EXPECT_EQ(static_cast<const void *>(JumpPartOf(index)), call.symbol)
            << "the declaration does not lead to the entry's jump part";
        EXPECT_EQ(HostBindingArgumentBytes[index], call.argumentBytes);
        EXPECT_EQ(HostBindingResultOnFpu[index] != 0, call.resultOnFpu);
    }
}

// The host's blocks of ordinals; every entry lies in one of them.
const uint32_t HostOrdinalBlocks[][2] = {
    {20000, 20999}, {21000, 21998}, {22011, 22082}, {30120, 30908}, {31012, 31908}, {32008, 32912},
    {33099, 33904}, {34004, 34904}, {35012, 35916}, {36008, 36900}, {37000, 37999}, {38000, 38450},
    {40004, 40904}, {41012, 41607}, {50148, 50904}, {51028, 51567}, {52001, 52521},
};

TEST(HostBindingTable, HoldsHostOrdinalsWithTwoEntriesOnlyWhereTheHostHasThem) {
    std::multiset<uint32_t> ordinals(HostBindingOrdinals, HostBindingOrdinals + HostBindingEntryCount);
    std::set<uint32_t> doubled;
    for (uint32_t ordinal : ordinals) {
        bool inBlock = false;
        for (const auto &block : HostOrdinalBlocks)
            inBlock = inBlock || (ordinal >= block[0] && ordinal <= block[1]);
        EXPECT_TRUE(inBlock) << ordinal << " is in none of the host's blocks";
        EXPECT_LE(ordinals.count(ordinal), 2u) << ordinal;
        if (ordinals.count(ordinal) == 2)
            doubled.insert(ordinal);
    }
    EXPECT_EQ(doubled, (std::set<uint32_t>{20778, 20806, 21283, 21294}));
}

// Where each entry leads, read through the entry's layout: its jump goes
// through its own slot, which at load leads to its own resolver part; that
// pushes the way back into the jump part, the entry's slot and its ordinal,
// and calls ResolveHostEntry. What the instructions do with these is shown by
// the calls of the entries in the other tests.
TEST(HostBindingTable, EachEntryJumpsThroughItsSlotWhichLeadsToItsOwnResolver) {
    ASSERT_GT(HostBindingEntryCount, 22u);
    for (int i = 0; i < static_cast<int>(HostBindingEntryCount); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i) + ", ordinal " + std::to_string(HostBindingOrdinals[i]));
        const HostBindingEntry &entry = HostBindingCode[i];
        EXPECT_EQ(entry.jumpSlot, &HostEntrySlots[i]);
        EXPECT_EQ(HostEntrySlots[i], &entry.resolver) << "slot at load";
        EXPECT_EQ(entry.pushedJumpPart, &entry);
        EXPECT_EQ(entry.pushedSlot, &HostEntrySlots[i]);
        EXPECT_EQ(entry.pushedOrdinal, HostBindingOrdinals[i]);
        EXPECT_EQ(entry.CallTarget(), reinterpret_cast<const void *>(&ResolveHostEntry));
        if (HasFailure())
            return;
    }
}

TEST(FallbackStubs, ReturnZeroAndRemoveTheirIndexInArguments) {
    for (int i = 0; i < FallbackStubCount; ++i) {
        SCOPED_TRACE("index " + std::to_string(i));
        const std::vector<uint32_t> arguments(static_cast<size_t>(i), 0xFFFFFFFFu);
        const CallOutcome outcome = CallEntry(FallbackStubTable[i], arguments);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.bytesRemoved, 4 * i);

        int32_t removed = -1;
        const double result = CallReturningDouble(FloatFallbackStubTable[i], i, &removed);
        EXPECT_EQ(result, 0.0) << "the FPU stack had no result (" << result << ")";
        EXPECT_EQ(removed, 4 * i);
    }
}

} // namespace
