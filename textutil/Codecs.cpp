// UTF-8 and code page 932 conversions.
#include "Codecs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform.h"

namespace codec {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void PutCodePoint(char32_t c, std::u16string& out) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// ---- code page 932 -----------------------------------------------------------------------------

bool IsLead(unsigned b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsTrail(unsigned b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Single bytes that Windows reads as characters of its own but other converters do not know.
constexpr struct {
    unsigned byte;
    char16_t unit;
} kWindowsSingles[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};

// The code page as tables, built once from the system's converter.
struct Cp932Tables {
    std::array<char16_t, 256> single{};
    std::vector<char16_t> pairs = std::vector<char16_t>(256 * 256, kReplacement);
    std::vector<uint16_t> encode = std::vector<uint16_t>(65536, 0);  // 0: no bytes

    Cp932Tables() {
        // Every unit that some sequence reads as, with the sequences (byte pattern) that do.
        std::vector<std::vector<uint16_t>> sources(65536);
        for (unsigned b = 0; b < 0x80; ++b) single[b] = static_cast<char16_t>(b);
        for (unsigned b = 0x80; b < 0x100; ++b) {
            single[b] = kReplacement;
            char16_t u = 0;
            const char c = static_cast<char>(b);
            if (b >= 0xA1 && b <= 0xDF && platform::DecodeCp932({&c, 1}, u)) single[b] = u;
        }
        for (const auto& s : kWindowsSingles) single[s.byte] = s.unit;
        for (unsigned b = 1; b < 0x100; ++b) {
            if (!IsLead(b) && single[b] != kReplacement) sources[single[b]].push_back(uint16_t(b));
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLead(lead)) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsTrail(trail)) continue;
                const char seq[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char16_t u = 0;
                if (!platform::DecodeCp932({seq, 2}, u) || u == kReplacement) continue;
                const auto pattern = static_cast<uint16_t>(lead << 8 | trail);
                pairs[pattern] = u;
                sources[u].push_back(pattern);
            }
        }
        // Writing takes the sequence that reads back as the unit; where several do, the one
        // the system writes.
        for (std::size_t u = 1; u < sources.size(); ++u) {
            const auto& from = sources[u];
            if (from.empty()) continue;
            encode[u] = from.front();
            if (from.size() == 1) continue;
            std::string bytes;
            if (!platform::EncodeCp932(static_cast<char16_t>(u), bytes)) continue;
            uint16_t pattern = 0;
            for (const char c : bytes) pattern = static_cast<uint16_t>(pattern << 8 | uint8_t(c));
            for (const uint16_t f : from) {
                if (f == pattern) encode[u] = pattern;
            }
        }
    }
};

const Cp932Tables& Tables() {
    static const auto tables = std::make_unique<Cp932Tables>();
    return *tables;
}

}  // namespace

void AppendUtf8(std::string_view bytes, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned b = p[i];
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
            ++i;
            continue;
        }
        // The length and the range of the second byte follow from the first byte; every later
        // byte is 0x80 to 0xBF. A sequence that breaks off is one U+FFFD up to the break.
        std::size_t len = 0;
        unsigned lo = 0x80, hi = 0xBF;
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            c = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            c = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        if (len == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k < len && i + k < n; ++k) {
            const unsigned t = p[i + k];
            if (t < (k == 1 ? lo : 0x80u) || t > (k == 1 ? hi : 0xBFu)) break;
            c = (c << 6) | (t & 0x3F);
        }
        if (k == len) {
            PutCodePoint(c, out);
        } else {
            out.push_back(kReplacement);
        }
        i += k;
    }
}

void AppendAsUtf8(std::u16string_view text, std::string& out) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (IsHighSurrogate(text[i]) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            c = kReplacement;
        }
        if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void AppendCp932(std::string_view bytes, std::u16string& out) {
    const Cp932Tables& t = Tables();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned b = p[i];
        if (!IsLead(b)) {
            out.push_back(t.single[b]);
            ++i;
        } else if (i + 1 < n && IsTrail(p[i + 1])) {
            out.push_back(t.pairs[b << 8 | p[i + 1]]);
            i += 2;
        } else {
            out.push_back(kReplacement);
            ++i;
        }
    }
}

void AppendAsCp932(std::u16string_view text, std::string& out) {
    const Cp932Tables& t = Tables();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == 0) {
            out.push_back('\0');
            continue;
        }
        if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1])) ++i;
        const uint16_t pattern = IsHighSurrogate(c) || IsLowSurrogate(c) ? 0 : t.encode[c];
        if (pattern == 0) {
            out.push_back('?');
        } else if (pattern > 0xFF) {
            out.push_back(static_cast<char>(pattern >> 8));
            out.push_back(static_cast<char>(pattern & 0xFF));
        } else {
            out.push_back(static_cast<char>(pattern));
        }
    }
}

}  // namespace codec
