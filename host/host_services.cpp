// The host entry points whose work both hosts share but whose storage,
// dialogs and settings are each shell's own: memory, numbers, code pages,
// messages and dialogs, the settings, and HostQuery. Each asks the shell,
// first thing, whether it fails, and tells the shell's call log of itself.
#include "host/host_core.h"

#include "host/code_page_tables.h"
#include "host/text_builder.h"

#include <stdarg.h>

struct _EXCEPTION_POINTERS;

namespace {

constexpr uint8_t FreshBlockByte = 0xCD; // HostAlloc's blocks are not zeroed, as the host's are not
constexpr uint8_t FreedBlockByte = 0xDD;

// ProfileValue's status is 16 bits wide; the cell's upper half carries
// noise, as a real host's would.
constexpr uint32_t ProfileStatusNoise = 0x7E570000;
enum : uint16_t { ProfileFailing = 3, ProfileBadArguments = 4 };
// What a failing read leaves behind through "%d".
constexpr int32_t ProfileGarbage = static_cast<int32_t>(0xDEADBEEF);

// A double made of its bits without the FPU: a load of a NaN or a subnormal
// would raise an x87 flag, which the check after the call would take for
// the plug-in's.
double DoubleOf(uint64_t bits) {
    double value;
    volatile uint32_t *words = reinterpret_cast<volatile uint32_t *>(&value);
    words[0] = static_cast<uint32_t>(bits);
    words[1] = static_cast<uint32_t>(bits >> 32);
    return value;
}

constexpr uint64_t ExponentMask = 0x7FF0000000000000ull;
constexpr uint64_t SignBit = 0x8000000000000000ull;

// The formatter behind HostStopMessage: %s, %d, %u, %x, %c and %%, which the
// plug-in's texts use; anything else is copied as it stands.
void FormatInto(TextBuilder &text, const char *format, va_list arguments) {
    for (const char *at = format; *at != '\0'; ++at) {
        if (*at != '%' || at[1] == '\0') {
            AppendBytes(text, at, 1);
            continue;
        }
        switch (*++at) {
        case 's': {
            const char *argument = va_arg(arguments, const char *);
            Append(text, argument != nullptr ? argument : "(null)");
            break;
        }
        case 'd': case 'i': AppendDecimal(text, va_arg(arguments, int32_t)); break;
        case 'u': AppendUnsigned(text, va_arg(arguments, uint32_t)); break;
        case 'x': {
            const unsigned start = text.length;
            AppendShortHex(text, va_arg(arguments, uint32_t));
            for (unsigned i = start; i + 2 < text.length; ++i) // without its "0x"
                text.bytes[i] = text.bytes[i + 2];
            text.length = text.length >= start + 2 ? text.length - 2 : start;
            break;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(arguments, int));
            AppendBytes(text, &c, 1);
            break;
        }
        case '%': Append(text, "%"); break;
        default: AppendBytes(text, at - 1, 2); break;
        }
    }
}

void Log(TextBuilder &text) { ShellLogCall(Terminated(text)); }

// "entry(bytes)", for the calls that a printout may make line by line.
void LogBytes(const char *entry, uint32_t bytes) {
    if (!ShellRecordsCalls())
        return;
    TextBuilder text;
    Clear(text);
    Append(text, entry);
    Append(text, "(");
    AppendUnsigned(text, bytes);
    Append(text, ")");
    Log(text);
}

// "entry(caption,0xstyle)", as the log writes a dialog.
void LogDialog(const char *entry, const char *caption, uint32_t style) {
    TextBuilder text;
    Clear(text);
    Append(text, entry);
    Append(text, "(");
    Append(text, caption != nullptr ? caption : "");
    Append(text, ",");
    AppendShortHex(text, style);
    Append(text, ")");
    Log(text);
}

// The start of a host function that takes a number: the x87 mode it runs
// under, the log, and mode 1, the only one the host knows.
bool NumberCall(const char *entry, uint64_t bits, int32_t mode) {
    CheckHostFunctionMode(entry);
    if (ShellRecordsCalls())
        ShellLogNumberCall(entry, bits, mode);
    if (mode == 1)
        return true;
    TextBuilder text;
    Clear(text);
    Append(text, entry);
    Append(text, " with an unknown mode");
    RaiseHostFault(FaultHostCallMisused, Terminated(text));
    return false;
}

// A message box without an answer given presses its type's first button,
// except that a retry box cancels, so that no loop waits forever.
int32_t FirstButtonOf(uint32_t type) {
    switch (type & 0xF) {
    case 0: case 1: return 1; // OK
    case 2: return 3;         // Abort
    case 3: case 4: return 6; // Yes
    default: return 2;        // Cancel
    }
}

// The system code page's byte for a Mazovia byte, '?' for a character it lacks.
char MazoviaToCp1250(char byte) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (c < 0x80)
        return byte;
    const char16_t character = MazoviaUpperHalf[c - 0x80];
    for (int i = 0; i < 128 && character != NoCharacter; ++i)
        if (Windows1250UpperHalf[i] == character)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

extern "C" {

void *__stdcall HostAlloc(uint32_t bytes) {
    const bool fails = ShellCallFails(HostCallAlloc, static_cast<int32_t>(bytes));
    LogBytes("HostAlloc", bytes);
    void *block = fails ? nullptr : ShellNewBlock(bytes == 0 ? 1 : bytes, bytes);
    if (block != nullptr)
        __builtin_memset(block, FreshBlockByte, bytes == 0 ? 1 : bytes);
    return block;
}

void __stdcall HostFree(void *block) {
    uint32_t bytes = 0;
    if (block == nullptr || !ShellBlockSize(block, &bytes)) {
        ShellLogCall(block == nullptr ? "HostFree(null)" : "HostFree(unknown)");
        RaiseHostFault(FaultHostCallMisused, block == nullptr
                                                 ? "HostFree(null)"
                                                 : "HostFree of a block that HostAlloc did not give, or gave back already");
        return;
    }
    LogBytes("HostFree", bytes);
    __builtin_memset(block, FreedBlockByte, bytes == 0 ? 1 : bytes);
    ShellFreeBlock(block);
}

// The doubles come as their bits (the same eight bytes of the stack):
// taken as doubles, the compiler might load them onto the x87 stack, and a
// subnormal would set the denormal flag there.

// Mode 1: whether a value may be divided by: finite and not zero.
int32_t __stdcall IsUsable(uint64_t bits, int32_t mode) {
    if (!NumberCall("IsUsable", bits, mode))
        return 0;
    return (bits & ExponentMask) != ExponentMask && (bits & ~SignBit) != 0 ? 1 : 0;
}

// Mode 1: half away from zero to a whole number, on the bits. No host
// promises to round what is no number.
double __stdcall RoundValue(uint64_t bits, int32_t mode) {
    if (!NumberCall("RoundValue", bits, mode))
        return DoubleOf(bits);
    if ((bits & ExponentMask) == ExponentMask) {
        RaiseHostFault(FaultHostCallMisused, "RoundValue of a value that is no finite number");
        return DoubleOf(bits & SignBit); // nothing that a load could trap on
    }
    const int exponent = static_cast<int>((bits & ExponentMask) >> 52) - 1023;
    // A host that rounds through a 64-bit integer traps from 2^63 on, or
    // under masked exceptions answers with the integer indefinite.
    if (exponent >= 63) {
        RaiseHostFault(FaultHostCallMisused, "RoundValue of a value of 2^63 or more, past a 64-bit integer");
        return DoubleOf(bits);
    }
    if (exponent >= 52)
        return DoubleOf(bits); // whole already
    if (exponent < -1)
        return DoubleOf(bits & SignBit); // below one half
    if (exponent == -1)
        return DoubleOf((bits & SignBit) | 0x3FF0000000000000ull); // one half up to one
    // Adding half a unit of the last whole place to the magnitude and
    // cutting the fraction away: a carry into the exponent is the next power of two.
    const uint64_t fraction = (1ull << (52 - exponent)) - 1;
    return DoubleOf((bits + ((fraction + 1) >> 1)) & ~fraction);
}

// Code page 1 is the host's (Mazovia), 3 the system's (1250 here). In place is allowed.
void __stdcall ConvertText(char *destination, const char *source, int32_t fromCodePage, int32_t toCodePage) {
    TextBuilder text;
    Clear(text);
    Append(text, "ConvertText(");
    AppendDecimal(text, fromCodePage);
    Append(text, ",");
    AppendDecimal(text, toCodePage);
    Append(text, ")");
    Log(text);
    if (destination == nullptr || source == nullptr) {
        RaiseHostFault(FaultHostCallMisused, "ConvertText with a null text");
        return;
    }
    const bool known = fromCodePage == 1 && toCodePage == 3;
    if (!known)
        RaiseHostFault(FaultHostCallMisused, "ConvertText between unknown code pages");
    unsigned i = 0;
    for (; source[i] != '\0'; ++i)
        destination[i] = known ? MazoviaToCp1250(source[i]) : source[i];
    destination[i] = '\0';
}

// The runtime's translator type. Only recorded: the host has no C++
// exception of its own to raise in the plug-in's frames.
void __cdecl HostExceptionTranslator(unsigned int code, _EXCEPTION_POINTERS *) {
    TextBuilder text;
    Clear(text);
    Append(text, "HostExceptionTranslator(");
    AppendShortHex(text, code);
    Append(text, ")");
    Log(text);
}

int32_t __stdcall HostMessage(const char *caption, const char *text, int32_t style) {
    LogDialog("HostMessage", caption, static_cast<uint32_t>(style));
    return ShellDialog(StandinDialogHostMessage, caption != nullptr ? caption : "", text, style, 0, 1);
}

// The host formats the text itself, printf-style, from the format and the
// arguments that follow the style.
int32_t __cdecl HostStopMessage(const char *caption, const char *format, int32_t style, ...) {
    LogDialog("HostStopMessage", caption, static_cast<uint32_t>(style));
    TextBuilder text;
    Clear(text);
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, style);
        FormatInto(text, format, arguments);
        va_end(arguments);
    } else {
        RaiseHostFault(FaultHostCallMisused, "HostStopMessage without a format");
    }
    return ShellDialog(StandinDialogHostStopMessage, caption != nullptr ? caption : "", Terminated(text), style, 0,
                       1);
}

int32_t __stdcall HostNotice(const char *text) {
    ShellLogCall("HostNotice");
    return ShellDialog(StandinDialogHostNotice, "", text, 0, 0, 1);
}

// The information dialog shows the text and leaves its answer in the 16-bit flag.
int32_t __stdcall ShowInfoDialog(int32_t dialog, int16_t *flag, int32_t reserved, const char *text) {
    TextBuilder log;
    Clear(log);
    Append(log, "ShowInfoDialog(");
    AppendDecimal(log, dialog);
    Append(log, ",");
    AppendDecimal(log, reserved);
    Append(log, ")");
    Log(log);
    if (flag == nullptr) {
        RaiseHostFault(FaultHostCallMisused, "ShowInfoDialog without a flag");
        ShellDialog(StandinDialogShowInfo, "", text, dialog, 0, 0);
        return 1;
    }
    *flag = static_cast<int16_t>(ShellDialog(StandinDialogShowInfo, "", text, dialog, *flag, *flag));
    return 1;
}

int32_t __stdcall StandinMessageBox(void *, const char *text, const char *caption, uint32_t type) {
    LogDialog("MessageBoxA", caption, type);
    return ShellDialog(StandinDialogMessageBox, caption != nullptr ? caption : "", text, static_cast<int32_t>(type),
                       0, FirstButtonOf(type));
}

intptr_t __stdcall StandinHostQuery(int32_t code, intptr_t argument) {
    TextBuilder text;
    Clear(text);
    Append(text, "HostQuery(");
    AppendDecimal(text, code);
    Append(text, ",");
    if (code == 2) {
        const char *name = reinterpret_cast<const char *>(argument);
        Append(text, name != nullptr ? name : "null");
        Append(text, ")");
        Log(text);
        return name == nullptr ? 0 : reinterpret_cast<intptr_t>(ShellSystemFunction(name));
    }
    AppendDecimal(text, static_cast<int32_t>(argument));
    Append(text, ")");
    Log(text);
    if (code == 1 && argument == 1)
        return hostRecords.hostFlags;
    RaiseHostFault(FaultHostCallMisused, "HostQuery with an unknown request");
    return 0;
}

// Mode 1 reads the setting through "%d" into the argument list's pointer,
// mode 2 stores the argument list's number; the mode travels in a 32-bit
// cell whose low 16 bits count. The 16-bit status: 0 done, 1 no such
// setting, 2 unreadable, 3 failing, 4 bad arguments, 5 cannot write.
uint32_t __cdecl ProfileValue(uint32_t modeCell, const char *section, const char *key, const char *format,
                              va_list arguments) {
    const auto mode = static_cast<int16_t>(modeCell & 0xFFFF);
    const bool fails = ShellCallFails(HostCallProfileValue, mode);
    TextBuilder text;
    Clear(text);
    Append(text, "ProfileValue(");
    AppendDecimal(text, mode);
    Append(text, ",");
    Append(text, section != nullptr ? section : "null");
    Append(text, ",");
    Append(text, key != nullptr ? key : "null");
    Append(text, ")");
    Log(text);
    // The plug-in's settings are numbers: a host that read and wrote other
    // formats would promise more than the field host does.
    const bool numberFormat = format != nullptr && format[0] == '%' && format[1] == 'd' && format[2] == '\0';
    if (section == nullptr || key == nullptr || !numberFormat || (mode != 1 && mode != 2)) {
        RaiseHostFault(FaultHostCallMisused,
                       "ProfileValue with other arguments than a mode, a section, a key and \"%d\"");
        return ProfileStatusNoise | ProfileBadArguments;
    }
    if (mode == 1) {
        int32_t *cell = va_arg(arguments, int32_t *);
        if (fails) {
            *cell = ProfileGarbage;
            return ProfileStatusNoise | ProfileFailing;
        }
        return ProfileStatusNoise | ShellReadSetting(section, key, cell);
    }
    const int32_t value = va_arg(arguments, int32_t);
    return ProfileStatusNoise | (fails ? ProfileFailing : ShellWriteSetting(section, key, value));
}

} // extern "C"
