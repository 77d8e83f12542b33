#include "SystemCp932.h"

#include <string>

#include "Codecs.h"
#include "Platform.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Single bytes that Windows reads as characters of its own but other converters do not know.
constexpr struct {
    unsigned byte;
    char16_t unit;
} kWindowsSingles[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};

}  // namespace

SystemCp932 SystemCp932::Ask() {
    SystemCp932 t;
    t.pairs.assign(256 * 256, kReplacement);
    t.encode.assign(65536, 0);
    // Every unit that some sequence reads as, with the sequences (byte pattern) that do.
    std::vector<std::vector<uint16_t>> sources(65536);
    for (unsigned b = 0; b < 0x80; ++b) t.single[b] = static_cast<char16_t>(b);
    for (unsigned b = 0x80; b < 0x100; ++b) {
        t.single[b] = kReplacement;
        char16_t u = 0;
        const char c = static_cast<char>(b);
        if (b >= 0xA1 && b <= 0xDF && platform::DecodeSystemCodePage({&c, 1}, u)) t.single[b] = u;
    }
    for (const auto& s : kWindowsSingles) t.single[s.byte] = s.unit;
    for (unsigned b = 1; b < 0x100; ++b) {
        if (!codec::IsCp932Lead(b) && t.single[b] != kReplacement) {
            sources[t.single[b]].push_back(uint16_t(b));
        }
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!codec::IsCp932Lead(lead)) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!codec::IsCp932Trail(trail)) continue;
            const char seq[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char16_t u = 0;
            if (!platform::DecodeSystemCodePage({seq, 2}, u) || u == kReplacement) continue;
            const auto pattern = static_cast<uint16_t>(lead << 8 | trail);
            t.pairs[pattern] = u;
            sources[u].push_back(pattern);
        }
    }
    // Writing takes the sequence that reads back as the unit; where several do, the one the
    // system writes.
    for (std::size_t u = 1; u < sources.size(); ++u) {
        const auto& from = sources[u];
        if (from.empty()) continue;
        t.encode[u] = from.front();
        if (from.size() == 1) continue;
        std::string bytes;
        if (!platform::EncodeSystemCodePage(static_cast<char16_t>(u), bytes)) continue;
        uint16_t pattern = 0;
        for (const char c : bytes) pattern = static_cast<uint16_t>(pattern << 8 | uint8_t(c));
        for (const uint16_t f : from) {
            if (f == pattern) t.encode[u] = pattern;
        }
    }
    return t;
}
