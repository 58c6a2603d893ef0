// The verdict window's text, made to fit a screen of 640 by 480: the window
// wraps its text at spaces by itself, but grows as wide as the longest word,
// and a path is one word. So every word longer than WindowWordWidth is
// broken into lines, after a backslash where it has one.
#pragma once

// In characters of Windows-1250: at the widest letters of the window's font
// still well within the 640 pixels less the icon and the margins.
constexpr unsigned WindowWordWidth = 40;

// in, with its long words broken by CR LF, into out (room bytes with the end).
void BreakLongWords(const char *in, char *out, unsigned room);
