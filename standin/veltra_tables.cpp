// The stand-in's part of the host's tables (the entry points are the core's,
// host/host_entries.cpp): the stock item store, the tables that fail to
// open, the call log, and what the tables' own event callback records.
//
// Table 62 behaves like a record in a database (FetchAuxRecord and
// StoreAuxRecord in the core): ReadRecord and EditRecord(-1) fetch the stored
// record into the buffer, EditRecord(1) stores the buffer. A change made to
// the buffer outside the EditRecord bracket is lost, and is recorded as a
// fault.
#include "standin/veltra_state.h"

#include <cstring>

using namespace standin;

bool ShellFindItem(int16_t keyHigh, int16_t keyLow, const char **name, const char **tillShortName) {
    auto found = host.items.find({keyHigh, keyLow});
    if (found == host.items.end())
        return false;
    *name = found->second.name.c_str();
    *tillShortName = found->second.tillShortName.c_str();
    return true;
}

int32_t ShellOwnTableEvent(const uint32_t *arguments) {
    if (!Recording())
        return host.eventResult;
    LogCall("TableEvent(" + std::to_string(static_cast<int32_t>(arguments[0])) + ")");
    StandinEvent event;
    for (int i = 0; i < 11; ++i)
        event.arguments[i] = arguments[i];
    host.events.push_back(event);
    return host.eventResult;
}
