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
// field_veltra.cpp holds the host's entry points over the core's records
// (host/host_core.h), field_print.cpp prints a document and runs the program.
#pragma once

#include "host/document_records.h"
#include "host/host_protocol.h"
#include "host/host_core.h"
#include "host/host_layout.h"
#include "host/text_builder.h"

#include <stdint.h>

// ---- Output (field_output.cpp) ------------------------------------------------

// Mazovia (or Windows-1250) bytes as UTF-8; with marks, the highlight bytes
// 0x02 and 0x01 become guillemets, as the stand-in shows a host message.
void AppendMazoviaAsUtf8(TextBuilder &text, const char *bytes, unsigned count, bool marks);
void AppendCp1250AsUtf8(TextBuilder &text, const char *bytes, bool marks);

// Writes to standard output at once.
void Write(const TextBuilder &text);
void WriteText(const char *zeroTerminated);

// A fault (RaiseHostFault, the core's call too) is written at the end as
// "host: fault <code> <detail>".
void FaultWithNumber(FieldHostFaultCode code, const char *detail, int32_t number, const char *after);
bool WriteFaults(); // false when there were none

// ---- The host module (field_veltra.cpp) -------------------------------------

// Puts the host's records in their state at start; the document's items
// become the stock item store.
void StartHost(const FieldDocument &document, uint16_t fpuControlWord);
// The records of the printout, with room for the longest document.
PrintRecords &PrintObjects();
// The stored uwagi1_40x1, before and after printing.
const char *StoredAuxText();
void SetStoredAuxText(const char *text);
void SetQuantityDecimals(int16_t decimals);
// What the host finds wrong after the plug-in is gone: edits left open,
// blocks not given back.
void CheckAfterDetach();
