// The field host: the host module VELTRA.dll and the host program
// veltra_host.exe that the check program carries to the shop's computer and
// runs there (host/host_protocol.h). It does one job: it registers the
// plug-in, prints one of the check's documents under the x87 control word
// given, and writes what it printed as the Wine stand-in host does, byte for
// byte. After every call into the plug-in it checks the x87 state and every
// host record that the plug-in could reach. Freestanding C++: no C or C++
// runtime, static imports from KERNEL32 only.
//
// The files: field_output.cpp writes the output and the fault lines,
// field_veltra.cpp holds the host's records, entry points and their guard,
// field_print.cpp prints a document and runs the program.
#pragma once

#include "host/document_records.h"
#include "host/host_protocol.h"
#include "host/host_layout.h"

#include <stdint.h>

// ---- Output (field_output.cpp) ------------------------------------------------

// Text being put together: bytes, cut where the room ends. Half a page, so
// that a frame with one of them needs no stack probe, which only the runtime
// has.
struct TextBuilder {
    char bytes[2048];
    unsigned length;
};
void Clear(TextBuilder &text);
void Append(TextBuilder &text, const char *zeroTerminated);
void AppendBytes(TextBuilder &text, const char *bytes, unsigned count);
void AppendDecimal(TextBuilder &text, int32_t value);
// "0x" and lowercase hex digits without leading zeros, as the stand-in writes styles.
void AppendShortHex(TextBuilder &text, uint32_t value);
// Eight uppercase hex digits.
void AppendHex8(TextBuilder &text, uint32_t value);
// Mazovia (or Windows-1250) bytes as UTF-8; with marks, the highlight bytes
// 0x02 and 0x01 become guillemets, as the stand-in shows a host message.
void AppendMazoviaAsUtf8(TextBuilder &text, const char *bytes, unsigned count, bool marks);
void AppendCp1250AsUtf8(TextBuilder &text, const char *bytes, bool marks);
unsigned TextLength(const char *zeroTerminated);

// Writes to standard output at once.
void Write(const TextBuilder &text);
void WriteText(const char *zeroTerminated);

// Records a fault, written at the end as "host: fault <code> <detail>".
void Fault(FieldHostFaultCode code, const char *detail);
void FaultWithNumber(FieldHostFaultCode code, const char *detail, int32_t number, const char *after);
bool WriteFaults(); // false when there were none

// ---- The host module (field_veltra.cpp) -------------------------------------

// Puts the host's records in their state at start; the document's items
// become the stock item store.
void StartHost(const FieldDocument &document, uint16_t fpuControlWord);
// The records of the printout, for field_print.cpp.
struct PrintRecords {
    PrintColumnRecord column;
    ColumnDefinitionRecord definition;
    ColumnFormatRecord format;
    ColumnStyleRecord style;
    ColumnAttributesRecord attributes;
    SalesLine lines[FieldMostLines];
    SalesLine *linePointers[FieldMostLines];
    int32_t lineCount;
};
PrintRecords &PrintObjects();
// From now on the printout's records are guarded too (the host has just
// filled them), or no longer.
void GuardPrintRecords(bool guarded);
// The plug-in's table 45 callback, render slot, header array and the stored
// uwagi1_40x1, as the printout needs them.
EventCallback SalesEventCallback();
RenderCallback RenderSlot();
const char *HeaderEntry(int index);
const char *StoredAuxText();
void SetStoredAuxText(const char *text);
void SetQuantityDecimals(int16_t decimals);
// Calls into the plug-in: count 32-bit arguments as for __stdcall, under the
// host's x87 mode, then the checks of the x87 state and of every record.
// `what` names the callee in faults; it must remove 4 * count bytes.
int32_t CallPlugin(const void *function, const uint32_t *arguments, int32_t count, const char *what);
// HostQuery, which PluginEntry receives.
intptr_t __stdcall FieldHostQuery(int32_t code, intptr_t argument);
// What the host finds wrong after the plug-in is gone: edits left open,
// blocks not given back.
void CheckAfterDetach();
