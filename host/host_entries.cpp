// The host entry points that both hosts answer alike, over the core's
// records: the tables and their records, the item key cells, the pointers
// into the printout's machinery, dates, styles and bounded copies. Each asks
// the shell, first thing, whether it fails (a host that runs out of what it
// needs), and tells the shell's call log of itself.
#include "host/host_core.h"

#include "host/text_builder.h"

namespace {

// What ReadRecord and EditRecord answer when the host cannot do what they ask.
constexpr int32_t FailedRecordCall = 2;

// One call for the log, its text built only where the shell keeps one;
// perLine: one of the calls a printout makes line by line, which a quiet
// shell does not log.
void Log(TextBuilder &text) { ShellLogCall(Terminated(text)); }

bool Logging(bool perLine) { return !perLine || ShellRecordsCalls(); }

void AppendTable(TextBuilder &text, const void *table) {
    const int32_t number = TableNumberOf(table);
    if (number != 0)
        AppendDecimal(text, number);
    else
        Append(text, "?");
}

void LogTwo(const char *entry, int32_t first, const void *table, bool tableFirst, int32_t second) {
    if (!Logging(true))
        return;
    TextBuilder text;
    Clear(text);
    Append(text, entry);
    Append(text, "(");
    if (tableFirst)
        AppendTable(text, table);
    else
        AppendDecimal(text, first);
    Append(text, ",");
    if (tableFirst)
        AppendDecimal(text, second);
    else
        AppendTable(text, table);
    Append(text, ")");
    Log(text);
}

void LogName(const char *entry, bool perLine) {
    if (Logging(perLine))
        ShellLogCall(entry);
}

const char *CurrentItem(const char **tillShortName) {
    const char *name = nullptr;
    return ShellFindItem(hostRecords.itemKey.high, hostRecords.itemKey.low, &name, tillShortName) ? name : nullptr;
}

} // namespace

extern "C" {

TableObject *__stdcall OpenTable(int32_t tableNumber) {
    const bool fails = ShellCallFails(HostCallOpenTable, tableNumber);
    if (Logging(true)) {
        TextBuilder text;
        Clear(text);
        Append(text, "OpenTable(");
        AppendDecimal(text, tableNumber);
        Append(text, ")");
        Log(text);
    }
    TableObject *table = TableObjectOf(tableNumber);
    if (table == nullptr)
        RaiseHostFault(FaultHostCallMisused, "OpenTable of an unknown table");
    return fails ? nullptr : table;
}

// 255 reads the current record; the host knows no other mode. 0 = done.
int32_t __stdcall ReadRecord(TableObject *table, int32_t mode) {
    const bool fails = ShellCallFails(HostCallReadRecord, 0);
    LogTwo("ReadRecord", 0, table, true, mode);
    const int32_t number = TableNumberOf(table);
    if (number == 0 || mode != 255) {
        RaiseHostFault(FaultHostCallMisused, "ReadRecord with an unknown table or mode");
        return -1;
    }
    if (fails)
        return FailedRecordCall;
    if (number == StandinAuxiliaryTable) {
        FetchAuxRecord();
    } else if (number == StandinStockItemTable) {
        const char *tillShortName = nullptr;
        const char *name = CurrentItem(&tillShortName);
        if (name == nullptr)
            return 1;
        FillItemRecord(name, tillShortName, !GuardPaused());
    }
    return 0;
}

// -1 begins an edit (and fetches the record afresh), 1 stores the buffer,
// after a look at every byte outside the field that the edit may change.
// A failed begin fetches nothing, and its edit stores nothing: the plug-in,
// which need not look at the answer, may still write the buffer until
// EditRecord(1). 0 = done.
int32_t __stdcall EditRecord(int32_t mode, TableObject *table) {
    const bool fails = ShellCallFails(HostCallEditRecord, 0);
    LogTwo("EditRecord", mode, table, false, 0);
    const int32_t number = TableNumberOf(table);
    bool *open = EditFlagOf(number);
    if (open == nullptr || (mode != -1 && mode != 1)) {
        RaiseHostFault(FaultHostCallMisused, "EditRecord with an unknown table or mode");
        return -1;
    }
    const bool aux = number == StandinAuxiliaryTable;
    if (mode == -1) {
        if (*open)
            RaiseHostFault(FaultHostCallMisused, "EditRecord(-1) while an edit is open");
        if (aux && !fails)
            FetchAuxRecord();
        *open = true;
        if (aux)
            hostRecords.auxEditStoresNothing = fails;
        return fails ? FailedRecordCall : 0;
    }
    if (!*open) {
        RaiseHostFault(FaultHostCallMisused, "EditRecord(1) without EditRecord(-1): nothing stored");
        return -1;
    }
    const bool storesNothing = fails || (aux && hostRecords.auxEditStoresNothing);
    if (aux) {
        StoreAuxRecord(!storesNothing);
        hostRecords.auxEditStoresNothing = false;
    }
    *open = false;
    return storesNothing ? FailedRecordCall : 0;
}

int16_t *__stdcall ItemKeyLow() {
    LogName("ItemKeyLow", true);
    return &hostRecords.itemKey.low;
}

int16_t *__stdcall ItemKeyHigh() {
    LogName("ItemKeyHigh", true);
    return &hostRecords.itemKey.high;
}

// (-1, 0) loads the item that the key cells select into table 49's buffer;
// non-zero when it did. An item that is not there leaves the buffer as it was.
int32_t __stdcall LoadItem(int32_t which, int32_t flags) {
    const bool fails = ShellCallFails(HostCallLoadItem, 0);
    if (Logging(true)) {
        TextBuilder text;
        Clear(text);
        Append(text, "LoadItem(");
        AppendDecimal(text, which);
        Append(text, ",");
        AppendDecimal(text, flags);
        Append(text, ")");
        Log(text);
    }
    CheckHostRecord(ItemKey);
    if (which != -1 || flags != 0) {
        RaiseHostFault(FaultHostCallMisused, "LoadItem with arguments other than (-1, 0)");
        return 0;
    }
    const char *tillShortName = nullptr;
    const char *name = CurrentItem(&tillShortName);
    if (fails || name == nullptr)
        return 0;
    FillItemRecord(name, tillShortName, !GuardPaused());
    return 1;
}

const char **__stdcall ColumnHeaders() {
    const bool fails = ShellCallFails(HostCallColumnHeaders, 0);
    LogName("ColumnHeaders", false);
    return fails ? nullptr : hostRecords.headers;
}

// Spelled through an alias: a calling convention written after the '*' of a
// pointer to a function pointer would attach to the pointed-to function.
using RenderSlotAddress = RenderCallback *;

RenderSlotAddress __stdcall ColumnRenderSlot() {
    LogName("ColumnRenderSlot", false);
    return &hostRecords.renderSlot;
}

QuantityFormatRecord *__stdcall QuantityFormat() {
    LogName("QuantityFormat", true);
    return &hostRecords.quantityFormat;
}

// Codes grow with the date: year, month and day in descending bit fields.
uint32_t __stdcall DateCode(const char *date) {
    if (Logging(false)) {
        TextBuilder text;
        Clear(text);
        Append(text, "DateCode(");
        Append(text, date != nullptr ? date : "null");
        Append(text, ")");
        Log(text);
    }
    if (date == nullptr)
        return hostRecords.buildDateCode;
    const uint32_t code = DateCodeOf(date);
    if (code == 0)
        RaiseHostFault(FaultHostCallMisused, "DateCode of a text that is no \"Mmm dd yyyy\" date");
    return code;
}

int32_t __stdcall StyleCode(int16_t *pair) {
    TextBuilder text;
    Clear(text);
    Append(text, "StyleCode(");
    if (pair == nullptr) {
        Append(text, "null)");
        Log(text);
        RaiseHostFault(FaultHostCallMisused, "StyleCode without a pair");
        return 0;
    }
    AppendDecimal(text, pair[0]);
    Append(text, ",");
    AppendDecimal(text, pair[1]);
    Append(text, ")");
    Log(text);
    return StandinStyleCodeResult;
}

// The limit travels in a 32-bit cell; only its low 16 bits count.
void __stdcall CopyBounded(char *destination, const char *source, uint32_t limitCell) {
    const uint32_t limit = limitCell & 0xFFFF;
    TextBuilder text;
    Clear(text);
    Append(text, "CopyBounded(");
    AppendDecimal(text, static_cast<int32_t>(limit));
    Append(text, ")");
    Log(text);
    if (destination == nullptr || source == nullptr) {
        RaiseHostFault(FaultHostCallMisused, "CopyBounded with a null text");
        return;
    }
    uint32_t length = 0;
    while (length < limit && source[length] != '\0')
        ++length;
    if (destination <= source) {
        for (uint32_t i = 0; i < length; ++i)
            destination[i] = source[i];
    } else {
        for (uint32_t i = length; i > 0; --i)
            destination[i - 1] = source[i - 1];
    }
    destination[length] = '\0';
}

} // extern "C"
