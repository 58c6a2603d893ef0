// veltra_host.exe: the host's executable. It loads VELTRA.dll (linked), then
// the plug-in, starts it through PluginEntry, prints a sales document read
// from a file, shows the printout and every dialog the plug-in opens in the
// terminal, then detaches and unloads the plug-in.
#include "host/host_protocol.h"
#include "standin/host_program/document_file.h"
#include "standin/host_program/host_console.h"
#include "standin/mazovia.h"
#include "standin/standin_control.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// StandinCallPluginEntry copies a 64-byte title into the caller's buffer, so this must not be
// smaller.
constexpr int TitleBufferBytes = 64;

// Goes to standard output for --help and to standard error after a refused option. ParseOptions
// does not read it, so a new option has to be added in both places.
constexpr char Usage[] =
    "usage: veltra_host --plugin PATH [options] DOCUMENT\n"
    "\n"
    "Loads the plug-in into the stand-in host, prints the sales document DOCUMENT\n"
    "(a text file, see standin/host_program/document_file.h) and shows the printout and the\n"
    "plug-in's dialogs.\n"
    "\n"
    "  --plugin PATH       the plug-in library to load (required)\n"
    "  --settings PATH     the host's settings file (default: veltra.ini here)\n"
    "  --reset-settings    delete the settings file first\n"
    "  --info-flag N       the value the information dialog stores in its flag\n"
    "                      (without it a terminal asks; otherwise the flag stays)\n"
    "  --answer KIND=N     answer the next dialog of KIND with N; KIND is message,\n"
    "                      stop, notice, info or box; may be repeated\n"
    "  --event N           begin the print with event 2009 (default) or 2010\n"
    "  --fpu-mode WORD     the x87 control word (0xNNNN) for every call into the\n"
    "                      plug-in; the host records a fault when the plug-in\n"
    "                      does not hand it back\n"
    "  --calls             list every call of the plug-in into the host at the end\n"
    "  --help              this text\n"
    "\n"
    "Exit codes:\n"
    "  0  printed, no host fault\n"
    "  1  bad options\n"
    "  2  the document cannot be read\n"
    "  3  printed, but the host recorded a fault\n"
    "  4  the plug-in file cannot be loaded (missing or not a loadable library)\n"
    "  5  the file loads but exports no PluginEntry (ordinal 30001)\n"
    "  6  an exception was not handled (\"host: exception CODE at ADDRESS in MODULE+OFFSET\" on stdout)\n"
    "The last lines of a run that went wrong follow host/host_protocol.h.\n";


// What the command line asks for, filled by ParseOptions and read by main. The answers stay in
// command-line order because main queues them in that order. infoFlagGiven is set by --info-flag
// and by --answer info=N alike, and either one turns off the prompt in ShowDialog.
struct Options {
    std::string plugin;
    std::string settings;
    bool resetSettings = false;
    bool infoFlagGiven = false;
    bool listCalls = false;
    std::string document;
    int32_t beginEvent = 2009;
    uint16_t fpuMode = 0; // 0: the FPU is left as it is
    std::vector<std::pair<int32_t, int32_t>> answers;
};

// Accepts a decimal number only when it fills the whole text: "12" passes, "12x" stops at the x
// and is refused. On refusal value is left untouched.
bool ParseNumber(const char *text, int32_t &value) {
    char *end;
    const long number = std::strtol(text, &end, 10);
    // The first test is needed for empty text: strtol then stops at the terminator, which the
    // second test alone would take for success.
    if (*text == '\0' || *end != '\0')
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

// 0 stands for an unknown name, and ParseOptions refuses the option on it, so this relies on no
// dialog kind having the value 0.
int32_t DialogKindNamed(const std::string &name) {
    if (name == "message") return StandinDialogHostMessage;
    if (name == "stop") return StandinDialogHostStopMessage;
    if (name == "notice") return StandinDialogHostNotice;
    if (name == "info") return StandinDialogShowInfo;
    if (name == "box") return StandinDialogMessageBox;
    return 0;
}

// Returns an error text, or an empty one when the options are sound.
std::string ParseOptions(int argc, char **argv, Options &options, bool &help) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that needs a value but comes last matches none of its branches and falls
        // through to the "--" branch, hence that message's "or missing value".
        const bool hasValue = i + 1 < argc;
        int32_t number;
        if (option == "--help") {
            // Parsing goes on, but main looks at help before the error text, so a mistake later on
            // the command line does not hide the usage text.
            help = true;
        } else if (option == "--plugin" && hasValue) {
            options.plugin = argv[++i];
        } else if (option == "--settings" && hasValue) {
            options.settings = argv[++i];
        } else if (option == "--reset-settings") {
            options.resetSettings = true;
        } else if (option == "--calls") {
            options.listCalls = true;
        } else if (option == "--info-flag" && hasValue) {
            if (!ParseNumber(argv[++i], number))
                return "--info-flag needs a number";
            options.answers.emplace_back(StandinDialogShowInfo, number);
            options.infoFlagGiven = true;
        } else if (option == "--answer" && hasValue) {
            const std::string value = argv[++i];
            const std::size_t equals = value.find('=');
            // Without '=' the whole value is looked up as a name. The test on equals must come
            // first in the condition below, since the number's position is computed from it. For
            // "box=2", equals is 3 and the number starts at offset 4.
            const int32_t kind = DialogKindNamed(value.substr(0, equals));
            if (equals == std::string::npos || kind == 0 || !ParseNumber(value.c_str() + equals + 1, number))
                return "--answer needs KIND=N with KIND message, stop, notice, info or box";
            options.answers.emplace_back(kind, number);
            options.infoFlagGiven = options.infoFlagGiven || kind == StandinDialogShowInfo;
        } else if (option == "--event" && hasValue) {
            if (!ParseNumber(argv[++i], options.beginEvent) ||
                (options.beginEvent != 2009 && options.beginEvent != 2010))
                return "--event takes 2009 or 2010";
        } else if (option == "--fpu-mode" && hasValue) {
            const char *text = argv[++i];
            char *end;
            // Base 0 lets the prefix choose: 0x027F is read as hexadecimal and 639, the same word,
            // as decimal. A leading minus is refused below because strtoul would accept it and
            // wrap the value around.
            const unsigned long word = std::strtoul(text, &end, 0);
            if (*text == '\0' || *text == '-' || *end != '\0' || word > 0xFFFF)
                return "--fpu-mode needs an x87 control word such as 0x027F";
            options.fpuMode = static_cast<uint16_t>(word);
        } else if (option.rfind("--", 0) == 0) {
            return "unknown option or missing value: " + option;
        } else if (options.document.empty()) {
            options.document = option;
        } else {
            return "only one document can be printed";
        }
    }
    // Missing arguments are checked after the loop, as options and document may come in any order;
    // --help needs neither.
    if (!help && options.plugin.empty())
        return "--plugin PATH is required";
    if (!help && options.document.empty())
        return "no document given";
    return std::string();
}

// Whether ShowDialog may prompt for the flag. It lives outside main because the observer receives
// nothing but the dialog; main sets it before the plug-in is loaded.
bool interactiveInfoDialog = false;

// Host texts for the terminal: the highlight marks become guillemets.
std::string Shown(const std::string &utf8) {
    std::string out;
    // Going byte by byte is enough in UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above, so 0x01 and 0x02 can only be the marks themselves.
    for (char c : utf8) {
        if (c == '\x02')
            out += "\xC2\xAB";
        else if (c == '\x01')
            out += "\xC2\xBB";
        else
            out += c;
    }
    return out;
}

// Puts four spaces before the text and after each line break in it, then ends the line: "a\nb"
// becomes "    a\n    b\n".
std::string Indented(const std::string &text) {
    std::string out = "    ";
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += "    ";
    }
    return out + "\n";
}

// Negative values appear as their 32 bits, so -1 gives 0xffffffff. That longest form takes 10
// characters and the terminator, which fits the buffer.
std::string Hex(int32_t value) {
    char text[16];
    wsprintfA(text, "0x%x", value);
    return text;
}

// The observer that main installs. It runs inside the host's dialog call, after the answer is
// chosen, and what it leaves in dialog->answer is what the dialog returns or, for the information
// dialog, stores in the flag. The calling convention must match StandinDialogObserver.
void __cdecl ShowDialog(StandinDialog *dialog) {
    const bool systemBox = dialog->kind == StandinDialogMessageBox;
    // System message boxes receive code page 1250 and the host's own dialogs Mazovia, so decoding
    // both alike would garble Polish letters in one of them.
    const auto text = [&](const char *bytes) {
        return Shown(systemBox ? Cp1250ToUtf8(bytes) : MazoviaToUtf8(bytes));
    };
    std::string head;
    switch (dialog->kind) {
    case StandinDialogHostMessage:
        head = "[HostMessage \"" + text(dialog->caption) + "\", style " + Hex(dialog->style) + "]";
        break;
    case StandinDialogHostStopMessage:
        head = "[HostStopMessage \"" + text(dialog->caption) + "\", style " + Hex(dialog->style) + "]";
        break;
    case StandinDialogHostNotice:
        head = "[HostNotice]";
        break;
    case StandinDialogShowInfo:
        // For this kind style holds the dialog's number. The flag shown here is the value found on
        // opening; the last line written below shows the value that will be stored.
        head = "[ShowInfoDialog " + std::to_string(dialog->style) + ", flag " + std::to_string(dialog->flag) + "]";
        break;
    default:
        head = "[MessageBoxA \"" + text(dialog->caption) + "\", type " + Hex(dialog->style) + "]";
        break;
    }
    WriteOut(head + "\n" + Indented(text(dialog->text)));
    // A scripted answer takes precedence over the prompt, and the prompt appears only when main
    // found a terminal to ask.
    if (dialog->kind == StandinDialogShowInfo && !dialog->scripted && interactiveInfoDialog) {
        WriteOut("    Flag value to store (Enter keeps " + std::to_string(dialog->answer) + "): ");
        std::string line;
        int32_t value;
        // Enter alone gives an empty line, which ParseNumber refuses, so the answer chosen by the
        // host stays. Text that is not a number and the end of the input have the same effect.
        if (ReadInputLine(line) && ParseNumber(line.c_str(), value))
            dialog->answer = value;
    }
    WriteOut(dialog->kind == StandinDialogShowInfo ? "    -> flag " + std::to_string(dialog->answer) + "\n"
                                                   : "    -> " + std::to_string(dialog->answer) + "\n");
}

// Hands the parsed document to the host and returns the printout's length, or -1 when the host
// finds it malformed. The items go in first because a line without a name of its own is looked up
// in the host's item store while printing.
int32_t PrintSalesDocument(const SalesDocument &document, int32_t beginEvent) {
    for (const DocumentItem &item : document.items)
        StandinAddItem(item.keyHigh, item.keyLow, item.name.c_str(), item.tillShortName.c_str());
    std::vector<StandinLine> lines;
    // The host's structures only borrow the texts: the pointers lead into document's strings,
    // which must stay unchanged until the print returns. A null name makes the host take the stock
    // item's name, while a line with key high 0 passes its own, even if empty.
    for (const DocumentLine &line : document.lines)
        lines.push_back(StandinLine{line.keyHigh, line.keyLow, line.quantity,
                                    line.keyHigh == 0 ? line.name.c_str() : nullptr});
    const StandinDocument print{document.title.c_str(), lines.data(), static_cast<int32_t>(lines.size()),
                                document.auxText.c_str(), document.quantityDecimals, beginEvent};
    return StandinPrintDocument(&print);
}

// An exception that nothing handles ends the run with one line that names
// it, never with the system's crash window: whatever drives the host (a test,
// the check program) reads the line. Only system calls here: the process may
// be in any state.
LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS *exception) {
    const EXCEPTION_RECORD *record = exception->ExceptionRecord;
    const uintptr_t address = reinterpret_cast<uintptr_t>(record->ExceptionAddress);
    // The module that holds the address: its allocation base is its handle.
    MEMORY_BASIC_INFORMATION region;
    char module[MAX_PATH] = "?";
    uintptr_t base = 0;
    // The base stays 0 when the address lies in no loaded module, for example after a jump into
    // the heap or into unmapped memory; the line then ends in "?" instead of a module name and
    // offset.
    if (VirtualQuery(record->ExceptionAddress, &region, sizeof region) == sizeof region && region.AllocationBase &&
        GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), module, sizeof module) > 0)
        base = reinterpret_cast<uintptr_t>(region.AllocationBase);
    // Keeps what follows the last separator, so the line does not depend on the folder the module
    // was loaded from.
    const char *name = module;
    for (const char *at = module; *at; ++at)
        if (*at == '\\' || *at == '/')
            name = at + 1;
    char line[MAX_PATH + 80];
    int length = wsprintfA(line, "%s%08lX at 0x%08lX in ", FieldHostExceptionLine,
                           static_cast<unsigned long>(record->ExceptionCode), static_cast<unsigned long>(address));
    // The offset stays the same wherever the module is loaded: address 0x10001234 in a module
    // based at 0x10000000 gives +0x00001234.
    length += base ? wsprintfA(line + length, "%s+0x%08lX\n", name, static_cast<unsigned long>(address - base))
                   : wsprintfA(line + length, "?\n");
    DWORD written;
    // Written directly rather than through WriteOut, which may allocate memory, and the heap may
    // be what is damaged.
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
    // Does not return; the statement after it is there for the function's signature.
    ExitProcess(FieldHostUnhandledException);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

// Checks the options and reads the document before loading the plug-in, so a mistake in either
// ends the run before any plug-in code executes. Then come attaching, printing, detaching and
// unloading, and last the reports, which therefore cover the detach as well. Each way of failing
// has an exit code of its own.
int main(int argc, char **argv) {
    // No system window may wait for a user: not for a missing plug-in file
    // or drive, nor for a crash.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Installed ahead of everything else so that it also covers parsing and the plug-in's loading.
    SetUnhandledExceptionFilter(&ReportUnhandledException);

    Options options;
    bool help = false;
    const std::string problem = ParseOptions(argc, argv, options, help);
    if (help) {
        WriteOut(Usage);
        return 0;
    }
    if (!problem.empty()) {
        WriteError("veltra_host: " + problem + "\n\n" + Usage);
        return FieldHostBadOptions;
    }

    SalesDocument document;
    std::string error;
    if (!ReadSalesDocument(options.document, document, error)) {
        WriteError("veltra_host: " + error + "\n");
        return FieldHostDocumentUnreadable;
    }

    // The path has to be set before the reset, which would otherwise delete the default settings
    // file instead of the one named.
    if (!options.settings.empty())
        StandinSetSettingsFile(options.settings.c_str());
    if (options.resetSettings)
        StandinResetSettings();
    for (const auto &answer : options.answers)
        StandinQueueAnswer(answer.first, answer.second);
    // With input from a pipe or a file there is no prompt, so an unattended run does not wait for
    // a reply.
    interactiveInfoDialog = !options.infoFlagGiven && InputIsTerminal();
    // Observer and FPU mode are in place before the first call into the plug-in, so dialogs opened
    // by PluginEntry are shown too.
    StandinSetDialogObserver(&ShowDialog);
    StandinSetFpuMode(options.fpuMode);

    HMODULE plugin = LoadLibraryA(options.plugin.c_str());
    if (plugin == nullptr) {
        // Taken at once, because the system calls made while writing the message may replace the
        // thread's last error.
        const DWORD error = GetLastError();
        WriteError("veltra_host: cannot load the plug-in " + options.plugin + " (error " + std::to_string(error) +
                   ")\n");
        // The same error number goes to standard output in the protocol's form, for a program that
        // reads the run's output.
        WriteOut(FieldHostLoadErrorLine + std::to_string(error) + "\n");
        return FieldHostPluginNotLoadable;
    }
    // The entry is looked up by ordinal: MAKEINTRESOURCEA packs the number into the name argument.
    FARPROC entry = GetProcAddress(plugin, MAKEINTRESOURCEA(StandinPluginEntryOrdinal));
    if (entry == nullptr) {
        WriteError("veltra_host: " + options.plugin + " exports no PluginEntry (ordinal " +
                   std::to_string(StandinPluginEntryOrdinal) + ")\n");
        FreeLibrary(plugin);
        return FieldHostNotThePlugin;
    }

    char title[TitleBufferBytes] = {};
    // A non-zero query attaches the plug-in. The result is only shown; the print follows whatever
    // it is.
    const int32_t registered =
        StandinCallPluginEntry(reinterpret_cast<const void *>(entry), reinterpret_cast<intptr_t>(&StandinHostQuery), title);
    WriteOut("Plug-in \"" + MazoviaToUtf8(title) + "\": PluginEntry returned " + std::to_string(registered) +
             "\n\n");

    const int32_t length = PrintSalesDocument(document, options.beginEvent);
    // A malformed document gives length -1, which becomes an empty printout here; without the test
    // the cast would turn it into a huge size.
    WriteOut(MazoviaToUtf8(std::string(StandinLastPrintout(), length > 0 ? static_cast<std::size_t>(length) : 0)));
    WriteOut("\nuwagi1_40x1 after printing: \"" + MazoviaToUtf8(StandinAuxText()) + "\"\n");

    // A query of 0 detaches. This must come before FreeLibrary, as the host may still hold
    // pointers to the plug-in's callbacks, and they would dangle once its code is unmapped.
    StandinCallPluginEntry(reinterpret_cast<const void *>(entry), 0, nullptr);
    FreeLibrary(plugin);
    WriteOut("Plug-in detached and unloaded.\n");

    if (options.listCalls) {
        WriteOut("\nCalls of the plug-in into the host:\n");
        for (int32_t i = 0; i < StandinCallCount(); ++i)
            WriteOut("    " + Shown(MazoviaToUtf8(StandinCall(i))) + "\n");
    }

    bool faultless = true;
    // The step clears faultless, so a single recorded fault is enough to change the exit code, and
    // an empty list leaves it true.
    for (int32_t i = 0; i < StandinFaultCount(); ++i, faultless = false)
        WriteOut(FieldHostFaultLine + std::to_string(StandinFaultCode(i)) + " " +
                 MazoviaToUtf8(StandinFault(i)) + "\n");
    // Counted after the detach, so blocks that the plug-in gives back while detaching are not
    // reported. The host's fault list read above does not include this line; it is written here in
    // the same form.
    if (StandinLiveBlocks() != 0) {
        WriteOut(FieldHostFaultLine + std::to_string(FaultHostCallMisused) + " " +
                 std::to_string(StandinLiveBlocks()) + " block(s) from HostAlloc not given back\n");
        faultless = false;
    }
    return faultless ? FieldHostPrinted : FieldHostFault;
}
