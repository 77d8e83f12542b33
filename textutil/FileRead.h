// Reading a file in pieces, and telling why it could not be read whole. A file that is not
// there is not the same as one that is there but cannot be read: the first is an empty drawing
// to the host, the second must never be taken for one, nor a file that was read only in part.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

namespace textfile {

enum class ReadFault {
    None,        // read whole
    Missing,     // nothing of that name
    Folder,      // a folder of that name
    CannotOpen,  // there, but it cannot be opened (held by another program, no permission)
    ReadError,   // reading failed part way
    Shrank,      // the file ended before the size it had when it was opened
};

struct ReadResult {
    ReadFault fault = ReadFault::None;
    std::size_t done = 0;  // bytes read
    std::size_t size = 0;  // the file's size when it was opened (0 when it has none)
    // Its modification time when it was opened, and a hash of the bytes read: with the size, what
    // tells whether another program changed the file since (StillAsRead).
    int64_t modified = 0;
    uint64_t hash = 0;
    bool ok() const { return fault == ReadFault::None; }
};

// Whether the file at p is still the one that gave `read`: as absent as it was, or there with
// the same size, modification time and bytes (read again to tell). Nothing when that cannot be
// told (the file cannot be opened or read now).
std::optional<bool> StillAsRead(const std::filesystem::path& p, const ReadResult& read);

// An open file, read from the start in pieces until its end or the first fault.
class FileReader {
  public:
    explicit FileReader(const std::filesystem::path& p);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool opened() const { return f_ != nullptr; }
    // Reads up to n bytes into buf; fewer only at the end, 0 after the end or a fault.
    std::size_t Read(char* buf, std::size_t n);
    // True once the end was reached or a fault met.
    bool ended() const { return ended_; }
    const ReadResult& result() const { return result_; }

  private:
    // The hash takes the bytes in blocks of four words, one word to each of four lanes, so that
    // the lanes' multiplies overlap; a block begun by one read is finished by the next.
    static constexpr std::size_t kHashBlock = 32;
    void Hash(const char* p, std::size_t n);
    void HashBlocks(const char* p, std::size_t blocks);
    uint64_t HashEnd() const;

    std::filesystem::path path_;
    std::FILE* f_ = nullptr;
    std::array<uint64_t, 4> lanes_{1, 2, 3, 4};
    std::array<char, kHashBlock> begun_{};  // the bytes of a block begun by an earlier read
    std::size_t begunBytes_ = 0;
    bool sized_ = false;
    bool ended_ = false;
    ReadResult result_;
};

namespace testing {
// Called before every read of a file with its name and the bytes read so far; returning false
// makes that read fail as a failing disk or network share would. Tests also change the file
// from here. An empty function switches the hook off. Set it only while no file is being read.
using ReadHook = std::function<bool(const std::filesystem::path& p, std::size_t done)>;
void SetReadHook(ReadHook hook);
}  // namespace testing

}  // namespace textfile
