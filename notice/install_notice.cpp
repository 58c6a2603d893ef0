// The notice that tells the user, after each start-up, that the plug-in is
// installed and what it does, until the host setting says not to.
#include "notice/install_notice.h"

#include "frame/frame.h"
#include "frame/host_api.h"
#include "frame/message_format.h"
#include "frame/text_buffer_sizes.h"
#include "notice/notice_texts.h"

#include <cstdarg>
#include <cstring>

namespace {

constexpr int32_t InfoDialog = 1194;

// Hands the trailing arguments to ProfileValue as its argument list.
int16_t AccessSetting(int16_t mode, const char *section, const char *key, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int16_t status = ProfileValue(mode, section, key, format, arguments);
    va_end(arguments);
    return status;
}

int32_t ShowMessage(const char *caption, const char *text, int32_t style) {
    return HostMessage(caption, text, style);
}

} // namespace

int32_t ShowInstallNotice() {
    // The flag is a 16-bit value, but the settings store writes a whole int
    // for "%d": the flag lives in the low half of a 32-bit cell, so that the
    // write stays inside the plug-in's storage.
    alignas(int32_t) int16_t flagCell[2] = {0, 0};
    int16_t &flag = flagCell[0];

    if (AccessSetting(ProfileRead, notice_texts::SettingSection, notice_texts::SettingKey,
                      notice_texts::SettingFormat, static_cast<void *>(flagCell)) != 0)
        flagCell[0] = flagCell[1] = 0; // a failed read may leave anything behind
    if (flag != 0)
        return 0;

    char title[NoticeTitleBufferSize];
    CopyPluginTitle(title);
    char text[NoticeTextBufferSize];
    // Bounded by the buffer's size, whatever the arguments: a title is a
    // constant today, but the buffer must not depend on that.
    FormatMessageText(text, sizeof text, notice_texts::Installed, title);

    ShowInfoDialog(InfoDialog, &flag, 0, text);

    AccessSetting(ProfileWrite, notice_texts::SettingSection, notice_texts::SettingKey,
                  notice_texts::SettingFormat, static_cast<int32_t>(flag));
    ShowMessage(notice_texts::ExplanationCaption, notice_texts::Explanation, MessageStylePlain);
    return 0;
}
