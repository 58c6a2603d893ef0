// Calls of entries the host exports: the first one binds the entry and goes
// on into the host function as if called directly; later ones go straight.
#include "tests/frame/binding_support.h"
#include "tests/frame/call_probes.h"

namespace {

// Asks the system directly and not through Binding, so that this lookup stays out of
// Script.lookups.
void *HostFunction(uint32_t ordinal) {
    return reinterpret_cast<void *>(GetProcAddress(HostModule, MAKEINTRESOURCEA(ordinal)));
}

TEST_F(BindingTest, ExportedEntryGetsTheCallersArgumentsAndGivesBackTheResultOnEveryCall) {
    // CopyBounded: three arguments, the limit in the low 16 bits of its cell.
    char destination[16] = "..............";
    // The limit is 3, with 0x5555 above it that must be ignored. The dots already in the buffer
    // would show up after abc if the terminator were not written.
    const CallOutcome first = CallEntry(reinterpret_cast<const void *>(&CopyBounded),
                                        {Cell(destination), Cell("abcdef"), 0x55550003u});
    EXPECT_EQ(first.bytesRemoved, 12);
    EXPECT_STREQ(destination, "abc");
    // The slot now holds the function's own address, so the next call's jump goes there without
    // passing the resolver.
    EXPECT_EQ(SlotOf(CopyBoundedOrdinal), HostFunction(CopyBoundedOrdinal));

    const CallOutcome second = CallEntry(reinterpret_cast<const void *>(&CopyBounded),
                                         {Cell(destination), Cell("xy"), 16});
    EXPECT_EQ(second.bytesRemoved, 12);
    EXPECT_STREQ(destination, "xy");

    // A result, and an argument that is a double.
    EXPECT_EQ(OpenTable(StandinAuxiliaryTable), StandinTableObject(StandinAuxiliaryTable));
    EXPECT_EQ(OpenTable(StandinSalesTable), StandinTableObject(StandinSalesTable));
    EXPECT_EQ(IsUsable(6.0, RoundThousandths), 1);
    EXPECT_EQ(IsUsable(0.0, RoundThousandths), 0);

    EXPECT_EQ(StandinCalls(), (std::vector<std::string>{"CopyBounded(3)", "CopyBounded(16)", "OpenTable(62)",
                                                        "OpenTable(45)", "IsUsable(6,1)", "IsUsable(0,1)"}));
    // Six calls make three lookups, one at the first call of each entry, which therefore has to be
    // unbound when the test starts. The whole map is compared, so a lookup of another ordinal
    // would show as well.
    EXPECT_EQ(Script.lookups,
              (std::map<uint32_t, int>{{CopyBoundedOrdinal, 1}, {OpenTableOrdinal, 1}, {IsUsableOrdinal, 1}}))
        << "an entry was looked up again";
    EXPECT_EQ(Script.lookupModules, std::vector<void *>(3, HostModule));
    EXPECT_EQ(StandinDialogCount(), 0);
    EXPECT_EQ(StandinFaults(), std::vector<std::string>{});
}

struct ProbeCase {
    const char *name;
    uint32_t ordinal;
    const void *entry;
    uint32_t bytesRemoved; // by the callee, as its convention says
};

TEST_F(BindingTest, RegistersAndStackReachTheBoundFunctionAsTheCallerSetThem) {
    HostModule = GetModuleHandleA(nullptr); // the program exports the probes
    const ProbeCase cases[] = {
        {"ReadRecord (__stdcall, two arguments)", ReadRecordOrdinal,
         reinterpret_cast<const void *>(&ReadRecord), 8},
        {"ProfileValue (__cdecl)", ProfileValueOrdinal, reinterpret_cast<const void *>(&ProfileValue), 0},
    };
    for (const ProbeCase &probe : cases) {
        for (uint32_t call = 1; call <= 2; ++call) {
            SCOPED_TRACE(std::string(probe.name) + (call == 1 ? ", first call" : ", later call"));
            // ReadRecord's ordinal, 52465, leaves 1, so its calls get n = 0x101 and 0x102, and the
            // first value below becomes 0xEAEA0101, then 0xEAEA0102. A value left from an earlier
            // call or moved to another register is thus told apart.
            const uint32_t n = (probe.ordinal % 16) << 8 | call; // different values for every call
            CallerRegisters = {0xEAEA0000 | n, 0xECEC0000 | n, 0xEDED0000 | n, 0xEBEB0000 | n, 0,
                               0xBDBD0000 | n, 0x5E5E0000 | n, 0xD1D10000 | n};
            const uint32_t callsBefore = ProbeCalls;

            CallWithKnownRegisters(probe.entry);

            ASSERT_EQ(ProbeCalls, callsBefore + 1) << "the probe was not reached";
            // The other registers must arrive unchanged, even eax, ecx and edx, which a called
            // function may normally alter: the first call passes through the resolver on its way.
            RegisterFile expectedAtEntry = CallerRegisters;
            expectedAtEntry.esp = CallerEspAtCall - 4; // the return address on top
            EXPECT_EQ(ProbeRegisters, expectedAtEntry);
            // The caller's own return address on top shows that the function was reached by a jump
            // and that the binding left nothing on the stack.
            EXPECT_EQ(ProbeStack[0], Cell(CallerReturnAddress));
            EXPECT_EQ(ProbeStack[1], ProbeFirstArgument);
            EXPECT_EQ(ProbeStack[2], ProbeSecondArgument);

            RegisterFile expectedAfter = CallerRegisters;
            expectedAfter.eax = ProbeResult;
            // Returning takes the return address off the stack. ReadRecord removes its 8 bytes of
            // arguments too, while ProfileValue leaves them to the caller.
            expectedAfter.esp = CallerEspAtCall + probe.bytesRemoved;
            EXPECT_EQ(CallerRegistersAfter, expectedAfter);
        }
        EXPECT_EQ(Script.lookups[probe.ordinal], 1) << probe.name;
    }
    EXPECT_EQ(StandinDialogCount(), 0);
}

} // namespace
