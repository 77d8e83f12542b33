// The exchange file's tokeniser. Runs of ordinary characters are appended in one step; the slots
// keep their capacity, so reading a file allocates only while the longest tokens grow.
#include "Tokenizer.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Units that end a run while blanks still separate tokens.
inline bool IsOpenStop(char16_t c) {
    return c < 0x20 || c == u' ' || c == u'"' || c == u'=';
}

// The first position from i on whose unit ends a run (or len), eight units at a time where
// SSE2 is there: a unit ends a run when it is at most U+0020 (blank or control), a double
// quote or an equals sign.
std::size_t OpenRunEnd(const char16_t* p, std::size_t i, std::size_t len) {
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi16(0x20);
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i equals = _mm_set1_epi16(u'=');
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= len; i += 8) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i stop =
            _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(u, blank), zero),
                         _mm_or_si128(_mm_cmpeq_epi16(u, quote), _mm_cmpeq_epi16(u, equals)));
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0)
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 2;
    }
#endif
    while (i < len && !IsOpenStop(p[i])) ++i;
    return i;
}

}  // namespace

int JwwTokenizer::Split(std::u16string_view line) {
    for (int k = 0; k < n_; ++k) slot_[static_cast<std::size_t>(k)].clear();

    const std::size_t len = line.size();
    std::size_t i = 0;
    int cur = 0;
    bool open = true;

    // While open: quote, equals sign, blanks and control units steer; everything else is text.
    // A surrogate pair is two ordinary units here, so it always stays whole inside its token.
    while (i < len && open) {
        const char16_t c = line[i];
        if (!IsOpenStop(c)) {
            const std::size_t j = OpenRunEnd(line.data(), i + 1, len);
            slot_[static_cast<std::size_t>(cur)].append(line.substr(i, j - i));
            i = j;
            continue;
        }
        ++i;
        if (c == u'"') {
            open = false;
        } else if (c == u'=') {
            slot_[static_cast<std::size_t>(cur)].push_back(c);
            open = false;
        } else if (c == u' ' || c == u'\t') {
            if (!slot_[static_cast<std::size_t>(cur)].empty()) {
                if (cur + 1 == kSlots) {
                    // The data model holds 400 tokens: the rest of the line is dropped.
                    n_ = kSlots;
                    return n_;
                }
                ++cur;
            }
        }
        // Any other unit below U+0020 is dropped.
    }

    // Closed: the rest of the line belongs to the current token, control units dropped.
    std::u16string& tail = slot_[static_cast<std::size_t>(cur)];
    while (i < len) {
        std::size_t j = i;
        while (j < len && line[j] >= 0x20) ++j;
        tail.append(line.substr(i, j - i));
        i = j;
        while (i < len && line[i] < 0x20) ++i;
    }

    n_ = cur + 1;
    return n_;
}
