// Reading a large file on several threads: worker threads take the file a piece at a time, each
// piece cut at its last line end (the rest goes with the next piece), and decode its lines, read
// the coordinate lines' numbers and tokenise the other lines, find the rule of each and read the
// reals it needs, several pieces at once; the reader's thread applies the records to the store in
// their order. A UTF-16 file, or one in a code page read through the system's converter, is
// decoded on one of them as a whole.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FileRead.h"
#include "ReaderRules.h"
#include "TextFile.h"

// The size of the pieces a file is read in: big enough to make the calls few, small enough to
// stay in the caches and to keep the pieces in flight on the reading threads (their bytes,
// lines and tokens, a ring of them) at a few megabytes beside the store.
inline constexpr std::size_t kFilePiece = 1 << 16;

// Reads the file in pieces through the decoder, passing every line on to fn, until the end,
// a fault (which the reader keeps), the end of the text, or stop() between pieces.
template <class Fn, class Stop>
void FeedFile(textfile::FileReader& f, textfile::LineDecoder& dec, Fn&& fn, Stop&& stop) {
    // Left uninitialised: only the pages a read fills are touched, a few for a small file.
    const auto piece = std::make_unique_for_overwrite<char[]>(kFilePiece);
    while (!stop()) {
        const std::size_t got = f.Read(piece.get(), kFilePiece);
        if (!f.result().ok()) break;
        if (!dec.Feed(std::string_view(piece.get(), got), fn)) break;
        if (f.ended()) {
            dec.Finish(fn);
            break;
        }
    }
}

class LinesAhead {
  public:
    // A line whose end was not in the file (the last line without a break, or one cut by a NUL)
    // leaves the position read as the line before it left it.
    static constexpr std::size_t kNoEnd = ~std::size_t{0};
    struct Line {
        std::size_t done;  // bytes of the file up to the end of the line, or kNoEnd
        bool plain;        // a line of four numbers, read as v
        std::array<double, 4> v;
        // Otherwise its tokens, the batch's tokens from `first` on, and what reads them
        // (nullptr: nothing).
        int count;
        std::size_t first;
        const JwwReader::Rule* rule;
        // Tokens 1 .. ahead - 1, the ones its rule needs after the keyword, read as reals here
        // rather than by the reader's thread.
        int ahead;
    };
    // A cache line or two each: the workers append to neighbouring batches at once.
    struct alignas(64) Batch {
        std::vector<Line> lines;
        std::vector<std::u16string_view> tokens;  // into text
        std::u16string text;                      // the tokens' units, one after another
        std::vector<std::size_t> ends;            // where each token ends in text
        std::vector<double> reals;                // by token, the tokens read ahead as reals
    };

    // Starts reading f from its start on threads of their own, when two can be had (at most
    // `threads`, and one fewer than the processors the process may use). Once Next has given
    // nullptr, f's result tells whether the file was read whole.
    LinesAhead(textfile::FileReader& f, int threads);
    ~LinesAhead();
    LinesAhead(const LinesAhead&) = delete;
    LinesAhead& operator=(const LinesAhead&) = delete;

    bool Started() const { return !workers_.empty(); }
    // The next batch of lines (which gives the one before back), nullptr after the last one.
    // A failure of a reading thread is thrown here.
    const Batch* Next();
    // The file's encoding, once Next has given nullptr.
    textfile::Encoding encoding() const { return encoding_; }

  private:
    // A piece of the file that a worker decodes into a batch.
    struct Piece {
        int64_t n = 0;  // its number, the batch's too
        Batch* batch = nullptr;
        std::size_t at = 0;    // where its first byte is in the file
        std::size_t from = 0;  // its first byte in the worker's buffer (after a mark)
        std::size_t to = 0;
        bool last = false;  // it ends the file: a last line without a break is a line
    };
    struct Buffer {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        // Room for `need` bytes, the first `keep` kept; it grows by doubling at least, so that a
        // line over many pieces is copied a few times in all.
        void Reserve(std::size_t need, std::size_t keep);
    };

    void Work();
    // Under readM_: the next piece, read into buf after the part of a line that the one before
    // left; false when the file is done. A file that cannot be cut into pieces (UTF-16, or a
    // code page read through the system's converter) is decoded here, whole.
    bool TakePiece(Buffer& buf, Piece& p, JwwTokenizer& tk);
    void DecodeWhole(std::string_view first, JwwTokenizer& tk);
    void Decode(const Buffer& buf, const Piece& p, JwwTokenizer& tk);

    // The exchange with the reader's thread, as in BatchRing: the slot for batch n, once the
    // reader has moved past batch n - kSlots (nullptr when stopped); batch n is filled; no
    // batch follows number `total`.
    Batch* Claim(int64_t n);
    void Publish(int64_t n);
    void End(int64_t total, std::exception_ptr failure = nullptr);

    static constexpr int64_t kSlots = 8;

    textfile::FileReader& f_;
    textfile::Encoding encoding_ = textfile::SystemEncoding();
    int64_t next_ = 0;

    // The reading side, one worker at a time.
    std::mutex readM_;
    bool started_ = false;  // the mark was looked for
    bool ended_ = false;    // no piece follows
    int64_t pieces_ = 0;
    std::size_t offset_ = 0;  // where the carried bytes begin in the file
    std::string carry_;       // the start of a line that the last piece did not end

    std::mutex m_;
    std::condition_variable cv_;
    std::array<Batch, static_cast<std::size_t>(kSlots)> slots_;
    std::array<int64_t, static_cast<std::size_t>(kSlots)> filled_;  // the batch each slot holds
    int64_t consumed_ = 0;
    int64_t total_ = -1;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> workers_;
};
