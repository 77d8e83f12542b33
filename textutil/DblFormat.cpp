// The 15-significant-digit general form of reals.
#include "DblFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dblformat {
namespace {

// Splits to_chars' scientific output ("d.ddde-XX" or "de+XX") into its digits (without the
// point) and the exponent of the first digit. Returns the number of digits.
int SplitScientific(const char* first, const char* last, char* digits, int& exp10) {
    int n = 0;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') digits[n++] = *p;
    }
    ++p;  // 'e'
    const bool negExp = *p == '-';
    ++p;  // to_chars always writes the exponent's sign
    int x = 0;
    for (; p != last; ++p) x = x * 10 + (*p - '0');
    exp10 = negExp ? -x : x;
    return n;
}

// Lays out digits d1..dn (no trailing zeros, n >= 1) of the value 0.d1..dn x 10^e.
std::size_t Layout(bool neg, const char* d, int n, int e, char* out) {
    char* p = out;
    if (neg) *p++ = '-';
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            *p++ = '0';
            *p++ = '.';
            for (int k = 0; k < -e; ++k) *p++ = '0';
            for (int k = 0; k < n; ++k) *p++ = d[k];
        } else if (n <= e) {
            for (int k = 0; k < n; ++k) *p++ = d[k];
            for (int k = n; k < e; ++k) *p++ = '0';
        } else {
            for (int k = 0; k < e; ++k) *p++ = d[k];
            *p++ = '.';
            for (int k = e; k < n; ++k) *p++ = d[k];
        }
    } else {
        *p++ = d[0];
        if (n > 1) {
            *p++ = '.';
            for (int k = 1; k < n; ++k) *p++ = d[k];
        }
        *p++ = 'E';
        p = std::to_chars(p, out + kMaxLen, e - 1).ptr;
    }
    return static_cast<std::size_t>(p - out);
}

// Zero, infinities and NaN; false for every finite non-zero value.
bool Special(double v, char* out, std::size_t& len) {
    if (v == 0) {
        out[0] = '0';
        len = 1;
        return true;
    }
    if (std::isnan(v)) {
        out[0] = 'N', out[1] = 'A', out[2] = 'N';
        len = 3;
        return true;
    }
    if (std::isinf(v)) {
        char* p = out;
        if (v < 0) *p++ = '-';
        *p++ = 'I', *p++ = 'N', *p++ = 'F';
        len = static_cast<std::size_t>(p - out);
        return true;
    }
    return false;
}

}  // namespace

std::size_t FormatGeneral(double v, char* out) {
    std::size_t len = 0;
    if (Special(v, out, len)) return len;
    char buf[40];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
    char d[24];
    int x = 0;
    SplitScientific(buf, r.ptr, d, x);  // 18 digits
    // Round half up at the 16th digit; a carry may run through every digit ("9.99..." -> "1").
    if (d[15] >= '5') {
        int k = 14;
        while (k >= 0 && d[k] == '9') d[k--] = '0';
        if (k < 0) {
            d[0] = '1';
            ++x;
        } else {
            ++d[k];
        }
    }
    int n = 15;
    while (n > 1 && d[n - 1] == '0') --n;
    return Layout(v < 0, d, n, x + 1, out);
}

std::size_t Format(double v, char* out) {
    std::size_t len = 0;
    if (Special(v, out, len)) return len;
    // The shortest round-trip digits of a normal double lie within 0.12 units of the 15th
    // digit of its exact value; when there are at most 15 of them, rounding the exact value to
    // 15 digits therefore gives them again. Subnormals carry too few bits for this.
    if (std::fabs(v) < std::numeric_limits<double>::min()) return FormatGeneral(v, out);
    char buf[40];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    char d[24];
    int x = 0;
    const int n = SplitScientific(buf, r.ptr, d, x);
    if (n > 15) return FormatGeneral(v, out);
    return Layout(v < 0, d, n, x + 1, out);
}

}  // namespace dblformat
