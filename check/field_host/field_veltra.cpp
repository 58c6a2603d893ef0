// The host module: the tables 45, 49 and 62 with their records, the stock
// items of the document, the header array, the render slot, a settings store
// in memory, and the entry points that the plug-in binds (frame/host_entries.txt
// gives the list, and the link fails for one that is missing here). The
// answers are the Wine stand-in's (standin/), wherever the printout could
// show them.
//
// The guard: every record that the plug-in can reach has a copy of what the
// host last wrote into it. After every call into the plug-in, and where the
// host itself reads or stores a record, each record is compared with its copy
// outside the fields that the plug-in may write; a difference is a fault, and
// the record as found becomes the copy, so that one damage is told once.
#include "check/field_host/field_host.h"

#include "check/field_host/check_documents.h"
#include "host/host_record_fill.h"

#include <stdarg.h>
#include <windows.h>

extern "C" {
// host/stdcall_call.S, the Wine stand-in's checked call, reads the first
// and writes the other two; the check of what it stored is below.
uint32_t StandinFpuCallMode;
uint32_t StandinFpuBeforeCall[7];
uint32_t StandinFpuAfterCall[7];
int32_t __cdecl CallStdcallChecked(const void *function, const uint32_t *arguments, int32_t count,
                                   int32_t *bytesRemoved);
}

namespace {

constexpr int HeaderCount = 16;
constexpr int MostBlocks = 256;
constexpr int MostSettings = 8;
constexpr int SettingNameBytes = 32;
constexpr uint32_t ProfileStatusNoise = 0x7E570000; // the upper half of a 16-bit status, as the stand-in's
constexpr int16_t ItemKeyGuard = 0x6B6B;
constexpr uint8_t FreshBlockByte = 0xCD;

// The item key cells, each followed by a guard that a write wider than 16
// bits would change.
struct ItemKeyCells {
    int16_t low;
    int16_t guardAfterLow;
    int16_t high;
    int16_t guardAfterHigh;
};

struct Setting {
    char section[SettingNameBytes];
    char key[SettingNameBytes];
    int32_t value;
    bool used;
};

// A record and the copy of what the host last wrote into it.
struct Guarded {
    const char *name;
    void *record;
    uint8_t *copy;
    unsigned size;
};

// ---- The host's state: one instance, zero at load ---------------------------

TableObject salesTable, itemTable, auxTable;
uint8_t salesRecord[256];
StockItemRecord itemBuffer;
AuxiliaryRecord auxBuffer;
AuxiliaryRecord auxStored; // the record as the database holds it
bool salesEditOpen, itemEditOpen, auxEditOpen;
ItemKeyCells itemKey;
const char *headers[HeaderCount];
RenderCallback renderSlot;
QuantityFormatRecord quantityFormat;
PrintRecords print;
bool printGuarded;
const FieldItem *items;
int itemCount;
void *blocks[MostBlocks];
int blockCount;
Setting settings[MostSettings];

// The copies, one for each guarded record.
uint8_t salesTableCopy[sizeof salesTable], itemTableCopy[sizeof itemTable], auxTableCopy[sizeof auxTable];
uint8_t salesRecordCopy[sizeof salesRecord], itemBufferCopy[sizeof itemBuffer], auxBufferCopy[sizeof auxBuffer];
uint8_t itemKeyCopy[sizeof itemKey], headersCopy[sizeof headers], quantityFormatCopy[sizeof quantityFormat];
uint8_t columnCopy[sizeof print.column], definitionCopy[sizeof print.definition];
uint8_t formatCopy[sizeof print.format], styleCopy[sizeof print.style], attributesCopy[sizeof print.attributes];
uint8_t linesCopy[sizeof print.lines], linePointersCopy[sizeof print.linePointers],
    lineCountCopy[sizeof print.lineCount];

enum GuardedRecord {
    SalesTableObject, ItemTableObject, AuxTableObject, SalesRecord, ItemBuffer, AuxBuffer, ItemKey,
    HeaderArray, QuantityFormatRecordGuard, FirstPrintRecord, Column = FirstPrintRecord, Definition, Format,
    Style, Attributes, Lines, LinePointers, LineCount, GuardedCount
};

const Guarded guarded[GuardedCount] = {
    {"table 45's object", &salesTable, salesTableCopy, sizeof salesTable},
    {"table 49's object", &itemTable, itemTableCopy, sizeof itemTable},
    {"table 62's object", &auxTable, auxTableCopy, sizeof auxTable},
    {"table 45's record buffer", salesRecord, salesRecordCopy, sizeof salesRecord},
    {"the stock item buffer", &itemBuffer, itemBufferCopy, sizeof itemBuffer},
    {"table 62's record buffer", &auxBuffer, auxBufferCopy, sizeof auxBuffer},
    {"the item key cells' neighbours", &itemKey, itemKeyCopy, sizeof itemKey},
    {"the header array", headers, headersCopy, sizeof headers},
    {"the quantity format record", &quantityFormat, quantityFormatCopy, sizeof quantityFormat},
    {"the print column", &print.column, columnCopy, sizeof print.column},
    {"the column definition", &print.definition, definitionCopy, sizeof print.definition},
    {"the column format", &print.format, formatCopy, sizeof print.format},
    {"the column style", &print.style, styleCopy, sizeof print.style},
    {"the column attributes", &print.attributes, attributesCopy, sizeof print.attributes},
    {"the document lines", print.lines, linesCopy, sizeof print.lines},
    {"the line array", print.linePointers, linePointersCopy, sizeof print.linePointers},
    {"the line count", &print.lineCount, lineCountCopy, sizeof print.lineCount},
};

// The fields that the plug-in may write: [from, to) of a record, at most two.
struct Writable {
    unsigned from[2], to[2];
};

Writable WritableFields(GuardedRecord which) {
    switch (which) {
    case SalesTableObject: return {{0x68, 0}, {0x6C, 0}}; // the event callback
    case AuxBuffer:                                      // uwagi1_40x1, inside its edit
        return auxEditOpen ? Writable{{63, 0}, {63 + AuxTextLength + 1, 0}} : Writable{};
    case ItemKey: return {{0, 4}, {2, 6}};                // the two key cells
    case HeaderArray:
        return {{StandinQuantityHeaderIndex * 4, 0}, {StandinQuantityHeaderIndex * 4 + 4, 0}};
    case Column: return {{30, 0}, {32, 0}};               // columnCode
    case Format: return {{6, 0}, {8, 0}};                 // formatFlags
    case Style: case Attributes: return {{3, 0}, {4, 0}}; // styleCode, attributeCode
    default: return {};
    }
}

void CopyBytes(void *to, const void *from, unsigned count) {
    auto *target = static_cast<uint8_t *>(to);
    const auto *source = static_cast<const uint8_t *>(from);
    for (unsigned i = 0; i < count; ++i)
        target[i] = source[i];
}

// The host has written the record: what it holds now is the copy.
void Accept(GuardedRecord which) { CopyBytes(guarded[which].copy, guarded[which].record, guarded[which].size); }

// A record compared with its copy outside the fields that the plug-in may write.
void CheckRecord(GuardedRecord which) {
    const Guarded &record = guarded[which];
    const Writable writable = WritableFields(which);
    const auto *bytes = static_cast<const uint8_t *>(record.record);
    for (unsigned i = 0; i < record.size; ++i) {
        const bool mayChange = (i >= writable.from[0] && i < writable.to[0]) ||
                               (i >= writable.from[1] && i < writable.to[1]);
        if (!mayChange && bytes[i] != record.copy[i]) {
            TextBuilder detail;
            Clear(detail);
            Append(detail, "damaged: ");
            Append(detail, record.name);
            Append(detail, " at +");
            AppendDecimal(detail, static_cast<int32_t>(i));
            AppendBytes(detail, "", 1);
            Fault(FaultRecordOutsideFields, detail.bytes);
            break;
        }
    }
    Accept(which);
}

void CheckRecords() {
    for (int which = 0; which < (printGuarded ? GuardedCount : FirstPrintRecord); ++which)
        CheckRecord(static_cast<GuardedRecord>(which));
}

void CopyText(char *to, const char *from, unsigned room) {
    unsigned i = 0;
    for (; from[i] != '\0' && i + 1 < room; ++i)
        to[i] = from[i];
    to[i] = '\0';
}

bool SameText(const char *a, const char *b) { return lstrcmpA(a, b) == 0; }

int32_t TableNumberOf(const void *table) {
    return table == &salesTable ? StandinSalesTable
           : table == &itemTable ? StandinStockItemTable
           : table == &auxTable  ? StandinAuxiliaryTable
                                 : 0;
}

bool *EditFlagOf(int32_t table) {
    return table == StandinSalesTable       ? &salesEditOpen
           : table == StandinStockItemTable ? &itemEditOpen
           : table == StandinAuxiliaryTable ? &auxEditOpen
                                            : nullptr;
}

void InitTable(TableObject &table, uint8_t seed, int16_t version, void *record);

int32_t __stdcall OwnTableEvent(int32_t, uint32_t, int32_t *, SalesLine **, uint32_t, PrintColumnRecord *, uint32_t,
                                uint32_t, uint32_t, uint32_t, uint32_t);

void InitTable(TableObject &table, uint8_t seed, int16_t version, void *record) {
    FillOwnBytes(&table, sizeof table, seed);
    table.version = version;
    table.recordBuffer = static_cast<uint8_t *>(record);
    table.callback = &OwnTableEvent;
}

void ControlWordFault(const char *who, const char *what, uint16_t found) {
    TextBuilder detail;
    Clear(detail);
    Append(detail, who);
    Append(detail, what);
    AppendShortHex(detail, found);
    Append(detail, " instead of the host's ");
    AppendShortHex(detail, StandinFpuCallMode);
    AppendBytes(detail, "", 1);
    Fault(FaultControlWordChanged, detail.bytes);
}

// The control word that a host function finds must be the host's: the
// plug-in calls it outside its own mode.
void CheckModeOf(const char *function) {
    uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    if (StandinFpuCallMode != 0 && control != static_cast<uint16_t>(StandinFpuCallMode))
        ControlWordFault(function, " ran under the x87 control word ", control);
}

const FieldItem *CurrentItem() {
    for (int i = 0; i < itemCount; ++i)
        if (items[i].keyHigh == itemKey.high && items[i].keyLow == itemKey.low)
            return &items[i];
    return nullptr;
}

void FillItemRecord(const FieldItem &item) {
    FillOwnBytes(&itemBuffer, sizeof itemBuffer, 0x49);
    CopyText(itemBuffer.name, item.name, sizeof itemBuffer.name);
    CopyText(itemBuffer.tillShortName, item.tillShortName, sizeof itemBuffer.tillShortName);
    Accept(ItemBuffer);
}

// Table 62 as a record in a database: fetching it checks first that the
// buffer was not changed outside an edit.
void FetchAuxRecord() {
    CheckRecord(AuxBuffer);
    auxBuffer = auxStored;
    Accept(AuxBuffer);
}

Setting *FindSetting(const char *section, const char *key) {
    for (Setting &setting : settings)
        if (setting.used && lstrcmpiA(setting.section, section) == 0 && lstrcmpiA(setting.key, key) == 0)
            return &setting;
    return nullptr;
}

void ShowDialog(const char *head, const char *caption, const char *headAfterCaption, int32_t number,
                const char *text, bool systemText, const char *answerHead, int32_t answer) {
    TextBuilder out;
    Clear(out);
    Append(out, head);
    if (caption != nullptr) {
        if (systemText)
            AppendCp1250AsUtf8(out, caption, true);
        else
            AppendMazoviaAsUtf8(out, caption, TextLength(caption), true);
    }
    Append(out, headAfterCaption);
    if (number >= 0)
        AppendShortHex(out, static_cast<uint32_t>(number));
    Append(out, "]\n    ");
    // The text indented as a block, each of its lines by four spaces.
    const char *at = text != nullptr ? text : "";
    for (; *at != '\0'; ++at) {
        if (systemText) {
            const char one[2] = {*at, '\0'};
            AppendCp1250AsUtf8(out, one, true);
        } else {
            AppendMazoviaAsUtf8(out, at, 1, true);
        }
        if (*at == '\n')
            Append(out, "    ");
    }
    Append(out, "\n");
    Append(out, answerHead);
    AppendDecimal(out, answer);
    Append(out, "\n");
    Write(out);
}

// A message box without an answer given presses its type's first button,
// except that a retry box cancels, so that no loop waits forever.
int32_t FirstButtonOf(uint32_t type) {
    switch (type & 0xF) {
    case 0: case 1: return 1;
    case 2: return 3;
    case 3: case 4: return 6;
    default: return 2;
    }
}

int32_t __stdcall FieldMessageBox(void *, const char *text, const char *caption, uint32_t type) {
    const int32_t answer = FirstButtonOf(type);
    ShowDialog("[MessageBoxA \"", caption != nullptr ? caption : "", "\", type ", static_cast<int32_t>(type), text,
               true, "    -> ", answer);
    return answer;
}

// The date code of "Mmm dd yyyy", or 0 when the text is not such a date:
// year, month and day in descending bit fields.
uint32_t DateCodeOf(const char *date) {
    static constexpr char Months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (date == nullptr || TextLength(date) != 11 || date[3] != ' ' || date[6] != ' ')
        return 0;
    int month = 0;
    for (int m = 0; m < 12; ++m)
        if (date[0] == Months[3 * m] && date[1] == Months[3 * m + 1] && date[2] == Months[3 * m + 2])
            month = m + 1;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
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
    return (static_cast<uint32_t>(year) << 9) | (static_cast<uint32_t>(month) << 5) | static_cast<uint32_t>(day);
}

// A double made of its bits without the FPU: a load of a NaN or a subnormal
// would raise an x87 flag, which the check after the call would take for
// the plug-in's.
double DoubleOf(uint64_t bits) {
    double value;
    volatile uint32_t *words = reinterpret_cast<volatile uint32_t *>(&value);
    words[0] = static_cast<uint32_t>(bits);
    words[1] = static_cast<uint32_t>(bits >> 32);
    return value;
}

constexpr uint64_t ExponentMask = 0x7FF0000000000000ull;
constexpr uint64_t SignBit = 0x8000000000000000ull;

// The formatter behind HostStopMessage: %s, %d, %u, %x, %c and %%, which the
// plug-in's texts use; anything else is copied as it stands.
void FormatInto(TextBuilder &text, const char *format, va_list arguments) {
    for (const char *at = format; *at != '\0'; ++at) {
        if (*at != '%' || at[1] == '\0') {
            AppendBytes(text, at, 1);
            continue;
        }
        switch (*++at) {
        case 's': {
            const char *argument = va_arg(arguments, const char *);
            Append(text, argument != nullptr ? argument : "(null)");
            break;
        }
        case 'd': case 'i': AppendDecimal(text, va_arg(arguments, int32_t)); break;
        case 'u': {
            const uint32_t value = va_arg(arguments, uint32_t);
            if (value > 0x7FFFFFFFu) {
                AppendDecimal(text, static_cast<int32_t>(value / 10));
                AppendDecimal(text, static_cast<int32_t>(value % 10));
            } else {
                AppendDecimal(text, static_cast<int32_t>(value));
            }
            break;
        }
        case 'x': {
            const unsigned start = text.length;
            AppendShortHex(text, va_arg(arguments, uint32_t));
            for (unsigned i = start; i + 2 < text.length; ++i) // without its "0x"
                text.bytes[i] = text.bytes[i + 2];
            text.length = text.length >= start + 2 ? text.length - 2 : start;
            break;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(arguments, int));
            AppendBytes(text, &c, 1);
            break;
        }
        case '%': Append(text, "%"); break;
        default: AppendBytes(text, at - 1, 2); break;
        }
    }
}

int32_t __stdcall OwnTableEvent(int32_t, uint32_t, int32_t *, SalesLine **, uint32_t, PrintColumnRecord *, uint32_t,
                                uint32_t, uint32_t, uint32_t, uint32_t) {
    CheckModeOf("the table's own event callback");
    return StandinDefaultEventResult;
}

} // namespace

// ---- What field_print.cpp uses ---------------------------------------------

void StartHost(const FieldDocument &document, uint16_t fpuControlWord) {
    StandinFpuCallMode = fpuControlWord;
    items = document.items;
    itemCount = document.itemCount;
    InitTable(salesTable, 45, StandinDefaultSalesTableVersion, salesRecord);
    InitTable(itemTable, 49, 112, &itemBuffer);
    InitTable(auxTable, 62, 37, &auxBuffer);
    FillOwnBytes(salesRecord, sizeof salesRecord, 0x45);
    FillOwnBytes(&itemBuffer, sizeof itemBuffer, 0x49);
    itemBuffer.name[0] = '\0';
    itemBuffer.tillShortName[0] = '\0';
    FillOwnBytes(&auxStored, sizeof auxStored, 0x62);
    auxStored.uwagi1_40x1[0] = '\0';
    CopyText(auxStored.uwagi2_40x1, StandinSecondAuxFieldText, sizeof auxStored.uwagi2_40x1);
    FillOwnBytes(&auxBuffer, sizeof auxBuffer, 0x26);
    itemKey = {StandinDefaultItemKeyLow, ItemKeyGuard, StandinDefaultItemKeyHigh, ItemKeyGuard};
    for (unsigned i = 0; i < sizeof StandinHeaderTexts / sizeof StandinHeaderTexts[0]; ++i)
        headers[i] = StandinHeaderTexts[i];
    FillOwnBytes(&quantityFormat, sizeof quantityFormat, 0x32);
    quantityFormat.quantityDecimals = 3;
    for (int which = 0; which < FirstPrintRecord; ++which)
        Accept(static_cast<GuardedRecord>(which));
}

PrintRecords &PrintObjects() { return print; }

void GuardPrintRecords(bool guardedFromNow) {
    if (guardedFromNow)
        for (int which = FirstPrintRecord; which < GuardedCount; ++which)
            Accept(static_cast<GuardedRecord>(which));
    printGuarded = guardedFromNow;
}

EventCallback SalesEventCallback() { return salesTable.callback; }
RenderCallback RenderSlot() { return renderSlot; }

const char *HeaderEntry(int index) { return index >= 0 && index < HeaderCount ? headers[index] : nullptr; }

const char *StoredAuxText() { return auxStored.uwagi1_40x1; }

void SetStoredAuxText(const char *text) { CopyText(auxStored.uwagi1_40x1, text, AuxTextLength + 1); }

void SetQuantityDecimals(int16_t decimals) {
    quantityFormat.quantityDecimals = decimals;
    Accept(QuantityFormatRecordGuard);
}

int32_t CallPlugin(const void *function, const uint32_t *arguments, int32_t count, const char *what) {
    int32_t removed = 0;
    const int32_t result = CallStdcallChecked(function, arguments, count, &removed);
    if (removed != 4 * count) {
        TextBuilder detail;
        Clear(detail);
        Append(detail, what);
        Append(detail, " removed ");
        AppendDecimal(detail, removed);
        Append(detail, " argument bytes instead of ");
        AppendDecimal(detail, 4 * count);
        AppendBytes(detail, "", 1);
        Fault(FaultHostCallMisused, detail.bytes);
    }
    CheckRecords();
    return result;
}

intptr_t __stdcall FieldHostQuery(int32_t code, intptr_t argument) {
    if (code == 2) {
        const char *name = reinterpret_cast<const char *>(argument);
        return name != nullptr && SameText(name, "MessageBoxA") ? reinterpret_cast<intptr_t>(&FieldMessageBox) : 0;
    }
    if (code == 1 && argument == 1)
        return StandinDefaultHostFlags;
    Fault(FaultHostCallMisused, "HostQuery with an unknown request");
    return 0;
}

void CheckAfterDetach() {
    if (salesEditOpen || itemEditOpen || auxEditOpen)
        Fault(FaultHostCallMisused, "an edit was left open");
    if (blockCount != 0)
        FaultWithNumber(FaultHostCallMisused, "", blockCount, " block(s) from HostAlloc not given back");
}

// ---- The x87 check after each call (host/stdcall_call.S calls it) --------

extern "C" void __cdecl StandinCheckFpuAfterCall(void) {
    enum { ControlCell = 0, StatusCell = 1, TagCell = 2 };
    // Every sticky flag, the stack fault among them, masked or not: the
    // plug-in was called with none set and must leave none.
    constexpr uint16_t StickyFlags = 0x007F;
    const uint16_t mode = static_cast<uint16_t>(StandinFpuCallMode);
    const uint16_t control = static_cast<uint16_t>(StandinFpuAfterCall[ControlCell]);
    const uint16_t status = static_cast<uint16_t>(StandinFpuAfterCall[StatusCell]);
    const uint16_t statusBefore = static_cast<uint16_t>(StandinFpuBeforeCall[StatusCell]);
    TextBuilder detail;
    if (control != mode)
        ControlWordFault("the plug-in", " returned with the x87 control word ", control);
    if ((status & StickyFlags) != 0) {
        Clear(detail);
        Append(detail, "the plug-in returned with the x87 exception flags ");
        AppendShortHex(detail, status & StickyFlags);
        Append(detail, " set, which were clear when it was called");
        AppendBytes(detail, "", 1);
        Fault(FaultStickyFlagsChanged, detail.bytes);
    }
    const uint16_t tags = static_cast<uint16_t>(StandinFpuAfterCall[TagCell]);
    const uint16_t tagsBefore = static_cast<uint16_t>(StandinFpuBeforeCall[TagCell]);
    if (((status >> 11) & 7) != ((statusBefore >> 11) & 7) || tags != tagsBefore) {
        Clear(detail);
        Append(detail, "the plug-in left the x87 stack unbalanced (tags ");
        AppendShortHex(detail, tags);
        Append(detail, ", before the call ");
        AppendShortHex(detail, tagsBefore);
        Append(detail, ")");
        AppendBytes(detail, "", 1);
        Fault(FaultFpuStackUnbalanced, detail.bytes);
    }
}

// ---- The host's entry points --------------------------------------------------

extern "C" {

void *__stdcall HostAlloc(uint32_t bytes) {
    if (blockCount == MostBlocks)
        return nullptr;
    void *block = HeapAlloc(GetProcessHeap(), 0, bytes == 0 ? 1 : bytes);
    if (block == nullptr)
        return nullptr;
    auto *fill = static_cast<uint8_t *>(block);
    for (uint32_t i = 0; i < (bytes == 0 ? 1 : bytes); ++i)
        fill[i] = FreshBlockByte; // not zeroed, as the host's are not
    blocks[blockCount++] = block;
    return block;
}

void __stdcall HostFree(void *block) {
    for (int i = 0; block != nullptr && i < blockCount; ++i)
        if (blocks[i] == block) {
            blocks[i] = blocks[--blockCount];
            HeapFree(GetProcessHeap(), 0, block);
            return;
        }
    Fault(FaultHostCallMisused,
          block == nullptr ? "HostFree(null)" : "HostFree of a block that HostAlloc did not give, or gave back already");
}

uint32_t __stdcall DateCode(const char *date) {
    if (date == nullptr)
        return DateCodeOf(StandinDefaultBuildDate);
    const uint32_t code = DateCodeOf(date);
    if (code == 0)
        Fault(FaultHostCallMisused, "DateCode of a text that is no \"Mmm dd yyyy\" date");
    return code;
}

int32_t __stdcall StyleCode(int16_t *pair) {
    if (pair == nullptr)
        Fault(FaultHostCallMisused, "StyleCode without a pair");
    return pair == nullptr ? 0 : StandinStyleCodeResult;
}

const char **__stdcall ColumnHeaders() { return headers; }

using RenderSlotAddress = RenderCallback *;
RenderSlotAddress __stdcall ColumnRenderSlot() { return &renderSlot; }

QuantityFormatRecord *__stdcall QuantityFormat() { return &quantityFormat; }

// The doubles come as their bits (the same eight bytes of the stack):
// taken as doubles, the compiler might load them onto the x87 stack, and a
// subnormal would set the denormal flag there.

// Mode 1: finite and not zero.
int32_t __stdcall IsUsable(uint64_t bits, int32_t mode) {
    CheckModeOf("IsUsable");
    if (mode != 1) {
        Fault(FaultHostCallMisused, "IsUsable with an unknown mode");
        return 0;
    }
    return (bits & ExponentMask) != ExponentMask && (bits & ~SignBit) != 0 ? 1 : 0;
}

// Mode 1: half away from zero to a whole number, on the bits. No host
// promises to round what is no number.
double __stdcall RoundValue(uint64_t bits, int32_t mode) {
    CheckModeOf("RoundValue");
    if (mode != 1) {
        Fault(FaultHostCallMisused, "RoundValue with an unknown mode");
        return DoubleOf(bits);
    }
    if ((bits & ExponentMask) == ExponentMask) {
        Fault(FaultHostCallMisused, "RoundValue of a value that is no finite number");
        return DoubleOf(bits & SignBit); // nothing that a load could trap on
    }
    const int exponent = static_cast<int>((bits & ExponentMask) >> 52) - 1023;
    if (exponent >= 52)
        return DoubleOf(bits); // whole already
    if (exponent < -1)
        return DoubleOf(bits & SignBit); // below one half
    if (exponent == -1)
        return DoubleOf((bits & SignBit) | 0x3FF0000000000000ull); // one half up to one
    // Adding half a unit of the last whole place to the magnitude and
    // cutting the fraction away: a carry into the exponent is the next power of two.
    const uint64_t fraction = (1ull << (52 - exponent)) - 1;
    return DoubleOf((bits + ((fraction + 1) >> 1)) & ~fraction);
}

// The limit travels in a 32-bit cell; only its low 16 bits count.
void __stdcall CopyBounded(char *destination, const char *source, uint32_t limitCell) {
    if (destination == nullptr || source == nullptr) {
        Fault(FaultHostCallMisused, "CopyBounded with a null text");
        return;
    }
    const uint32_t limit = limitCell & 0xFFFF;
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

// Code page 1 is the host's (Mazovia), 3 the system's (1250 here). In place is allowed.
void __stdcall ConvertText(char *destination, const char *source, int32_t fromCodePage, int32_t toCodePage) {
    if (destination == nullptr || source == nullptr) {
        Fault(FaultHostCallMisused, "ConvertText with a null text");
        return;
    }
    const bool known = fromCodePage == 1 && toCodePage == 3;
    if (!known)
        Fault(FaultHostCallMisused, "ConvertText between unknown code pages");
    unsigned i = 0;
    for (; source[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(source[i]);
        destination[i] = known && c >= 0x80 ? static_cast<char>(MazoviaUpperHalfToCp1250[c - 0x80]) : source[i];
    }
    destination[i] = '\0';
}

void __cdecl HostExceptionTranslator(unsigned int, struct _EXCEPTION_POINTERS *) {}

int32_t __stdcall HostMessage(const char *caption, const char *text, int32_t style) {
    ShowDialog("[HostMessage \"", caption != nullptr ? caption : "", "\", style ", style, text, false, "    -> ", 1);
    return 1;
}

int32_t __cdecl HostStopMessage(const char *caption, const char *format, int32_t style, ...) {
    TextBuilder text;
    Clear(text);
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, style);
        FormatInto(text, format, arguments);
        va_end(arguments);
    } else {
        Fault(FaultHostCallMisused, "HostStopMessage without a format");
    }
    text.length = text.length < sizeof text.bytes ? text.length : sizeof text.bytes - 1;
    text.bytes[text.length] = '\0';
    ShowDialog("[HostStopMessage \"", caption != nullptr ? caption : "", "\", style ", style, text.bytes, false,
               "    -> ", 1);
    return 1;
}

int32_t __stdcall HostNotice(const char *text) {
    ShowDialog("[HostNotice", nullptr, "", -1, text, false, "    -> ", 1);
    return 1;
}

// The information dialog stores 0 in its flag, as a user who leaves the box
// unticked: the notice comes again at every start.
int32_t __stdcall ShowInfoDialog(int32_t dialog, int16_t *flag, int32_t, const char *text) {
    TextBuilder head;
    Clear(head);
    Append(head, "[ShowInfoDialog ");
    AppendDecimal(head, dialog);
    Append(head, ", flag ");
    AppendDecimal(head, flag != nullptr ? *flag : 0);
    AppendBytes(head, "", 1);
    ShowDialog(head.bytes, nullptr, "", -1, text, false, "    -> flag ", 0);
    if (flag == nullptr)
        Fault(FaultHostCallMisused, "ShowInfoDialog without a flag");
    else
        *flag = 0;
    return 1;
}

// Mode 1 reads the setting through "%d" into the argument list's pointer,
// mode 2 stores the argument list's number; the 16-bit status: 0 done, 1 no
// such setting, 4 bad arguments.
uint32_t __cdecl ProfileValue(uint32_t modeCell, const char *section, const char *key, const char *format,
                              va_list arguments) {
    const auto mode = static_cast<int16_t>(modeCell & 0xFFFF);
    if (section == nullptr || key == nullptr || format == nullptr || !SameText(format, "%d") ||
        TextLength(section) >= SettingNameBytes || TextLength(key) >= SettingNameBytes ||
        (mode != 1 && mode != 2)) {
        Fault(FaultHostCallMisused, "ProfileValue with other arguments than a mode, a section, a key and \"%d\"");
        return ProfileStatusNoise | 4;
    }
    Setting *setting = FindSetting(section, key);
    if (mode == 1) {
        if (setting == nullptr)
            return ProfileStatusNoise | 1;
        *va_arg(arguments, int32_t *) = setting->value;
        return ProfileStatusNoise;
    }
    for (int i = 0; setting == nullptr && i < MostSettings; ++i)
        if (!settings[i].used) {
            setting = &settings[i];
            setting->used = true;
            CopyText(setting->section, section, sizeof setting->section);
            CopyText(setting->key, key, sizeof setting->key);
        }
    if (setting == nullptr)
        return ProfileStatusNoise | 5;
    setting->value = va_arg(arguments, int32_t);
    return ProfileStatusNoise;
}

TableObject *__stdcall OpenTable(int32_t tableNumber) {
    switch (tableNumber) {
    case StandinSalesTable: return &salesTable;
    case StandinStockItemTable: return &itemTable;
    case StandinAuxiliaryTable: return &auxTable;
    default: Fault(FaultHostCallMisused, "OpenTable of an unknown table"); return nullptr;
    }
}

// 255 reads the current record. 0 = done.
int32_t __stdcall ReadRecord(TableObject *table, int32_t mode) {
    const int32_t number = TableNumberOf(table);
    if (number == 0 || mode != 255) {
        Fault(FaultHostCallMisused, "ReadRecord with an unknown table or mode");
        return -1;
    }
    if (number == StandinAuxiliaryTable) {
        FetchAuxRecord();
    } else if (number == StandinStockItemTable) {
        const FieldItem *item = CurrentItem();
        if (item == nullptr)
            return 1;
        FillItemRecord(*item);
    }
    return 0;
}

// -1 begins an edit (and fetches the record afresh), 1 stores the buffer,
// after a look at every byte outside the field that the edit may change.
int32_t __stdcall EditRecord(int32_t mode, TableObject *table) {
    const int32_t number = TableNumberOf(table);
    bool *open = EditFlagOf(number);
    if (open == nullptr || (mode != -1 && mode != 1)) {
        Fault(FaultHostCallMisused, "EditRecord with an unknown table or mode");
        return -1;
    }
    if (mode == -1) {
        if (*open)
            Fault(FaultHostCallMisused, "EditRecord(-1) while an edit is open");
        if (number == StandinAuxiliaryTable)
            FetchAuxRecord();
        *open = true;
        return 0;
    }
    if (!*open) {
        Fault(FaultHostCallMisused, "EditRecord(1) without EditRecord(-1): nothing stored");
        return -1;
    }
    if (number == StandinAuxiliaryTable) {
        CheckRecord(AuxBuffer);
        bool terminated = false;
        for (unsigned i = 0; i <= AuxTextLength; ++i)
            terminated = terminated || auxBuffer.uwagi1_40x1[i] == '\0';
        if (!terminated) {
            Fault(FaultRecordOutsideFields, "uwagi1_40x1 stored without a terminating zero within 41 bytes");
            auxBuffer.uwagi1_40x1[AuxTextLength] = '\0';
        }
        auxStored = auxBuffer;
        Accept(AuxBuffer);
    }
    *open = false;
    return 0;
}

int16_t *__stdcall ItemKeyLow() { return &itemKey.low; }

int16_t *__stdcall ItemKeyHigh() { return &itemKey.high; }

// (-1, 0) loads the item that the key cells select; non-zero when it did.
int32_t __stdcall LoadItem(int32_t which, int32_t flags) {
    CheckRecord(ItemKey);
    if (which != -1 || flags != 0) {
        Fault(FaultHostCallMisused, "LoadItem with arguments other than (-1, 0)");
        return 0;
    }
    const FieldItem *item = CurrentItem();
    if (item == nullptr)
        return 0;
    FillItemRecord(*item);
    return 1;
}

} // extern "C"
