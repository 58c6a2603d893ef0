// The host program's work, in the host module so that the program itself is
// only a start: the command line, the plug-in's registration, the printout
// of one document as the Wine stand-in prints it (standin/veltra_print.cpp,
// standin/host_program/host_main.cpp), and the last line of a run that went
// wrong (host/host_protocol.h).
#include "check/field_host/field_host.h"

#include "check/field_host/check_documents.h"
#include "host/host_record_fill.h"

#include <windows.h>

namespace {

constexpr int TitleBufferBytes = 64; // PluginEntry needs at least 39
constexpr int NumberWidth = StandinNumberWidth;
constexpr int NameWidth = StandinNameWidth;
constexpr int QuantityWidth = StandinQuantityWidth;
constexpr int RuleWidth = StandinRuleWidth;
constexpr int RenderBufferBytes = StandinRenderBufferBytes;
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

void Padded(TextBuilder &line, const char *text, int width, bool right) {
    const int length = static_cast<int>(TextLength(text));
    for (int i = length; right && i < width; ++i)
        Append(line, " ");
    Append(line, text);
    for (int i = length; !right && i < width; ++i)
        Append(line, " ");
}

// The printout goes out line by line in UTF-8, as the Wine stand-in's
// terminal writes it; what a run that ends early printed is there.
void WriteMazoviaLine(const TextBuilder &mazovia) {
    static TextBuilder out;
    Clear(out);
    AppendMazoviaAsUtf8(out, mazovia.bytes, mazovia.length, false);
    Append(out, "\n");
    Write(out);
}

void WriteRule(char c) {
    TextBuilder line;
    Clear(line);
    for (int i = 0; i < RuleWidth; ++i)
        AppendBytes(line, &c, 1);
    WriteMazoviaLine(line);
}

const char *HeaderText(int index) {
    const char *entry = HeaderEntry(index);
    if (index < 0 || index >= 16)
        Fault(FaultHostCallMisused, "the quantity column's headerIndex is outside the header array");
    else if (entry == nullptr)
        FaultWithNumber(FaultHostCallMisused, "the header array's entry ", index, " is null while printing");
    return entry != nullptr ? entry : "";
}

uint32_t Cell(const void *pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

int32_t RaiseEvent(int32_t event, PrintRecords &print, bool withLines) {
    const EventCallback callback = SalesEventCallback();
    if (callback == nullptr)
        return 0;
    const uint32_t arguments[11] = {
        static_cast<uint32_t>(event), StandinEventArg2, withLines ? Cell(&print.lineCount) : 0u,
        withLines ? Cell(print.linePointers) : 0u, StandinEventArg5, Cell(&print.column), StandinEventArg7,
        StandinEventArg8, StandinEventArg9, StandinEventArg10, StandinEventArg11,
    };
    return CallPlugin(reinterpret_cast<const void *>(callback), arguments, 11, "table 45's event callback");
}

// The quantity as the host writes it: decimals places, half away from zero,
// a decimal comma.
void FormatQuantity(TextBuilder &text, int32_t thousandths, int decimals) {
    uint32_t magnitude = thousandths < 0 ? 0u - static_cast<uint32_t>(thousandths) : static_cast<uint32_t>(thousandths);
    uint32_t whole, fraction, scale = 1;
    int fractionDigits = decimals < 3 ? decimals : 3;
    for (int i = 0; i < fractionDigits; ++i)
        scale *= 10;
    if (decimals < 3) {
        uint32_t divisor = 1;
        for (int i = decimals; i < 3; ++i)
            divisor *= 10;
        magnitude = magnitude / divisor + (magnitude % divisor >= divisor / 2 ? 1 : 0);
    }
    whole = magnitude / scale;
    fraction = magnitude % scale;
    if (thousandths < 0 && magnitude != 0)
        Append(text, "-");
    AppendDecimal(text, static_cast<int32_t>(whole));
    if (decimals > 0) {
        Append(text, ",");
        for (uint32_t place = scale / 10; place > 0; place /= 10)
            AppendDecimal(text, static_cast<int32_t>(fraction / place % 10));
        for (int i = 3; i < decimals; ++i)
            Append(text, "0");
    }
}

void QuantityCell(TextBuilder &line, SalesLine &salesLine, const PrintRecords &print, int16_t decimals) {
    const RenderCallback render = RenderSlot();
    if (render == nullptr || print.column.columnCode != StandinRenderedByCallback) {
        TextBuilder cell;
        Clear(cell);
        FormatQuantity(cell, salesLine.quantity, decimals);
        AppendBytes(cell, "", 1);
        Padded(line, cell.bytes, QuantityWidth, true);
        return;
    }
    static char text[RenderBufferBytes];
    for (char &c : text)
        c = static_cast<char>(StandinRenderBufferFill);
    text[RenderBufferBytes - 1] = '\0';
    const uint32_t arguments[4] = {StandinRenderRequestCellText, Cell(&salesLine.quantity), Cell(text), StandinRenderArg4};
    CallPlugin(reinterpret_cast<const void *>(render), arguments, 4, "the render callback");
    if (text[RenderBufferBytes - 1] != '\0') {
        Fault(FaultRenderBufferOverrun, "the render callback wrote past its 1024-byte buffer");
        text[RenderBufferBytes - 1] = '\0';
    }
    Padded(line, text, QuantityWidth, true);
}

void BuildPrintRecords(const FieldDocument &document, PrintRecords &print) {
    FillPrintColumn(print.column, print.definition, print.format, print.style, print.attributes);
    for (int i = 0; i < FieldMostLines; ++i) {
        SalesLine &line = print.lines[i];
        FillOwnBytes(&line, sizeof line, LineFillSeed(i));
        print.linePointers[i] = &line;
        if (i >= document.lineCount)
            continue;
        const FieldLine &from = document.lines[i];
        unsigned length = 0;
        for (; from.name[length] != '\0' && length + 1 < sizeof line.name; ++length)
            line.name[length] = from.name[length];
        line.name[length] = '\0';
        line.quantity = from.quantity;
        line.itemKeyLow = from.keyLow;
        line.itemKeyHigh = from.keyHigh;
    }
    print.lineCount = document.lineCount;
}

void PrintDocument(const FieldDocument &document) {
    static TextBuilder line;
    SetStoredAuxText(document.auxText);
    SetQuantityDecimals(document.quantityDecimals);
    PrintRecords &print = PrintObjects();
    BuildPrintRecords(document, print);
    GuardPrintRecords(true);

    RaiseEvent(StandinPrintBeginEvent, print, true);
    Clear(line);
    Append(line, document.title);
    WriteMazoviaLine(line);
    WriteRule('=');
    Clear(line);
    Padded(line, HeaderText(0), NumberWidth, false);
    Append(line, " ");
    Padded(line, HeaderText(1), NameWidth, false);
    Append(line, " ");
    Padded(line, HeaderText(print.definition.headerIndex), QuantityWidth, true);
    WriteMazoviaLine(line);
    WriteRule('-');
    for (int i = 0; i < document.lineCount; ++i) {
        SalesLine &salesLine = *print.linePointers[i];
        char number[4] = {' ', ' ', ' ', '\0'};
        for (int value = i + 1, at = NumberWidth - 1; value > 0 && at >= 0; value /= 10, --at)
            number[at] = static_cast<char>('0' + value % 10);
        Clear(line);
        Padded(line, number, NumberWidth, true);
        Append(line, " ");
        Padded(line, salesLine.name, NameWidth, false);
        Append(line, " ");
        QuantityCell(line, salesLine, print, document.quantityDecimals);
        WriteMazoviaLine(line);
    }
    WriteRule('-');
    Clear(line);
    Append(line, StandinFooterLabel);
    Append(line, StoredAuxText());
    WriteMazoviaLine(line);
    RaiseEvent(StandinPrintEndEvent, print, false);
    GuardPrintRecords(false);
}

// ---- Registration and the last line --------------------------------------------

int32_t CallPluginEntry(FARPROC entry, intptr_t query, char *title) {
    const uint32_t arguments[2] = {static_cast<uint32_t>(query), Cell(title)};
    return CallPlugin(reinterpret_cast<const void *>(entry), arguments, 2, "PluginEntry");
}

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

    // The title buffer, and bytes after it that a longer title would change.
    static struct {
        char text[TitleBufferBytes];
        char after[16];
    } title;
    for (char &c : title.after)
        c = static_cast<char>(0xA5);
    const int32_t registered = CallPluginEntry(entry, reinterpret_cast<intptr_t>(&FieldHostQuery), title.text);
    for (const char c : title.after)
        if (c != static_cast<char>(0xA5)) {
            Fault(FaultRecordOutsideFields, "damaged: the bytes after PluginEntry's 64-byte title buffer");
            break;
        }
    title.text[TitleBufferBytes - 1] = '\0';
    Clear(line);
    Append(line, "Plug-in \"");
    AppendMazoviaAsUtf8(line, title.text, TextLength(title.text), false);
    Append(line, "\": PluginEntry returned ");
    AppendDecimal(line, registered);
    Append(line, "\n\n");
    Write(line);

    PrintDocument(*options.document);
    Clear(line);
    Append(line, "\nuwagi1_40x1 after printing: \"");
    AppendMazoviaAsUtf8(line, StoredAuxText(), TextLength(StoredAuxText()), false);
    Append(line, "\"\n");
    Write(line);

    CallPluginEntry(entry, 0, nullptr);
    FreeLibrary(plugin);
    WriteText("Plug-in detached and unloaded.\n");
    CheckAfterDetach();
    return WriteFaults() ? FieldHostFault : FieldHostPrinted;
}

// The module's start: nothing to set up, the state is all constant or zero.
extern "C" BOOL WINAPI FieldVeltraStart(HINSTANCE, DWORD, void *) { return TRUE; }
