#include "LinesAhead.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "Platform.h"

namespace {

constexpr std::size_t kBatchLines = 4096;
constexpr std::size_t kBatchText = std::size_t{1} << 18;

// The end of the last whole line in p[0..n): after its LF, or after a CR that an LF does not
// follow (a CR at the very end may be the first half of a CR LF); 0 when there is none.
std::size_t LastLineEnd(const char* p, std::size_t n) {
    for (std::size_t i = n; i > 0; --i) {
        if (p[i - 1] == '\n' || (p[i - 1] == '\r' && i < n)) return i;
    }
    return 0;
}

void Clear(LinesAhead::Batch& b) {
    b.lines.clear();
    b.tokens.clear();
    b.text.clear();
    b.ends.clear();
    b.reals.clear();
}

// Adds a decoded line to b: its numbers when FourNumbers reads it, else its tokens.
void Add(LinesAhead::Batch& b, JwwTokenizer& tk, std::u16string_view line, std::size_t done) {
    LinesAhead::Line& l = b.lines.emplace_back();
    l.done = done;
    l.plain = JwwReader::FourNumbers(line, l.v);
    if (l.plain) return;
    l.count = tk.Split(line);
    l.first = b.ends.size();
    l.rule = JwwReader::RuleFor(l.count, tk[0]);
    // A rule reads most of the tokens it needs as reals; those that are no number cost a
    // conversion here that nobody asks for.
    l.ahead = l.rule != nullptr ? std::min(l.count, l.rule->tokens) : 0;
    for (int k = 0; k < l.count; ++k) {
        b.text.append(tk[k]);
        b.ends.push_back(b.text.size());
        b.reals.push_back(k > 0 && k < l.ahead ? TxtToDbl(tk[k]) : 0.0);
    }
}

// Once b's text is complete (and no longer moves): its tokens as views of it.
void Seal(LinesAhead::Batch& b) {
    b.tokens.resize(b.ends.size());
    std::size_t start = 0;
    for (std::size_t k = 0; k < b.ends.size(); ++k) {
        b.tokens[k] = std::u16string_view(b.text).substr(start, b.ends[k] - start);
        start = b.ends[k];
    }
}

bool CutIntoPieces(textfile::Encoding e) {
    return e == textfile::Encoding::Cp932 || e == textfile::Encoding::Utf8 ||
           e == textfile::Encoding::Utf8NoMark;
}

}  // namespace

LinesAhead::LinesAhead(textfile::FileReader& f, int threads) : f_(f) {
    filled_.fill(-1);
    const int n = std::min(threads, static_cast<int>(platform::UsableProcessors()) - 1);
    for (int k = 0; k < n; ++k) {
        try {
            workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

LinesAhead::~LinesAhead() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : workers_) t.join();
}

LinesAhead::Batch* LinesAhead::Claim(int64_t n) {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return stop_ || n - consumed_ < kSlots; });
    return stop_ ? nullptr : &slots_[static_cast<std::size_t>(n % kSlots)];
}

void LinesAhead::Publish(int64_t n) {
    {
        std::lock_guard lock(m_);
        filled_[static_cast<std::size_t>(n % kSlots)] = n;
    }
    cv_.notify_all();
}

void LinesAhead::End(int64_t total, std::exception_ptr failure) {
    {
        std::lock_guard lock(m_);
        if (total >= 0) total_ = total;
        if (failure) {
            failure_ = failure;
            stop_ = true;
        }
    }
    cv_.notify_all();
}

const LinesAhead::Batch* LinesAhead::Next() {
    const int64_t n = next_++;
    const auto slot = static_cast<std::size_t>(n % kSlots);
    std::unique_lock lock(m_);
    consumed_ = n;
    cv_.notify_all();
    cv_.wait(lock, [&] { return filled_[slot] == n || (total_ >= 0 && n >= total_) || failure_; });
    if (filled_[slot] == n) return &slots_[slot];
    if (failure_) std::rethrow_exception(failure_);
    return nullptr;
}

void LinesAhead::Work() {
    try {
        Buffer buf;
        Piece p;
        JwwTokenizer tk;
        for (;;) {
            {
                std::lock_guard lock(readM_);
                if (!TakePiece(buf, p, tk)) return;
            }
            Decode(buf, p, tk);
            Publish(p.n);
        }
    } catch (...) {
        End(-1, std::current_exception());
    }
}

void LinesAhead::Buffer::Reserve(std::size_t need, std::size_t keep) {
    if (size >= need) return;
    const std::size_t grown = std::max(need, 2 * size);
    auto more = std::make_unique_for_overwrite<char[]>(grown);
    if (keep > 0) std::memcpy(more.get(), bytes.get(), keep);
    bytes = std::move(more);
    size = grown;
}

bool LinesAhead::TakePiece(Buffer& buf, Piece& p, JwwTokenizer& tk) {
    p.batch = ended_ ? nullptr : Claim(pieces_);
    if (p.batch != nullptr) {
        std::size_t len = carry_.size();
        buf.Reserve(len + kFilePiece, 0);
        std::memcpy(buf.bytes.get(), carry_.data(), len);
        p.from = 0;
        // A line that no piece ends yet grows in this buffer, piece by piece, until one does.
        for (;;) {
            buf.Reserve(len + kFilePiece, len);
            char* const bytes = buf.bytes.get();
            const std::size_t got = f_.Read(bytes + len, kFilePiece);
            // As on one thread, a piece that could not be read is not decoded.
            if (!f_.result().ok()) break;
            const std::size_t fresh = len;
            len += got;
            if (!started_) {
                started_ = true;
                const std::string_view all(bytes, len);
                p.from = len - textfile::TakeMark(all, encoding_).size();
                if (!CutIntoPieces(encoding_)) {
                    DecodeWhole(all, tk);
                    break;
                }
            }
            // A NUL ends the text: nothing after the piece that holds it is read, as on one
            // thread.
            p.last = f_.ended() || std::memchr(bytes + fresh, 0, got) != nullptr;
            // The bytes before the fresh ones end no line, but a CR as their last may end one
            // now.
            const std::size_t look = std::max(p.from, fresh > 0 ? fresh - 1 : 0);
            const std::size_t cut = LastLineEnd(bytes + look, len - look);
            p.to = p.last ? len : (cut == 0 ? p.from : look + cut);
            if (p.to == p.from && !p.last) continue;
            p.at = offset_ + p.from;
            carry_.assign(bytes + p.to, len - p.to);
            offset_ += p.to;
            p.n = pieces_++;
            if (p.last) {
                ended_ = true;
                End(pieces_);
            }
            return true;
        }
    }
    ended_ = true;
    End(pieces_);
    return false;
}

void LinesAhead::Decode(const Buffer& buf, const Piece& p, JwwTokenizer& tk) {
    Batch& b = *p.batch;
    Clear(b);
    textfile::LineDecoder dec(encoding_, p.at);
    std::size_t last = p.at;
    const auto take = [&](std::u16string_view line) {
        const std::size_t done = dec.position();
        Add(b, tk, line, done == last ? kNoEnd : done);
        last = done;
    };
    const std::string_view bytes(buf.bytes.get() + p.from, p.to - p.from);
    if (dec.Feed(bytes, take) && p.last) dec.Finish(take);
    Seal(b);
}

void LinesAhead::DecodeWhole(std::string_view first, JwwTokenizer& tk) {
    textfile::LineDecoder dec;
    Batch* b = Claim(pieces_);
    if (b != nullptr) Clear(*b);
    const auto take = [&](std::u16string_view line) {
        if (b == nullptr) return;
        Add(*b, tk, line, dec.position());
        if (b->lines.size() >= kBatchLines || b->text.size() >= kBatchText) {
            Seal(*b);
            Publish(pieces_++);
            b = Claim(pieces_);
            if (b != nullptr) Clear(*b);
        }
    };
    if (dec.Feed(first, take)) {
        if (f_.ended()) {
            dec.Finish(take);
        } else {
            FeedFile(f_, dec, take, [&] { return b == nullptr; });
        }
    }
    encoding_ = dec.encoding();
    if (b != nullptr && !b->lines.empty()) {
        Seal(*b);
        Publish(pieces_++);
    }
}
