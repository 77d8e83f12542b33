// The bytes SaveTempFile writes, a piece at a time: the UTF-8 mark when the file is UTF-8, then
// every line of the output buffer ("hq" when it is empty), each followed by CR LF. The lines of
// a large buffer are encoded on two threads: a second thread encodes every other chunk of lines
// ahead while this one encodes the rest and the caller writes.
#pragma once

#include <cstdint>
#include <string>

#include "BatchRing.h"
#include "JwwGaibu.h"

class FileBytes {
  public:
    // The buffer must not change while this object lives. Continued lines follow others in the
    // same file: no byte order mark before them, and nothing at all for an empty buffer.
    explicit FileBytes(const TJGdata& d, bool continued = false);
    ~FileBytes() { ring_.Join(); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Appends to out until it holds at least `piece` bytes; true while bytes remain.
    bool Next(std::string& out, std::size_t piece);

  private:
    void Encode(std::string& out, std::size_t chunk) const;
    void Run();

    const TJGdata& d_;
    std::size_t n_;       // lines
    std::size_t chunks_;  // chunks of lines
    std::size_t next_ = 0;
    bool started_;
    BatchRing<std::string> ring_;  // the odd chunks, encoded ahead
};
