#include "FileRead.h"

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
// multiply and a rotation a word keep it far cheaper than the reading itself.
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
        // The last bytes count with how many they are, so that a file is not one with a zero
        // byte more.
        result_.hash = Mix(Mix(result_.hash, word_), result_.done);
        if (std::ferror(f_) != 0) {
            result_.fault = ReadFault::ReadError;
        } else if (sized_ && result_.done < result_.size) {
            result_.fault = ReadFault::Shrank;
        }
    }
    return got;
}

void FileReader::Hash(const char* p, std::size_t n) {
    uint64_t h = result_.hash;
    while (n > 0 && wordBytes_ != 0) {
        word_ |= uint64_t{static_cast<unsigned char>(*p++)} << (8 * wordBytes_);
        --n;
        if (++wordBytes_ == 8) {
            h = Mix(h, word_);
            word_ = 0;
            wordBytes_ = 0;
        }
    }
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = Mix(h, w);
    }
    for (; n > 0; --n) word_ |= uint64_t{static_cast<unsigned char>(*p++)} << (8 * wordBytes_++);
    result_.hash = h;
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
