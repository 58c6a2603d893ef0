// The host's dialogs and its query callback. Every dialog is recorded with its
// exact bytes and answered from the script (StandinQueueAnswer), else with its
// default; the observer sees each one as it opens.
#include "standin/veltra_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace standin;

namespace {

// MessageBoxA without a script presses the first button its type offers,
// except that a retry/cancel box cancels, so that no loop waits forever.
int32_t FirstButtonOf(uint32_t type) {
    switch (type & 0xF) {
    case 0: case 1: return 1; // OK
    case 2: return 3;         // Abort
    case 3: case 4: return 6; // Yes
    default: return 2;        // Cancel
    }
}

} // namespace

extern "C" {

int32_t __stdcall HostMessage(const char *caption, const char *text, int32_t style) {
    LogCall("HostMessage(" + std::string(caption ? caption : "") + "," + HexText(style) + ")");
    return RunDialog(StandinDialogHostMessage, caption, text, style, 0, 1);
}

// The host formats the text itself, printf-style, from the format and the
// arguments that follow the style.
int32_t __cdecl HostStopMessage(const char *caption, const char *format, int32_t style, ...) {
    LogCall("HostStopMessage(" + std::string(caption ? caption : "") + "," + HexText(style) + ")");
    std::string text;
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, style);
        va_list measuring;
        va_copy(measuring, arguments);
        const int length = std::vsnprintf(nullptr, 0, format, measuring);
        va_end(measuring);
        if (length > 0) {
            text.resize(static_cast<std::size_t>(length) + 1);
            std::vsnprintf(&text[0], text.size(), format, arguments);
            text.resize(static_cast<std::size_t>(length));
        }
        va_end(arguments);
    } else {
        Fault(FaultHostCallMisused, "HostStopMessage without a format");
    }
    return RunDialog(StandinDialogHostStopMessage, caption, text.c_str(), style, 0, 1);
}

int32_t __stdcall HostNotice(const char *text) {
    LogCall("HostNotice");
    return RunDialog(StandinDialogHostNotice, "", text, 0, 0, 1);
}

// The information dialog shows the text and leaves its answer in the 16-bit flag.
int32_t __stdcall ShowInfoDialog(int32_t dialog, int16_t *flag, int32_t reserved, const char *text) {
    LogCall("ShowInfoDialog(" + std::to_string(dialog) + "," + std::to_string(reserved) + ")");
    if (flag == nullptr) {
        Fault(FaultHostCallMisused, "ShowInfoDialog without a flag");
        RunDialog(StandinDialogShowInfo, "", text, dialog, 0, 0);
        return 1;
    }
    *flag = static_cast<int16_t>(RunDialog(StandinDialogShowInfo, "", text, dialog, *flag, *flag));
    return 1;
}

int32_t __stdcall StandinMessageBox(void *, const char *text, const char *caption, uint32_t type) {
    LogCall("MessageBoxA(" + std::string(caption ? caption : "") + "," + HexText(type) + ")");
    return RunDialog(StandinDialogMessageBox, caption, text, static_cast<int32_t>(type), 0, FirstButtonOf(type));
}

intptr_t __stdcall StandinHostQuery(int32_t code, intptr_t argument) {
    if (code == 2) {
        const char *name = reinterpret_cast<const char *>(argument);
        LogCall("HostQuery(2," + std::string(name ? name : "null") + ")");
        if (name == nullptr)
            return 0;
        auto found = host.systemFunctions.find(name);
        return found == host.systemFunctions.end() ? 0 : reinterpret_cast<intptr_t>(found->second);
    }
    LogCall("HostQuery(" + std::to_string(code) + "," + std::to_string(argument) + ")");
    if (code == 1 && argument == 1)
        return host.hostFlags;
    Fault(FaultHostCallMisused, "HostQuery with an unknown request");
    return 0;
}

} // extern "C"
