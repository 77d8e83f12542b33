#include "FileRead.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "Platform.h"

namespace textfile {
namespace {

testing::ReadHook& Hook() {
    static testing::ReadHook hook;
    return hook;
}

// The hash takes the bytes a word of eight at a time, whatever pieces they arrive in; a
// multiply and a rotation a word keep it far cheaper than the reading itself. One lane alone
// waits for each multiply to finish before the next: 13 ms for a 72 MB drawing, on the thread
// that hands the reading threads their pieces, and again as a rewrite checks the file before
// replacing it. Four lanes side by side take 5 ms.
constexpr uint64_t kHashFactor = 0x9E3779B97F4A7C15ULL;
uint64_t Mix(uint64_t h, uint64_t w) {
    return std::rotl((h ^ w) * kHashFactor, 29);
}

}  // namespace

FileReader::FileReader(const std::filesystem::path& p) : path_(p) {
    switch (platform::KindOf(p)) {
        case platform::FileKind::None:
            result_.fault = ReadFault::Missing;
            break;
        case platform::FileKind::Folder:
            result_.fault = ReadFault::Folder;
            break;
        case platform::FileKind::Regular:
        case platform::FileKind::Device:
            f_ = platform::OpenForReading(p);
            if (f_ == nullptr) {
                result_.fault = ReadFault::CannotOpen;
            } else {
                sized_ = platform::RegularFileSize(f_, result_.size);
                result_.modified = platform::ModifiedTime(f_);
            }
            break;
    }
    ended_ = f_ == nullptr;
}

FileReader::~FileReader() {
    if (f_ != nullptr) std::fclose(f_);
}

std::size_t FileReader::Read(char* buf, std::size_t n) {
    if (ended_ || n == 0) return 0;
    const testing::ReadHook& hook = Hook();
    if (hook && !hook(path_, result_.done)) {
        result_.fault = ReadFault::ReadError;
        ended_ = true;
        return 0;
    }
    const std::size_t got = std::fread(buf, 1, n, f_);
    result_.done += got;
    Hash(buf, got);
    if (got < n) {
        ended_ = true;
        result_.hash = HashEnd();
        if (std::ferror(f_) != 0) {
            result_.fault = ReadFault::ReadError;
        } else if (sized_ && result_.done < result_.size) {
            result_.fault = ReadFault::Shrank;
        }
    }
    return got;
}

void FileReader::Hash(const char* p, std::size_t n) {
    if (begunBytes_ != 0) {
        const std::size_t take = std::min(n, kHashBlock - begunBytes_);
        std::memcpy(begun_.data() + begunBytes_, p, take);
        begunBytes_ += take;
        p += take;
        n -= take;
        if (begunBytes_ < kHashBlock) return;
        HashBlocks(begun_.data(), 1);
        begunBytes_ = 0;
    }
    HashBlocks(p, n / kHashBlock);
    p += n / kHashBlock * kHashBlock;
    n %= kHashBlock;
    std::memcpy(begun_.data(), p, n);
    begunBytes_ = n;
}

void FileReader::HashBlocks(const char* p, std::size_t blocks) {
    // The lanes in locals of their own: kept in members (or an array), each store would have to
    // reach memory before the next bytes are read, as the bytes' pointer might point at them.
    uint64_t h0 = lanes_[0], h1 = lanes_[1], h2 = lanes_[2], h3 = lanes_[3];
    for (; blocks > 0; --blocks, p += kHashBlock) {
        uint64_t w[4];
        std::memcpy(w, p, sizeof w);
        h0 = Mix(h0, w[0]);
        h1 = Mix(h1, w[1]);
        h2 = Mix(h2, w[2]);
        h3 = Mix(h3, w[3]);
    }
    lanes_ = {h0, h1, h2, h3};
}

uint64_t FileReader::HashEnd() const {
    uint64_t h = 0;
    for (const uint64_t lane : lanes_) h = Mix(h, lane);
    // The last bytes, a word at a time (the last one filled with zeros), count with how many
    // the file has, so that a file is not one with a zero byte more.
    for (std::size_t k = 0; k < begunBytes_; k += 8) {
        uint64_t w = 0;
        std::memcpy(&w, begun_.data() + k, std::min<std::size_t>(8, begunBytes_ - k));
        h = Mix(h, w);
    }
    return Mix(h, result_.done);
}

std::optional<bool> StillAsRead(const std::filesystem::path& p, const ReadResult& read) {
    FileReader f(p);
    const ReadFault now = f.result().fault;
    if (now == ReadFault::Missing || read.fault == ReadFault::Missing) return now == read.fault;
    if (now == ReadFault::Folder) return false;
    if (!f.opened()) return std::nullopt;
    if (f.result().size != read.size || f.result().modified != read.modified) return false;
    static constexpr std::size_t kPiece = 1 << 16;
    const auto buf = std::make_unique_for_overwrite<char[]>(kPiece);
    while (!f.ended()) f.Read(buf.get(), kPiece);
    if (f.result().fault == ReadFault::ReadError) return std::nullopt;
    return f.result().ok() && f.result().done == read.done && f.result().hash == read.hash;
}

namespace testing {
void SetReadHook(ReadHook hook) {
    Hook() = std::move(hook);
}
}  // namespace testing

}  // namespace textfile
