// The host program's work, in the host module so that the program itself is
// only a start: the command line, the plug-in's registration, the printout
// of one document (the core's, host/host_print.cpp) written as the Wine
// stand-in's host program writes it, and the last line of a run that went
// wrong (host/host_protocol.h).
#include "check/field_host/field_host.h"

#include "check/field_host/check_documents.h"
#include "host/host_record_fill.h"

#include <windows.h>

namespace {

constexpr int MostPathCharacters = 32768; // the longest path the NT family takes

// ---- The command line ----------------------------------------------------------

// veltra_host.exe --plugin <path> --fpu-mode 0xNNNN <document>, read the
// way the check writes it: arguments apart by blanks, a quoted one from
// quote to quote. The same for the system's wide and ANSI command lines.
template <typename Char>
const Char *NextArgument(const Char *at, Char *argument, unsigned room) {
    while (*at == ' ' || *at == '\t')
        ++at;
    unsigned length = 0;
    bool quoted = false;
    for (; *at != 0 && (quoted || (*at != ' ' && *at != '\t')); ++at) {
        if (*at == '"')
            quoted = !quoted;
        else if (length + 1 < room)
            argument[length++] = *at;
    }
    argument[length] = 0;
    return at;
}

template <typename Char>
bool Is(const Char *argument, const char *ascii) {
    for (; *ascii != '\0'; ++argument, ++ascii)
        if (*argument != static_cast<Char>(*ascii))
            return false;
    return *argument == 0;
}

wchar_t widePlugin[MostPathCharacters];
char ansiPlugin[MAX_PATH];

struct Options {
    uint16_t fpuMode;
    const FieldDocument *document;
    bool unknownDocument; // a document named that the records do not hold
};

// An empty text when the options are sound, else what is wrong.
template <typename Char>
const char *ReadOptions(const Char *commandLine, Char *plugin, unsigned pluginRoom, Options &options) {
    static Char argument[MostPathCharacters];
    const Char *at = NextArgument(commandLine, argument, MostPathCharacters); // the program
    bool haveMode = false;
    plugin[0] = 0;
    options.document = nullptr;
    const char *problem = "";
    while (*problem == '\0') {
        at = NextArgument(at, argument, MostPathCharacters);
        if (argument[0] == 0 && *at == 0)
            break;
        if (Is(argument, "--plugin")) {
            at = NextArgument(at, plugin, pluginRoom);
            if (plugin[0] == 0)
                problem = "--plugin needs the plug-in's path";
        } else if (Is(argument, "--fpu-mode")) {
            at = NextArgument(at, argument, MostPathCharacters);
            unsigned word = 0, digits = 0;
            bool hex = argument[0] == '0' && (argument[1] == 'x' || argument[1] == 'X');
            for (const Char *digit = argument + 2; hex && *digit != 0; ++digit, ++digits) {
                const Char c = *digit;
                const int value = c >= '0' && c <= '9'   ? c - '0'
                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                         : -1;
                hex = value >= 0 && digits < 4;
                word = word << 4 | static_cast<unsigned>(value & 0xF);
            }
            if (!hex || digits == 0)
                problem = "--fpu-mode needs an x87 control word such as 0x027F";
            options.fpuMode = static_cast<uint16_t>(word);
            haveMode = true;
        } else if (options.document == nullptr && argument[0] != '-') {
            for (const FieldDocument &document : FieldDocuments)
                if (Is(argument, document.fileName))
                    options.document = &document;
            options.unknownDocument = options.document == nullptr;
            if (options.unknownDocument)
                return "the document is none of the check's";
        } else {
            problem = "unknown option or a second document";
        }
    }
    if (*problem == '\0' && (plugin[0] == 0 || !haveMode || options.document == nullptr))
        problem = "usage: veltra_host --plugin PATH --fpu-mode 0xNNNN DOCUMENT";
    return problem;
}

// ---- Printing ------------------------------------------------------------------

uint32_t Cell(const void *pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

void PrintFieldDocument(const FieldDocument &document) {
    static PrintedLine lines[FieldMostLines];
    SetStoredAuxText(document.auxText);
    SetQuantityDecimals(document.quantityDecimals);
    for (int i = 0; i < document.lineCount && i < FieldMostLines; ++i) {
        const FieldLine &from = document.lines[i];
        lines[i] = {from.keyHigh, from.keyLow, from.quantity, from.name};
    }
    PrintResults results;
    PrintDocument(PrintObjects(), document.title, lines, document.lineCount, StandinPrintBeginEvent, results);
}

// ---- Registration and the last line --------------------------------------------

// The module that holds an address, by its file name, and the offset in it.
void AppendPlace(TextBuilder &line, const void *address) {
    MEMORY_BASIC_INFORMATION region;
    char path[MAX_PATH];
    if (VirtualQuery(address, &region, sizeof region) == 0 || region.Type != MEM_IMAGE ||
        GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), path, sizeof path) == 0) {
        Append(line, "?");
        return;
    }
    path[MAX_PATH - 1] = '\0';
    const char *name = path;
    for (const char *at = path; *at != '\0'; ++at)
        if (*at == '\\' || *at == '/')
            name = at + 1;
    Append(line, name);
    Append(line, "+0x");
    AppendHex8(line, Cell(address) - Cell(region.AllocationBase));
}

// An exception that nothing handles ends the run with one line that names
// it and where it happened, never with the system's crash window. Only
// system calls and the host's own buffers here: the process may be in any
// state.
LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS *exception) {
    const EXCEPTION_RECORD *record = exception->ExceptionRecord;
    WriteFaults(); // what the host found before, above the line that ends the run
    static TextBuilder line;
    Clear(line);
    Append(line, FieldHostExceptionLine);
    AppendHex8(line, static_cast<uint32_t>(record->ExceptionCode));
    Append(line, " at 0x");
    AppendHex8(line, Cell(record->ExceptionAddress));
    Append(line, " in ");
    AppendPlace(line, record->ExceptionAddress);
    Append(line, "\n");
    Write(line);
    ExitProcess(FieldHostUnhandledException);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The system's wide functions where the system has them working (the NT
// family), so that a plug-in in a folder of any name loads; the ANSI ones
// on the 9x family, whose file system is ANSI.
HMODULE LoadPlugin(Options &options, const char **problem) {
    using WideCommandLine = LPWSTR WINAPI(void);
    using WideLoad = HMODULE WINAPI(LPCWSTR);
    HMODULE kernel = GetModuleHandleA("KERNEL32");
    const bool ntFamily = (GetVersion() & 0x80000000u) == 0;
    auto *commandLine = reinterpret_cast<WideCommandLine *>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetCommandLineW")));
    auto *load = reinterpret_cast<WideLoad *>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "LoadLibraryW")));
    if (ntFamily && commandLine != nullptr && load != nullptr && commandLine() != nullptr) {
        *problem = ReadOptions<wchar_t>(commandLine(), widePlugin, MostPathCharacters, options);
        return **problem == '\0' ? load(widePlugin) : nullptr;
    }
    *problem = ReadOptions<char>(GetCommandLineA(), ansiPlugin, MAX_PATH, options);
    return **problem == '\0' ? LoadLibraryA(ansiPlugin) : nullptr;
}

} // namespace

// The printout goes out line by line in UTF-8, as the Wine stand-in's
// terminal writes it; what a run that ends early printed is there.
void ShellPrintLine(TextBuilder &mazovia) {
    static TextBuilder out;
    Clear(out);
    AppendMazoviaAsUtf8(out, mazovia.bytes, mazovia.length, false);
    Append(out, "\n");
    Write(out);
}

void ShellPrintEventDone(bool, const PrintRecords &) {}

extern "C" int __cdecl FieldHostMain(void) {
    // No system window may wait for a user: not for a missing file or
    // drive, nor for a crash.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&ReportUnhandledException);

    Options options{};
    const char *problem = "";
    HMODULE plugin = LoadPlugin(options, &problem);
    static TextBuilder line;
    if (*problem != '\0') {
        Clear(line);
        Append(line, "veltra_host: ");
        Append(line, problem);
        Append(line, "\n");
        Write(line);
        return options.unknownDocument ? FieldHostDocumentUnreadable : FieldHostBadOptions;
    }
    if (plugin == nullptr) {
        Clear(line);
        Append(line, FieldHostLoadErrorLine);
        AppendDecimal(line, static_cast<int32_t>(GetLastError()));
        Append(line, "\n");
        Write(line);
        return FieldHostPluginNotLoadable;
    }
    FARPROC entry = GetProcAddress(plugin, MAKEINTRESOURCEA(StandinPluginEntryOrdinal));
    if (entry == nullptr) {
        WriteText("veltra_host: the plug-in exports no PluginEntry (ordinal 30001)\n");
        FreeLibrary(plugin);
        return FieldHostNotThePlugin;
    }
    StartHost(*options.document, options.fpuMode);

    static char title[TitleBufferBytes];
    const int32_t registered =
        CallPluginEntry(reinterpret_cast<const void *>(entry), reinterpret_cast<intptr_t>(&StandinHostQuery), title);
    Clear(line);
    Append(line, "Plug-in \"");
    AppendMazoviaAsUtf8(line, title, TextLength(title), false);
    Append(line, "\": PluginEntry returned ");
    AppendDecimal(line, registered);
    Append(line, "\n\n");
    Write(line);

    PrintFieldDocument(*options.document);
    Clear(line);
    Append(line, "\nuwagi1_40x1 after printing: \"");
    AppendMazoviaAsUtf8(line, StoredAuxText(), TextLength(StoredAuxText()), false);
    Append(line, "\"\n");
    Write(line);

    CallPluginEntry(reinterpret_cast<const void *>(entry), 0, nullptr);
    FreeLibrary(plugin);
    WriteText("Plug-in detached and unloaded.\n");
    CheckAfterDetach();
    return WriteFaults() ? FieldHostFault : FieldHostPrinted;
}

// The module's start: nothing to set up, the state is all constant or zero.
extern "C" BOOL WINAPI FieldVeltraStart(HINSTANCE, DWORD, void *) { return TRUE; }
