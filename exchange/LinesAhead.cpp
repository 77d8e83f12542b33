/*
 * Decodes the file's lines into numbered batches on a second thread, while Next hands them to the
 * reader's thread in the same order through the ring. Lines of four numbers travel as doubles, the
 * others as text in one string per batch. Batches are reused, so each is cleared once claimed.
 */
#include "LinesAhead.h"

#include <exception>

#include "ReaderRules.h"

namespace {

constexpr std::size_t kBatchLines = 4096;
constexpr std::size_t kBatchText = std::size_t{1} << 18;

}  // namespace

LinesAhead::LinesAhead(textfile::FileReader& f) : f_(f) {
    ring_.Start([this] { Run(); });
}

void LinesAhead::Run() {
    try {
        textfile::LineDecoder dec;
        int64_t n = 0;
        Batch* b = ring_.Claim(n);
        const auto clear = [&] {
            if (b == nullptr) return;
            b->lines.clear();
            b->text.clear();
        };
        clear();
        const auto take = [&](std::u16string_view line) {
            if (b == nullptr) return;
            Line& l = b->lines.emplace_back();
            l.done = dec.position();
            l.plain = JwwReader::FourNumbers(line, l.v);
            if (!l.plain) {
                l.off = b->text.size();
                l.len = line.size();
                b->text.append(line);
            }
            if (b->lines.size() >= kBatchLines || b->text.size() >= kBatchText) {
                ring_.Publish(n++);
                b = ring_.Claim(n);
                clear();
            }
        };
        FeedFile(f_, dec, take, [&] { return b == nullptr; });
        encoding_ = dec.encoding();
        // A partly filled last batch still has to go out; one claimed just after a full batch may
        // be empty and is dropped.
        if (b != nullptr && !b->lines.empty()) ring_.Publish(n);
        ring_.End();
    } catch (...) {
        ring_.End(std::current_exception());
    }
}

const LinesAhead::Batch* LinesAhead::Next() {
    return ring_.Take(next_++);
}
