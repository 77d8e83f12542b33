// Reals kept as decimal digits of 4 bits: turned into their value by adding pairs, quads and
// octets of digits in the lanes of one word, and into their text by spreading the digits to
// one byte each.
#include "KeptReal.h"

#include <bit>
#include <cstring>

#include "MyFunc.h"

namespace keptreal {
namespace {

constexpr int kDigitBits = 56;  // 14 digits
constexpr uint64_t kDigitMask = (uint64_t{1} << kDigitBits) - 1;
constexpr int kDecimalsShift = 56;  // 5 bits
constexpr int kNegShift = 61;
constexpr uint64_t kMark = uint64_t{1} << 63;
constexpr int kMostDigits = 14;
constexpr int kMostDecimals = 17;  // "0.000" and 14 digits

constexpr double kPow10[18] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                               1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

// The integer whose decimal digits the 4-bit digits of x are.
uint64_t Integer(uint64_t x) {
    x = (x & 0x0F0F0F0F0F0F0F0FULL) + ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) * 10;
    x = (x & 0x00FF00FF00FF00FFULL) + ((x >> 8) & 0x00FF00FF00FF00FFULL) * 100;
    x = (x & 0x0000FFFF0000FFFFULL) + ((x >> 16) & 0x0000FFFF0000FFFFULL) * 10000;
    return (x & 0xFFFFFFFFULL) + (x >> 32) * 100000000;
}

// The 8 digits of 4 bits in the bytes of x (first digit in the high half of the lowest byte)
// as 8 ASCII digits in that order, the first in the lowest byte.
uint64_t EightChars(uint32_t x) {
    uint64_t s = x;
    s = (s | (s << 16)) & 0x0000FFFF0000FFFFULL;
    s = (s | (s << 8)) & 0x00FF00FF00FF00FFULL;
    return ((s >> 4) & 0x000F000F000F000FULL) | ((s & 0x000F000F000F000FULL) << 8) |
           0x3030303030303030ULL;
}

// Reads the four units at p as decimal digits into v, 4 bits each, the first the highest;
// false, with v untouched, when any of them is not a digit. Tested in the lanes of one word.
bool FourDigits(const char16_t* p, uint64_t& v) {
    constexpr uint64_t kLanes = 0x0001000100010001ULL;
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if ((w & (kLanes * 0xFF80)) != 0) return false;  // a unit above U+007F
    // With every unit below 0x80: above "9" when adding 0x46 reaches 0x80; below "0" when
    // taking 0x30 from the unit with 0x80 set clears 0x80.
    if (((w + kLanes * 0x46) & (kLanes * 0x80)) != 0) return false;
    if ((((w | (kLanes * 0x80)) - kLanes * 0x30) & (kLanes * 0x80)) != kLanes * 0x80) return false;
    const uint64_t d = w - kLanes * 0x30;
    const uint64_t pairs = ((d << 4) | (d >> 16)) & 0x000000FF000000FFULL;
    v = ((pairs << 8) | (pairs >> 32)) & 0xFFFF;
    return true;
}

}  // namespace

Kept Keep(std::u16string_view t) {
    const std::size_t n = t.size();
    // The longest kept text: "-0.000" and 14 digits.
    if (n == 0 || n > 20) return kNone;
    const char16_t* p = t.data();
    const bool neg = p[0] == u'-';
    std::size_t i = neg ? 1 : 0;
    // Every digit, 4 bits each; leading zeros fall off the top, and more than 16 digits from
    // the first that is not zero are no kept real.
    uint64_t digits = 0;
    std::size_t count = 0;
    std::size_t point = n;  // digits before the point, n when there is none
    while (i < n) {
        if (uint64_t four; i + 4 <= n && FourDigits(p + i, four)) {
            if ((digits >> 48) != 0) return kNone;
            digits = (digits << 16) | four;
            count += 4;
            i += 4;
            continue;
        }
        const auto d = static_cast<unsigned>(p[i] - u'0');
        if (d <= 9) {
            if ((digits >> 60) != 0) return kNone;
            digits = (digits << 4) | d;
            ++count;
        } else if (p[i] == u'.' && point == n) {
            point = count;
        } else {
            return kNone;
        }
        ++i;
    }
    const std::size_t whole = point == n ? count : point;
    const std::size_t intStart = neg ? 1 : 0;
    if (whole == 0 || (whole > 1 && p[intStart] == u'0')) return kNone;
    const std::size_t decimals = count - whole;
    if (point != n && (decimals == 0 || p[n - 1] == u'0' || decimals > kMostDecimals)) {
        return kNone;
    }
    const int significant = digits == 0 ? 0 : (67 - std::countl_zero(digits)) / 4;
    if (significant > kMostDigits) return kNone;
    if (digits == 0 && neg) return kNone;  // "-0": the form writes "0"
    // Fixed notation stops at 0.0001: the value is 0.d1d2.. x 10^e with e >= -3.
    if (digits != 0 && significant - static_cast<int>(decimals) < -3) return kNone;
    return digits | static_cast<uint64_t>(decimals) << kDecimalsShift |
           static_cast<uint64_t>(neg) << kNegShift | kMark;
}

double Value(Kept k) {
    // An integer below 2^53 divided by an exact power of ten: one rounding, as TxtToDbl does.
    const double v =
        static_cast<double>(Integer(k & kDigitMask)) / kPow10[(k >> kDecimalsShift) & 0x1F];
    return (k >> kNegShift) & 1 ? -v : v;
}

double Read(std::u16string_view token, Kept& k) {
    k = Keep(token);
    return k != kNone ? Value(k) : TxtToDbl(token);
}

std::size_t Copy(Kept k, char* out) {
    const uint64_t digits = k & kDigitMask;
    const int decimals = static_cast<int>((k >> kDecimalsShift) & 0x1F);
    const int count = digits == 0 ? 1 : (67 - std::countl_zero(digits)) / 4;
    // The digits from the first one on, as 16 chars (zeros after the last), then 16 zeros.
    const uint64_t top = __builtin_bswap64(digits << (64 - 4 * count));
    char d[32];
    const uint64_t first = EightChars(static_cast<uint32_t>(top));
    const uint64_t second = EightChars(static_cast<uint32_t>(top >> 32));
    std::memcpy(d, &first, 8);
    std::memcpy(d + 8, &second, 8);
    std::memset(d + 16, '0', 16);
    char* p = out;
    if ((k >> kNegShift) & 1) *p++ = '-';
    const int whole = count - decimals;
    if (whole > 0) {
        std::memcpy(p, d, 16);
        if (decimals == 0) return static_cast<std::size_t>(p + count - out);
        p[whole] = '.';
        std::memcpy(p + whole + 1, d + whole, 16);
        return static_cast<std::size_t>(p + count + 1 - out);
    }
    std::memset(p, '0', 16);
    p[1] = '.';
    std::memcpy(p + 2 - whole, d, 16);
    return static_cast<std::size_t>(p + 2 + decimals - out);
}

}  // namespace keptreal
