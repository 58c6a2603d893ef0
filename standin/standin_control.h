// The stand-in host: how to drive it from a test.
//
// VELTRA.dll takes the host's place. It exports the host's entry points by
// ordinal only (frame/host_entries.txt, through host_module_exports() in
// cmake/entry_list.cmake), with the host's conventions, and
// this control API by name. It owns tables 45, 49 and 62, their records, a
// stock item store, the header array, the render slot, a settings file, and a
// log of everything the plug-in asked of it. All texts are Mazovia bytes.
//
// Building against it: link the CMake target `veltra` (its import library) and
// call standin_beside(<test target>) so that VELTRA.dll stands next to the
// program. A host that lacks some entry points is built with
// add_standin_veltra(<target> <folder> WITHOUT <ordinal>...) into a folder of
// its own; put the test program in that folder too.
//
// A test in a few lines (each GoogleTest case runs in its own process, so the
// host starts fresh; StandinReset puts it back within one). The project's
// tests load the plug-in with PluginUnderTest (tests/support/plugin_library.h)
// and raise events by hand with tests/support/print_event.h; by hand:
//
//     HMODULE plugin = LoadLibraryA(PLUGIN_PATH);   // after VELTRA.dll is loaded
//     auto entry = reinterpret_cast<int32_t(__stdcall *)(void *, char *)>(
//         GetProcAddress(plugin, MAKEINTRESOURCEA(StandinPluginEntryOrdinal)));
//     StandinSetSalesTableVersion(297);              // configure first
//     char title[64];
//     entry(reinterpret_cast<void *>(&StandinHostQuery), title);
//     EXPECT_EQ(StandinCalls()[0], "HostQuery(1,1)");
//     StandinDialog dialog; StandinGetDialog(0, &dialog);   // what it showed
//     StandinAddItem(1, 101, "Woda", "6");
//     StandinLine lines[] = {{1, 101, 12000, nullptr}};
//     std::string printout = StandinPrint({"Faktura", lines, 1, "uwagi", 3, 2009});
//     EXPECT_EQ(StandinFaults(), std::vector<std::string>{});
//     entry(nullptr, nullptr);                       // detach before FreeLibrary
//
// The call log: one entry per call, in order, arguments in decimal, styles
// and box types in hex, doubles in their shortest exact form, texts as bytes:
//   OpenTable(45)  ReadRecord(62,255)  EditRecord(-1,62)  ItemKeyLow  ItemKeyHigh
//   LoadItem(-1,0)  HostAlloc(24)  HostFree(24) / HostFree(null) / HostFree(unknown)
//   HostMessage(<caption>,0x1)  HostStopMessage(<caption>,0x1)  HostNotice
//   ShowInfoDialog(1194,0)  ProfileValue(1,Opak.zb.,Pytaj)  DateCode(Jan 22 2009)
//   DateCode(null)  StyleCode(9,10)  ColumnHeaders  ColumnRenderSlot  QuantityFormat
//   IsUsable(6,1)  RoundValue(2000,1)  CopyBounded(40)  ConvertText(1,3)
//   HostExceptionTranslator(0xc0000005)  HostQuery(1,1)  HostQuery(2,MessageBoxA)
//   MessageBoxA(<caption>,0x2012)  TableEvent(2009) (the table's own callback)
// Message texts are not in the log but in the dialog records.
//
// How the host behaves where the contract leaves it open:
// - Table 62 is a stored record: ReadRecord(t, 255) and EditRecord(-1, t) copy
//   it into the buffer, EditRecord(1, t) stores the buffer. Changes outside
//   the bracket are lost and reported as faults. StandinAuxText reads the
//   stored field. ReadRecord(49, 255) loads the item the key cells select.
// - LoadItem(-1, 0) loads the item keyed (ItemKeyHigh, ItemKeyLow) and returns
//   1; an unknown key returns 0 and leaves table 49's buffer as it was.
// - HostAlloc's blocks come filled with 0xCD; HostFree fills them with 0xDD.
// - ProfileValue: 16-bit status 0 = done, 1 no such setting, 2 unreadable,
//   3 failing (by switch or StandinFailNthCall), 4 bad arguments, 5 cannot
//   write; noise above bit 15.
// - StandinFailNthCall makes one kind of call fail at its Nth call, or from
//   it on (StandinCallKind).
// - IsUsable(v, 1): finite and non-zero. RoundValue(v, 1): half away from zero
//   to a whole number. ConvertText(d, s, 1, 3): Mazovia to code page 1250.
// - Dialogs answer from StandinQueueAnswer, else 1 (MessageBoxA: the first
//   button of its type, Cancel for retry boxes; ShowInfoDialog: the flag
//   stays). The answer of ShowInfoDialog is the value it writes to the flag.
// - HostQuery(1, 1) answers the flags; (2, name) the function set with
//   StandinSetSystemFunction, by default StandinMessageBox for "MessageBoxA"
//   and null for every other name; other requests answer 0 and are faults.
//
// Printing (StandinPrintDocument): the host raises the begin event (2009, or
// 2010) with (event, StandinEventArg2, &lineCount, lines, StandinEventArg5,
// column, StandinEventArg7..9, StandinEventArg10, StandinEventArg11) through
// whatever stands at +0x68 of table 45, then prints the lines. A line's
// quantity cell comes from the render slot's callback (request 4, the line's
// quantity field, a 1,024-byte buffer filled with 0xCC, StandinRenderArg4)
// when the slot is set and the column's columnCode is 10; otherwise the host
// writes the quantity with quantityDecimals decimals and a decimal comma. The
// quantity header is the header array's entry at the column's headerIndex,
// the footer "Uwagi: " and the stored uwagi1_40x1. Then it raises 2013 with
// the same arguments except null for the line count and the lines. Every
// record lives only during the print. After every call into the plug-in the
// host checks its own bytes, the printout's records among them, and records
// a fault for anything that changed outside the fields the plug-in may write
// (the host core's guard, host/host_core.h).
#pragma once

#include "host/host_values.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---- Records ------------------------------------------------------------------

// The dialogs' kinds, StandinDialogKind: host/host_values.h.


// One dialog as the plug-in asked for it. The texts are the exact bytes
// (Mazovia, except MessageBoxA's, which are in code page 1250 after the
// plug-in's conversion) and stay valid until StandinReset or StandinClearLogs.
typedef struct StandinDialog {
    int32_t kind;        // StandinDialogKind
    const char *caption; // "" for HostNotice and ShowInfoDialog
    const char *text;
    int32_t style;       // style (HostMessage, HostStopMessage), type (MessageBoxA), dialog number (ShowInfoDialog)
    int32_t flag;        // ShowInfoDialog: the flag value it found; else 0
    int32_t answer;      // what the dialog returned (ShowInfoDialog: the value it wrote into the flag)
    int32_t scripted;    // 1 when the answer came from StandinQueueAnswer
} StandinDialog;

// Called as each dialog opens, after its answer is chosen; may change
// dialog->answer. The host executable shows dialogs and prompts through it.
typedef void(__cdecl *StandinDialogObserver)(StandinDialog *dialog);

// One call of the table's own event callback, all eleven arguments as received.
typedef struct StandinEvent {
    uint32_t arguments[11];
} StandinEvent;

// The printout's quantity column at one moment of a print.
typedef struct StandinColumn {
    int16_t columnCode;
    int16_t formatFlags;
    uint8_t styleCode;
    uint8_t attributeCode;
    const char *headerEntry; // the header array's entry at the column's headerIndex, as it stood
    const char *header;      // a copy of its text made at that moment ("" for a null entry)
} StandinColumn;

// A document to print. Texts in Mazovia.
typedef struct StandinLine {
    int16_t itemKeyHigh; // 0: no stock item
    int16_t itemKeyLow;
    int32_t quantity;    // thousandths of a base unit
    const char *name;    // the line's own name; null takes the stock item's name
} StandinLine;

typedef struct StandinDocument {
    const char *title;
    const StandinLine *lines;
    int32_t lineCount;
    const char *auxText;      // uwagi1_40x1 before printing; null keeps the field's current text
    int16_t quantityDecimals; // what QuantityFormat() says
    int32_t beginEvent;       // 2009 or 2010; 0 means 2009
} StandinDocument;

// ---- State ----------------------------------------------------------------------

// Puts the whole host back as it is at load: tables, records, items, switches,
// scripts, logs, settings path. Leaves the settings file alone.
void __cdecl StandinReset(void);
// Empties the call log, dialogs, events and faults; the host's state stays.
void __cdecl StandinClearLogs(void);

// ---- Host configuration --------------------------------------------------------

// HostQuery(1, 1) answers these flags (default 1).
void __cdecl StandinSetHostFlags(intptr_t flags);
// DateCode(null) answers the code of this "Mmm dd yyyy" date.
void __cdecl StandinSetBuildDate(const char *date);
// DateCode(null) answers this raw code (for example one with the top bit set).
void __cdecl StandinSetBuildDateCode(uint32_t code);
// Table 45's structure version at +6 (default 298).
void __cdecl StandinSetSalesTableVersion(int16_t version);
// Non-zero makes OpenTable(table) answer null (45, 49 or 62).
void __cdecl StandinSetTableMissing(int32_t table, int32_t missing);
// The host's table object for 45, 49 or 62 (also while "missing"); null otherwise.
void *__cdecl StandinTableObject(int32_t table);
// The address of the tables' own event callback (what +0x68 holds at load).
void *__cdecl StandinOwnEventCallback(void);
// What table 45's callback slot (+0x68) holds now: what the host calls at
// each of its events.
void *__cdecl StandinSalesEventCallback(void);
// Puts callback (null included) into table 45's callback slot, as another
// plug-in or a host without a callback of its own would leave it.
void __cdecl StandinSetSalesEventCallback(void *callback);
// What the tables' own event callback returns from now on.
void __cdecl StandinSetEventResult(int32_t result);
// HostQuery(2, name) answers function for that name (null included) from now on.
void __cdecl StandinSetSystemFunction(const char *name, void *function);
// HostAlloc: 0 normal (a 0-byte request gets a real block), 1 every request
// fails, 2 only 0-byte requests fail.
void __cdecl StandinSetAllocMode(int32_t mode);
// Non-zero: a quiet host, for benchmarks. The entry points answer as always
// but record nothing (no call log, no events of the table's own callback), and
// LoadItem writes the item's texts into table 49's buffer without refilling
// its other bytes or keeping a copy for the check after printing. Zero (the
// default) takes that copy again.
void __cdecl StandinSetQuiet(int32_t quiet);
// Non-zero readFails: ProfileValue reads fail, leaving garbage (0xDEADBEEF
// through the format) in the caller's cell. Non-zero writeFails: writes fail
// and store nothing.
void __cdecl StandinSetProfileFailures(int32_t readFails, int32_t writeFails);
// The settings file that ProfileValue uses (default "veltra.ini" in the
// current folder); the path is made absolute at once.
void __cdecl StandinSetSettingsFile(const char *path);
// The settings file's absolute path.
const char *__cdecl StandinSettingsFile(void);
// Deletes the settings file.
void __cdecl StandinResetSettings(void);
// Reads a stored setting's text into value; returns 1 when it exists, else 0.
int32_t __cdecl StandinReadSetting(const char *section, const char *key, char *value, int32_t size);
// Stores a setting's text as the host would.
void __cdecl StandinWriteSetting(const char *section, const char *key, const char *value);
// Adds (or replaces) the stock item with this key; texts in Mazovia.
void __cdecl StandinAddItem(int16_t keyHigh, int16_t keyLow, const char *name, const char *tillShortName);
// Sets the cells behind ItemKeyHigh() and ItemKeyLow().
void __cdecl StandinSetCurrentItemKey(int16_t keyHigh, int16_t keyLow);
// Reads the cells behind ItemKeyHigh() and ItemKeyLow().
void __cdecl StandinCurrentItemKey(int16_t *keyHigh, int16_t *keyLow);
// What QuantityFormat()'s record says: the decimals of the quantities the
// host prints, written as the host writes its record.
void __cdecl StandinSetQuantityDecimals(int16_t decimals);
// Stores text into the stored auxiliary record's uwagi1_40x1 (cut to 40 characters).
void __cdecl StandinSetAuxText(const char *text);
// The stored auxiliary record's uwagi1_40x1, as a print template reads it.
const char *__cdecl StandinAuxText(void);

// ---- Host calls that fail on the Nth try ------------------------------------------

// The host entry points that can fail, each with a call count of its own:
// the core's kinds (HostCallKind in host/host_core.h, which tells what a
// failing call of each does), under the control API's names.
enum StandinCallKind {
    StandinCallHostAlloc = 0,
    StandinCallOpenTable,
    StandinCallReadRecord,
    StandinCallEditRecord,
    StandinCallLoadItem,
    StandinCallProfileValue,
    StandinCallColumnHeaders,
    StandinCallKindCount,
};
// Starts the kind's count afresh and makes its nth call from now on fail (1:
// the next one); with fromThenOn non-zero every later call of the kind fails
// too. n = 0: no call of the kind fails. The entry point still logs the call.
void __cdecl StandinFailNthCall(int32_t kind, int32_t n, int32_t fromThenOn);
// Calls of the kind since StandinFailNthCall for it (or StandinReset).
int32_t __cdecl StandinCallsOfKind(int32_t kind);
// How many calls StandinFailNthCall made fail since the logs were last
// cleared, and for each, in order, its index in the call log.
int32_t __cdecl StandinFailedCallCount(void);
int32_t __cdecl StandinFailedCall(int32_t index);

// ---- Dialog script ----------------------------------------------------------------

// Queues the answer for the next dialog of this kind. Without one, a dialog
// answers 1 (MessageBoxA: its type's first button; ShowInfoDialog: leaves the
// flag as it was).
void __cdecl StandinQueueAnswer(int32_t kind, int32_t answer);
// Installs the observer (null removes it).
void __cdecl StandinSetDialogObserver(StandinDialogObserver observer);

// ---- What happened -------------------------------------------------------------------

// Number of entries in the call log (formats in the overview above).
int32_t __cdecl StandinCallCount(void);
// Entry index of the call log; null when out of range.
const char *__cdecl StandinCall(int32_t index);
// Number of dialogs shown so far.
int32_t __cdecl StandinDialogCount(void);
// Copies dialog index; returns 0 when out of range.
int32_t __cdecl StandinGetDialog(int32_t index, StandinDialog *dialog);
// Number of calls of the tables' own event callback.
int32_t __cdecl StandinEventCount(void);
// Copies event index; returns 0 when out of range.
int32_t __cdecl StandinGetEvent(int32_t index, StandinEvent *event);
// Breaches of the contract that the host noticed (damaged records, a foreign
// HostFree, an edit without its bracket, a callback that removed the wrong
// number of argument bytes, ...). An empty list is the normal case.
int32_t __cdecl StandinFaultCount(void);
// Fault index as a sentence; null when out of range.
const char *__cdecl StandinFault(int32_t index);
// Fault index's code (FieldHostFaultCode, host/host_protocol.h), the same
// as the field host gives with the same sentence; 0 when out of range.
int32_t __cdecl StandinFaultCode(int32_t index);
// Blocks from HostAlloc not yet given back.
int32_t __cdecl StandinLiveBlocks(void);
// The render slot's content.
void *__cdecl StandinRenderSlot(void);
// Records a fault for each of the host's own records with a byte that
// changed since the host last wrote it (the guard that runs after every call
// into the plug-in: the table objects, their record buffers, uwagi1_40x1
// excepted while its edit is open, the item key cells' neighbours, the
// header array and those the host has replaced, the quantity format record)
// and for an edit left open. Returns the fault count.
int32_t __cdecl StandinCheckHostRecords(void);
// The host rebuilds its header array: from now on ColumnHeaders() answers a
// new array whose entries point to new copies of the template's headers.
void __cdecl StandinReplaceHeaderArray(void);
// Non-zero makes ColumnHeaders() answer null, as a host may when it has no
// header array at hand; zero gives the array back as it was.
void __cdecl StandinSetHeadersMissing(int32_t missing);
// The last print's quantity column just after the begin event returned.
void __cdecl StandinColumnDuringPrint(StandinColumn *column);
// The last print's quantity column just after event 2013 returned.
void __cdecl StandinColumnAfterPrint(StandinColumn *column);
// What the last print's begin event and 2013 returned to the host.
void __cdecl StandinPrintResults(int32_t *beginResult, int32_t *endResult);

// ---- Printing ----------------------------------------------------------------------------

// Prints the document through whatever callback stands at +0x68 of table 45.
// Returns the printout's length (StandinLastPrintout holds it), or -1 for a
// malformed document (a negative line count, or a line without its own name
// whose item is not in the store); nothing is printed then.
int32_t __cdecl StandinPrintDocument(const StandinDocument *document);
// The last printout: Mazovia, '\n' line ends, zero-terminated; valid until the
// next print or StandinReset.
const char *__cdecl StandinLastPrintout(void);

// ---- Callbacks and calls -------------------------------------------------------------------

// The host's query callback, for PluginEntry.
intptr_t __stdcall StandinHostQuery(int32_t code, intptr_t argument);
// The recording message box that HostQuery(2, "MessageBoxA") answers by default.
int32_t __stdcall StandinMessageBox(void *owner, const char *text, const char *caption, uint32_t type);
// Calls a __stdcall function with count 32-bit arguments and tells how many
// argument bytes it removed (it should be 4 * count). Returns its result.
int32_t __cdecl StandinCallStdcall(const void *function, const uint32_t *arguments, int32_t count,
                                   int32_t *bytesRemoved);
// Calls PluginEntry as the host does: query (0 detaches), the title into the
// host's own 64-byte buffer, whose neighbours it guards, and a fault when
// the entry removes other than 8 argument bytes. The title is copied into
// title (64 bytes, may be null). Returns what PluginEntry returned.
int32_t __cdecl StandinCallPluginEntry(const void *entry, intptr_t query, char *title);

// ---- The host's x87 mode -----------------------------------------------------------------

// The x87 control word of the host's thread for every call into the plug-in
// from now on: the event and render callbacks, and StandinCallStdcall (for
// example 0x037F extended precision, 0x027F double, 0x007F single, 0x1372
// with invalid-operation, zero-divide and overflow unmasked); 0, the default,
// leaves the FPU as it is. The host sets the word with its status flags
// cleared before each call, and afterwards records a fault unless the control
// word is back, no sticky status flag is set (X87StickyFlags,
// host/host_core.h), and the x87 stack's top and tags are as before the call; then its own mode
// comes back. IsUsable, RoundValue and the tables' own callback record a
// fault when they run under another control word.
void __cdecl StandinSetFpuMode(uint16_t controlWord);
// The control word that IsUsable, RoundValue or the tables' own callback last ran under.
uint16_t __cdecl StandinFpuModeSeen(void);

#ifdef __cplusplus
} // extern "C"

#include <string>
#include <vector>

// The call log as strings.
inline std::vector<std::string> StandinCalls() {
    std::vector<std::string> calls;
    for (int32_t i = 0; i < StandinCallCount(); ++i)
        calls.emplace_back(StandinCall(i));
    return calls;
}

// The fault list as strings.
inline std::vector<std::string> StandinFaults() {
    std::vector<std::string> faults;
    for (int32_t i = 0; i < StandinFaultCount(); ++i)
        faults.emplace_back(StandinFault(i));
    return faults;
}

// The dialog log, in the order the dialogs were shown.
inline std::vector<StandinDialog> StandinDialogs() {
    std::vector<StandinDialog> dialogs(static_cast<size_t>(StandinDialogCount()));
    for (size_t i = 0; i < dialogs.size(); ++i)
        StandinGetDialog(static_cast<int32_t>(i), &dialogs[i]);
    return dialogs;
}

// Prints a document and returns the printout's bytes (empty when malformed).
inline std::string StandinPrint(const StandinDocument &document) {
    const int32_t length = StandinPrintDocument(&document);
    return length < 0 ? std::string() : std::string(StandinLastPrintout(), static_cast<size_t>(length));
}
#endif
