/*
 * Sorts out names that cannot be read, opens the rest, and hands out the bytes piece by piece
 * until a short piece ends the reading. Faults and the running byte count gather in result_, while
 * ended_ keeps later calls off the stream.
 */
#include "FileRead.h"

#include <utility>

#include "Platform.h"

namespace textfile {
namespace {

testing::ReadHook& Hook() {
    static testing::ReadHook hook;
    return hook;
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
            }
            break;
    }
    // Without a stream the reader starts out ended, so Read never passes fread a null pointer.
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
    // 8192 bytes read in pieces of 4096 end only at the third call, which gets 0.
    if (got < n) {
        ended_ = true;
        // Tested first, as a failed read also leaves done short of size and would pass for Shrank.
        if (std::ferror(f_) != 0) {
            result_.fault = ReadFault::ReadError;
        } else if (sized_ && result_.done < result_.size) {
            result_.fault = ReadFault::Shrank;
        }
    }
    // May be above 0 even when a fault was just recorded.
    return got;
}

namespace testing {
void SetReadHook(ReadHook hook) {
    Hook() = std::move(hook);
}
}  // namespace testing

}  // namespace textfile
