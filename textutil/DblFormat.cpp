// The 15-significant-digit general form of reals.
#include "DblFormat.h"

#include <bit>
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
constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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
        if (hi < 1e14 || hi >= 1e15 - 1) return false;                     // next to a power of ten
        const auto whole = static_cast<double>(static_cast<int64_t>(hi));  // hi < 2^50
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

// The 8 decimal digits of x (below 10^8) as ASCII, the first digit in the lowest byte: the
// halves, quarters and single digits are split in parallel lanes of one word.
uint64_t EightDigits(uint32_t x) {
    uint64_t v = (x / 10000) | (static_cast<uint64_t>(x % 10000) << 32);
    const uint64_t hundreds = ((v * 10486) >> 20) & 0x0000007F0000007FULL;  // n / 100, n < 10^4
    v = hundreds | ((v - hundreds * 100) << 16);
    const uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000FULL;  // n / 10, n < 100
    v = tens | ((v - tens * 10) << 8);
    return v | 0x3030303030303030ULL;
}

// Writes the 15 digits of v (below 10^15) to d[0..15) and returns how many are left once the
// trailing zeros are dropped (at least 1). d has room for 16.
int FifteenDigits(uint64_t v, char* d) {
    const uint64_t high = EightDigits(static_cast<uint32_t>(v / 100000000));  // "0" + 7 digits
    const uint64_t low = EightDigits(static_cast<uint32_t>(v % 100000000));
    char block[16];
    std::memcpy(block, &high, 8);
    std::memcpy(block + 8, &low, 8);
    std::memcpy(d, block + 1, 15);
    // Trailing zero digits are the zero bytes at the top of a word less its "0"s.
    const uint64_t lowDigits = low ^ 0x3030303030303030ULL;
    if (lowDigits != 0) return 15 - std::countl_zero(lowDigits) / 8;
    const uint64_t highDigits = high ^ 0x3030303030303030ULL;
    return 7 - std::countl_zero(highDigits) / 8;  // v >= 10^14: the high part is not zero
}

// The text of the digits d[0..n) (15 of them held, zeros after the n-th) of 0.d1d2.. x 10^e,
// as Layout writes it, copying whole blocks.
std::size_t LayoutBlocks(bool neg, const char* d, int n, int e, char* out) {
    char* p = out;
    if (neg) *p++ = '-';
    if (e >= 1 && e <= 15) {
        std::memcpy(p, d, 16);  // digits, then zeros up to the point
        if (n <= e) return static_cast<std::size_t>(p + e - out);
        p[e] = '.';
        std::memcpy(p + e + 1, d + e, 16);
        return static_cast<std::size_t>(p + n + 1 - out);
    }
    return static_cast<std::size_t>(Layout(false, d, n, e, p) + (p - out));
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
        char d[32];
        const int n = FifteenDigits(digits, d);
        std::memset(d + 15, '0', 17);
        return LayoutBlocks(v < 0, d, n, e + 1, out);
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
