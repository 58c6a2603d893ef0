// The fixed values that the hosts give the plug-in: table numbers and
// versions, the defaults of the host's answers, the print events' idle
// arguments and the quantity column's own settings. Plain C, no library
// headers: the host core (host/host_core.h) and the stand-in's control API
// (standin/standin_control.h) both read it.
#pragma once

#include <stdint.h>

enum {
    StandinSalesTable = 45,
    StandinStockItemTable = 49,
    StandinAuxiliaryTable = 62,
    StandinDefaultSalesTableVersion = 298,
    StandinStockItemTableVersion = 112,
    StandinAuxiliaryTableVersion = 37,
    StandinDefaultHostFlags = 1,
    StandinQuantityHeaderIndex = 5,     // headerIndex of the printout's quantity column
    StandinDefaultItemKeyHigh = 77,     // the host's current item before anyone selects one
    StandinDefaultItemKeyLow = 31099,
    StandinPluginEntryOrdinal = 30001,  // the plug-in's export that the host calls PluginEntry
};

// The host's dialogs, as the hosts tell them apart.
enum StandinDialogKind {
    StandinDialogHostMessage = 1,     // 52028
    StandinDialogHostStopMessage = 2, // 52029, the text as the host formatted it
    StandinDialogHostNotice = 3,      // 52030
    StandinDialogShowInfo = 4,        // 52023; the answer is the flag value it writes
    StandinDialogMessageBox = 5,      // the MessageBoxA that HostQuery(2, "MessageBoxA") hands out
};

// What StyleCode returns: only its low byte (0xE7) is a style; the rest is noise.
#define StandinStyleCodeResult ((int32_t)0x5A3C11E7)
// What the table's own event callback returns until StandinSetEventResult.
#define StandinDefaultEventResult ((int32_t)0x7357E001)
// The host's build date until StandinSetBuildDate / StandinSetBuildDateCode.
#define StandinDefaultBuildDate "Sep 14 2012"

// The print events' arguments that carry nothing for the plug-in. 2 and 10 are
// 16-bit values (1 and 2) with noise in their cells' upper halves.
#define StandinEventArg2 0xBEEF0001u
#define StandinEventArg5 0x55550005u
#define StandinEventArg7 0x55550007u
#define StandinEventArg8 0x55550008u
#define StandinEventArg9 0x55550009u
#define StandinEventArg10 0xCAFE0002u
#define StandinEventArg11 0x5555000Bu
// The render callback's fourth argument.
#define StandinRenderArg4 0x5555000Du

// The column's settings before any plug-in touches them.
enum {
    StandinColumnCode = 3,
    StandinColumnFormatFlags = 0x0102,
    StandinColumnStyleCode = 0x21,
    StandinColumnAttributeCode = 0x04,
};

#ifdef __cplusplus
#include "host/host_texts.h" // generated from host/host_texts.h.in

static_assert(StandinQuantityHeaderIndex < sizeof StandinHeaderTexts / sizeof StandinHeaderTexts[0],
              "header array");
// What the auxiliary record's next field, uwagi2_40x1, holds.
inline constexpr char StandinSecondAuxFieldText[] = "Drugie pole uwag";

// The printout: the line number, the name and the quantity cell in columns
// of these widths, the rules as wide as the three, and the footer with the
// stored uwagi1_40x1 after its label.
inline constexpr int StandinNumberWidth = 3;
inline constexpr int StandinNameWidth = 40;
inline constexpr int StandinQuantityWidth = 16;
inline constexpr int StandinRuleWidth = StandinNumberWidth + 1 + StandinNameWidth + 1 + StandinQuantityWidth;
inline constexpr char StandinFooterLabel[] = "Uwagi: ";
// The render call: request 4 asks for a cell's text in a buffer of 1,024
// bytes, filled before the call with what a cell shows when nobody wrote it;
// a column whose columnCode is 10 gets its cells so.
inline constexpr int StandinRenderBufferBytes = 1024;
inline constexpr uint8_t StandinRenderBufferFill = 0xCC;
inline constexpr int StandinRenderRequestCellText = 4;
inline constexpr int16_t StandinRenderedByCallback = 10;
inline constexpr int32_t StandinPrintBeginEvent = 2009;
inline constexpr int32_t StandinPrintEndEvent = 2013;
#endif
