// The report of a missing host entry: whatever the executable's path (any
// bytes, any length) and whatever the ordinal, the message fits its 508
// bytes and keeps every piece of the template's text; a path too long keeps
// its end behind "..."; no highlight mark (0x01, 0x02) is left.
//
// Input: the ordinal (4 bytes), how often the path piece repeats (2), the
// title's length (1: below 108, the title's bytes follow; else the plug-in's
// own title), then the title and the path piece, each up to its first zero.
#include "frame/frame_texts.h"
#include "frame/missing_entry_text.h"
#include "fuzz/fuzz_support.h"

#include <memory>

namespace {

std::string UpToZero(const std::string &bytes) { return bytes.substr(0, bytes.find('\0')); }

std::string WithoutMarks(std::string text) {
    for (char &c : text)
        if (c == '\x01' || c == '\x02')
            c = ' ';
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::InputReader input(data, size);
    const uint32_t entry = input.Take<uint32_t>();
    const size_t repeats = 1 + input.Take<uint16_t>() % 256;
    const size_t titleLength = input.Take<uint8_t>();
    const std::string rest = input.Rest();
    std::string title = frame_texts::PluginTitle;
    std::string piece = rest;
    if (titleLength < ReportTitleBufferSize) {
        title = UpToZero(rest.substr(0, titleLength));
        piece = rest.substr(std::min(titleLength, rest.size()));
    }
    piece = UpToZero(piece);
    std::string path;
    for (size_t i = 0; i < repeats; ++i)
        path += piece;

    std::unique_ptr<char[]> message(new char[MissingEntryMessageSize]);
    ComposeMissingEntryMessage(message.get(), path.c_str(), entry, title.c_str());

    const char *end = static_cast<const char *>(std::memchr(message.get(), '\0', MissingEntryMessageSize));
    if (end == nullptr)
        fuzz::Fail("message not terminated within its buffer, path of " + std::to_string(path.size()));
    const std::string got(message.get(), static_cast<size_t>(end - message.get()));

    // The template's pieces around its three arguments, in order.
    const std::string pattern = frame_texts::MissingEntryTemplate;
    std::string pieces[4];
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t at = pattern.find("%s", from);
        pieces[i] = pattern.substr(from, at - from);
        from = at + 2;
    }
    pieces[3] = pattern.substr(from);
    const std::string ordinal = std::to_string(entry);

    // What the path may take: the rest of the 507 characters.
    const size_t fixed = pieces[0].size() + pieces[1].size() + pieces[2].size() + pieces[3].size();
    const size_t room = MissingEntryMessageSize - 1 - fixed - ordinal.size() - title.size();
    std::string shown = path;
    if (path.size() > room)
        shown = "..." + path.substr(path.size() - (room - 3));
    const std::string expected =
        WithoutMarks(pieces[0] + shown + pieces[1] + ordinal + pieces[2] + title + pieces[3]);
    if (got != expected)
        fuzz::Fail("message '" + fuzz::Printable(got, 600) + "', expected '" + fuzz::Printable(expected, 600) +
                   "'; path of " + std::to_string(path.size()) + ", ordinal " + ordinal + ", title of " +
                   std::to_string(title.size()));
    if (got.find_first_of("\x01\x02") != std::string::npos)
        fuzz::Fail("a highlight mark is left in '" + fuzz::Printable(got, 600) + "'");
    return 0;
}
