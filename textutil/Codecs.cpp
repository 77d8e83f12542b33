// UTF-8 and code page 932 conversions.
#include "Codecs.h"

#include <array>
#include <cstdint>

#include "Cp932Table.h"

namespace codec {
namespace {

// Marks an undefined entry in the code page tables, which MakeTables therefore neither writes nor
// reads as a character, and replaces a lone surrogate when UTF-8 is written.
constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Expects a value up to 0x10FFFF. Above 0xFFFF it splits into a surrogate pair: 0x1F600 less
// 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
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

char16_t Single(unsigned b) {
    return b < 0x80 ? static_cast<char16_t>(b) : cp932::kSingles[b - 0x80];
}

// The lead must have passed IsCp932Lead and the trail be at least 0x40, or the subtraction wraps.
// Leads 0x81 to 0x9F take rows 0 to 30, and 0xE0 continues at row 31, so the gap between the two
// ranges takes no room.
constexpr std::size_t PairIndex(unsigned lead, unsigned trail) {
    const unsigned row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
    return row * cp932::kTrails + (trail - 0x40);
}

// Writing: the first sequence that reads as a unit (single bytes first), or the one the system
// writes where several do. Reading: the characters that are written as the sequence they were
// read from, 0 where the sequence is kept as escape units instead. Made by the compiler: made
// at run time, they were about 5 % of reading or rewriting a drawing of 1,000 entities.
struct Cp932Tables {
    // A single byte is stored as itself, a pair as lead << 8 | trail, so a value above 0xFF means
    // two bytes.
    std::array<uint16_t, 65536> encode{};  // 0: no bytes
    std::array<char16_t, 128> singles{};
    std::array<char16_t, cp932::kLeads * cp932::kTrails> pairs{};
};

constexpr Cp932Tables MakeTables() {
    Cp932Tables t;
    // The first pattern put for a unit stays, so the order of the loops below decides which of
    // several sequences is written.
    const auto put = [&](char16_t u, unsigned pattern) {
        if (u != kReplacement && t.encode[u] == 0) t.encode[u] = static_cast<uint16_t>(pattern);
    };
    // Starts at 1 because pattern 0 means "no bytes"; the writer handles units below 0x80 before
    // it looks here.
    for (unsigned b = 1; b < 0x80; ++b) put(static_cast<char16_t>(b), b);
    for (unsigned b = 0x80; b < 0x100; ++b) {
        if (!IsCp932Lead(b)) put(cp932::kSingles[b - 0x80], b);
    }
    // k walks kPairs in storage order while the last loop uses PairIndex; both reach the same
    // entry only while a row holds all 189 trails from 0x40 to 0xFC, 0x7F included.
    std::size_t k = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932Lead(lead)) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
            put(cp932::kPairs[k++], lead << 8 | trail);
    }
    // Overrides the first-come choice, and has to precede the reading tables, which compare
    // against the final encode. Where two sequences read as one unit, only the one written for it
    // is kept as a character.
    for (const cp932::Written& w : cp932::kWritten) t.encode[w.unit] = w.bytes;
    const auto kept = [&](char16_t u, unsigned pattern) {
        return u != kReplacement && t.encode[u] == pattern ? u : char16_t{0};
    };
    for (unsigned b = 0x80; b < 0x100; ++b) {
        if (!IsCp932Lead(b)) t.singles[b - 0x80] = kept(cp932::kSingles[b - 0x80], b);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932Lead(lead)) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::size_t at = PairIndex(lead, trail);
            t.pairs[at] = kept(cp932::kPairs[at], lead << 8 | trail);
        }
    }
    return t;
}

// Being constexpr, an index outside the arrays in MakeTables stops the build instead of reading
// stray memory.
constexpr Cp932Tables kTables = MakeTables();

void PutByteAsText(unsigned b, std::u16string& out) {
    out.push_back(b < 0x80 ? static_cast<char16_t>(b) : EscapeOf(static_cast<unsigned char>(b)));
}

}  // namespace

// No state is kept between calls, so a sequence split over two calls is not joined: each part
// becomes escape units.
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
        // byte is 0x80 to 0xBF. The bytes of a sequence that breaks off, up to the break, are
        // kept as escape units.
        std::size_t len = 0;
        unsigned lo = 0x80, hi = 0xBF;
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            c = b & 0x0F;
            // The narrowed second byte shuts out overlong forms (0xE0, 0xF0), encoded surrogates
            // (0xED) and values above 0x10FFFF (0xF4).
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            c = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        // Reached by stray continuation bytes and by 0xC0, 0xC1 and 0xF5 to 0xFF, which begin no
        // valid sequence.
        if (len == 0) {
            out.push_back(EscapeOf(static_cast<unsigned char>(b)));
            ++i;
            continue;
        }
        // k ends as the number of bytes accepted, and the byte that broke the sequence is read
        // afresh as a first byte. E3 81 82 gives 0x3042; E3 81 41 gives two escape units, then
        // "A".
        std::size_t k = 1;
        for (; k < len && i + k < n; ++k) {
            const unsigned t = p[i + k];
            if (t < (k == 1 ? lo : 0x80u) || t > (k == 1 ? hi : 0xBFu)) break;
            c = (c << 6) | (t & 0x3F);
        }
        if (k == len) {
            PutCodePoint(c, out);
        } else {
            for (std::size_t e = 0; e < k; ++e) out.push_back(EscapeOf(p[i + e]));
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
        // Must come before the surrogate tests: escape units lie in the low surrogate range and
        // would otherwise be written as U+FFFD, losing the byte.
        if (IsEscape(text[i])) {
            out.push_back(static_cast<char>(text[i] - 0xDC00));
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

char16_t Cp932Unit(unsigned single) {
    return IsCp932Lead(single) ? kReplacement : Single(single);
}

// Gives the table's character even where AppendCp932 keeps the pair as bytes because it would be
// written differently, so the result may not lead back to the same pair.
char16_t Cp932Unit(unsigned lead, unsigned trail) {
    if (!IsCp932Lead(lead) || !IsCp932Trail(trail)) return kReplacement;
    return cp932::kPairs[PairIndex(lead, trail)];
}

void AppendCp932(std::string_view bytes, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const Cp932Tables& t = kTables;
    std::size_t i = 0;
    while (i < n) {
        const unsigned b = p[i];
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
            ++i;
        } else if (!IsCp932Lead(b)) {
            const char16_t u = t.singles[b - 0x80];
            out.push_back(u != 0 ? u : EscapeOf(static_cast<unsigned char>(b)));
            ++i;
        } else if (i + 1 < n && IsCp932Trail(p[i + 1])) {
            const char16_t u = t.pairs[PairIndex(b, p[i + 1])];
            // Both bytes are consumed even when the pair is kept, so the trail is not mistaken for
            // a new lead. A trail below 0x80 goes out as a plain ASCII unit.
            if (u != 0) {
                out.push_back(u);
            } else {
                PutByteAsText(b, out);
                PutByteAsText(p[i + 1], out);
            }
            i += 2;
        } else {
            // A lead at the end or before an invalid trail is kept alone; the next byte is then
            // read on its own.
            PutByteAsText(b, out);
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
        if (IsEscape(c)) {
            out.push_back(static_cast<char>(c - 0xDC00));
            continue;
        }
        // Skipping the low half makes a surrogate pair one "?" rather than two.
        if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1])) ++i;
        const uint16_t pattern = IsHighSurrogate(c) || IsLowSurrogate(c) ? 0 : kTables.encode[c];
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

// For showing text, not for writing it back: escape units give way to the characters the tables
// have for their bytes, and the original bytes can no longer be recovered.
std::u16string ReadableCp932(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto byteOf = [](char16_t c) { return IsEscape(c) ? c - 0xDC00u : unsigned{c}; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (!IsEscape(c)) {
            out.push_back(c);
            continue;
        }
        const unsigned b = byteOf(c);
        // The trail may be an escape unit or plain ASCII, as AppendCp932 leaves either after a
        // kept lead. Other units are characters already read and must not be taken as bytes.
        if (IsCp932Lead(b) && i + 1 < text.size() &&
            (IsEscape(text[i + 1]) || text[i + 1] < 0x80) && IsCp932Trail(byteOf(text[i + 1]))) {
            out.push_back(Cp932Unit(b, byteOf(text[++i])));
        } else {
            out.push_back(Cp932Unit(b));
        }
    }
    return out;
}

// Replaces in place, so the length stays the same and a sequence broken off after two bytes shows
// as two U+FFFD.
std::u16string ReadableUtf8(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (IsEscape(c)) c = kReplacement;
    }
    return out;
}

}  // namespace codec
