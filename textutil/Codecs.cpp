// UTF-8 and code page 932 conversions.
#include "Codecs.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "Cp932Table.h"

namespace codec {
namespace {

// Stands for input that cannot be decoded. The encoder skips it when it reverses the decoding
// tables, so undefined byte patterns do not become a way of writing U+FFFD.
constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Expects a code point up to 0x10FFFF that is no surrogate; the byte ranges in AppendUtf8 ensure
// both. Above 0xFFFF it is split into two units: 0x1F600 less 0x10000 is 0xF600, which gives
// 0xD83D and 0xDE00.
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

// Writing: the first sequence that reads as a unit (single bytes first), or the one the system
// writes where several do. Made on the first character above 0x7F that is written.
struct Cp932Encoder {
    // One entry for each UTF-16 unit, so a lookup needs no range check. Values up to 0xFF are one
    // byte, larger ones lead and trail byte.
    std::vector<uint16_t> encode = std::vector<uint16_t>(65536, 0);  // 0: no bytes

    Cp932Encoder() {
        const auto put = [&](char16_t u, unsigned pattern) {
            // Only an empty entry is filled, so the order of the loops below decides which of
            // several patterns wins.
            if (u != kReplacement && encode[u] == 0) encode[u] = static_cast<uint16_t>(pattern);
        };
        // Starts at 1 because 0 marks an empty entry; AppendAsCp932 writes ASCII, NUL included,
        // without the table.
        for (unsigned b = 1; b < 0x80; ++b) put(static_cast<char16_t>(b), b);
        for (unsigned b = 0x80; b < 0x100; ++b) {
            if (!IsCp932Lead(b)) put(cp932::kSingles[b - 0x80], b);
        }
        std::size_t k = 0;
        // Has to walk the pairs in the order Pair computes, as k simply counts on. Trail 0x7F
        // keeps its slot here although IsCp932Trail refuses it.
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsCp932Lead(lead)) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
                put(cp932::kPairs[k++], lead << 8 | trail);
        }
        // Runs last and overwrites without asking, so these choices replace the first-found
        // patterns.
        for (std::size_t w = 0; w < cp932::kWrittenCount; ++w) {
            encode[cp932::kWritten[w].unit] = cp932::kWritten[w].bytes;
        }
    }
};

const Cp932Encoder& Encoder() {
    static const auto encoder = std::make_unique<Cp932Encoder>();
    return *encoder;
}

char16_t Single(unsigned b) {
    return b < 0x80 ? static_cast<char16_t>(b) : cp932::kSingles[b - 0x80];
}

// The leads form two blocks with a gap between them. 0x81 to 0x9F are rows 0 to 30, so 0xE0
// continues at row 31. Both bytes must have passed IsCp932Lead and IsCp932Trail, or the index is
// wrong.
char16_t Pair(unsigned lead, unsigned trail) {
    const unsigned row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
    return cp932::kPairs[row * cp932::kTrails + (trail - 0x40)];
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
        // 0xC0 and 0xC1 are left out, since they could only begin overlong forms of ASCII.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            c = b & 0x0F;
            // A lower second byte would encode a value below 0x800, which has a shorter form.
            if (b == 0xE0) lo = 0xA0;
            // Keeps out the surrogates 0xD800 to 0xDFFF.
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            c = b & 0x07;
            // Below 0x90 the value would be under 0x10000 and fit in three bytes.
            if (b == 0xF0) lo = 0x90;
            // Keeps the result at or below 0x10FFFF.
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
        // Skips only the bytes that fitted; the one that broke the sequence is read again as a new
        // start. E3 81 41 gives one U+FFFD and then "A". As k is at least 1, the loop always moves
        // on.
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
            // The reverse of PutCodePoint: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            // A surrogate without its partner has no valid UTF-8 form and is written as U+FFFD,
            // bytes EF BF BD.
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
        // The last six bits end every sequence of two, three or four bytes alike.
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsCp932Lead(unsigned b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsCp932Trail(unsigned b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

void AppendCp932(std::string_view bytes, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned b = p[i];
        if (!IsCp932Lead(b)) {
            out.push_back(Single(b));
            ++i;
        } else if (i + 1 < n && IsCp932Trail(p[i + 1])) {
            out.push_back(Pair(b, p[i + 1]));
            i += 2;
        } else {
            out.push_back(kReplacement);
            // Only the lead byte is dropped, so 81 20 gives U+FFFD and a space, and a line break
            // after a stray lead byte survives.
            ++i;
        }
    }
}

void AppendAsCp932(std::u16string_view text, std::string& out) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // Steps over the low half, so that a character outside the 16-bit range becomes one "?"
        // and not two.
        if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1])) ++i;
        // Surrogates get 0 without a lookup, so they do not cause the table to be built.
        const uint16_t pattern = IsHighSurrogate(c) || IsLowSurrogate(c) ? 0 : Encoder().encode[c];
        if (pattern == 0) {
            out.push_back('?');
        } else if (pattern > 0xFF) {
            // The lead byte goes first, matching the order AppendCp932 reads.
            out.push_back(static_cast<char>(pattern >> 8));
            out.push_back(static_cast<char>(pattern & 0xFF));
        } else {
            out.push_back(static_cast<char>(pattern));
        }
    }
}

}  // namespace codec
