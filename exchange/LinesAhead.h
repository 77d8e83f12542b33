// Reading a large file on two threads: a second thread reads the file in pieces, splits and
// decodes its lines and reads the coordinate lines' numbers; the reader's thread applies the
// lines to the store in their order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BatchRing.h"
#include "FileRead.h"
#include "TextFile.h"

// Reads the file in pieces through the decoder, passing every line on to fn, until the end,
// a fault (which the reader keeps), the end of the text, or stop() between pieces.
template <class Fn, class Stop>
void FeedFile(textfile::FileReader& f, textfile::LineDecoder& dec, Fn&& fn, Stop&& stop) {
    // Big enough to make the calls few, small enough to stay in the caches. Left uninitialised:
    // only the pages a read fills are touched, a few for a small file.
    constexpr std::size_t kPiece = 1 << 18;
    const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
    while (!stop()) {
        const std::size_t got = f.Read(piece.get(), kPiece);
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
    struct Line {
        std::size_t done;      // bytes of the file up to the end of the line
        std::size_t off, len;  // where its text is in the batch's text
        bool plain;            // a line of four numbers, read as v (its text is not kept)
        std::array<double, 4> v;
    };
    struct Batch {
        std::vector<Line> lines;
        std::u16string text;
    };

    // Starts reading f from where it stands on a second thread, when one can be had. Once Next
    // has given nullptr, f's result tells whether the file was read whole.
    explicit LinesAhead(textfile::FileReader& f);
    ~LinesAhead() { ring_.Join(); }
    LinesAhead(const LinesAhead&) = delete;
    LinesAhead& operator=(const LinesAhead&) = delete;

    bool Started() const { return ring_.Started(); }
    // The next batch of lines (which gives the one before back), nullptr after the last one.
    // A failure of the reading thread is thrown here.
    const Batch* Next();
    // The file's encoding, once Next has given nullptr.
    textfile::Encoding encoding() const { return encoding_; }

  private:
    void Run();

    textfile::FileReader& f_;
    int64_t next_ = 0;
    textfile::Encoding encoding_ = textfile::Encoding::Cp932;
    BatchRing<Batch> ring_;
};
