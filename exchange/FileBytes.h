// The bytes SaveTempFile writes, a piece at a time: the byte order mark of the file's encoding,
// then every line of the output buffer ("hq" when it is empty), each followed by CR LF. The lines
// of a large buffer are encoded on two threads: a second thread encodes every other chunk of lines
// ahead while this one encodes the rest and the caller writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "BatchRing.h"
#include "JwwGaibu.h"

// The lines of a buffer are encoded a chunk of lines at a time.
inline constexpr std::size_t kChunkLines = 4096;
inline std::size_t ChunksOf(std::size_t lines) {
    return (lines + kChunkLines - 1) / kChunkLines;
}
// Appends chunk c of the first n lines, each followed by CR LF.
void EncodeChunk(const TJwwTextArray& lines, std::size_t n, textfile::Encoding enc, std::size_t c,
                 std::string& out);
// A file begins with its encoding's byte order mark, if it has one; the file of a buffer
// without lines is "hq".
void AppendFileStart(std::string& out, textfile::Encoding enc);
void AppendNoLines(std::string& out, textfile::Encoding enc);

class FileBytes {
  public:
    // The buffer must not change while this object lives.
    explicit FileBytes(const TJGdata& d);
    ~FileBytes() { ring_.Join(); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Appends to out until it holds at least `piece` bytes; true while bytes remain.
    bool Next(std::string& out, std::size_t piece);

  private:
    void Encode(std::string& out, std::size_t chunk) const;
    void Run();

    const TJGdata& d_;
    textfile::Encoding enc_;
    std::size_t n_;       // lines
    std::size_t chunks_;  // chunks of lines
    std::size_t next_ = 0;
    bool started_ = false;
    BatchRing<std::string> ring_;  // the odd chunks, encoded ahead
};
