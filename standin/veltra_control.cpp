// The control API: thin functions over the host's state, for tests and for
// the host executable.
#include "standin/veltra_state.h"

#include "standin/call_failures.h"

#include <windows.h>

#include <cstring>

using namespace standin;

namespace {

// Turns a table identifier into its index in host.tableMissing. An unknown identifier gives -1,
// which the caller must test before it indexes.
int TableSlot(int32_t table) {
    switch (table) {
    case StandinSalesTable: return 0;
    case StandinStockItemTable: return 1;
    case StandinAuxiliaryTable: return 2;
    default: return -1;
    }
}

} // namespace

extern "C" {

void __cdecl StandinReset(void) { ResetHost(); }

// Empties the logs and leaves the rest of the host's state as it is. Failures armed with
// StandinFailNthCall stay armed and their call counts go on, so a failure set for the third call
// still counts the calls made before the clearing.
void __cdecl StandinClearLogs(void) {
    host.calls.clear();
    host.dialogs.clear();
    host.events.clear();
    host.faults.clear();
    // The failed calls are kept as positions in host.calls. Left in place, they would point at
    // unrelated entries once that log fills again.
    ForgetFailedCalls();
}

void __cdecl StandinSetHostFlags(intptr_t flags) { hostRecords.hostFlags = flags; }

// Writes the same field as StandinSetBuildDateCode, here through DateCodeOf; whichever of the two
// is called last counts.
void __cdecl StandinSetBuildDate(const char *date) { hostRecords.buildDateCode = DateCodeOf(date); }

void __cdecl StandinSetBuildDateCode(uint32_t code) { hostRecords.buildDateCode = code; }

void __cdecl StandinSetSalesTableVersion(int16_t version) {
    hostRecords.salesTable.version = version;
    // Comes after the assignment, so that the record is accepted with its new version in it.
    AcceptHostRecord(SalesTableObject);
}

// Any nonzero value marks the table as missing, zero brings it back, and an unknown table changes
// nothing.
void __cdecl StandinSetTableMissing(int32_t table, int32_t missing) {
    const int slot = TableSlot(table);
    if (slot >= 0)
        host.tableMissing[slot] = missing != 0;
}

void *__cdecl StandinTableObject(int32_t table) { return TableObjectOf(table); }

void *__cdecl StandinOwnEventCallback(void) { return reinterpret_cast<void *>(OwnTableEventCallback()); }

void *__cdecl StandinSalesEventCallback(void) { return reinterpret_cast<void *>(hostRecords.salesTable.callback); }

void __cdecl StandinSetSalesEventCallback(void *callback) {
    hostRecords.salesTable.callback = reinterpret_cast<EventCallback>(callback);
}

void __cdecl StandinSetEventResult(int32_t result) { host.eventResult = result; }

// A second call with the same name replaces the function. A null function is stored too, and
// ShellSystemFunction then answers null, just as for a name that was never set.
void __cdecl StandinSetSystemFunction(const char *name, void *function) {
    if (name != nullptr)
        host.systemFunctions[name] = function;
}

void __cdecl StandinSetAllocMode(int32_t mode) { host.allocMode = mode; }

void __cdecl StandinSetHeadersMissing(int32_t missing) { host.headersMissing = missing != 0; }

void __cdecl StandinSetQuiet(int32_t quiet) {
    host.quiet = quiet != 0;
    PauseGuard(host.quiet);
}

// Both switches are written on each call, so a test that changes one must pass the other's present
// value again.
void __cdecl StandinSetProfileFailures(int32_t readFails, int32_t writeFails) {
    host.profileReadFails = readFails != 0;
    host.profileWriteFails = writeFails != 0;
}

void __cdecl StandinSetSettingsFile(const char *path) {
    char full[MAX_PATH];
    // GetFullPathNameA returns 0 on failure, the length without the terminator on success, and the
    // size it needs when the buffer is too small. Only a length from 1 to MAX_PATH - 1 therefore
    // means that the buffer holds a path.
    const DWORD length = path != nullptr ? GetFullPathNameA(path, sizeof full, full, nullptr) : 0;
    // When no full path was obtained, the path is kept as given; null leaves it empty. A full path
    // goes on naming the same file if the current directory changes later.
    host.settingsPath = length > 0 && length < sizeof full ? full : (path != nullptr ? path : "");
}

const char *__cdecl StandinSettingsFile(void) {
    SettingsFilePath();
    return host.settingsPath.c_str();
}

void __cdecl StandinResetSettings(void) { DeleteFileA(SettingsFilePath().c_str()); }

// Returns 1 when the setting exists, even if its text was cut or no buffer was given, so a null
// value merely asks whether it is there. On 0 the buffer is left untouched.
int32_t __cdecl StandinReadSetting(const char *section, const char *key, char *value, int32_t size) {
    std::string text;
    if (section == nullptr || key == nullptr || !LoadSetting(section, key, text))
        return 0;
    if (value != nullptr && size > 0) {
        // Keeps one byte for the terminator. With size 4, "12345" is cut to "123", and "123" fits
        // whole with its terminator at index 3; size 1 gives an empty string.
        const std::size_t length = text.size() < static_cast<std::size_t>(size) ? text.size() : size - 1;
        std::memcpy(value, text.data(), length);
        value[length] = '\0';
    }
    return 1;
}

void __cdecl StandinWriteSetting(const char *section, const char *key, const char *value) {
    if (section != nullptr && key != nullptr && value != nullptr)
        StoreSetting(section, key, value);
}

// An item added under a key already in use replaces the earlier one, and null names are stored as
// empty strings.
void __cdecl StandinAddItem(int16_t keyHigh, int16_t keyLow, const char *name, const char *tillShortName) {
    host.items[{keyHigh, keyLow}] = StockItem{name ? name : "", tillShortName ? tillShortName : ""};
}

void __cdecl StandinSetCurrentItemKey(int16_t keyHigh, int16_t keyLow) {
    hostRecords.itemKey.high = keyHigh;
    hostRecords.itemKey.low = keyLow;
}

void __cdecl StandinCurrentItemKey(int16_t *keyHigh, int16_t *keyLow) {
    if (keyHigh != nullptr)
        *keyHigh = hostRecords.itemKey.high;
    if (keyLow != nullptr)
        *keyLow = hostRecords.itemKey.low;
}

void __cdecl StandinSetQuantityDecimals(int16_t decimals) {
    hostRecords.quantityFormat.quantityDecimals = decimals;
    AcceptHostRecord(QuantityFormatGuarded);
}

void __cdecl StandinSetAuxText(const char *text) {
    // Longer text is cut to AuxTextLength bytes. The terminator then goes to index AuxTextLength,
    // so the field needs one byte more than that.
    const std::size_t length = text == nullptr ? 0 : std::strlen(text) < AuxTextLength ? std::strlen(text) : AuxTextLength;
    // Null text has length 0 and must not reach memcpy, which may not be given a null pointer even
    // for no bytes.
    if (length > 0)
        std::memcpy(hostRecords.auxStored.uwagi1_40x1, text, length);
    hostRecords.auxStored.uwagi1_40x1[length] = '\0';
}

const char *__cdecl StandinAuxText(void) { return hostRecords.auxStored.uwagi1_40x1; }

// Adds to the end of the answers for this kind, so several can be lined up before the dialogs
// open.
void __cdecl StandinQueueAnswer(int32_t kind, int32_t answer) { host.answers[kind].push_back(answer); }

void __cdecl StandinSetDialogObserver(StandinDialogObserver observer) { host.observer = observer; }

int32_t __cdecl StandinCallCount(void) { return static_cast<int32_t>(host.calls.size()); }

// The index matches what StandinFailedCall returns: CallFails notes the size of this log at the
// failure, so with three calls logged it notes 3, the place of the next entry. The pointer leads
// into the log itself; copy the text before the log changes.
const char *__cdecl StandinCall(int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < host.calls.size() ? host.calls[index].c_str() : nullptr;
}

int32_t __cdecl StandinDialogCount(void) { return static_cast<int32_t>(host.dialogs.size()); }

// The caption and text point into the logged record and are not copied, so they must not be used
// after StandinClearLogs. On 0 the caller's structure is unchanged.
int32_t __cdecl StandinGetDialog(int32_t index, StandinDialog *dialog) {
    if (index < 0 || static_cast<std::size_t>(index) >= host.dialogs.size() || dialog == nullptr)
        return 0;
    const DialogRecord &record = host.dialogs[index];
    *dialog = StandinDialog{record.kind, record.caption.c_str(), record.text.c_str(), record.style,
                            record.flag, record.answer, record.scripted};
    return 1;
}

int32_t __cdecl StandinEventCount(void) { return static_cast<int32_t>(host.events.size()); }

int32_t __cdecl StandinGetEvent(int32_t index, StandinEvent *event) {
    if (index < 0 || static_cast<std::size_t>(index) >= host.events.size() || event == nullptr)
        return 0;
    *event = host.events[index];
    return 1;
}

int32_t __cdecl StandinFaultCount(void) { return static_cast<int32_t>(host.faults.size()); }

const char *__cdecl StandinFault(int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < host.faults.size() ? host.faults[index].sentence.c_str()
                                                                                : nullptr;
}

// An index out of range gives 0 here, where StandinFault gives null; StandinFaultCount tells which
// indexes are valid.
int32_t __cdecl StandinFaultCode(int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < host.faults.size() ? host.faults[index].code : 0;
}

int32_t __cdecl StandinLiveBlocks(void) { return static_cast<int32_t>(host.blocks.size()); }

void *__cdecl StandinRenderSlot(void) { return reinterpret_cast<void *>(hostRecords.renderSlot); }

void __cdecl StandinColumnDuringPrint(StandinColumn *column) {
    if (column != nullptr)
        *column = host.columnDuringPrint;
}

void __cdecl StandinColumnAfterPrint(StandinColumn *column) {
    if (column != nullptr)
        *column = host.columnAfterPrint;
}

void __cdecl StandinPrintResults(int32_t *beginResult, int32_t *endResult) {
    if (beginResult != nullptr)
        *beginResult = host.beginResult;
    if (endResult != nullptr)
        *endResult = host.endResult;
}

void __cdecl StandinReplaceHeaderArray(void) { RebuildHeaderArray(); }

// Returns the size of the whole fault log after the check, faults logged earlier included. To see
// what this check alone adds, compare with StandinFaultCount from before it.
int32_t __cdecl StandinCheckHostRecords(void) {
    CheckHostRecords();
    return static_cast<int32_t>(host.faults.size());
}

// Points into the host's own string, so copy the text if it must outlast the next change to it.
const char *__cdecl StandinLastPrintout(void) { return host.lastPrintout.c_str(); }

int32_t __cdecl StandinCallStdcall(const void *function, const uint32_t *arguments, int32_t count,
                                   int32_t *bytesRemoved) {
    return CallPlugin(function, arguments, count, nullptr, -1, bytesRemoved);
}

int32_t __cdecl StandinCallPluginEntry(const void *entry, intptr_t query, char *title) {
    return CallPluginEntry(entry, query, title);
}

} // extern "C"
