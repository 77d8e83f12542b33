// The output buffer's array of texts: an ASCII text as its bytes, any other text as its UTF-16
// units, one after another in blocks that are allocated without being filled and never moved,
// so that a large output is written once and touched once.
#include <algorithm>
#include <cstring>

#include "JwwGaibu.h"
#include "MemoryHint.h"
#include "TextFile.h"

namespace {

constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = std::size_t{16} << 20;  // unless one text needs more

}  // namespace

TJwwTextArray& TJwwTextArray::operator=(std::initializer_list<std::u16string_view> texts) {
    clear();
    resize(texts.size());
    std::size_t k = 0;
    for (const std::u16string_view s : texts) Put(k++, s);
    return *this;
}

TJwwTextArray::Span TJwwTextArray::At(std::size_t k) const {
    const uint64_t e = ends_[k];
    const std::size_t block = static_cast<std::size_t>((e & ~kWide) >> kBlockShift);
    const std::size_t end = static_cast<std::size_t>(e & kOffsetMask);
    std::size_t begin = 0;
    if (k > 0 && static_cast<std::size_t>((ends_[k - 1] & ~kWide) >> kBlockShift) == block) {
        begin = static_cast<std::size_t>(ends_[k - 1] & kOffsetMask);
    }
    // An empty entry written before any block exists has nothing to point into.
    const char* data = end > begin ? blocks_[block].data.get() + begin : nullptr;
    return {data, end - begin, (e & kWide) != 0};
}

std::u16string TJwwTextArray::operator[](std::size_t k) const {
    if (k >= ends_.size()) return {};
    const Span sp = At(k);
    std::u16string s;
    if (sp.wide) {
        s.resize(sp.bytes / 2);
        if (sp.bytes > 0) std::memcpy(s.data(), sp.data, sp.bytes);
    } else {
        s.resize(sp.bytes);
        for (std::size_t i = 0; i < sp.bytes; ++i)
            s[i] = static_cast<char16_t>(static_cast<unsigned char>(sp.data[i]));
    }
    return s;
}

// Drops the texts of entry k and of the entries after it; their blocks stay for reuse.
void TJwwTextArray::Truncate(std::size_t k) {
    if (k >= ends_.size()) return;
    std::size_t end = 0;
    cur_ = 0;
    if (k > 0) {
        cur_ = static_cast<std::size_t>((ends_[k - 1] & ~kWide) >> kBlockShift);
        end = static_cast<std::size_t>(ends_[k - 1] & kOffsetMask);
    }
    ends_.resize(k);
    held_ = 0;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        if (b == cur_) blocks_[b].used = end;
        if (b > cur_) blocks_[b].used = 0;
        held_ += blocks_[b].used;
    }
}

void TJwwTextArray::resize(std::size_t n) {
    Truncate(n);
    length_ = n;
}

void TJwwTextArray::clear() {
    Truncate(0);
    length_ = 0;
}

void TJwwTextArray::Release() {
    std::vector<Block>().swap(blocks_);
    std::vector<uint64_t>().swap(ends_);
    cur_ = held_ = length_ = 0;
}

void TJwwTextArray::AddBlock(std::size_t bytes) {
    Block b;
    b.data.reset(new char[bytes]);  // not zero-filled: every byte is written before it is read
    b.size = bytes;
    memhint::WillFill(b.data.get(), bytes);
    blocks_.push_back(std::move(b));
}

void TJwwTextArray::reserve(std::size_t entries, std::size_t bytes) {
    if (entries > ends_.capacity()) {
        ends_.reserve(entries);
        memhint::WillFill(ends_.data() + ends_.size(),
                          (ends_.capacity() - ends_.size()) * sizeof(uint64_t));
    }
    std::size_t room = 0;
    for (std::size_t b = cur_; b < blocks_.size(); ++b) room += blocks_[b].size - blocks_[b].used;
    if (bytes > held_ + room) AddBlock(std::max(bytes - held_ - room, kFirstBlock));
}

// Where the next text of `bytes` bytes goes: the rest of the block being filled, else the
// first block after it with room, else a new block twice the size of the last one.
char* TJwwTextArray::Room(std::size_t bytes) {
    while (cur_ < blocks_.size() && blocks_[cur_].size - blocks_[cur_].used < bytes) {
        if (cur_ + 1 == blocks_.size()) {
            AddBlock(
                std::max(bytes, std::clamp(blocks_.back().size * 2, kFirstBlock, kLargestBlock)));
        }
        ++cur_;
    }
    if (cur_ == blocks_.size()) AddBlock(std::max(bytes, kFirstBlock));
    Block& b = blocks_[cur_];
    return b.data.get() + b.used;
}

void TJwwTextArray::Written(std::size_t bytes, bool wide) {
    const std::size_t end = blocks_.empty() ? 0 : (blocks_[cur_].used += bytes);
    held_ += bytes;
    ends_.push_back((wide ? kWide : 0) | (static_cast<uint64_t>(cur_) << kBlockShift) | end);
}

void TJwwTextArray::Put(std::size_t k, std::u16string_view s) {
    if (k >= length_) return;
    Truncate(k);
    // Entries skipped over stay empty.
    while (ends_.size() < k) Written(0, false);
    char16_t any = 0;
    for (const char16_t c : s) any |= c;
    if (any < 0x80) {
        char* q = Room(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) q[i] = static_cast<char>(s[i]);
        Written(s.size(), false);
    } else {
        char* q = Room(s.size() * 2);
        std::memcpy(q, s.data(), s.size() * 2);
        Written(s.size() * 2, true);
    }
}

void TJwwTextArray::PutAscii(std::size_t k, std::string_view s) {
    if (k >= length_) return;
    Truncate(k);
    while (ends_.size() < k) Written(0, false);
    char* q = Room(s.size());
    if (!s.empty()) std::memcpy(q, s.data(), s.size());
    Written(s.size(), false);
}

void TJwwTextArray::AppendEncoded(std::string& out, std::size_t k, bool utf8) const {
    if (k >= ends_.size()) {
        out += "\r\n";
        return;
    }
    const Span sp = At(k);
    if (!sp.wide) {
        // ASCII bytes are the same in UTF-8 and CP932.
        out.append(sp.data == nullptr ? "" : sp.data, sp.bytes);
        out += "\r\n";
        return;
    }
    textfile::AppendEncodedLine(out, (*this)[k], utf8);
}
