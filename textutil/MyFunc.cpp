// Text and number utilities.
#include "MyFunc.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Codecs.h"
#include "DblFormat.h"
#include "Platform.h"

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Reads the four units at p as decimal digits into v, the first the most significant; false,
// with v untouched, when any of them is not a digit. The units are tested and summed in the
// lanes of one word.
inline bool FourDigits(const char16_t* p, uint64_t& v) {
    constexpr uint64_t kLanes = 0x0001000100010001ULL;
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if ((w & (kLanes * 0xFF80)) != 0) return false;  // a unit above U+007F
    // With every unit below 0x80: above "9" when adding 0x46 reaches 0x80; below "0" when
    // taking 0x30 from the unit with 0x80 set clears 0x80.
    if (((w + kLanes * 0x46) & (kLanes * 0x80)) != 0) return false;
    if ((((w | (kLanes * 0x80)) - kLanes * 0x30) & (kLanes * 0x80)) != kLanes * 0x80) return false;
    const uint64_t d = w - kLanes * 0x30;
    const uint64_t pairs = (d * 10 + (d >> 16)) & 0x000000FF000000FFULL;
    v = (pairs * 100 + (pairs >> 32)) & 0xFFFF;
    return true;
}

// Gathers the digits from i on into m; returns the position after them.
inline std::size_t GatherDigits(std::u16string_view s, std::size_t i, uint64_t& m) {
    const std::size_t n = s.size();
    uint64_t four = 0;
    while (i + 4 <= n && FourDigits(s.data() + i, four)) {
        m = m * 10000 + four;
        i += 4;
    }
    for (; i < n && IsDigit(s[i]); ++i) m = m * 10 + static_cast<uint64_t>(s[i] - u'0');
    return i;
}

// Appends ASCII chars as UTF-16 units without a temporary string.
void AppendAscii(std::u16string& out, const char* s, std::size_t n) {
    const std::size_t old = out.size();
    out.resize(old + n);
    char16_t* p = out.data() + old;
    for (std::size_t k = 0; k < n; ++k) p[k] = static_cast<char16_t>(s[k]);
}

std::atomic<EscProbe> g_escProbe{nullptr};

}  // namespace

bool TxtToFlg(std::u16string_view s) {
    static constexpr std::u16string_view kTrue[] = {u"T",  u"TR", u"TRU", u"TRUE", u"1",
                                                    u"１", u"○",  u"ON",  u"真",   u"正"};
    const std::u16string up = TxtUpper(s);
    return std::find(std::begin(kTrue), std::end(kTrue), up) != std::end(kTrue);
}

std::u16string FlgToTxt(bool f) {
    return f ? u"1" : u"0";
}

int32_t TxtToInt(std::u16string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && s[i] == u' ') ++i;
    bool neg = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        neg = s[i] == u'-';
        ++i;
    }
    if (i == n) return 0;

    if (const std::size_t p = HexPrefixLength(s.substr(i)); p > 0) {
        const std::size_t hexStart = i + p;
        const std::size_t digits = n - hexStart;
        if (digits == 0 || digits > 8) return 0;
        uint32_t v = 0;
        for (std::size_t k = hexStart; k < n; ++k) {
            const int h = HexDigitValue(s[k]);
            if (h < 0) return 0;
            v = (v << 4) | static_cast<uint32_t>(h);
        }
        return static_cast<int32_t>(neg ? 0u - v : v);
    }

    // Leading zeros may make the text long, so the value is checked as it grows.
    const int64_t limit = neg ? 2147483648LL : 2147483647LL;
    int64_t v = 0;
    for (std::size_t k = i; k < n; ++k) {
        if (!IsDigit(s[k])) return 0;
        v = v * 10 + (s[k] - u'0');
        if (v > limit) return 0;
    }
    return static_cast<int32_t>(neg ? -v : v);
}

std::u16string IntToTxt(int32_t n) {
    std::u16string out;
    AppendIntTxt(out, n);
    return out;
}

void AppendIntTxt(std::u16string& out, int32_t n) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    AppendAscii(out, buf, static_cast<std::size_t>(r.ptr - buf));
}

double TxtToDbl(std::u16string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && s[i] == u' ') ++i;
    bool neg = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        neg = s[i] == u'-';
        if (++i == n) return 0;
    }
    // While checking the form, the digits are gathered as an integer m and a power of ten;
    // they are of use when there are at most 19 of them (leading zeros included).
    const std::size_t numStart = i;
    uint64_t m = 0;
    const std::size_t intStart = i;
    i = GatherDigits(s, i, m);
    std::size_t mantissaDigits = i - intStart;
    std::size_t fracDigits = 0;
    if (i < n && s[i] == u'.') {
        const std::size_t fracStart = ++i;
        i = GatherDigits(s, i, m);
        fracDigits = i - fracStart;
        mantissaDigits += fracDigits;
    }
    bool exact = mantissaDigits <= 19;
    int pow10 = exact ? -static_cast<int>(fracDigits) : 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool negExp = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) negExp = s[i++] == u'-';
        const std::size_t expStart = i;
        int x = 0;
        for (; i < n && IsDigit(s[i]); ++i) x = std::min(x * 10 + (s[i] - u'0'), 100000);
        if (i == expStart) return 0;
        if (x == 100000) exact = false;
        pow10 += negExp ? -x : x;
    }
    if (i != n || mantissaDigits == 0) return 0;  // "." alone and "+.e5" are zero as well

    // An integer below 2^53 and a power of ten up to 10^22 are both exact doubles, so one
    // multiplication or division rounds once, correctly, to what from_chars gives.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exact && m < (uint64_t{1} << 53) && pow10 >= -22 && pow10 <= 22) {
        const auto mv = static_cast<double>(m);
        const double v = pow10 >= 0 ? mv * kPow10[pow10] : mv / kPow10[-pow10];
        return neg ? -v : v;
    }

    // Every unit left is ASCII, so narrowing is exact.
    const std::size_t len = n - numStart;
    char stackBuf[128];
    std::string heapBuf;
    char* buf = stackBuf;
    if (len > sizeof stackBuf) {
        heapBuf.resize(len);
        buf = heapBuf.data();
    }
    for (std::size_t k = 0; k < len; ++k) buf[k] = static_cast<char>(s[numStart + k]);
    double v = 0;
    const auto r = std::from_chars(buf, buf + len, v);
    // Overflow and underflow below the smallest subnormal both give 0.
    if (r.ec != std::errc() || r.ptr != buf + len) return 0;
    return neg ? -v : v;
}

std::u16string DblToTxt(double v) {
    std::u16string out;
    AppendDblTxt(out, v);
    return out;
}

void AppendDblTxt(std::u16string& out, double v) {
    char buf[dblformat::kMaxLen];
    AppendAscii(out, buf, dblformat::Format(v, buf));
}

double Dist2P(double x1, double y1, double x2, double y2) {
    const long double dx = static_cast<long double>(x2) - x1;
    const long double dy = static_cast<long double>(y2) - y1;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

int32_t TxtLength(std::u16string_view s) {
    return static_cast<int32_t>(s.size());
}

std::u16string TxtChar(std::u16string_view s, int32_t pos) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= s.size()) return {};
    return std::u16string(1, s[static_cast<std::size_t>(pos)]);
}

std::u16string TxtUpper(std::u16string_view s) {
    return platform::UpperCase(s);
}

int32_t TxtPos(std::u16string_view sub, std::u16string_view s) {
    if (sub.empty() || s.empty()) return -1;
    const std::size_t p = s.find(sub);
    return p == std::u16string_view::npos ? -1 : static_cast<int32_t>(p);
}

std::u16string TxtFrom(std::u16string_view s, int32_t pos) {
    if (pos < 0) return std::u16string(s);
    if (static_cast<std::size_t>(pos) >= s.size()) return {};
    return std::u16string(s.substr(static_cast<std::size_t>(pos)));
}

std::u16string TxtMid(std::u16string_view s, int32_t pos, int32_t count) {
    if (count < 0) return {};
    const std::size_t start = pos < 0 ? 0 : std::min(static_cast<std::size_t>(pos), s.size());
    return std::u16string(s.substr(start, static_cast<std::size_t>(count)));
}

std::u16string TxtNoSpace(std::u16string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (const char16_t c : s) {
        if (!IsBlankChar(c)) out.push_back(c);
    }
    return out;
}

bool IsHankaku(std::u16string_view s) {
    return (s >= u" " && s <= u"~") || (s >= u"\uFF61" && s <= u"\uFF9F");
}

int32_t SurrogateOf(std::u16string_view s) {
    if (s.empty()) return 0;
    const char16_t c = s[0];
    if (c >= 0xD800 && c <= 0xDBFF) return 1;
    if (c >= 0xDC00 && c <= 0xDFFF) return 2;
    return 0;
}

bool FileExist(std::u16string_view fn) {
    if (fn.empty()) return false;
    const platform::FileKind kind = platform::KindOf(ToPath(fn));  // follows symbolic links
    return kind != platform::FileKind::None && kind != platform::FileKind::Folder;
}

bool FileDel(std::u16string_view fn) {
    // Only files are deleted: a folder of the name stays and gives false.
    return !fn.empty() && platform::RemoveFile(ToPath(fn));
}

bool EscPressed() {
    const EscProbe probe = g_escProbe.load(std::memory_order_acquire);
    return probe != nullptr && probe();
}

void SetEscProbe(EscProbe probe) {
    g_escProbe.store(probe, std::memory_order_release);
}

int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
    // Unsigned arithmetic wraps where out-of-range parts would overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                                static_cast<uint32_t>(b) * 65536u);
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    codec::AppendAsUtf8(s, out);
    return out;
}

std::u16string FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    codec::AppendUtf8(s, out);
    return out;
}

std::filesystem::path ToPath(std::u16string_view fn) {
    return platform::PathOf(fn);
}
