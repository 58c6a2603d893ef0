// Entry, registration and teardown: how the host starts the plug-in, how the
// plug-in checks the host and hooks the sales-document table, and how it lets
// go of the table again.
#include "frame/frame.h"
#include "frame/frame_texts.h"
#include "notice/install_notice.h"
#include "print/sales_event_hook.h"

#include <windows.h>

#include <cstring>

HINSTANCE__ *HostModule;
HostQueryCallback HostQuery;
HostTable *HookedSalesTable;
TableEventCallback SavedTableCallback;
int32_t ColumnStyleCode;

namespace {

// StyleCode reads the pair through a non-const pointer, so it lives in
// writable storage.
int16_t QuantityColumnStylePair[2] = {QuantityStyleFirst, QuantityStyleSecond};

// The runtime that the plug-in's C library comes from keeps its per-thread
// structured-exception translator setter only under its C++ name.
constexpr char SetSeTranslatorName[] = "?_set_se_translator@@YAP6AXIPAU_EXCEPTION_POINTERS@@@ZP6AXI0@Z@Z";
using SeTranslator = void(__cdecl *)(unsigned int, _EXCEPTION_POINTERS *);
using SetSeTranslator = SeTranslator(__cdecl *)(SeTranslator);

void InstallHostExceptionTranslator() {
    HMODULE runtime = GetModuleHandleA("msvcrt.dll");
    if (runtime == nullptr)
        return;
    auto set = reinterpret_cast<SetSeTranslator>(
        reinterpret_cast<void *>(GetProcAddress(runtime, SetSeTranslatorName)));
    if (set != nullptr)
        set(&HostExceptionTranslator);
}

} // namespace

char *CopyPluginTitle(char *destination) {
    std::memcpy(destination, frame_texts::PluginTitle, sizeof frame_texts::PluginTitle);
    return destination;
}

// Runs under the loader lock and, at process attach, before the runtime has
// started: nothing but the module lookup may happen here.
extern "C" int __stdcall RawAttach(HINSTANCE__ *, uint32_t reason, void *) {
    if (reason == DLL_PROCESS_ATTACH && HostModule == nullptr)
        HostModule = GetModuleHandleA(frame_texts::HostModuleName);
    return TRUE;
}

extern "C" int32_t __stdcall PluginEntry(HostQueryCallback query, char *titleBuffer) {
    if (query == nullptr) {
        HookSalesTable(0);
        return 0;
    }
    HostQuery = query;
    if (titleBuffer != nullptr)
        CopyPluginTitle(titleBuffer);
    InstallHostExceptionTranslator();
    return RegisterPlugin();
}

int32_t RegisterPlugin() {
    if ((HostQuery(HostQueryFlags, 1) & HostFlagAcceptsPlugin) == 0) {
        HostNotice(frame_texts::HostTooOld);
        return -1;
    }
    const uint32_t hostBuild = DateCode(nullptr);
    const uint32_t earliestBuild = DateCode(frame_texts::EarliestHostBuildDate);
    if (hostBuild < earliestBuild) {
        HostNotice(frame_texts::HostTooOld);
        return -1;
    }
    if (HookSalesTable(1) != 0) {
        HookSalesTable(0);
        HostNotice(frame_texts::PluginTooOld);
        return -1;
    }
    ColumnStyleCode = StyleCode(QuantityColumnStylePair);
    ShowInstallNotice();
    return 0;
}

int32_t HookSalesTable(int32_t install) {
    if (install == 0) {
        if (HookedSalesTable != nullptr) {
            HookedSalesTable->eventCallback = SavedTableCallback;
            HookedSalesTable = nullptr;
        }
        return 0;
    }
    if (HookedSalesTable != nullptr)
        return 0;
    HostTable *table = OpenTable(SalesDocumentTable);
    if (table == nullptr)
        return -1;
    if (table->structureVersion != SalesTableStructureVersion)
        return ReportTableVersionMismatch(frame_texts::SalesTableDisplayName,
                                          SalesTableStructureVersion, table->structureVersion);
    HookedSalesTable = table;
    SavedTableCallback = table->eventCallback;
    table->eventCallback = &OnSalesTableEvent;
    return 0;
}

int32_t ReportTableVersionMismatch(const char *tableName, int32_t pluginVersion, int32_t hostVersion) {
    char title[sizeof frame_texts::PluginTitle];
    CopyPluginTitle(title);
    HostStopMessage(frame_texts::StopCaption, frame_texts::TableVersionMismatch, MessageStylePlain,
                    tableName, pluginVersion, hostVersion, title);
    return -1;
}
