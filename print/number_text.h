// Numbers as the host's users type them and as the host's printouts show
// them, converted without the C runtime. The runtimes the plug-in may meet
// (MinGW's own, the system's msvcrt, Wine's) round differently, and their
// conversions follow a locale that the host may have changed; the host's
// texts follow one rule whatever the runtime.
//
// Plain standard C++: no allocation, no locale, no platform headers.
#pragma once

#include <cstddef>
#include <cstdint>

// The number at the start of a factor text that a user typed into an item's
// 'nazwa skr. dla kasy'. White space (space, \t, \n, \v, \f, \r) is skipped,
// then come an optional sign, decimal digits with at most one '.' and at least
// one digit, and an optional exponent: 'e', 'E', 'd' or 'D', an optional sign
// and at least one digit (an 'e' without digits ends the number before it).
// Anything else ends the number: '12 szt' gives 12, '1,5' gives 1. A text
// that does not begin with a number, and a null pointer, give 0.0; there are
// no hexadecimal forms and no words for infinity or not-a-number.
// The result is the decimal number correctly rounded to a double (ties to
// even), as atof gives it in the "C" locale: a number that rounds past the
// largest double is an infinity, one below half the smallest subnormal a zero
// of its sign. Nothing past the terminator is read.
double ReadFactorText(const char *text);
// The same number as the bits of the double, which reach the caller without
// passing through the FPU: loading a subnormal there sets its denormal flag.
uint64_t ReadFactorBits(const char *text);

// Writes value as printf's "%.*f" writes it by the host's rule: an optional
// '-', the integer digits without grouping, and, when decimals > 0, a '.' and
// exactly that many decimals. The value is first rounded to 17 significant
// digits, then at the last decimal, each time half away from zero (2.125 ->
// "2.13", 1e23 -> "99999999999999992000000.00"). As in printf, a negative
// decimals stands for 6, and a negative value keeps its '-' even when it
// rounds to zero ("-0.00"). Infinities and NaN are written "inf", "-inf" and
// "nan", without decimals.
// At most size bytes are written, the terminator included (none when size is
// 0); the result is the length of the whole text, so a result >= size tells
// that the text was cut.
size_t FormatFixed(char *buffer, size_t size, double value, int decimals);

// Composing a text piece by piece without going past the buffer. length is the
// length of the whole text so far (the result of the previous piece, 0 at the
// start), even when it no longer fitted; the piece goes on from there, as much
// of it as fits, the buffer stays terminated, and the new whole length comes
// back. Lengths too large for size_t stay at its largest value.
size_t AppendFixed(char *buffer, size_t size, size_t length, double value, int decimals);
// The same for the double whose bits are given, which the FPU never sees.
size_t AppendFixedBits(char *buffer, size_t size, size_t length, uint64_t bits, int decimals);
size_t AppendText(char *buffer, size_t size, size_t length, const char *text);
