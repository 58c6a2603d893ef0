/*
 * Copies text and puts line breaks inside words longer than WindowWordWidth, after a backslash
 * where possible, leaving shorter words and the white space as they are.
 */
#include "check/window_text.h"

namespace {

bool EndsWord(char c) { return c == '\0' || c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

} // namespace

void BreakLongWords(const char *in, char *out, unsigned room) {
    unsigned at = 0;
    auto put = [&](char c) {
        // Keeps a place for the end; letters beyond the room are dropped, and room must be at
        // least 1.
        if (at + 1 < room)
            out[at++] = c;
    };
    while (*in) {
        if (EndsWord(*in)) {
            put(*in++);
            continue;
        }
        unsigned length = 0;
        while (!EndsWord(in[length]))
            ++length;
        while (length > WindowWordWidth) {
            // The last separator within the width, the width itself without one.
            unsigned take = WindowWordWidth;
            // With a width of 12, C:\Folder\file.txt breaks after its tenth letter.
            while (take > 0 && in[take - 1] != '\\')
                --take;
            if (take == 0)
                take = WindowWordWidth;
            for (unsigned i = 0; i < take; ++i)
                put(in[i]);
            put('\r');
            put('\n');
            in += take;
            length -= take;
        }
        for (unsigned i = 0; i < length; ++i)
            put(in[i]);
        in += length;
    }
    out[at] = '\0';
}
