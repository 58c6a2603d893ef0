// The field host's entry points, over the core's records (host/host_core.h):
// the stock items of the document, the header array, the render slot, a
// settings store in memory, and the entry points that the plug-in binds
// (frame/host_entries.txt gives the list, and the link fails for one that is
// missing here). The answers are the Wine stand-in's (standin/), wherever
// the printout could show them.
#include "check/field_host/field_host.h"

#include "check/field_host/check_documents.h"
#include "host/host_record_fill.h"

#include <stdarg.h>
#include <windows.h>

namespace {

constexpr int MostBlocks = 256;
constexpr int MostSettings = 8;
constexpr int SettingNameBytes = 32;
constexpr uint32_t ProfileStatusNoise = 0x7E570000; // the upper half of a 16-bit status, as the stand-in's
constexpr uint8_t FreshBlockByte = 0xCD;

struct Setting {
    char section[SettingNameBytes];
    char key[SettingNameBytes];
    int32_t value;
    bool used;
};

// ---- The host's state: one instance, zero at load ---------------------------

const char *headers[HeaderCount];
PrintRecords print;
SalesLine printLines[FieldMostLines], printLinesCopy[FieldMostLines];
SalesLine *printLinePointers[FieldMostLines], *printLinePointersCopy[FieldMostLines];
const FieldItem *items;
int itemCount;
void *blocks[MostBlocks];
int blockCount;
Setting settings[MostSettings];

bool SameText(const char *a, const char *b) { return lstrcmpA(a, b) == 0; }

// The control word that a host function finds must be the host's: the
// plug-in calls it outside its own mode.
void CheckModeOf(const char *function) { CheckHostFunctionMode(function); }

Setting *FindSetting(const char *section, const char *key) {
    for (Setting &setting : settings)
        if (setting.used && lstrcmpiA(setting.section, section) == 0 && lstrcmpiA(setting.key, key) == 0)
            return &setting;
    return nullptr;
}

void ShowDialog(const char *head, const char *caption, const char *headAfterCaption, int32_t number,
                const char *text, bool systemText, const char *answerHead, int32_t answer) {
    TextBuilder out;
    Clear(out);
    Append(out, head);
    if (caption != nullptr) {
        if (systemText)
            AppendCp1250AsUtf8(out, caption, true);
        else
            AppendMazoviaAsUtf8(out, caption, TextLength(caption), true);
    }
    Append(out, headAfterCaption);
    if (number >= 0)
        AppendShortHex(out, static_cast<uint32_t>(number));
    Append(out, "]\n    ");
    // The text indented as a block, each of its lines by four spaces.
    const char *at = text != nullptr ? text : "";
    for (; *at != '\0'; ++at) {
        if (systemText) {
            const char one[2] = {*at, '\0'};
            AppendCp1250AsUtf8(out, one, true);
        } else {
            AppendMazoviaAsUtf8(out, at, 1, true);
        }
        if (*at == '\n')
            Append(out, "    ");
    }
    Append(out, "\n");
    Append(out, answerHead);
    AppendDecimal(out, answer);
    Append(out, "\n");
    Write(out);
}

// A message box without an answer given presses its type's first button,
// except that a retry box cancels, so that no loop waits forever.
int32_t FirstButtonOf(uint32_t type) {
    switch (type & 0xF) {
    case 0: case 1: return 1;
    case 2: return 3;
    case 3: case 4: return 6;
    default: return 2;
    }
}

int32_t __stdcall FieldMessageBox(void *, const char *text, const char *caption, uint32_t type) {
    const int32_t answer = FirstButtonOf(type);
    ShowDialog("[MessageBoxA \"", caption != nullptr ? caption : "", "\", type ", static_cast<int32_t>(type), text,
               true, "    -> ", answer);
    return answer;
}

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
        case 'u': {
            const uint32_t value = va_arg(arguments, uint32_t);
            if (value > 0x7FFFFFFFu) {
                AppendDecimal(text, static_cast<int32_t>(value / 10));
                AppendDecimal(text, static_cast<int32_t>(value % 10));
            } else {
                AppendDecimal(text, static_cast<int32_t>(value));
            }
            break;
        }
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

} // namespace

// ---- What field_print.cpp uses ---------------------------------------------

void StartHost(const FieldDocument &document, uint16_t fpuControlWord) {
    StandinFpuCallMode = fpuControlWord;
    items = document.items;
    itemCount = document.itemCount;
    StartHostRecords(headers);
    print.lines = printLines;
    print.linePointers = printLinePointers;
    print.linesCopy = printLinesCopy;
    print.linePointersCopy = printLinePointersCopy;
    print.lineRoom = FieldMostLines;
}

PrintRecords &PrintObjects() { return print; }

void GuardShellRecords() {}

bool ShellCallFails(HostCallKind, int32_t) { return false; }

bool ShellRecordsCalls() { return false; }

void ShellLogCall(const char *) {}

bool ShellFindItem(int16_t keyHigh, int16_t keyLow, const char **name, const char **tillShortName) {
    for (int i = 0; i < itemCount; ++i)
        if (items[i].keyHigh == keyHigh && items[i].keyLow == keyLow) {
            *name = items[i].name;
            *tillShortName = items[i].tillShortName;
            return true;
        }
    return false;
}

int32_t ShellOwnTableEvent(const uint32_t *, uint16_t) { return StandinDefaultEventResult; }

EventCallback SalesEventCallback() { return hostRecords.salesTable.callback; }
RenderCallback RenderSlot() { return hostRecords.renderSlot; }

const char *HeaderEntry(int index) { return index >= 0 && index < HeaderCount ? headers[index] : nullptr; }

const char *StoredAuxText() { return hostRecords.auxStored.uwagi1_40x1; }

void SetStoredAuxText(const char *text) { CopyText(hostRecords.auxStored.uwagi1_40x1, text, AuxTextLength + 1); }

void SetQuantityDecimals(int16_t decimals) {
    hostRecords.quantityFormat.quantityDecimals = decimals;
    AcceptHostRecord(QuantityFormatGuarded);
}

intptr_t __stdcall FieldHostQuery(int32_t code, intptr_t argument) {
    if (code == 2) {
        const char *name = reinterpret_cast<const char *>(argument);
        return name != nullptr && SameText(name, "MessageBoxA") ? reinterpret_cast<intptr_t>(&FieldMessageBox) : 0;
    }
    if (code == 1 && argument == 1)
        return StandinDefaultHostFlags;
    RaiseHostFault(FaultHostCallMisused, "HostQuery with an unknown request");
    return 0;
}

void CheckAfterDetach() {
    CheckEditsClosed();
    if (blockCount != 0)
        FaultWithNumber(FaultHostCallMisused, "", blockCount, " block(s) from HostAlloc not given back");
}

// ---- The host's entry points --------------------------------------------------

extern "C" {

void *__stdcall HostAlloc(uint32_t bytes) {
    if (blockCount == MostBlocks)
        return nullptr;
    void *block = HeapAlloc(GetProcessHeap(), 0, bytes == 0 ? 1 : bytes);
    if (block == nullptr)
        return nullptr;
    auto *fill = static_cast<uint8_t *>(block);
    for (uint32_t i = 0; i < (bytes == 0 ? 1 : bytes); ++i)
        fill[i] = FreshBlockByte; // not zeroed, as the host's are not
    blocks[blockCount++] = block;
    return block;
}

void __stdcall HostFree(void *block) {
    for (int i = 0; block != nullptr && i < blockCount; ++i)
        if (blocks[i] == block) {
            blocks[i] = blocks[--blockCount];
            HeapFree(GetProcessHeap(), 0, block);
            return;
        }
    RaiseHostFault(FaultHostCallMisused,
          block == nullptr ? "HostFree(null)" : "HostFree of a block that HostAlloc did not give, or gave back already");
}

// The doubles come as their bits (the same eight bytes of the stack):
// taken as doubles, the compiler might load them onto the x87 stack, and a
// subnormal would set the denormal flag there.

// Mode 1: finite and not zero.
int32_t __stdcall IsUsable(uint64_t bits, int32_t mode) {
    CheckModeOf("IsUsable");
    if (mode != 1) {
        RaiseHostFault(FaultHostCallMisused, "IsUsable with an unknown mode");
        return 0;
    }
    return (bits & ExponentMask) != ExponentMask && (bits & ~SignBit) != 0 ? 1 : 0;
}

// Mode 1: half away from zero to a whole number, on the bits. No host
// promises to round what is no number.
double __stdcall RoundValue(uint64_t bits, int32_t mode) {
    CheckModeOf("RoundValue");
    if (mode != 1) {
        RaiseHostFault(FaultHostCallMisused, "RoundValue with an unknown mode");
        return DoubleOf(bits);
    }
    if ((bits & ExponentMask) == ExponentMask) {
        RaiseHostFault(FaultHostCallMisused, "RoundValue of a value that is no finite number");
        return DoubleOf(bits & SignBit); // nothing that a load could trap on
    }
    const int exponent = static_cast<int>((bits & ExponentMask) >> 52) - 1023;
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
    if (destination == nullptr || source == nullptr) {
        RaiseHostFault(FaultHostCallMisused, "ConvertText with a null text");
        return;
    }
    const bool known = fromCodePage == 1 && toCodePage == 3;
    if (!known)
        RaiseHostFault(FaultHostCallMisused, "ConvertText between unknown code pages");
    unsigned i = 0;
    for (; source[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(source[i]);
        destination[i] = known && c >= 0x80 ? static_cast<char>(MazoviaUpperHalfToCp1250[c - 0x80]) : source[i];
    }
    destination[i] = '\0';
}

void __cdecl HostExceptionTranslator(unsigned int, struct _EXCEPTION_POINTERS *) {}

int32_t __stdcall HostMessage(const char *caption, const char *text, int32_t style) {
    ShowDialog("[HostMessage \"", caption != nullptr ? caption : "", "\", style ", style, text, false, "    -> ", 1);
    return 1;
}

int32_t __cdecl HostStopMessage(const char *caption, const char *format, int32_t style, ...) {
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
    text.length = text.length < sizeof text.bytes ? text.length : sizeof text.bytes - 1;
    text.bytes[text.length] = '\0';
    ShowDialog("[HostStopMessage \"", caption != nullptr ? caption : "", "\", style ", style, text.bytes, false,
               "    -> ", 1);
    return 1;
}

int32_t __stdcall HostNotice(const char *text) {
    ShowDialog("[HostNotice", nullptr, "", -1, text, false, "    -> ", 1);
    return 1;
}

// The information dialog stores 0 in its flag, as a user who leaves the box
// unticked: the notice comes again at every start.
int32_t __stdcall ShowInfoDialog(int32_t dialog, int16_t *flag, int32_t, const char *text) {
    TextBuilder head;
    Clear(head);
    Append(head, "[ShowInfoDialog ");
    AppendDecimal(head, dialog);
    Append(head, ", flag ");
    AppendDecimal(head, flag != nullptr ? *flag : 0);
    AppendBytes(head, "", 1);
    ShowDialog(head.bytes, nullptr, "", -1, text, false, "    -> flag ", 0);
    if (flag == nullptr)
        RaiseHostFault(FaultHostCallMisused, "ShowInfoDialog without a flag");
    else
        *flag = 0;
    return 1;
}

// Mode 1 reads the setting through "%d" into the argument list's pointer,
// mode 2 stores the argument list's number; the 16-bit status: 0 done, 1 no
// such setting, 4 bad arguments.
uint32_t __cdecl ProfileValue(uint32_t modeCell, const char *section, const char *key, const char *format,
                              va_list arguments) {
    const auto mode = static_cast<int16_t>(modeCell & 0xFFFF);
    if (section == nullptr || key == nullptr || format == nullptr || !SameText(format, "%d") ||
        TextLength(section) >= SettingNameBytes || TextLength(key) >= SettingNameBytes ||
        (mode != 1 && mode != 2)) {
        RaiseHostFault(FaultHostCallMisused, "ProfileValue with other arguments than a mode, a section, a key and \"%d\"");
        return ProfileStatusNoise | 4;
    }
    Setting *setting = FindSetting(section, key);
    if (mode == 1) {
        if (setting == nullptr)
            return ProfileStatusNoise | 1;
        *va_arg(arguments, int32_t *) = setting->value;
        return ProfileStatusNoise;
    }
    for (int i = 0; setting == nullptr && i < MostSettings; ++i)
        if (!settings[i].used) {
            setting = &settings[i];
            setting->used = true;
            CopyText(setting->section, section, sizeof setting->section);
            CopyText(setting->key, key, sizeof setting->key);
        }
    if (setting == nullptr)
        return ProfileStatusNoise | 5;
    setting->value = va_arg(arguments, int32_t);
    return ProfileStatusNoise;
}

} // extern "C"
