/*
 * Holds the host's records and compares them byte by byte with copies of what the host last wrote,
 * so that a change by the plug-in outside its permitted fields raises a fault. A call goes from
 * CallPlugin through the assembly stub, whose stored x87 state is checked, and then through a
 * guard pass over the records. Host code that changes a guarded record must check it first and
 * accept it afterwards, or the host's own change is told as damage. StartHostRecords must run
 * before any check, because it sets the header array's address and makes the first copies.
 */
#include "host/host_core.h"

#include "host/host_record_fill.h"
#include "host/text_builder.h"

extern "C" {
// host/stdcall_call.S reads the first and writes the other two (FNSTENV's
// cells: control, status, tags, ...); the check of what it stored is below.
uint32_t StandinFpuCallMode;
uint32_t StandinFpuBeforeCall[7];
uint32_t StandinFpuAfterCall[7];
int32_t __cdecl CallStdcallChecked(const void *function, const uint32_t *arguments, int32_t count,
                                   int32_t *bytesRemoved);
}

HostRecords hostRecords;

namespace {

// The fields that the plug-in may write: [from, to) of a record, at most two.
struct Writable {
    // Offsets from the record's start, with the end exclusive. An empty range such as {0, 0}
    // contains no offset, so a default Writable permits nothing.
    unsigned from[2], to[2];
};

// Makes one range as long as Field, starting at offset at; the second range stays empty.
template <typename Field>
constexpr Writable Only(unsigned at) {
    return {{at, 0}, {at + static_cast<unsigned>(sizeof(Field)), 0}};
}

// A guarded record, where it stands now, and the copy of what the host last
// wrote into it.
struct GuardedView {
    const char *name;
    // Neither pointer is owned. The copy must have room for size bytes, since a check or an
    // acceptance writes it in full.
    uint8_t *record;
    uint8_t *copy;
    unsigned size;
    Writable writable;
};

// Null while no print is guarded. ViewOf reads through it for the print records, so those may be
// asked for only while it is set.
PrintRecords *print;
// While set, checks return at once and leave the copies as they were, so the copies grow stale
// until PauseGuard(false) renews them.
bool paused;

// The copies of the records of fixed size.
uint8_t salesTableCopy[sizeof(TableObject)], itemTableCopy[sizeof(TableObject)], auxTableCopy[sizeof(TableObject)];
uint8_t salesRecordCopy[SalesRecordBytes], itemBufferCopy[sizeof(StockItemRecord)],
    auxBufferCopy[sizeof(AuxiliaryRecord)];
// headersCopy holds the pointers, not the texts: an exchanged header pointer is noticed, a text
// altered behind an unchanged pointer is not.
uint8_t itemKeyCopy[sizeof(ItemKeyCells)], headersCopy[HeaderCount * sizeof(const char *)],
    quantityFormatCopy[sizeof(QuantityFormatRecord)];
uint8_t columnCopy[sizeof(PrintColumnRecord)], definitionCopy[sizeof(ColumnDefinitionRecord)],
    formatCopy[sizeof(ColumnFormatRecord)], styleCopy[sizeof(ColumnStyleRecord)],
    attributesCopy[sizeof(ColumnAttributesRecord)], lineCountCopy[sizeof(int32_t)];

// The size comes from the pointed-to type, so the address of an array covers the whole array. For
// a record reached only through an element pointer, the view has to be built by hand, as for the
// headers and the lines.
template <typename Record>
GuardedView View(const char *name, Record *record, uint8_t *copy, Writable writable = {}) {
    return {name, reinterpret_cast<uint8_t *>(record), copy, static_cast<unsigned>(sizeof(Record)), writable};
}

// Built anew for each check, because the permitted fields depend on whether the auxiliary edit is
// open, and the print records' addresses on the current print.
GuardedView ViewOf(GuardedRecord which) {
    HostRecords &r = hostRecords;
    switch (which) {
    case SalesTableObject:
        return View("table 45's object", &r.salesTable, salesTableCopy,
                    Only<EventCallback>(offsetof(TableObject, callback)));
    case ItemTableObject: return View("table 49's object", &r.itemTable, itemTableCopy);
    case AuxTableObject: return View("table 62's object", &r.auxTable, auxTableCopy);
    case SalesRecordBuffer: return View("table 45's record buffer", &r.salesRecord, salesRecordCopy);
    case ItemBuffer: return View("the stock item buffer", &r.itemBuffer, itemBufferCopy);
    case AuxBuffer:
        // The text with its terminating zero may change only while the edit is open; with it
        // closed, any change in this buffer is damage.
        return View("table 62's record buffer", &r.auxBuffer, auxBufferCopy,
                    r.auxEditOpen ? Only<char[AuxTextLength + 1]>(offsetof(AuxiliaryRecord, uwagi1_40x1))
                                  : Writable{});
    case ItemKey: {
        GuardedView view = View("the item key cells' neighbours", &r.itemKey, itemKeyCopy);
        // The braces give both starts first and then both ends, not two pairs. Only low and high
        // may change; the guard values beside them catch a write wider than 16 bits.
        view.writable = {{offsetof(ItemKeyCells, low), offsetof(ItemKeyCells, high)},
                         {offsetof(ItemKeyCells, low) + sizeof(int16_t), offsetof(ItemKeyCells, high) + sizeof(int16_t)}};
        return view;
    }
    case HeaderArray:
        return {"the header array", reinterpret_cast<uint8_t *>(r.headers), headersCopy,
                static_cast<unsigned>(sizeof headersCopy),
                Only<const char *>(StandinQuantityHeaderIndex * sizeof(const char *))};
    case QuantityFormatGuarded: return View("the quantity format record", &r.quantityFormat, quantityFormatCopy);
    case Column:
        return View("the print column", &print->column, columnCopy,
                    Only<int16_t>(offsetof(PrintColumnRecord, columnCode)));
    case Definition: return View("the column definition", &print->definition, definitionCopy);
    case Format:
        return View("the column format", &print->format, formatCopy,
                    Only<int16_t>(offsetof(ColumnFormatRecord, formatFlags)));
    case Style:
        return View("the column style", &print->style, styleCopy,
                    Only<uint8_t>(offsetof(ColumnStyleRecord, styleCode)));
    case Attributes:
        return View("the column attributes", &print->attributes, attributesCopy,
                    Only<uint8_t>(offsetof(ColumnAttributesRecord, attributeCode)));
    case LineCount: return View("the line count", &print->lineCount, lineCountCopy);
    case Lines:
        // The size follows the room for lines, not the number in use, so writes into spare lines
        // are found too.
        return {"the document lines", reinterpret_cast<uint8_t *>(print->lines),
                reinterpret_cast<uint8_t *>(print->linesCopy),
                static_cast<unsigned>(print->lineRoom * sizeof(SalesLine)), {}};
    default:
        // LinePointers is taken by the default, which gives the switch a result for every value.
        return {"the line array", reinterpret_cast<uint8_t *>(print->linePointers),
                reinterpret_cast<uint8_t *>(print->linePointersCopy),
                static_cast<unsigned>(print->lineRoom * sizeof(SalesLine *)), {}};
    }
}

// Returns the first differing offset in [from, to), or to if there is none. Whole words are
// compared first; a word that differs leaves i at its start, and the byte loop finds the exact
// place. With a difference at byte 6, the word at 0 passes, the word at 4 stops the loop, and
// bytes 4, 5 and 6 are tried.
unsigned FirstDifference(const uint8_t *a, const uint8_t *b, unsigned from, unsigned to) {
    unsigned i = from;
    for (; i + 4 <= to; i += 4) {
        uint32_t x, y;
        // Copied rather than read through a uint32_t pointer, since neither the alignment nor the
        // type of the records is given.
        __builtin_memcpy(&x, a + i, 4);
        __builtin_memcpy(&y, b + i, 4);
        if (x != y)
            break;
    }
    for (; i < to; ++i)
        if (a[i] != b[i])
            return i;
    return to;
}

bool MayChange(const Writable &writable, unsigned at) {
    return (at >= writable.from[0] && at < writable.to[0]) || (at >= writable.from[1] && at < writable.to[1]);
}

// [from, to) of the record compared with its copy, then taken as written.
void CheckBytes(const GuardedView &view, unsigned from, unsigned to) {
    for (unsigned at = from;; ++at) {
        at = FirstDifference(view.record, view.copy, at, to);
        if (at == to)
            break;
        // A permitted difference only moves the search to the next byte; damage behind it in the
        // same record is still found.
        if (MayChange(view.writable, at))
            continue;
        TextBuilder sentence;
        Clear(sentence);
        Append(sentence, "damaged: ");
        Append(sentence, view.name);
        Append(sentence, " at +");
        AppendDecimal(sentence, static_cast<int32_t>(at));
        RaiseHostFault(FaultRecordOutsideFields, Terminated(sentence));
        // One fault per record and check: the first damaged offset stands for the rest.
        break;
    }
    // Done after damage as well, so the same damage is not told again at the next check. It also
    // takes over the permitted changes.
    __builtin_memcpy(view.copy + from, view.record + from, to - from);
}

// Relies on the order of GuardedRecord: the records of fixed size come before FirstPrintRecord,
// those of a print from there up to GuardedCount.
int GuardedNow() { return print != nullptr ? GuardedCount : FirstPrintRecord; }

int32_t __stdcall OwnTableEvent(int32_t event, uint32_t arg2, int32_t *lineCount, SalesLine **lines,
                                uint32_t arg5, PrintColumnRecord *column, uint32_t arg7, uint32_t arg8,
                                uint32_t arg9, uint32_t arg10, uint32_t arg11) {
    // Comes before the other work, so that the control word read is the one the caller left.
    CheckHostFunctionMode("the table's own event callback");
    // The order of the cells is the order of the parameters; pointers travel as 32-bit values.
    const uint32_t arguments[11] = {static_cast<uint32_t>(event),
                                    arg2,
                                    static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lineCount)),
                                    static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lines)),
                                    arg5,
                                    static_cast<uint32_t>(reinterpret_cast<uintptr_t>(column)),
                                    arg7,
                                    arg8,
                                    arg9,
                                    arg10,
                                    arg11};
    return ShellOwnTableEvent(arguments);
}

void InitTable(TableObject &table, int32_t number, int16_t version, void *record) {
    // The fill covers the whole object, so it must come before the fields are set.
    FillOwnBytes(&table, sizeof table, static_cast<uint8_t>(number));
    table.version = version;
    table.recordBuffer = static_cast<uint8_t *>(record);
    table.callback = &OwnTableEvent;
}

// The parts are joined without separators, so what has to bring its own spaces at both ends.
void ControlWordFault(const char *who, const char *what, uint16_t found) {
    TextBuilder sentence;
    Clear(sentence);
    Append(sentence, who);
    Append(sentence, what);
    AppendShortHex(sentence, found);
    Append(sentence, " instead of the host's ");
    AppendShortHex(sentence, static_cast<uint16_t>(StandinFpuCallMode));
    RaiseHostFault(FaultControlWordChanged, Terminated(sentence));
}

} // namespace

// ---- State and guard ------------------------------------------------------------

void StartHostRecords(const char **headerArray) {
    HostRecords &r = hostRecords;
    // Also closes the three edit flags, which ViewOf and CheckEditsClosed read.
    r = HostRecords{};
    InitTable(r.salesTable, StandinSalesTable, StandinDefaultSalesTableVersion, r.salesRecord);
    InitTable(r.itemTable, StandinStockItemTable, StandinStockItemTableVersion, &r.itemBuffer);
    InitTable(r.auxTable, StandinAuxiliaryTable, StandinAuxiliaryTableVersion, &r.auxBuffer);
    FillOwnBytes(r.salesRecord, sizeof r.salesRecord, SalesRecordSeed);
    // No item is loaded yet: the buffer holds leftovers with empty texts.
    FillOwnBytes(&r.itemBuffer, sizeof r.itemBuffer, ItemRecordSeed);
    r.itemBuffer.name[0] = '\0';
    r.itemBuffer.tillShortName[0] = '\0';
    FillOwnBytes(&r.auxStored, sizeof r.auxStored, StoredAuxRecordSeed);
    r.auxStored.uwagi1_40x1[0] = '\0';
    CopyText(r.auxStored.uwagi2_40x1, StandinSecondAuxFieldText, sizeof r.auxStored.uwagi2_40x1);
    FillOwnBytes(&r.auxBuffer, sizeof r.auxBuffer, AuxBufferSeed);
    r.itemKey = {StandinDefaultItemKeyLow, ItemKeyGuard, StandinDefaultItemKeyHigh, ItemKeyGuard};
    // The array stays the caller's. It needs room for HeaderCount pointers and must live as long
    // as the guard runs; entries beyond the given texts become null.
    r.headers = headerArray;
    for (int i = 0; i < HeaderCount; ++i)
        r.headers[i] = i < static_cast<int>(sizeof StandinHeaderTexts / sizeof StandinHeaderTexts[0])
                           ? StandinHeaderTexts[i]
                           : nullptr;
    FillOwnBytes(&r.quantityFormat, sizeof r.quantityFormat, QuantityFormatSeed);
    r.quantityFormat.quantityDecimals = 3;
    r.buildDateCode = DateCodeOf(StandinDefaultBuildDate);
    r.hostFlags = StandinDefaultHostFlags;
    // Must be null before the loop below, which accepts only the records of fixed size. The loop
    // comes last because the copies have to show the finished records.
    print = nullptr;
    paused = false;
    for (int which = 0; which < FirstPrintRecord; ++which)
        AcceptHostRecord(static_cast<GuardedRecord>(which));
}

// Takes the record as it stands, without comparing: any damage not yet checked for is lost. It
// works while the guard is paused too.
void AcceptHostRecord(GuardedRecord which) {
    const GuardedView view = ViewOf(which);
    __builtin_memcpy(view.copy, view.record, view.size);
}

// Besides comparing, a check brings the copy up to date, so permitted changes are part of the copy
// from then on.
void CheckHostRecord(GuardedRecord which) {
    if (paused)
        return;
    const GuardedView view = ViewOf(which);
    CheckBytes(view, 0, view.size);
}

void GuardHostRecords(int32_t touchedLine) {
    if (paused)
        return;
    // A touchedLine outside the room, such as -1, means that all lines are compared.
    const bool oneLine = print != nullptr && touchedLine >= 0 && touchedLine < print->lineRoom;
    for (int which = 0; which < GuardedNow(); ++which) {
        if (oneLine && (which == Lines || which == LinePointers)) {
            const GuardedView view = ViewOf(static_cast<GuardedRecord>(which));
            const unsigned each = view.size / static_cast<unsigned>(print->lineRoom);
            CheckBytes(view, each * static_cast<unsigned>(touchedLine), each * static_cast<unsigned>(touchedLine + 1));
        } else {
            CheckHostRecord(static_cast<GuardedRecord>(which));
        }
    }
    GuardShellRecords();
}

// Null ends the guarding, with a last check made while print still points to the old records.
// Other records replace the current ones without that check. They must stay alive until null is
// passed.
void GuardPrintRecords(PrintRecords *records) {
    if (records == nullptr && print != nullptr && !paused)
        for (int which = FirstPrintRecord; which < GuardedCount; ++which)
            CheckHostRecord(static_cast<GuardedRecord>(which));
    print = records;
    if (print != nullptr)
        for (int which = FirstPrintRecord; which < GuardedCount; ++which)
            AcceptHostRecord(static_cast<GuardedRecord>(which));
}

void PauseGuard(bool pausedFromNow) {
    // Whatever changed during the pause counts as the host's own writing. Without this step the
    // next check would tell it as damage.
    if (paused && !pausedFromNow)
        for (int which = 0; which < GuardedNow(); ++which)
            AcceptHostRecord(static_cast<GuardedRecord>(which));
    paused = pausedFromNow;
}

bool GuardPaused() { return paused; }

// ---- Calls into the plug-in ------------------------------------------------------

int32_t CallPlugin(const void *function, const uint32_t *arguments, int32_t count, const char *what,
                   int32_t touchedLine, int32_t *bytesRemoved) {
    int32_t removed = 0;
    const int32_t result = CallStdcallChecked(function, arguments, count, &removed);
    // A stdcall function removes its own arguments, 4 bytes each: 44 for eleven. A cdecl function
    // would remove 0. With what null the count is not judged, and the caller can look at
    // bytesRemoved instead.
    if (what != nullptr && removed != 4 * count) {
        TextBuilder sentence;
        Clear(sentence);
        Append(sentence, what);
        Append(sentence, " removed ");
        AppendDecimal(sentence, removed);
        Append(sentence, " argument bytes instead of ");
        AppendDecimal(sentence, 4 * count);
        RaiseHostFault(FaultHostCallMisused, Terminated(sentence));
    }
    if (bytesRemoved != nullptr)
        *bytesRemoved = removed;
    // Checked before the result is handed on, so that damage is told next to the call that did it.
    GuardHostRecords(touchedLine);
    return result;
}

int32_t CallPluginEntry(const void *entry, intptr_t query, char *title) {
    constexpr char GuardByte = static_cast<char>(0xA5);
    // The title buffer, and bytes after it that a longer title would change.
    static struct {
        char text[TitleBufferBytes];
        char after[16];
    } buffer;
    // The buffer is static and keeps the last call's bytes, so it is cleared each time. A nested
    // call would overwrite it.
    for (char &c : buffer.text)
        c = '\0';
    for (char &c : buffer.after)
        c = GuardByte;
    // Query 0 passes a null title pointer; the caller's title then comes out empty.
    const uint32_t arguments[2] = {static_cast<uint32_t>(query),
                                   query == 0 ? 0u : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer.text))};
    const int32_t result = CallPlugin(entry, arguments, 2, "PluginEntry", -1, nullptr);
    for (const char c : buffer.after)
        if (c != GuardByte) {
            RaiseHostFault(FaultRecordOutsideFields, "damaged: the bytes after PluginEntry's 64-byte title buffer");
            break;
        }
    // A title that fills the buffer without a zero is cut by its last byte, so the copy finds an
    // end. The caller's title needs TitleBufferBytes of room.
    buffer.text[TitleBufferBytes - 1] = '\0';
    if (title != nullptr)
        CopyText(title, buffer.text, TitleBufferBytes);
    return result;
}

// ---- The x87 check after each call (host/stdcall_call.S calls it) --------------

namespace {

enum FpuEnvironmentCell { ControlCell = 0, StatusCell = 1, TagCell = 2 };
// In the 32-bit environment that FNSTENV stores, these three registers fill only the low half of
// their cells; the upper half is reserved and must not be compared.
uint16_t Cell(const uint32_t *environment, FpuEnvironmentCell cell) {
    return static_cast<uint16_t>(environment[cell]);
}

// Bits 11 to 13 of the status word. One push onto an empty stack moves the top from 0 to 7.
int32_t StackTop(uint16_t status) { return (status >> 11) & 7; }

} // namespace

// The three checks are independent, so one call can raise several faults.
extern "C" void __cdecl StandinCheckFpuAfterCall(void) {
    const uint16_t control = Cell(StandinFpuAfterCall, ControlCell);
    const uint16_t status = Cell(StandinFpuAfterCall, StatusCell);
    const uint16_t statusBefore = Cell(StandinFpuBeforeCall, StatusCell);
    const uint16_t tags = Cell(StandinFpuAfterCall, TagCell);
    const uint16_t tagsBefore = Cell(StandinFpuBeforeCall, TagCell);
    TextBuilder sentence;
    if (control != static_cast<uint16_t>(StandinFpuCallMode))
        ControlWordFault("the plug-in", " returned with the x87 control word ", control);
    // The x87 unit keeps these flags set until they are cleared, so one raised anywhere during the
    // call is still seen here.
    if ((status & X87StickyFlags) != 0) {
        Clear(sentence);
        Append(sentence, "the plug-in returned with the x87 exception flags ");
        AppendShortHex(sentence, status & X87StickyFlags);
        Append(sentence, " set, which were clear when it was called");
        RaiseHostFault(FaultStickyFlagsChanged, Terminated(sentence));
    }
    // The top alone is not enough: eight pushes bring it back to where it was, and freeing a
    // register does not move it. The tags show both.
    if (StackTop(status) != StackTop(statusBefore) || tags != tagsBefore) {
        Clear(sentence);
        Append(sentence, "the plug-in left the x87 stack unbalanced (top ");
        AppendDecimal(sentence, StackTop(status));
        Append(sentence, ", tags ");
        AppendShortHex(sentence, tags);
        Append(sentence, "; before the call top ");
        AppendDecimal(sentence, StackTop(statusBefore));
        Append(sentence, ", tags ");
        AppendShortHex(sentence, tagsBefore);
        Append(sentence, ")");
        RaiseHostFault(FaultFpuStackUnbalanced, Terminated(sentence));
    }
}

uint16_t CheckHostFunctionMode(const char *function) {
    uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    // A mode of 0, the value before one is set, turns the comparison off; the control word is
    // recorded and returned all the same.
    if (StandinFpuCallMode != 0 && control != static_cast<uint16_t>(StandinFpuCallMode))
        ControlWordFault(function, " ran under the x87 control word ", control);
    hostRecords.fpuModeSeen = control;
    return control;
}

// ---- Tables and records -----------------------------------------------------------

EventCallback OwnTableEventCallback() { return &OwnTableEvent; }

namespace {

// The three tables' slots, in the order of their numbers.
const int32_t TableNumbers[3] = {StandinSalesTable, StandinStockItemTable, StandinAuxiliaryTable};

// Gives -1 for any other number, which TableObjectOf and EditFlagOf turn into null.
int TableSlot(int32_t tableNumber) {
    for (int slot = 0; slot < 3; ++slot)
        if (TableNumbers[slot] == tableNumber)
            return slot;
    return -1;
}

TableObject *Tables(int slot) {
    // The order must match TableNumbers, as must the flags in EditFlagOf, because a slot indexes
    // all three.
    TableObject *const tables[3] = {&hostRecords.salesTable, &hostRecords.itemTable, &hostRecords.auxTable};
    return tables[slot];
}

} // namespace

// Compares addresses only and never reads through the pointer; 0 means none of the three tables.
int32_t TableNumberOf(const void *table) {
    for (int slot = 0; slot < 3; ++slot)
        if (table == Tables(slot))
            return TableNumbers[slot];
    return 0;
}

TableObject *TableObjectOf(int32_t tableNumber) {
    const int slot = TableSlot(tableNumber);
    return slot < 0 ? nullptr : Tables(slot);
}

bool *EditFlagOf(int32_t tableNumber) {
    bool *const flags[3] = {&hostRecords.salesEditOpen, &hostRecords.itemEditOpen, &hostRecords.auxEditOpen};
    const int slot = TableSlot(tableNumber);
    return slot < 0 ? nullptr : flags[slot];
}

void FetchAuxRecord() {
    // Checked before the copy below overwrites the buffer and, with it, the traces of damage.
    // Edits not stored are lost here.
    CheckHostRecord(AuxBuffer);
    hostRecords.auxBuffer = hostRecords.auxStored;
    AcceptHostRecord(AuxBuffer);
}

void StoreAuxRecord(bool store) {
    HostRecords &r = hostRecords;
    // Text changes not yet taken over pass only while auxEditOpen is still set, so the flag has to
    // be cleared after this call.
    CheckHostRecord(AuxBuffer);
    bool terminated = false;
    for (unsigned i = 0; i <= AuxTextLength; ++i)
        terminated = terminated || r.auxBuffer.uwagi1_40x1[i] == '\0';
    // Tested even when nothing is to be stored. The zero goes into the last permitted byte, so
    // that later readers of the text find an end.
    if (!terminated) {
        RaiseHostFault(FaultRecordOutsideFields, "uwagi1_40x1 stored without a terminating zero within 41 bytes");
        r.auxBuffer.uwagi1_40x1[AuxTextLength] = '\0';
    }
    if (store)
        r.auxStored = r.auxBuffer;
    // Takes the zero written above into the copy; with the edit closed it would otherwise be told
    // as damage.
    AcceptHostRecord(AuxBuffer);
}

// With whole false only the two texts are replaced, and the record is neither checked nor
// accepted: the caller must accept ItemBuffer itself or have the guard paused.
void FillItemRecord(const char *name, const char *tillShortName, bool whole) {
    StockItemRecord &record = hostRecords.itemBuffer;
    // A damage that the fill would hide is told first.
    if (whole)
        CheckHostRecord(ItemBuffer);
    if (whole)
        FillOwnBytes(&record, sizeof record, ItemRecordSeed);
    CopyText(record.name, name, sizeof record.name);
    CopyText(record.tillShortName, tillShortName, sizeof record.tillShortName);
    if (whole)
        AcceptHostRecord(ItemBuffer);
}

void CheckEditsClosed() {
    const HostRecords &r = hostRecords;
    if (r.salesEditOpen || r.itemEditOpen || r.auxEditOpen)
        RaiseHostFault(FaultHostCallMisused, "an edit was left open");
}

// ---- Values --------------------------------------------------------------------------

uint32_t DateCodeOf(const char *date) {
    // Reads a date in the form of __DATE__, 11 characters long, and gives 0 for anything else.
    // "Mar  5 2024" becomes 2024 * 512 + 3 * 32 + 5 = 1036389.
    static constexpr char Months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (date == nullptr || TextLength(date) != 11 || date[3] != ' ' || date[6] != ' ')
        return 0;
    int month = 0;
    // Case counts. "Mar" matches at m = 2, offset 6 of the names, and gives month 3.
    for (int m = 0; m < 12; ++m)
        if (date[0] == Months[3 * m] && date[1] == Months[3 * m + 1] && date[2] == Months[3 * m + 2])
            month = m + 1;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The day is two characters: "22", " 2" or "02".
    if (month == 0 || !(digit(date[4]) || date[4] == ' ') || !digit(date[5]))
        return 0;
    const int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    int year = 0;
    for (int i = 7; i < 11; ++i) {
        if (!digit(date[i]))
            return 0;
        year = year * 10 + (date[i] - '0');
    }
    if (day < 1 || day > 31 || year < 1)
        return 0;
    // The day needs 5 bits and the month 4, so the fields do not overlap and later dates give
    // larger codes. The year is at least 1, so no valid date gives 0.
    return (static_cast<uint32_t>(year) << 9) | (static_cast<uint32_t>(month) << 5) | static_cast<uint32_t>(day);
}
