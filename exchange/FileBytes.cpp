/*
 * Turns the output buffer into file bytes, chunk by chunk. Next appends chunks in order, encoding
 * the even ones itself and taking the odd ones from the ring, which Run fills on a second thread.
 * Without that thread, Next encodes every chunk.
 */
#include "FileBytes.h"

#include <algorithm>
#include <exception>

namespace {

constexpr std::size_t kAheadFrom = 16 * kChunkLines;  // smaller buffers are written on one thread

}  // namespace

void EncodeChunk(const TJwwTextArray& lines, std::size_t n, textfile::Encoding enc, std::size_t c,
                 std::string& out) {
    const std::size_t end = std::min(n, (c + 1) * kChunkLines);
    for (std::size_t k = c * kChunkLines; k < end; ++k) lines.AppendEncoded(out, k, enc);
}

void AppendFileStart(std::string& out, textfile::Encoding enc) {
    out += textfile::MarkOf(enc);
}

void AppendNoLines(std::string& out, textfile::Encoding enc) {
    textfile::AppendEncodedLine(out, u"hq", enc);
}

FileBytes::FileBytes(const TJGdata& d)
    : d_(d),
      enc_(d.OutputEncoding()),
      n_(d.t_MemN > 0 ? static_cast<std::size_t>(d.t_MemN) : 0),
      chunks_(ChunksOf(n_)) {
    // Started last, since Run reads the members set above.
    if (n_ >= kAheadFrom) ring_.Start([this] { Run(); });
}

void FileBytes::Encode(std::string& out, std::size_t chunk) const {
    EncodeChunk(d_.t_Mem, n_, enc_, chunk, out);
}

void FileBytes::Run() {
    try {
        // Odd chunk c travels as batch c / 2: chunks 1, 3, 5 are batches 0, 1, 2.
        for (std::size_t c = 1; c < chunks_; c += 2) {
            std::string* s = ring_.Claim(static_cast<int64_t>(c / 2));
            if (s == nullptr) return;
            // A slot is reused and may still hold an earlier chunk.
            s->clear();
            Encode(*s, c);
            ring_.Publish(static_cast<int64_t>(c / 2));
        }
        ring_.End();
    } catch (...) {
        // Next gets this exception rethrown from Take.
        ring_.End(std::current_exception());
    }
}

bool FileBytes::Next(std::string& out, std::size_t piece) {
    if (!started_) {
        started_ = true;
        AppendFileStart(out, enc_);
        if (n_ == 0) {
            AppendNoLines(out, enc_);
            return false;
        }
    }
    // The size is tested only between chunks, so out may exceed piece by most of a chunk.
    for (; next_ < chunks_ && out.size() < piece; ++next_) {
        const std::string* ahead = nullptr;
        if (next_ % 2 == 1 && ring_.Started()) ahead = ring_.Take(static_cast<int64_t>(next_ / 2));
        if (ahead != nullptr) {
            out += *ahead;
        } else {
            Encode(out, next_);
        }
    }
    return next_ < chunks_;
}
