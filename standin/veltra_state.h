// The stand-in host's state, shared by the files of VELTRA.dll. One instance,
// built at load and put back by ResetHost.
#pragma once

#include "host/host_layout.h"
#include "host/host_record_fill.h"
#include "standin/standin_control.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace standin {

struct DialogRecord {
    int32_t kind;
    std::string caption;
    std::string text;
    int32_t style;
    int32_t flag;
    int32_t answer;
    int32_t scripted;
};

struct StockItem {
    std::string name;
    std::string tillShortName;
};

// A table's edit bracket and what its buffer held when the host last filled it.
struct TableEditState {
    bool editOpen = false;
    bool storesNothing = false; // the EditRecord(-1) that opened the edit failed

    std::vector<uint8_t> lastFilled;
};

// The cells behind ItemKeyLow() and ItemKeyHigh(), each followed by a guard
// that a write wider than 16 bits would change.
struct ItemKeyCells {
    int16_t low;
    int16_t guardAfterLow;
    int16_t high;
    int16_t guardAfterHigh;
};
inline constexpr int16_t ItemKeyGuard = 0x6B6B;

inline constexpr int HeaderCount = 16;

struct Host {
    // What happened.
    std::deque<std::string> calls;
    std::deque<DialogRecord> dialogs;
    std::vector<StandinEvent> events;
    std::deque<std::string> faults;

    // Switches and answers.
    intptr_t hostFlags;
    uint32_t buildDateCode;
    int32_t eventResult;
    int32_t allocMode;
    bool quiet; // StandinSetQuiet: nothing recorded, for benchmarks
    bool headersMissing; // StandinSetHeadersMissing: ColumnHeaders() answers null
    bool profileReadFails;
    bool profileWriteFails;
    std::string settingsPath; // empty: the default, made absolute at first use
    std::map<int32_t, std::deque<int32_t>> answers;
    StandinDialogObserver observer;
    std::map<std::string, void *> systemFunctions;

    // Tables and their records.
    TableObject salesTable, itemTable, auxTable;
    bool tableMissing[3];
    uint8_t salesRecord[256];
    StockItemRecord itemBuffer;
    AuxiliaryRecord auxBuffer;
    AuxiliaryRecord auxStored; // the record as the database holds it
    TableEditState salesEdit, itemEdit, auxEdit;
    std::map<std::pair<int16_t, int16_t>, StockItem> items;
    ItemKeyCells itemKey;

    // Printing. ColumnHeaders() answers the newest of the header arrays; the
    // ones the host has replaced stay (with what they held when replaced) so
    // that a write through a pointer kept from before shows.
    const char **headers;
    std::deque<std::array<const char *, HeaderCount>> headerArrays;
    std::deque<std::vector<uint8_t>> replacedHeaderArrays;
    std::deque<std::string> headerTexts;
    RenderCallback renderSlot;
    QuantityFormatRecord quantityFormat;
    StandinColumn columnDuringPrint, columnAfterPrint;
    std::string headerDuringPrint, headerAfterPrint;
    int32_t beginResult, endResult;
    std::string lastPrintout;

    // Memory handed out by HostAlloc, with each block's size.
    std::map<void *, uint32_t> blocks;

    // The x87 control word that IsUsable, RoundValue or the tables' own
    // callback last ran under.
    uint16_t fpuModeSeen;
};

extern Host host;

void ResetHost();
// A new header array, with new copies of the print template's header texts,
// takes the old one's place.
void RebuildHeaderArray();
// Faults for the host's own bytes that changed since the host last wrote them.
void CheckHostRecords();
// The same look at the host's records, less the edits left open, after each
// call into the plug-in: a damage found is told once, and what the record
// holds then is taken as written.
void GuardHostRecords();
// A call into the plug-in: CallStdcallChecked, then GuardHostRecords.
int32_t CallPlugin(const void *function, const uint32_t *arguments, int32_t count, int32_t *bytesRemoved);
void LogCall(std::string entry);
// False while the host is quiet: the entry points a printout calls line by
// line then build no log entry, which costs far more than what they do.
inline bool Recording() { return !host.quiet; }
void Fault(std::string what);

// Records the x87 control word that the host function named runs under, and
// records a fault when it is not the mode set for calls into the plug-in.
void NoteFpuMode(const char *function);

// Compares an object with the copy taken when the host last wrote it, except
// the byte ranges [first, last) that the plug-in may write; records a fault
// naming the object and the first damaged offset.
// Returns false when it recorded a fault.
bool CheckUnchanged(const char *name, const void *object, const std::vector<uint8_t> &expected,
                    std::initializer_list<std::pair<std::size_t, std::size_t>> writable = {});
std::vector<uint8_t> Snapshot(const void *object, std::size_t size);

// A readable number for the call log: the shortest form that reads back exactly.
std::string NumberText(double value);
std::string HexText(uint32_t value);

// The dialog machinery: picks the answer (script, else defaultAnswer), records
// the dialog, lets the observer change the answer, and returns it.
int32_t RunDialog(int32_t kind, const char *caption, const char *text, int32_t style, int32_t flag,
                  int32_t defaultAnswer);

// The tables' own event callback: records the call and returns host.eventResult.
int32_t __stdcall OwnTableEvent(int32_t event, uint32_t arg2, int32_t *lineCount, SalesLine **lines,
                                uint32_t arg5, PrintColumnRecord *column, uint32_t arg7, uint32_t arg8,
                                uint32_t arg9, uint32_t arg10, uint32_t arg11);

// The table object's number (45, 49, 62), or 0 for a pointer that is none of them.
int32_t TableNumberOf(const void *table);

// The date code of "Mmm dd yyyy", or 0 when the text is not such a date.
uint32_t DateCodeOf(const char *date);

// The settings file: the absolute path in use, and one setting's text.
std::string SettingsFilePath();
bool LoadSetting(const std::string &section, const std::string &key, std::string &value);
bool StoreSetting(const std::string &section, const std::string &key, const std::string &value);

// Quantity thousandths as the host prints them: decimals places, rounded half
// away from zero, decimal comma.
std::string FormatQuantity(int32_t thousandths, int decimals);

} // namespace standin

// The control word for calls into the plug-in (StandinSetFpuMode), 0 when
// none; read by CallStdcallChecked.
extern "C" uint32_t StandinFpuCallMode;

// Calls function with count 32-bit arguments pushed as for __stdcall, and
// stores how many argument bytes the callee removed; under StandinFpuCallMode
// when it is set, checking what the callee leaves of the x87 state.
extern "C" int32_t __cdecl CallStdcallChecked(const void *function, const uint32_t *arguments,
                                              int32_t count, int32_t *bytesRemoved);
