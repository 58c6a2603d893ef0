#include "frame/missing_entry_text.h"

#include "frame/frame_texts.h"
#include "frame/message_format.h"

#include <cstring>

namespace {

// Three "%s" give way to their arguments; the rest of the template stays.
constexpr size_t TemplateFixedLength = sizeof frame_texts::MissingEntryTemplate - 1 - 3 * 2;

constexpr char Ellipsis[] = "...";
constexpr size_t EllipsisLength = sizeof Ellipsis - 1;

// The module text in at most room characters: whole, or its end behind the
// ellipsis, written into cut (MissingEntryMessageSize bytes).
const char *FitModuleText(const char *moduleText, size_t room, char *cut) {
    const size_t length = std::strlen(moduleText);
    if (length <= room)
        return moduleText;
    const size_t kept = room > EllipsisLength ? room - EllipsisLength : 0;
    FormatMessageText(cut, MissingEntryMessageSize, "%s%s", room >= EllipsisLength ? Ellipsis : "",
                  moduleText + (length - kept));
    return cut;
}

void ReplaceHighlightMarks(char *text) {
    for (; *text != '\0'; ++text)
        if (*text == '\x01' || *text == '\x02')
            *text = ' ';
}

} // namespace

void ComposeMissingEntryMessage(char *message, const char *moduleText, uint32_t entry, const char *title) {
    char entryText[ReportOrdinalTextBufferSize];
    FormatMessageText(entryText, sizeof entryText, "%lu", static_cast<unsigned long>(entry));

    // The module text takes what the other texts leave; a title that leaves
    // nothing leaves the module text out, and the message is cut at its end.
    const size_t taken = TemplateFixedLength + std::strlen(entryText) + std::strlen(title);
    const size_t room = taken < MissingEntryMessageSize - 1 ? MissingEntryMessageSize - 1 - taken : 0;
    char cutModule[MissingEntryMessageSize];
    moduleText = FitModuleText(moduleText, room, cutModule);

    FormatMessageText(message, MissingEntryMessageSize, frame_texts::MissingEntryTemplate, moduleText, entryText,
                  title);
    ReplaceHighlightMarks(message);
}
