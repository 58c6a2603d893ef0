// Binding a host entry at its first call.
//
// Callers call an entry's jump part, which jumps through the entry's slot. At
// load every slot leads to its own entry's resolver part, which saves every
// general register, calls ResolveHostEntry to fill the slot, restores the
// registers and returns into the jump part: the pending call then goes on into
// whatever the slot now holds, with the caller's stack and registers as they
// were. Later calls go straight through the slot; nothing ever rebinds it.
//
// An entry the host lacks is reported to the user. A slot never becomes
// empty: where no host function and no fallback is to be had (the user
// declined, or the numbering gives no fallback), the entry returns 0 and
// removes the arguments its convention says, so the caller goes on with its
// stack intact; an entry the plug-in never calls has no known convention, and
// calling it raises a noncontinuable exception instead. During the report the
// slot already leads there.
#include "frame/host_binding.h"

#include "frame/frame.h"
#include "frame/frame_texts.h"
#include "frame/host_ordinals.h"
#include "frame/missing_entry_text.h"
#include "frame/text_buffer_sizes.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr UINT SystemBoxStyle = MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_TASKMODAL; // 0x2012

void *__stdcall LookUpOrdinal(void *module, uint32_t ordinal) {
    if (module == nullptr) // a null module would mean the process's main module
        return nullptr;
    return reinterpret_cast<void *>(
        GetProcAddress(static_cast<HMODULE>(module), MAKEINTRESOURCEA(ordinal)));
}

uint32_t __stdcall MainModuleFileName(char *buffer, uint32_t size) {
    return GetModuleFileNameA(nullptr, buffer, size);
}

int32_t __stdcall SystemMessageBox(const char *text, const char *caption, uint32_t style) {
    return MessageBoxA(nullptr, text, caption, style);
}

int EntryIndex(const HostEntrySlot *slot) { return static_cast<int>(slot - HostEntrySlots); }

static_assert(NoTargetExceptionCode == (0xE0000000u | ERROR_PROC_NOT_FOUND), "an error code of the application's own");

[[noreturn]] void __stdcall CallWithoutTarget() {
    RaiseException(NoTargetExceptionCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ExitProcess(ERROR_PROC_NOT_FOUND);
}

// The do-nothing function that removes index 32-bit arguments, in the form the
// entry's callers expect its result.
HostEntrySlot StubFor(const HostEntrySlot *slot, int index) {
    const bool resultOnFpu = HostBindingResultOnFpu[EntryIndex(slot)] != 0;
    return (resultOnFpu ? FloatFallbackStubTable : FallbackStubTable)[index];
}

// What a slot holds when the entry has no target: a do-nothing function that
// removes the entry's argument bytes, which the table knows for every entry
// the plug-in calls. For the others there is no way back to the caller with
// its stack intact, so the call ends in a noncontinuable exception, which the
// host's exception translator turns into its own error handling.
HostEntrySlot NoTarget(const HostEntrySlot *slot) {
    const int32_t bytes = HostBindingArgumentBytes[EntryIndex(slot)];
    if (bytes < 0 || bytes % 4 != 0 || bytes / 4 >= FallbackStubCount)
        return reinterpret_cast<HostEntrySlot>(&CallWithoutTarget);
    return StubFor(slot, bytes / 4);
}

} // namespace

BindingPlatform Binding = {&LookUpOrdinal, &MainModuleFileName, &SystemMessageBox};

extern "C" void __stdcall ResolveHostEntry(uint32_t entry, HostEntrySlot *slot) {
    if (void *function = Binding.lookUpOrdinal(HostModule, entry)) {
        *slot = function;
        return;
    }
    // Calls of this entry that come while the report is open (another thread,
    // or the dialog's own message handling) return 0 at once instead of
    // opening the report again.
    *slot = NoTarget(slot);
    if (ReportMissingEntry(entry) != 0)
        PickFallbackStub(entry, slot);
}

int32_t ReportMissingEntry(uint32_t entry) {
    char moduleName[ReportModuleNameBufferSize];
    const char *moduleText = frame_texts::UnknownModule;
    if (Binding.mainModuleFileName(moduleName, ReportModuleNameBufferSize) != 0) {
        moduleName[ReportModuleNameBufferSize - 1] = '\0';
        moduleText = moduleName;
    }

    char title[ReportTitleBufferSize];
    CopyPluginTitle(title);

    char message[MissingEntryMessageSize];
    ComposeMissingEntryMessage(message, moduleText, entry, title);
    char caption[ReportCaptionBufferSize];
    std::strcpy(caption, frame_texts::MissingEntrySystemCaption);

    // Converting goes through the host's own ConvertText. When that is the
    // missing entry, its slot already leads to the do-nothing target while
    // it is reported, so its report stays unconverted instead of asking for
    // it again without end.
    ConvertText(message, message, CodePageHost, CodePageDisplay);
    ConvertText(caption, caption, CodePageHost, CodePageDisplay);

    if (entry == HostMessageOrdinal) { // HostMessage cannot show its own absence
        int32_t answer;
        do
            answer = Binding.systemMessageBox(message, caption, SystemBoxStyle);
        while (answer == IDRETRY);
        return answer == IDIGNORE ? 1 : 0;
    }
    const int32_t answer = HostMessage(frame_texts::MissingEntryCaption, message, MessageStyleMayGoOn);
    return (answer & 0xffff) == MessageAnswerGoOn ? 1 : 0;
}

extern "C" void __stdcall PickFallbackStub(uint32_t entry, HostEntrySlot *slot) {
    // The host numbers its entries so that the last two digits tell the
    // argument count: 99 for none, a multiple of 4 up to 56 for that many bytes.
    const uint32_t r = entry % 100;
    int index = -1;
    if (r == 99)
        index = 0;
    else if (r % 4 == 0 && r <= 56)
        index = static_cast<int>(r / 4);

    // Some entries do not follow that numbering (among them HostMessage,
    // ProfileValue, OpenTable and LoadItem); where the table knows the real
    // argument bytes, those decide, or the caller's stack would be wrong.
    const int32_t known = HostBindingArgumentBytes[EntryIndex(slot)];
    if (index >= 0 && known >= 0 && known != index * 4)
        index = known / 4;

    if (index >= 0 && index < FallbackStubCount) {
        *slot = StubFor(slot, index);
        return;
    }
    *slot = NoTarget(slot);
}
