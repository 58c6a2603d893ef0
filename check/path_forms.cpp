/*
 * Changes a path's prefix and copies the rest as it is: LongForm and WideFunctionForm write to the
 * caller's buffer, ShownForm works in place.
 */
#include "check/path_forms.h"

namespace {

bool StartsWith(const WCHAR *text, const char *prefix) {
    for (; *prefix; ++text, ++prefix)
        if (*text != static_cast<unsigned char>(*prefix))
            return false;
    return true;
}

unsigned Length(const WCHAR *text) {
    unsigned length = 0;
    while (text[length])
        ++length;
    return length;
}

// Moves the path's rest from `from` on to `to`, with the end.
unsigned MoveDown(WCHAR *path, unsigned to, unsigned from) {
    // Copying upwards suits the overlap only while `to` is not above `from`.
    unsigned i = 0;
    while ((path[to + i] = path[from + i]) != 0)
        ++i;
    return to + i;
}

} // namespace

void LongForm(const WCHAR *path, WCHAR *out) {
    const char *prefix = "";
    // Tested first: this form also starts with two backslashes, and the next branch would prefix
    // it again.
    if (StartsWith(path, "\\\\?\\")) {
    } else if (path[0] == '\\' && path[1] == '\\') {
        prefix = "\\\\?\\UNC";
        ++path; // \\server\share\... goes on as \server\share\...
    } else {
        prefix = "\\\\?\\";
    }
    unsigned at = 0;
    for (; prefix[at]; ++at)
        out[at] = static_cast<unsigned char>(prefix[at]);
    while ((out[at++] = *path++) != 0) {
    }
}

const WCHAR *WideFunctionForm(const WCHAR *path, WCHAR *out) {
    // At 247 units the caller gets path back and out stays unwritten.
    if (Length(path) < LongFormFrom)
        return path;
    LongForm(path, out);
    return out;
}

unsigned ShownForm(WCHAR *path) {
    if (StartsWith(path, "\\\\?\\UNC\\"))
        return MoveDown(path, 1, 7);
    if (StartsWith(path, "\\\\?\\"))
        return MoveDown(path, 0, 4);
    if (StartsWith(path, "UNC\\")) {
        // Wine's: no other full path starts so.
        path[0] = '\\';
        return MoveDown(path, 1, 3);
    }
    return Length(path);
}
