// The host core: what both hosts of the contract hold alike, the Wine
// stand-in (standin/) and the field host that the check program carries
// (check/field_host/). It owns the host's records (tables 45, 49 and 62,
// their records, the item key cells, the header array the host answers, the
// render slot, the quantity format record, a printout's records), the guard
// that compares them after every call into the plug-in, the x87 check after
// each such call, and the faults, each raised with its code
// (host/host_protocol.h) and its sentence where it is found.
//
// Freestanding: no library headers, no runtime (the build holds it to that,
// host/CMakeLists.txt). Each shell supplies what is its own: the functions
// under "The shell's part".
#pragma once

#include "host/host_layout.h"
#include "host/host_protocol.h"
#include "host/host_values.h"

#include <stdint.h>

inline constexpr int HeaderCount = 16;
inline constexpr int SalesRecordBytes = 256;
inline constexpr int TitleBufferBytes = 64; // PluginEntry needs at least 39

// The cells behind ItemKeyLow() and ItemKeyHigh(), each followed by a guard
// that a write wider than 16 bits changes.
struct ItemKeyCells {
    int16_t low;
    int16_t guardAfterLow;
    int16_t high;
    int16_t guardAfterHigh;
};
inline constexpr int16_t ItemKeyGuard = 0x6B6B;

struct HostRecords {
    TableObject salesTable, itemTable, auxTable;
    uint8_t salesRecord[SalesRecordBytes];
    StockItemRecord itemBuffer;
    AuxiliaryRecord auxBuffer;
    AuxiliaryRecord auxStored; // the record as the database holds it
    bool salesEditOpen, itemEditOpen, auxEditOpen;
    bool auxEditStoresNothing; // its EditRecord(-1) failed
    ItemKeyCells itemKey;
    const char **headers; // what ColumnHeaders() answers: HeaderCount entries in the shell's storage
    RenderCallback renderSlot;
    QuantityFormatRecord quantityFormat;
    uint32_t buildDateCode; // what DateCode(null) answers
    intptr_t hostFlags;     // what HostQuery(1, 1) answers
    uint16_t fpuModeSeen;   // the x87 control word a host function last ran under
};
extern HostRecords hostRecords;

// The records of one printout. The lines, their pointers and the guard's
// copies of both stand in storage that the shell gives, lineRoom of each.
struct PrintRecords {
    PrintColumnRecord column;
    ColumnDefinitionRecord definition;
    ColumnFormatRecord format;
    ColumnStyleRecord style;
    ColumnAttributesRecord attributes;
    SalesLine *lines;
    SalesLine **linePointers;
    int32_t lineCount;
    int32_t lineRoom;
    SalesLine *linesCopy;
    SalesLine **linePointersCopy;
};

// ---- The shell's part ---------------------------------------------------------

// A fault found: its code and its sentence (ASCII, or the host's bytes that
// it quotes).
void RaiseHostFault(FieldHostFaultCode code, const char *sentence);
// The shell's own records, compared after every call into the plug-in as the
// core's are (the field host has none).
void GuardShellRecords();
// The tables' own event callback, after the core's look at the x87 mode that
// it runs under; its eleven arguments as received.
int32_t ShellOwnTableEvent(const uint32_t *arguments);

// The host entry points that can fail (host/host_entries.cpp and the
// shells'), each with what a failing call does.
enum HostCallKind {
    HostCallAlloc = 0,         // answers null
    HostCallOpenTable = 1,     // answers null
    HostCallReadRecord = 2,    // answers 2 and leaves the record buffer as it was
    HostCallEditRecord = 3,    // answers 2, and the edit stores nothing: -1 fetches nothing, 1 ends the edit
    HostCallLoadItem = 4,      // answers 0 and leaves table 49's buffer as it was
    HostCallProfileValue = 5,  // status 3: a read leaves garbage in the caller's cell, a write stores nothing
    HostCallColumnHeaders = 6, // answers null
};
// Whether this call fails, asked once per call and first thing; detail is
// the table's number for OpenTable, the bytes asked for for HostAlloc, else
// 0. The field host's shell answers never.
bool ShellCallFails(HostCallKind kind, int32_t detail);
// Whether the shell keeps a log of every call (the field host keeps none, a
// quiet stand-in logs only what a printout does not call line by line), and
// one entry of it, in the form of standin/standin_control.h.
bool ShellRecordsCalls();
void ShellLogCall(const char *entry);
// The stock item of that key, its texts in Mazovia; false when there is none.
bool ShellFindItem(int16_t keyHigh, int16_t keyLow, const char **name, const char **tillShortName);
// One entry of the call log for an entry point that takes a double, which
// the shell writes in its shortest exact form (and with the x87 flags as it
// found them).
void ShellLogNumberCall(const char *entry, uint64_t bits, int32_t mode);
// HostAlloc's storage: room for `room` bytes (bytes was asked for, 0 among
// them), null when there is none; the size of a block it gave, false for
// any other pointer; and a block given back.
void *ShellNewBlock(uint32_t room, uint32_t bytes);
bool ShellBlockSize(const void *block, uint32_t *bytes);
void ShellFreeBlock(void *block);
// A dialog shown (StandinDialogKind, texts in Mazovia except MessageBoxA's
// in code page 1250): the shell's answer, defaultAnswer unless told
// otherwise (ShowInfoDialog's answer is what it leaves in its flag).
int32_t ShellDialog(int32_t kind, const char *caption, const char *text, int32_t style, int32_t flag,
                    int32_t defaultAnswer);
// What HostQuery(2, name) answers: a system function, or null.
void *ShellSystemFunction(const char *name);
// The settings behind ProfileValue: the 16-bit status (0 done, 1 no such
// setting, 2 unreadable; 5 cannot write).
uint16_t ShellReadSetting(const char *section, const char *key, int32_t *value);
uint16_t ShellWriteSetting(const char *section, const char *key, int32_t value);
// One line of a printout, Mazovia bytes without its end (PrintDocument).
struct TextBuilder;
void ShellPrintLine(TextBuilder &line);
// A print event has returned to the host (begin, else the end).
void ShellPrintEventDone(bool begin, const PrintRecords &print);

// ---- State and guard ------------------------------------------------------------

enum GuardedRecord {
    SalesTableObject, ItemTableObject, AuxTableObject, SalesRecordBuffer, ItemBuffer, AuxBuffer, ItemKey,
    HeaderArray, QuantityFormatGuarded, FirstPrintRecord, Column = FirstPrintRecord, Definition, Format, Style,
    Attributes, LineCount, Lines, LinePointers, GuardedCount
};

// Puts the records in their state at start, with headerArray (HeaderCount
// entries, the shell's) as the header array, and takes them all as written.
void StartHostRecords(const char **headerArray);
// The host has written the record: what it holds now is what the guard expects.
void AcceptHostRecord(GuardedRecord which);
// The record compared with what the host last wrote, outside the fields
// that the plug-in may write; a difference is a fault, and the record as
// found is then taken as written, so that one damage is told once.
void CheckHostRecord(GuardedRecord which);
// Every record, after a call into the plug-in. A call that was handed one
// line of the printout (touchedLine, else -1) has that line compared, the
// others wait for the next call without one: a 100,000-line printout would
// otherwise compare every line after every cell.
void GuardHostRecords(int32_t touchedLine);
// From now on the printout's records are guarded too (the host has just
// filled them); null: no longer.
void GuardPrintRecords(PrintRecords *print);
// While paused (a benchmark's quiet host), nothing is compared.
void PauseGuard(bool paused);
bool GuardPaused();

// ---- Calls into the plug-in ------------------------------------------------------

// count 32-bit arguments as for __stdcall, under the host's x87 mode, then
// the x87 check and the guard. `what` names the callee in faults, which
// must remove 4 * count bytes; with `what` null the caller judges
// *bytesRemoved itself.
int32_t CallPlugin(const void *function, const uint32_t *arguments, int32_t count, const char *what,
                   int32_t touchedLine, int32_t *bytesRemoved);
// PluginEntry as the host calls it: the title into the host's 64-byte
// buffer, whose neighbours are guarded, and then into title (64 bytes, may
// be null). query 0 detaches, with a null title.
int32_t CallPluginEntry(const void *entry, intptr_t query, char *title);

// ---- The x87 mode ----------------------------------------------------------------

// Every sticky x87 status flag, masked or not: invalid, denormal,
// zero-divide, overflow, underflow, precision, the stack fault and the
// summary. The plug-in is called with none set and must leave none: a host
// that tests its flags would take them for its own, and an unmasked one
// would trap in the host's next x87 instruction.
inline constexpr uint16_t X87StickyFlags = 0x00FF;
// The control word for calls into the plug-in, 0 when none (host/stdcall_call.S).
extern "C" uint32_t StandinFpuCallMode;
// The control word that a host function runs under; a fault when it is not
// the host's: the plug-in calls the host outside its own mode.
uint16_t CheckHostFunctionMode(const char *function);

// ---- Tables and records -----------------------------------------------------------

// What every table object's +0x68 holds at start.
EventCallback OwnTableEventCallback();
// 45, 49 or 62 for the host's table objects, 0 for anything else.
int32_t TableNumberOf(const void *table);
TableObject *TableObjectOf(int32_t tableNumber);
bool *EditFlagOf(int32_t tableNumber);
// Table 62 as a record in a database: fetching checks first that the buffer
// was not changed outside an edit; storing checks the bytes outside
// uwagi1_40x1 and its terminating zero.
void FetchAuxRecord();
// store false: the edit ends with the checks, and the database keeps its record.
void StoreAuxRecord(bool store);
// Table 49's buffer holds the item; whole: its other bytes filled afresh
// and taken as written (a host whose guard is paused writes the texts alone).
void FillItemRecord(const char *name, const char *tillShortName, bool whole);
// The edits' brackets all closed: a fault for each one left open.
void CheckEditsClosed();

// ---- The printout ------------------------------------------------------------------

// A line of a document to print: its name as printed (its own, or its item's).
struct PrintedLine {
    int16_t keyHigh; // 0: no stock item
    int16_t keyLow;
    int32_t quantity; // thousandths of a base unit
    const char *name;
};
struct PrintResults {
    int32_t beginResult, endResult; // what the events returned to the host
};
// Prints the document through whatever stands at +0x68 of table 45, into
// print (its lines' storage the shell's, lineRoom at least count), line by
// line to ShellPrintLine: the title, the header with the quantity column's
// header entry, each line with its quantity cell, the footer with the
// stored uwagi1_40x1, with the begin event (2009 or 2010) before and 2013
// after. The guard holds the printout's records while it prints.
void PrintDocument(PrintRecords &print, const char *title, const PrintedLine *lines, int32_t count,
                   int32_t beginEvent, PrintResults &results);

// ---- Entry points that the shells hand out themselves ----------------------------

// The query callback that PluginEntry receives, and the message box that
// HostQuery(2, "MessageBoxA") answers unless the shell says otherwise.
extern "C" intptr_t __stdcall StandinHostQuery(int32_t code, intptr_t argument);
extern "C" int32_t __stdcall StandinMessageBox(void *owner, const char *text, const char *caption, uint32_t type);

// ---- Values --------------------------------------------------------------------------

// The date code of "Mmm dd yyyy", or 0 when the text is not such a date:
// year, month and day in descending bit fields.
uint32_t DateCodeOf(const char *date);
