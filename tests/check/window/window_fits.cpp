// Waits in a desktop for a check program's verdict window, and holds the
// window to the screen: the window within the screen, every part of it
// within the window, and the text whole in its place, as the window's own
// font lays it out (nothing cut); then closes it.
//   window_fits.exe TITLE
// Exit code 0 when it fits, 1 when it does not, 2 when no window came; its
// last line says which.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

bool fits = true;

void Fail(const char *what, const RECT &r) {
    std::printf("does not fit: %s at %ld,%ld-%ld,%ld\n", what, r.left, r.top, r.right, r.bottom);
    fits = false;
}

bool Within(const RECT &inner, const RECT &outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

BOOL CALLBACK EachPart(HWND part, LPARAM box_rect) {
    const RECT &box = *reinterpret_cast<const RECT *>(box_rect);
    RECT r;
    GetWindowRect(part, &r);
    wchar_t kind[64];
    GetClassNameW(part, kind, 64);
    if (!Within(r, box))
        Fail("a part of the window beyond it", r);
    static wchar_t text[8192];
    const int length = GetWindowTextW(part, text, 8192);
    if (_wcsicmp(kind, L"Static") != 0 || length == 0)
        return TRUE;
    // The text as the static control lays it out, in its own width.
    RECT client, needed;
    GetClientRect(part, &client);
    needed = client;
    // The window's font is a handle of the check's process: the same one,
    // the system's font for message boxes, made here.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT message_font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = GetDC(part);
    HGDIOBJ before = SelectObject(dc, message_font);
    DrawTextW(dc, text, length, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, before);
    ReleaseDC(part, dc);
    DeleteObject(message_font);
    std::printf("text of %d characters: needs %ld x %ld, has %ld x %ld\n", length, needed.right - needed.left,
                needed.bottom - needed.top, client.right, client.bottom);
    if (needed.right - needed.left > client.right || needed.bottom - needed.top > client.bottom)
        Fail("the text, cut", r);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc != 2)
        return 2;
    HWND box = nullptr;
    for (int i = 0; i < 900 && !box; ++i) {
        box = FindWindowW(L"#32770", argv[1]);
        if (!box)
            Sleep(100);
    }
    if (!box) {
        std::printf("no verdict window came\n");
        return 2;
    }
    // Laid out: the same place twice in a row, a while apart.
    RECT was = {}, is = {};
    for (int i = 0; i < 100; ++i) {
        Sleep(200);
        GetWindowRect(box, &is);
        if (i > 0 && EqualRect(&was, &is))
            break;
        was = is;
    }
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT r;
    GetWindowRect(box, &r);
    std::printf("screen %ld x %ld, window %ld,%ld-%ld,%ld\n", screen.right, screen.bottom, r.left, r.top, r.right,
                r.bottom);
    if (!Within(r, screen))
        Fail("the window beyond the screen", r);
    EnumChildWindows(box, EachPart, reinterpret_cast<LPARAM>(&r));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    std::printf(fits ? "fits\n" : "does not fit\n");
    return fits ? 0 : 1;
}
