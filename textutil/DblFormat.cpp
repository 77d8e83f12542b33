// The 15-significant-digit general form of reals.
#include "DblFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Powers of ten that are exact doubles.
constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The 15 digits of a (positive, normal) from one scaling: y = a * 10^k, held as hi + lo, lands
// in [10^14, 10^15); the general route's rule (18 digits, then half up at the 16th) rounds y up
// exactly when its fraction is at least 0.4995. A product by an exact power of ten is exact
// as hi + lo; a quotient leaves an error far below the margin of doubt kept around 0.4995.
// Where the fraction lies within that margin, or the scale is out of reach, false.
bool ScaledDigits(double a, uint64_t& digits, int& exp10) {
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int b = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    int e = (b * 78913) >> 18;  // floor(b * log10(2)), which is the decimal exponent or one less
    for (int tries = 0; tries < 2; ++tries) {
        const int k = 14 - e;
        if (k < -22 || k > 22) return false;
        double hi, lo;
        if (k >= 0) {
            hi = a * kPow10[k];
            lo = std::fma(a, kPow10[k], -hi);
        } else {
            const double p = kPow10[-k];
            hi = a / p;
            lo = std::fma(-hi, p, a) / p;
        }
        if (hi >= 1e15) {
            ++e;
            continue;
        }
        if (hi < 1e14 || hi >= 1e15 - 1) return false;  // next to a power of ten
        const double whole = std::floor(hi);
        const double frac = (hi - whole) + lo;
        constexpr double kHalf = 0.4995, kDoubt = 1e-6;
        if (frac > kHalf - kDoubt && frac < kHalf + kDoubt) return false;
        // A fraction below 0 or from 1 on means y lies just below or above an integer; either
        // way the rounding gives that integer, as it does here.
        digits = static_cast<uint64_t>(whole) + (frac >= kHalf ? 1 : 0);
        exp10 = e;
        if (digits == 1000000000000000ULL) {
            digits = 100000000000000ULL;
            ++exp10;
        }
        return true;
    }
    return false;
}

// The 15 decimal digits of v (below 10^15), two at a time.
void FifteenDigits(uint64_t v, char* d) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    auto hi = static_cast<uint32_t>(v / 100000000);  // 7 digits
    auto lo = static_cast<uint32_t>(v % 100000000);  // 8 digits
    for (int k = 13; k >= 7; k -= 2) {
        std::memcpy(d + k, kPairs + 2 * (lo % 100), 2);
        lo /= 100;
    }
    for (int k = 5; k >= 1; k -= 2) {
        std::memcpy(d + k, kPairs + 2 * (hi % 100), 2);
        hi /= 100;
    }
    d[0] = static_cast<char>('0' + hi);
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
    uint64_t digits = 0;
    int e = 0;
    if (ScaledDigits(std::fabs(v), digits, e)) {
        char d[16];
        FifteenDigits(digits, d);
        int n = 15;
        while (n > 1 && d[n - 1] == '0') --n;
        return Layout(v < 0, d, n, e + 1, out);
    }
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
