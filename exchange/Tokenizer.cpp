// The exchange file's tokeniser. Runs of ordinary characters are appended in one step; the slots
// keep their capacity, so reading a file allocates only while the longest tokens grow.
#include "Tokenizer.h"

namespace {

// Units that end a run while blanks still separate tokens.
inline bool IsOpenStop(char16_t c) {
    return c < 0x20 || c == u' ' || c == u'"' || c == u'=';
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
            std::size_t j = i + 1;
            while (j < len && !IsOpenStop(line[j])) ++j;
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
