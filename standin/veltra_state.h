// The stand-in's shell around the host core (host/host_core.h): what is the
// stand-in's own, shared by the files of VELTRA.dll. One instance, built at
// load and put back by ResetHost, which puts the core's records back too.
#pragma once

#include "host/host_core.h"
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

struct RecordedFault {
    FieldHostFaultCode code;
    std::string sentence;
};

struct Host {
    // What happened.
    std::deque<std::string> calls;
    std::deque<DialogRecord> dialogs;
    std::vector<StandinEvent> events;
    std::deque<RecordedFault> faults;

    // Switches and answers.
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

    // The tables that OpenTable answers null for, and the stock item store.
    bool tableMissing[3];
    std::map<std::pair<int16_t, int16_t>, StockItem> items;

    // Printing. ColumnHeaders() answers the newest of the header arrays; the
    // ones the host has replaced stay (with what they held when replaced) so
    // that a write through a pointer kept from before shows.
    std::deque<std::array<const char *, HeaderCount>> headerArrays;
    std::deque<std::vector<uint8_t>> replacedHeaderArrays;
    std::deque<std::string> headerTexts;
    StandinColumn columnDuringPrint, columnAfterPrint;
    std::string headerDuringPrint, headerAfterPrint;
    int32_t beginResult, endResult;
    std::string lastPrintout;

    // Memory handed out by HostAlloc, with each block's size.
    std::map<void *, uint32_t> blocks;
};

extern Host host;

void ResetHost();
// A new header array, with new copies of the print template's header texts,
// takes the old one's place.
void RebuildHeaderArray();
// The guard over every record, then the edits left open.
void CheckHostRecords();
void LogCall(std::string entry);
// False while the host is quiet: the entry points a printout calls line by
// line then build no log entry, which costs far more than what they do.
inline bool Recording() { return !host.quiet; }
void Fault(FieldHostFaultCode code, std::string what);

std::vector<uint8_t> Snapshot(const void *object, std::size_t size);

// A readable number for the call log: the shortest form that reads back exactly.
std::string NumberText(double value);

// The dialog machinery: picks the answer (script, else defaultAnswer), records
// the dialog, lets the observer change the answer, and returns it.
int32_t RunDialog(int32_t kind, const char *caption, const char *text, int32_t style, int32_t flag,
                  int32_t defaultAnswer);

// The settings file: the absolute path in use, and one setting's text.
std::string SettingsFilePath();
bool LoadSetting(const std::string &section, const std::string &key, std::string &value);
bool StoreSetting(const std::string &section, const std::string &key, const std::string &value);

} // namespace standin

