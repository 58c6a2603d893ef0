// Tables, their records and the stock item store: OpenTable, ReadRecord,
// EditRecord, the item key cells, LoadItem, and the tables' own event callback.
//
// Table 62 behaves like a record in a database: ReadRecord and EditRecord(-1)
// fetch the stored record into the buffer, EditRecord(1) stores the buffer.
// A change made to the buffer outside the EditRecord bracket is lost, and is
// recorded as a fault.
#include "standin/call_failures.h"
#include "standin/veltra_state.h"

#include <cstring>

using namespace standin;

namespace {

TableEditState *EditStateOf(int32_t table) {
    switch (table) {
    case StandinSalesTable: return &host.salesEdit;
    case StandinStockItemTable: return &host.itemEdit;
    case StandinAuxiliaryTable: return &host.auxEdit;
    default: return nullptr;
    }
}

void FetchAuxRecord() {
    host.auxBuffer = host.auxStored;
    host.auxEdit.lastFilled = Snapshot(&host.auxBuffer, sizeof host.auxBuffer);
}

void CheckAuxUntouchedOutsideEdit(const char *when) {
    if (!host.auxEdit.editOpen &&
        std::memcmp(&host.auxBuffer, host.auxEdit.lastFilled.data(), sizeof host.auxBuffer) != 0)
        Fault(std::string("table 62's record buffer was changed outside an edit (seen at ") + when + ")");
}

// A quiet host writes the item's texts alone and keeps no copy for the check
// after printing; StandinSetQuiet(0) takes that copy.
void FillItemRecord(const StockItem &item) {
    if (Recording())
        FillOwnBytes(&host.itemBuffer, sizeof host.itemBuffer, 0x49);
    std::strncpy(host.itemBuffer.name, item.name.c_str(), sizeof host.itemBuffer.name - 1);
    host.itemBuffer.name[item.name.size() < sizeof host.itemBuffer.name ? item.name.size()
                                                                        : sizeof host.itemBuffer.name - 1] = '\0';
    const std::size_t length = item.tillShortName.size() < TillShortNameChars ? item.tillShortName.size()
                                                                              : TillShortNameChars;
    std::memcpy(host.itemBuffer.tillShortName, item.tillShortName.data(), length);
    host.itemBuffer.tillShortName[length] = '\0';
    if (Recording())
        host.itemEdit.lastFilled = Snapshot(&host.itemBuffer, sizeof host.itemBuffer);
}

const StockItem *CurrentItem() {
    auto found = host.items.find({host.itemKey.high, host.itemKey.low});
    return found == host.items.end() ? nullptr : &found->second;
}

// What ReadRecord and EditRecord answer when the host cannot do what they ask.
constexpr int32_t FailedRecordCall = 2;

std::string TableText(const void *table) {
    const int32_t number = TableNumberOf(table);
    return number != 0 ? std::to_string(number) : std::string("?");
}

} // namespace

extern "C" {

TableObject *__stdcall OpenTable(int32_t tableNumber) {
    const bool fails = CallFails(StandinCallOpenTable);
    if (Recording())
        LogCall("OpenTable(" + std::to_string(tableNumber) + ")");
    if (fails)
        return nullptr;
    switch (tableNumber) {
    case StandinSalesTable: return host.tableMissing[0] ? nullptr : &host.salesTable;
    case StandinStockItemTable: return host.tableMissing[1] ? nullptr : &host.itemTable;
    case StandinAuxiliaryTable: return host.tableMissing[2] ? nullptr : &host.auxTable;
    default:
        Fault("OpenTable of unknown table " + std::to_string(tableNumber));
        return nullptr;
    }
}

// 255 reads the current record; the stand-in knows no other mode. 0 = done.
int32_t __stdcall ReadRecord(TableObject *table, int32_t mode) {
    const bool fails = CallFails(StandinCallReadRecord);
    if (Recording())
        LogCall("ReadRecord(" + TableText(table) + "," + std::to_string(mode) + ")");
    const int32_t number = TableNumberOf(table);
    if (number == 0 || mode != 255) {
        Fault("ReadRecord with " + std::string(number == 0 ? "an unknown table" : "an unknown mode"));
        return -1;
    }
    if (fails)
        return FailedRecordCall;
    if (number == StandinAuxiliaryTable) {
        CheckAuxUntouchedOutsideEdit("ReadRecord");
        FetchAuxRecord();
    } else if (number == StandinStockItemTable) {
        const StockItem *item = CurrentItem();
        if (item == nullptr)
            return 1;
        FillItemRecord(*item);
    }
    return 0;
}

// -1 begins an edit (and fetches the record afresh), 1 stores the buffer. 0 = done.
int32_t __stdcall EditRecord(int32_t mode, TableObject *table) {
    const bool fails = CallFails(StandinCallEditRecord);
    if (Recording())
        LogCall("EditRecord(" + std::to_string(mode) + "," + TableText(table) + ")");
    const int32_t number = TableNumberOf(table);
    TableEditState *edit = EditStateOf(number);
    if (edit == nullptr) {
        Fault("EditRecord with an unknown table");
        return -1;
    }
    if (mode == -1) {
        if (edit->editOpen)
            Fault("EditRecord(-1," + std::to_string(number) + ") while an edit is open");
        // A failed begin fetches nothing, and its edit stores nothing: the
        // plug-in, which need not look at the answer, may still write the
        // buffer until EditRecord(1).
        if (number == StandinAuxiliaryTable) {
            CheckAuxUntouchedOutsideEdit("EditRecord(-1)");
            if (!fails)
                FetchAuxRecord();
        }
        edit->editOpen = true;
        edit->storesNothing = fails;
        return fails ? FailedRecordCall : 0;
    }
    if (mode == 1) {
        if (!edit->editOpen) {
            Fault("EditRecord(1," + std::to_string(number) + ") without EditRecord(-1): nothing stored");
            return -1;
        }
        edit->editOpen = false;
        const bool storesNothing = fails || edit->storesNothing;
        edit->storesNothing = false;
        if (number == StandinAuxiliaryTable) {
            // Whatever lies outside uwagi1_40x1 is the host's, even inside the edit.
            CheckUnchanged("table 62's record buffer", &host.auxBuffer, host.auxEdit.lastFilled,
                           {{offsetof(AuxiliaryRecord, uwagi1_40x1), offsetof(AuxiliaryRecord, uwagi2_40x1)}});
            if (std::memchr(host.auxBuffer.uwagi1_40x1, 0, sizeof host.auxBuffer.uwagi1_40x1) == nullptr) {
                Fault("uwagi1_40x1 stored without a terminating zero within 41 bytes");
                host.auxBuffer.uwagi1_40x1[AuxTextLength] = '\0';
            }
            // What the buffer holds now was written within the edit; only
            // the database did not take it.
            if (storesNothing) {
                host.auxEdit.lastFilled = Snapshot(&host.auxBuffer, sizeof host.auxBuffer);
                return FailedRecordCall;
            }
            host.auxStored = host.auxBuffer;
            host.auxEdit.lastFilled = Snapshot(&host.auxBuffer, sizeof host.auxBuffer);
        }
        return storesNothing ? FailedRecordCall : 0;
    }
    Fault("EditRecord with unknown mode " + std::to_string(mode));
    return -1;
}

int16_t *__stdcall ItemKeyLow() {
    if (Recording())
        LogCall("ItemKeyLow");
    return &host.itemKey.low;
}

int16_t *__stdcall ItemKeyHigh() {
    if (Recording())
        LogCall("ItemKeyHigh");
    return &host.itemKey.high;
}

// (-1, 0) loads the item that the key cells select into table 49's buffer;
// non-zero when it did. An item that is not there leaves the buffer as it was.
int32_t __stdcall LoadItem(int32_t which, int32_t flags) {
    const bool fails = CallFails(StandinCallLoadItem);
    if (Recording())
        LogCall("LoadItem(" + std::to_string(which) + "," + std::to_string(flags) + ")");
    if (host.itemKey.guardAfterLow != ItemKeyGuard || host.itemKey.guardAfterHigh != ItemKeyGuard)
        Fault("damaged: the item key cells' neighbours (a write wider than 16 bits)");
    if (which != -1 || flags != 0) {
        Fault("LoadItem with arguments other than (-1, 0)");
        return 0;
    }
    if (fails)
        return 0;
    const StockItem *item = CurrentItem();
    if (item == nullptr)
        return 0;
    FillItemRecord(*item);
    return 1;
}

} // extern "C"

int32_t __stdcall standin::OwnTableEvent(int32_t event, uint32_t arg2, int32_t *lineCount,
                                         SalesLine **lines, uint32_t arg5, PrintColumnRecord *column,
                                         uint32_t arg7, uint32_t arg8, uint32_t arg9, uint32_t arg10,
                                         uint32_t arg11) {
    NoteFpuMode("the table's own event callback");
    if (!Recording())
        return host.eventResult;
    LogCall("TableEvent(" + std::to_string(event) + ")");
    host.events.push_back(StandinEvent{{static_cast<uint32_t>(event), arg2,
                                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lineCount)),
                                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lines)), arg5,
                                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(column)), arg7,
                                        arg8, arg9, arg10, arg11}});
    return host.eventResult;
}
