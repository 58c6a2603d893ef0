// The stand-in's part of the host's small services (the entry points are
// the core's, host/host_services.cpp): HostAlloc's growing storage, the
// switches that make calls fail, and the call log's numbers.
#include "standin/call_failures.h"
#include "standin/host_function_fpu.h"
#include "standin/veltra_state.h"

#include <cstdlib>

using namespace standin;

void *ShellNewBlock(uint32_t room, uint32_t bytes) {
    void *block = std::malloc(room);
    if (block != nullptr)
        host.blocks[block] = bytes;
    return block;
}

bool ShellBlockSize(const void *block, uint32_t *bytes) {
    auto found = host.blocks.find(const_cast<void *>(block));
    if (found == host.blocks.end())
        return false;
    *bytes = found->second;
    return true;
}

void ShellFreeBlock(void *block) {
    host.blocks.erase(block);
    std::free(block);
}

namespace {

// What the switches of the control API make fail.
bool SwitchedToFail(HostCallKind kind, int32_t detail) {
    switch (kind) {
    case HostCallAlloc: return host.allocMode == 1 || (host.allocMode == 2 && detail == 0);
    case HostCallOpenTable:
        return (detail == StandinSalesTable && host.tableMissing[0]) ||
               (detail == StandinStockItemTable && host.tableMissing[1]) ||
               (detail == StandinAuxiliaryTable && host.tableMissing[2]);
    case HostCallColumnHeaders: return host.headersMissing;
    case HostCallProfileValue: return detail == 1 ? host.profileReadFails : host.profileWriteFails;
    default: return false;
    }
}

} // namespace

// The control API's kinds are the core's.
static_assert(StandinCallHostAlloc == static_cast<int>(HostCallAlloc) &&
                  StandinCallOpenTable == static_cast<int>(HostCallOpenTable) &&
                  StandinCallReadRecord == static_cast<int>(HostCallReadRecord) &&
                  StandinCallEditRecord == static_cast<int>(HostCallEditRecord) &&
                  StandinCallLoadItem == static_cast<int>(HostCallLoadItem) &&
                  StandinCallProfileValue == static_cast<int>(HostCallProfileValue) &&
                  StandinCallColumnHeaders == static_cast<int>(HostCallColumnHeaders),
              "call kinds");

bool ShellCallFails(HostCallKind kind, int32_t detail) {
    // Counted whatever the switches say: the Nth call is the Nth the plug-in makes.
    const bool nthCallFails = CallFails(static_cast<StandinCallKind>(kind));
    return nthCallFails || SwitchedToFail(kind, detail);
}

bool ShellRecordsCalls() { return Recording(); }

void ShellLogCall(const char *entry) { LogCall(entry); }

// The number's text costs x87 work of the host's own, whose flags the
// plug-in must not find.
void ShellLogNumberCall(const char *entry, uint64_t bits, int32_t mode) {
    const HostFunctionFpu keepFlags;
    LogCall(std::string(entry) + "(" + NumberText(DoubleOfBits(bits)) + "," + std::to_string(mode) + ")");
}
