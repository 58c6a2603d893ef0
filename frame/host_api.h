// The host application's services as the plug-in calls them: its entry points
// (exported by ordinal from VELTRA.dll), the HostQuery callback, and the two
// callback types through which the host calls the plug-in.
//
// Every entry point below is reached through the lazy binding table
// (host_binding_table.S, generated from host_entries.txt, which gives each its
// ordinal): callers call these declarations as if they were the host's
// functions. The one exception is HostExceptionTranslator, which is the
// library's only static import.
#pragma once

#if !defined(_WIN32) || !defined(__i386__)
#error "the plug-in is a 32-bit Windows library"
#endif

#include <cstdarg>
#include <cstdint>

struct DocLine;
struct PrintColumn;
struct _EXCEPTION_POINTERS;

// The host calls the table's event callback with eleven 32-bit arguments.
// Arguments 2 and 10 are 16-bit values that travel in 32-bit cells.
using TableEventCallback = int32_t(__stdcall *)(int32_t event, uint32_t arg2, int32_t *lineCount,
                                                DocLine **lines, uint32_t arg5, PrintColumn *column,
                                                uint32_t arg7, uint32_t arg8, uint32_t arg9,
                                                uint32_t arg10, uint32_t arg11);

// The host asks a column rendered by callback for its cell texts through this.
using CellRenderCallback = int32_t(__stdcall *)(int32_t request, void *field, char *text,
                                                uint32_t unused);

// Where the host keeps the render callback of a column rendered by callback.
using CellRenderSlot = CellRenderCallback *;

// The host's query callback handed to PluginEntry.
using HostQueryCallback = intptr_t(__stdcall *)(int32_t code, intptr_t argument);

enum : int32_t {
    HostQueryFlags = 1,        // argument 1: bit 0 set when the host accepts the plug-in
    HostQuerySystemFunction = 2 // argument: a USER32 or GDI32 function name
};
enum : intptr_t { HostFlagAcceptsPlugin = 1 };

// An open table of the host. Only these three fields are the plug-in's business;
// the host owns the object and its size.
struct HostTable {
    uint8_t hostPrivate0[6];
    int16_t structureVersion;         // +6
    void *recordBuffer;               // +8: the current record
    uint8_t hostPrivate1[0x68 - 12];
    TableEventCallback eventCallback; // +0x68
};
static_assert(__builtin_offsetof(HostTable, structureVersion) == 6, "host table layout");
static_assert(__builtin_offsetof(HostTable, recordBuffer) == 8, "host table layout");
static_assert(__builtin_offsetof(HostTable, eventCallback) == 0x68, "host table layout");

enum : int32_t {
    SalesDocumentTable = 45,
    StockItemTable = 49,
    AuxiliaryRecordTable = 62,
};

enum : int32_t {
    ReadCurrentRecord = 255, // ReadRecord mode
    EditBegin = -1,          // EditRecord mode before the buffer changes
    EditStore = 1,           // EditRecord mode that stores the change
    ProfileRead = 1,
    ProfileWrite = 2,
    MessageStylePlain = 1,
    MessageStyleMayGoOn = 0x700c0,
    MessageAnswerGoOn = 0x5006, // low 16 bits of HostMessage's result
    CodePageHost = 1,           // ConvertText: the host's character set
    CodePageDisplay = 3,        // ConvertText: the system's character set
    RoundThousandths = 1,       // RoundValue, IsUsable
};

extern "C" {

// Imported statically by ordinal (host_entries.txt); the runtime's translator type.
__declspec(dllimport) void __cdecl HostExceptionTranslator(unsigned int code, _EXCEPTION_POINTERS *exception);

HostTable *__stdcall OpenTable(int32_t tableNumber);
int32_t __stdcall ReadRecord(HostTable *table, int32_t mode);
int32_t __stdcall EditRecord(int32_t mode, HostTable *table);
int16_t *__stdcall ItemKeyLow();
int16_t *__stdcall ItemKeyHigh();
int32_t __stdcall LoadItem(int32_t which, int32_t flags);
void *__stdcall HostAlloc(uint32_t bytes);
void __stdcall HostFree(void *block);
int32_t __stdcall HostMessage(const char *caption, const char *text, int32_t style);
int32_t __cdecl HostStopMessage(const char *caption, const char *format, int32_t style, ...);
int32_t __stdcall HostNotice(const char *text);
int32_t __stdcall ShowInfoDialog(int32_t dialog, int16_t *flag, int32_t reserved,
                                 const char *text);
int16_t __cdecl ProfileValue(int16_t mode, const char *section, const char *key,
                             const char *format, va_list arguments);
uint32_t __stdcall DateCode(const char *date);
int32_t __stdcall StyleCode(int16_t *pair);
const char **__stdcall ColumnHeaders();
CellRenderSlot __stdcall ColumnRenderSlot();
const void *__stdcall QuantityFormat();
int32_t __stdcall IsUsable(double value, int32_t mode);
double __stdcall RoundValue(double value, int32_t mode);
void __stdcall CopyBounded(char *destination, const char *source, int32_t limit);
void __stdcall ConvertText(char *destination, const char *source, int32_t fromCodePage,
                           int32_t toCodePage);
}
