// The generated host binding table and the fallback stubs, read as bytes and
// called bare, before anything is bound.
#include "tests/binding/binding_support.h"
#include "tests/binding/call_probes.h"

#include <cmath>
#include <cstring>
#include <set>

namespace {

// One expected row of the table. The argument bytes are what the callee takes off the stack:
// RoundValue has 12, for an 8-byte double and a 4-byte integer. A result on the FPU is a
// floating-point one, which the caller must take from the x87 stack instead of a register.
struct CalledEntry {
    const char *name;
    uint32_t ordinal;
    const void *symbol; // what the plug-in's callers call
    int32_t argumentBytes;
    bool resultOnFpu;
};

// Every host entry point the plug-in calls, with the convention the host
// gives it.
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
        // Fatal, because index is used as a subscript below and a negative one would read outside
        // the tables.
        ASSERT_GE(index, 0) << "no entry for " << call.ordinal;
        EXPECT_EQ(EntryIndexOf(call.ordinal, 1), -1) << "a second entry for " << call.ordinal;
        // The address of the declared function must be the entry's jump part itself, so that a
        // plain call in the plug-in goes through the slot.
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
    // A multiset keeps repeated ordinals, so count tells how many entries share one. The loop
    // meets a doubled ordinal twice, which the set of doubled ones folds together.
    std::multiset<uint32_t> ordinals(HostBindingOrdinals, HostBindingOrdinals + HostBindingEntryCount);
    std::set<uint32_t> doubled;
    for (uint32_t ordinal : ordinals) {
        bool inBlock = false;
        // Both ends of a block belong to it.
        for (const auto &block : HostOrdinalBlocks)
            inBlock = inBlock || (ordinal >= block[0] && ordinal <= block[1]);
        EXPECT_TRUE(inBlock) << ordinal << " is in none of the host's blocks";
        EXPECT_LE(ordinals.count(ordinal), 2u) << ordinal;
        if (ordinals.count(ordinal) == 2)
            doubled.insert(ordinal);
    }
    // Compared as a whole set, so the test fails when one of these four loses its second entry as
    // well as when another ordinal gains one.
    EXPECT_EQ(doubled, (std::set<uint32_t>{20778, 20806, 21283, 21294}));
}

// Copied byte by byte because an operand inside machine code need not lie at an aligned address.
uint32_t Read32(const uint8_t *bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Lowest byte first, as x86 stores its operands: 0x12345678 becomes 78 56 34 12.
void Append32(std::vector<uint8_t> &bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The 29 bytes entry index must consist of, given where its call lands.
std::vector<uint8_t> ExpectedEntryBytes(int index) {
    // This is the address of the slot, not what it holds. The jump reads its target from there at
    // each call, so changing the slot redirects the entry without touching its code.
    const uint32_t slot = Cell(&HostEntrySlots[index]);
    std::vector<uint8_t> bytes = {0xFF, 0x25}; // jmp *slot
    Append32(bytes, slot);
    bytes.push_back(0x68); // push $jump part
    // This address lies under the saved registers and is what the final ret pops. The entry thus
    // starts over at its jump, which by then must find another target in the slot, or it would
    // come back here.
    Append32(bytes, Cell(JumpPartOf(index)));
    bytes.push_back(0x60); // pushal
    bytes.push_back(0x68); // push $slot
    Append32(bytes, slot);
    bytes.push_back(0x68); // push $ordinal
    // The slot and the ordinal are the two arguments of ResolveHostEntry, which has to remove them
    // itself: popal follows the call at once and would otherwise load them into registers.
    Append32(bytes, HostBindingOrdinals[index]);
    bytes.push_back(0xE8); // call ResolveHostEntry, relative to the next instruction
    // The resolver part begins after the 6 bytes of the jump. Up to the end of the call it takes 5
    // + 1 + 5 + 5 + 5 = 21 bytes; popal and ret bring the entry to 6 + 21 + 2 = 29.
    const uint8_t *afterCall = ResolverPartOf(index) + 21;
    // The unsigned difference wraps around, which gives the right displacement for a target below
    // the call too.
    Append32(bytes, Cell(reinterpret_cast<const void *>(&ResolveHostEntry)) - Cell(afterCall));
    bytes.push_back(0x61); // popal
    bytes.push_back(0xC3); // ret, into the jump part
    return bytes;
}

TEST(HostBindingTable, EachEntryJumpsThroughItsSlotWhichLeadsToItsOwnResolver) {
    // PluginCalls alone lists 22 entries. An empty table would otherwise pass, since the loop
    // would check nothing.
    ASSERT_GT(HostBindingEntryCount, 22u);
    for (int i = 0; i < static_cast<int>(HostBindingEntryCount); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i) + ", ordinal " + std::to_string(HostBindingOrdinals[i]));
        const std::vector<uint8_t> bytes(JumpPartOf(i), JumpPartOf(i) + HostBindingEntryBytes);
        EXPECT_EQ(bytes, ExpectedEntryBytes(i));
        // Holds only while nothing has been bound, since resolving an entry has to change its
        // slot.
        EXPECT_EQ(HostEntrySlots[i], ResolverPartOf(i)) << "slot at load";
    }
    // Read back the way the processor does, the call's target too.
    const uint8_t *resolver = ResolverPartOf(0);
    // The call's opcode is byte 16 of the resolver part, so its operand starts at 17 and counts
    // from byte 21. It is read as signed because the target may lie on either side.
    const int32_t relative = static_cast<int32_t>(Read32(resolver + 17));
    EXPECT_EQ(resolver + 21 + relative, reinterpret_cast<const uint8_t *>(&ResolveHostEntry));
}

TEST(FallbackStubs, ReturnZeroAndRemoveTheirIndexInArguments) {
    for (int i = 0; i < FallbackStubCount; ++i) {
        SCOPED_TRACE("index " + std::to_string(i));
        // Stub i takes i arguments of 4 bytes, so index 3 must remove 12. All bits are set in
        // each, so that a result picked up from an argument would not pass for zero.
        const std::vector<uint32_t> arguments(static_cast<size_t>(i), 0xFFFFFFFFu);
        const CallOutcome outcome = CallEntry(FallbackStubTable[i], arguments);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.bytesRemoved, 4 * i);

        // Starts at a value that no index expects, so a count that is never written shows even at
        // index 0.
        int32_t removed = -1;
        const double result = CallReturningDouble(FloatFallbackStubTable[i], i, &removed);
        // Reading an empty x87 stack gives a NaN, which equals nothing, so a stub that leaves no
        // result fails here.
        EXPECT_EQ(result, 0.0) << "the FPU stack had no result (" << result << ")";
        EXPECT_EQ(removed, 4 * i);
    }
}

} // namespace
