/* round() in place of MinGW's, which compares with an instruction the
 * Pentium lacks: half-way cases away from zero. For a double below 2^52,
 * x - floor(x) is exact, so the comparison with 0.5 is too; from 2^52 on
 * every double is a whole number already. */
#include <math.h>

double __cdecl round(double x) {
    if (!(fabs(x) < 4503599627370496.0)) /* 2^52; also NaN */
        return x;
    if (x < 0)
        return -round(-x);
    const double whole = floor(x);
    return x - whole >= 0.5 ? whole + 1.0 : whole;
}
