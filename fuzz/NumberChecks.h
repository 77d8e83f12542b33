// What fuzz_numbers checks, shared with the tests that replay its findings. Each check compares
// a conversion with a model built here on the C library (printf, strtod), independently of the
// conversions under test, and returns an empty text when they agree.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "MyFunc.h"

namespace fuzzcheck {

inline std::string HexOf(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

// The 15-significant-digit general format: the correctly rounded 18-digit form, rounded half up
// at the 16th digit, trailing zeros dropped; fixed notation for decimal exponents -3 .. 15 (value
// = 0.d1d2... x 10^e), else scientific with "E".
inline std::string ReferenceDblText(double v) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    if (v == 0) return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));  // d.ddddddddddddddddde+xx
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 17);
    int e = std::atoi(buf + 20) + 1;
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int k = 14;
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
            digits[static_cast<std::size_t>(k--)] = '0';
        if (k < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++e;
        } else {
            ++digits[static_cast<std::size_t>(k)];
        }
    }
    while (digits.back() == '0') digits.pop_back();

    std::string out = v < 0 ? "-" : "";
    const auto n = static_cast<int>(digits.size());
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-e), '0');
            out += digits;
        } else if (n <= e) {
            out += digits;
            out.append(static_cast<std::size_t>(e - n), '0');
        } else {
            out.append(digits, 0, static_cast<std::size_t>(e));
            out += '.';
            out.append(digits, static_cast<std::size_t>(e));
        }
    } else {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(e - 1);
    }
    return out;
}

// DblToTxt against the model, and TxtToDbl of its text against v rounded to 15 digits (0 where
// that rounding leaves the range of a double).
inline std::string DblFault(double v) {
    const std::u16string text = DblToTxt(v);
    const std::string want = ReferenceDblText(v);
    if (ToUtf8(text) != want) {
        return "DblToTxt(" + HexOf(v) + ") gives \"" + ToUtf8(text) + "\", expected \"" + want +
               "\"";
    }
    if (!std::isfinite(v)) return {};
    double rounded = std::strtod(want.c_str(), nullptr);
    if (std::isinf(rounded)) rounded = 0;
    const double back = TxtToDbl(text);
    if (back != rounded) {
        return "TxtToDbl(\"" + want + "\") gives " + HexOf(back) + ", expected " + HexOf(rounded);
    }
    return {};
}

inline std::string IntFault(int32_t n) {
    const std::u16string text = IntToTxt(n);
    const std::string want = std::to_string(n);
    if (ToUtf8(text) != want) return "IntToTxt(" + want + ") gives \"" + ToUtf8(text) + "\"";
    const int32_t back = TxtToInt(text);
    if (back != n) return "TxtToInt(\"" + want + "\") gives " + std::to_string(back);
    return {};
}

inline bool IsDigitUnit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The grammar of reals: blanks, a sign that does not end the text, digits, "." and digits, an
// exponent with at least one digit, the end. On success, mantissa tells whether any digit stood
// before the exponent and ascii holds the text after the blanks.
inline bool ReferenceRealGrammar(std::u16string_view s, std::string& ascii, bool& mantissa) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == u' ') ++i;
    const std::size_t start = i;
    if (i < n && (s[i] == u'+' || s[i] == u'-') && ++i == n) return false;
    mantissa = false;
    for (; i < n && IsDigitUnit(s[i]); ++i) mantissa = true;
    if (i < n && s[i] == u'.') {
        for (++i; i < n && IsDigitUnit(s[i]); ++i) mantissa = true;
    }
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
        const std::size_t expStart = i;
        while (i < n && IsDigitUnit(s[i])) ++i;
        if (i == expStart) return false;
    }
    if (i != n) return false;
    ascii.assign(s.size() - start, ' ');
    for (std::size_t k = start; k < n; ++k) ascii[k - start] = static_cast<char>(s[k]);
    return true;
}

// TxtToDbl on any text: 0 unless the text follows the grammar; otherwise strtod's correctly
// rounded value, with 0 for values beyond the range of a double. At the two edges of the range,
// where "outside" is a matter of rounding, either answer is accepted.
inline std::string RealTextFault(std::u16string_view s) {
    std::string ascii;
    bool mantissa = false;
    const double got = TxtToDbl(s);
    double want = 0;
    if (ReferenceRealGrammar(s, ascii, mantissa) && mantissa) {
        want = std::strtod(ascii.c_str(), nullptr);
        if (std::isinf(want)) want = 0;
        const double a = std::fabs(want);
        if ((a == DBL_MAX || a == DBL_TRUE_MIN) && got == 0) want = 0;
    }
    if (got == want) return {};
    return "TxtToDbl(\"" + ToUtf8(s) + "\") gives " + HexOf(got) + ", expected " + HexOf(want);
}

inline int HexUnit(char16_t c) {
    if (IsDigitUnit(c)) return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// TxtToInt's grammar and value: blanks, a sign, then decimal digits in the 32-bit range, or 1 to 8
// hexadecimal digits after "$", "x", "X", "0x" or "0X" taken as a 32-bit pattern (a sign negates
// the pattern). Anything else is 0.
inline int32_t ReferenceInt(std::u16string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool neg = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) neg = s[i++] == u'-';
    std::size_t hex = n + 1;
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = i + 1;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = i + 2;
    }
    if (hex <= n) {
        if (n - hex == 0 || n - hex > 8) return 0;
        uint32_t v = 0;
        for (std::size_t k = hex; k < n; ++k) {
            const int h = HexUnit(s[k]);
            if (h < 0) return 0;
            v = v * 16 + static_cast<uint32_t>(h);
        }
        return static_cast<int32_t>(neg ? 0u - v : v);
    }
    if (i == n) return 0;
    int64_t v = 0;
    for (; i < n; ++i) {
        if (!IsDigitUnit(s[i])) return 0;
        v = std::min<int64_t>(v * 10 + (s[i] - u'0'), int64_t{1} << 40);
    }
    v = neg ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int32_t>(v);
}

inline std::string IntTextFault(std::u16string_view s) {
    const int32_t got = TxtToInt(s);
    const int32_t want = ReferenceInt(s);
    if (got == want) return {};
    return "TxtToInt(\"" + ToUtf8(s) + "\") gives " + std::to_string(got) + ", expected " +
           std::to_string(want);
}

// The check of fuzz_numbers on one input: its first 8 bytes as a double, its first 4 as an
// integer, and the whole input as text twice, one unit per byte and one per byte pair.
inline std::string NumbersFault(std::string_view data) {
    std::string f;
    if (data.size() >= 8) {
        double v;
        std::memcpy(&v, data.data(), sizeof v);
        if (!(f = DblFault(v)).empty()) return f;
        // The same mantissa at a magnitude of 1e-9 .. 1e36, where drawings' numbers live and
        // the short routes of the conversions apply; random bits seldom land there.
        uint64_t bits;
        std::memcpy(&bits, data.data(), sizeof bits);
        const double mantissa = 1 + static_cast<double>(bits & ((uint64_t{1} << 52) - 1)) / 0x1p52;
        const int exp2 = static_cast<int>((bits >> 52) % 152) - 30;
        const double near = std::ldexp((bits >> 63) != 0 ? -mantissa : mantissa, exp2);
        if (!(f = DblFault(near)).empty()) return f;
    }
    if (data.size() >= 4) {
        int32_t n;
        std::memcpy(&n, data.data(), sizeof n);
        if (!(f = IntFault(n)).empty()) return f;
    }
    std::u16string bytes(data.size(), u'\0');
    for (std::size_t k = 0; k < data.size(); ++k) {
        bytes[k] = static_cast<char16_t>(static_cast<unsigned char>(data[k]));
    }
    std::u16string pairs(data.size() / 2, u'\0');
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        pairs[k] = static_cast<char16_t>(static_cast<unsigned char>(data[2 * k]) |
                                         static_cast<unsigned char>(data[2 * k + 1]) << 8);
    }
    for (const std::u16string* s : {&bytes, &pairs}) {
        if (!(f = RealTextFault(*s)).empty()) return f;
        if (!(f = IntTextFault(*s)).empty()) return f;
    }
    // Reals read from text: they bring the near-ties at the 16th digit that decimal inputs make.
    return DblFault(TxtToDbl(bytes));
}

}  // namespace fuzzcheck
