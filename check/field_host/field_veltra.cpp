// The field host's shell around the host core (host/host_core.h): the stock
// items of the document, the header array and the printout's records in
// static storage, HostAlloc's blocks, a settings store in memory, and the
// dialogs written to standard output as the Wine stand-in's host program
// shows them. No call fails, and no call is logged.
#include "check/field_host/field_host.h"

#include "host/host_record_fill.h"

#include <windows.h>

namespace {

// A 257th live block makes ShellNewBlock return null, and a ninth distinct setting makes
// ShellWriteSetting return CannotWriteSetting. A section or key name holds up to 31 characters and
// its terminator.
constexpr int MostBlocks = 256;
constexpr int MostSettings = 8;
constexpr int SettingNameBytes = 32;
enum : uint16_t { SettingStored = 0, NoSuchSetting = 1, CannotWriteSetting = 5 };

struct Setting {
    char section[SettingNameBytes];
    char key[SettingNameBytes];
    int32_t value;
    bool used;
};

// bytes is the size the caller stated, which may differ from the room taken from the heap;
// ShellBlockSize reports the stated one.
struct Block {
    void *at;
    uint32_t bytes;
};

// ---- The shell's state: one instance, zero at load ---------------------------

const char *headers[HeaderCount];
PrintRecords print;
SalesLine printLines[FieldMostLines], printLinesCopy[FieldMostLines];
SalesLine *printLinePointers[FieldMostLines], *printLinePointersCopy[FieldMostLines];
// Borrowed from the document given to StartHost, not copied, so the document's items have to
// outlive the lookups in ShellFindItem.
const FieldItem *items;
int itemCount;
// The first blockCount entries are the live blocks. Their order means nothing, as ShellFreeBlock
// moves the last one into a gap.
Block blocks[MostBlocks];
int blockCount;
Setting settings[MostSettings];

// Both names are compared without regard to case. The used flag is tested first, so a free slot
// never matches, not even for two empty names.
Setting *FindSetting(const char *section, const char *key) {
    for (Setting &setting : settings)
        if (setting.used && lstrcmpiA(setting.section, section) == 0 && lstrcmpiA(setting.key, key) == 0)
            return &setting;
    return nullptr;
}

// Matches only the start address of a block, not an address inside it. The entry returned may
// describe another block after the next ShellFreeBlock.
Block *FindBlock(const void *at) {
    for (int i = 0; i < blockCount; ++i)
        if (blocks[i].at == at)
            return &blocks[i];
    return nullptr;
}

// Gathers the whole dialog in one buffer and writes it once. A null caption and a negative number
// are left out: the notice, with a null caption, an empty headAfterCaption and -1, starts
// "[HostNotice]". systemText picks the code page that caption and text are read in, CP1250 when
// true and Mazovia when false.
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
            // The CP1250 call takes no length, so the single byte is wrapped in a terminated
            // string of its own.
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

} // namespace

// ---- What field_print.cpp uses ---------------------------------------------

void StartHost(const FieldDocument &document, uint16_t fpuControlWord) {
    // A second call replaces the document's items and the FPU mode, but leaves the blocks and
    // settings as they are.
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

// Both halves of the key have to match, and the first such item wins. On a miss the two outputs
// keep what they held.
bool ShellFindItem(int16_t keyHigh, int16_t keyLow, const char **name, const char **tillShortName) {
    for (int i = 0; i < itemCount; ++i)
        if (items[i].keyHigh == keyHigh && items[i].keyLow == keyLow) {
            *name = items[i].name;
            *tillShortName = items[i].tillShortName;
            return true;
        }
    return false;
}

int32_t ShellOwnTableEvent(const uint32_t *) { return StandinDefaultEventResult; }



const char *StoredAuxText() { return hostRecords.auxStored.uwagi1_40x1; }

void SetStoredAuxText(const char *text) { CopyText(hostRecords.auxStored.uwagi1_40x1, text, AuxTextLength + 1); }

void SetQuantityDecimals(int16_t decimals) {
    hostRecords.quantityFormat.quantityDecimals = decimals;
    AcceptHostRecord(QuantityFormatGuarded);
}

bool ShellCallFails(HostCallKind, int32_t) { return false; }

bool ShellRecordsCalls() { return false; }

void ShellLogCall(const char *) {}

void ShellLogNumberCall(const char *, uint64_t, int32_t) {}

// Null means a full table or a failed allocation. The table is checked before the heap is asked,
// so no block exists that it does not list. The memory is not cleared.
void *ShellNewBlock(uint32_t room, uint32_t bytes) {
    if (blockCount == MostBlocks)
        return nullptr;
    void *block = HeapAlloc(GetProcessHeap(), 0, room);
    if (block != nullptr)
        blocks[blockCount++] = {block, bytes};
    return block;
}

// Leaves *bytes alone when the block is not in the table.
bool ShellBlockSize(const void *block, uint32_t *bytes) {
    const Block *found = FindBlock(block);
    if (found != nullptr)
        *bytes = found->bytes;
    return found != nullptr;
}

// A pointer that is not in the table, null among them, is ignored and does not reach HeapFree. The
// last entry fills the gap: with three blocks, freeing the first moves the third to index 0 and
// leaves blockCount at 2.
void ShellFreeBlock(void *block) {
    Block *found = FindBlock(block);
    if (found == nullptr)
        return;
    *found = blocks[--blockCount];
    HeapFree(GetProcessHeap(), 0, block);
}

// The dialogs answer as a user who presses the first button; the information
// dialog stores 0 in its flag, as a user who leaves the box unticked: the
// notice comes again at every start.
int32_t ShellDialog(int32_t kind, const char *caption, const char *text, int32_t style, int32_t flag,
                    int32_t defaultAnswer) {
    switch (kind) {
    case StandinDialogHostMessage:
        ShowDialog("[HostMessage \"", caption, "\", style ", style, text, false, "    -> ", defaultAnswer);
        return defaultAnswer;
    case StandinDialogHostStopMessage:
        ShowDialog("[HostStopMessage \"", caption, "\", style ", style, text, false, "    -> ", defaultAnswer);
        return defaultAnswer;
    case StandinDialogHostNotice:
        ShowDialog("[HostNotice", nullptr, "", -1, text, false, "    -> ", defaultAnswer);
        return defaultAnswer;
    case StandinDialogShowInfo: {
        // This head has two decimal numbers, which ShowDialog cannot place itself, so it is built
        // here and the -1 below keeps ShowDialog from adding one. Style 2 and flag 1 give
        // "[ShowInfoDialog 2, flag 1]".
        TextBuilder head;
        Clear(head);
        Append(head, "[ShowInfoDialog ");
        AppendDecimal(head, style);
        Append(head, ", flag ");
        AppendDecimal(head, flag);
        ShowDialog(Terminated(head), nullptr, "", -1, text, false, "    -> flag ", 0);
        return 0;
    }
    // Any kind not named above is printed as a MessageBoxA call, with its text read as CP1250.
    default:
        ShowDialog("[MessageBoxA \"", caption, "\", type ", style, text, true, "    -> ", defaultAnswer);
        return defaultAnswer;
    }
}

void *ShellSystemFunction(const char *name) {
    return lstrcmpA(name, "MessageBoxA") == 0 ? reinterpret_cast<void *>(&StandinMessageBox) : nullptr;
}

uint16_t ShellReadSetting(const char *section, const char *key, int32_t *value) {
    const Setting *setting = FindSetting(section, key);
    if (setting == nullptr)
        return NoSuchSetting;
    *value = setting->value;
    return SettingStored;
}

uint16_t ShellWriteSetting(const char *section, const char *key, int32_t value) {
    if (TextLength(section) >= SettingNameBytes || TextLength(key) >= SettingNameBytes)
        return CannotWriteSetting;
    // An existing pair is reused, so writing it again changes only its value and works even with
    // all slots taken.
    Setting *setting = FindSetting(section, key);
    // Taking a slot makes setting non-null, which ends the loop at the first free one.
    for (int i = 0; setting == nullptr && i < MostSettings; ++i)
        if (!settings[i].used) {
            setting = &settings[i];
            setting->used = true;
            CopyText(setting->section, section, sizeof setting->section);
            CopyText(setting->key, key, sizeof setting->key);
        }
    if (setting == nullptr)
        return CannotWriteSetting;
    setting->value = value;
    return SettingStored;
}

void CheckAfterDetach() {
    CheckEditsClosed();
    // Each block from ShellNewBlock has to have gone through ShellFreeBlock by now; the count is
    // what remains.
    if (blockCount != 0)
        FaultWithNumber(FaultHostCallMisused, "", blockCount, " block(s) from HostAlloc not given back");
}

