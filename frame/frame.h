// The plug-in frame: its state, which other subsystems read, and the
// operations of entry, registration and teardown.
#pragma once

#include "frame/host_api.h"

#include <cstdint>

struct HINSTANCE__;

// Frame state: each item exists once, is zero at load and is never freed.
extern HINSTANCE__ *HostModule;            // VELTRA, found at process attach; may stay null
extern HostQueryCallback HostQuery;        // the host's callback, from the last PluginEntry
extern HostTable *HookedSalesTable;        // table 45 while the hook is installed
extern TableEventCallback SavedTableCallback; // table 45's own callback, passed every event
extern int32_t ColumnStyleCode;            // print style for the quantity column (low byte)

// The structure version of the sales-document table this plug-in is built for.
inline constexpr int32_t SalesTableStructureVersion = 298;

// The print style pair of the quantity column: given to StyleCode at
// registration, and the answer of the column's renderer to the style request.
inline constexpr int16_t QuantityStyleFirst = 9;
inline constexpr int16_t QuantityStyleSecond = 10;

extern "C" int32_t __stdcall PluginEntry(HostQueryCallback query, char *titleBuffer);
extern "C" int __stdcall RawAttach(HINSTANCE__ *instance, uint32_t reason, void *reserved);

int32_t RegisterPlugin();
int32_t HookSalesTable(int32_t install);
int32_t ReportTableVersionMismatch(const char *tableName, int32_t pluginVersion, int32_t hostVersion);

// Writes the 39 bytes of the title, terminator included; the buffer must hold them.
char *CopyPluginTitle(char *destination);
