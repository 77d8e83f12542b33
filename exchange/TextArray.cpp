// The output buffer's array of texts: an ASCII text as its bytes, a record of numbers as its
// head, its reals and its whole number, any other text as its UTF-16 units; one after another
// in blocks that are allocated without being filled and never moved, so that a large output
// is written once and touched once.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "DblFormat.h"
#include "JwwGaibu.h"
#include "MemoryHint.h"
#include "TextFile.h"

namespace {

constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = std::size_t{16} << 20;  // unless one text needs more

// A record of numbers is held as: head length, head, count of reals, whether a whole number
// follows, that number (4 bytes, when there is one), the reals (8 bytes each).
std::size_t NumbersBytes(std::size_t head, std::size_t reals, bool tail) {
    return 3 + head + (tail ? 4 : 0) + reals * 8;
}

// Appends the text of a record of numbers: the head, the reals as DblToTxt gives them and the
// whole number as IntToTxt does, one blank between each.
template <class Real>
void AppendRecord(std::string& out, std::string_view head, std::size_t count, Real&& real,
                  std::optional<int32_t> tail) {
    out.append(head);
    char buf[dblformat::kMaxLen];
    for (std::size_t i = 0; i < count; ++i) {
        if (!head.empty() || i != 0) out.push_back(' ');
        out.append(buf, dblformat::Format(real(i), buf));
    }
    if (tail) {
        out.push_back(' ');
        out.append(buf, std::to_chars(buf, buf + sizeof buf, *tail).ptr);
    }
}

// The same from the compact form.
void AppendNumbers(std::string& out, const char* p) {
    const auto head = static_cast<unsigned char>(*p++);
    const std::string_view headText(p, head);
    p += head;
    const auto count = static_cast<unsigned char>(*p++);
    std::optional<int32_t> tail;
    if (*p++ != 0) {
        int32_t whole;
        std::memcpy(&whole, p, sizeof whole);
        tail = whole;
        p += sizeof whole;
    }
    AppendRecord(
        out, headText, count,
        [p](std::size_t i) {
            double v;
            std::memcpy(&v, p + i * sizeof v, sizeof v);
            return v;
        },
        tail);
}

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
    const std::size_t block = static_cast<std::size_t>((e >> kBlockShift) & kBlockMask);
    const std::size_t end = static_cast<std::size_t>(e & kOffsetMask);
    std::size_t begin = 0;
    if (k > 0 && static_cast<std::size_t>((ends_[k - 1] >> kBlockShift) & kBlockMask) == block) {
        begin = static_cast<std::size_t>(ends_[k - 1] & kOffsetMask);
    }
    // An empty entry written before any block exists has nothing to point into.
    const char* data = end > begin ? blocks_[block].data.get() + begin : nullptr;
    return {data, end - begin, static_cast<Form>(e >> kFormShift)};
}

std::u16string TJwwTextArray::operator[](std::size_t k) const {
    if (k >= ends_.size()) return {};
    const Span sp = At(k);
    std::u16string s;
    if (sp.form == kWide) {
        s.resize(sp.bytes / 2);
        if (sp.bytes > 0) std::memcpy(s.data(), sp.data, sp.bytes);
        return s;
    }
    std::string numbers;
    std::string_view ascii(sp.data == nullptr ? "" : sp.data, sp.bytes);
    if (sp.form == kNumbers) {
        AppendNumbers(numbers, sp.data);
        ascii = numbers;
    }
    s.resize(ascii.size());
    for (std::size_t i = 0; i < ascii.size(); ++i) s[i] = static_cast<char16_t>(ascii[i]);
    return s;
}

// Drops the texts of entry k and of the entries after it; their blocks stay for reuse.
void TJwwTextArray::Truncate(std::size_t k) {
    if (k >= ends_.size()) return;
    std::size_t end = 0;
    cur_ = 0;
    if (k > 0) {
        cur_ = static_cast<std::size_t>((ends_[k - 1] >> kBlockShift) & kBlockMask);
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

void TJwwTextArray::Written(std::size_t bytes, Form form) {
    const std::size_t end = blocks_.empty() ? 0 : (blocks_[cur_].used += bytes);
    held_ += bytes;
    ends_.push_back((static_cast<uint64_t>(form) << kFormShift) |
                    (static_cast<uint64_t>(cur_) << kBlockShift) | end);
}

// Where entry k's bytes go: the entries after it dropped, those skipped over empty.
char* TJwwTextArray::Begin(std::size_t k, std::size_t bytes) {
    Truncate(k);
    while (ends_.size() < k) Written(0, kAscii);
    return Room(bytes);
}

void TJwwTextArray::Put(std::size_t k, std::u16string_view s) {
    if (k >= length_) return;
    char16_t any = 0;
    for (const char16_t c : s) any |= c;
    if (any < 0x80) {
        char* q = Begin(k, s.size());
        for (std::size_t i = 0; i < s.size(); ++i) q[i] = static_cast<char>(s[i]);
        Written(s.size(), kAscii);
    } else {
        char* q = Begin(k, s.size() * 2);
        std::memcpy(q, s.data(), s.size() * 2);
        Written(s.size() * 2, kWide);
    }
}

void TJwwTextArray::PutNumbers(std::size_t k, std::string_view head, std::span<const double> reals,
                               std::optional<int32_t> tail) {
    if (k >= length_) return;
    if (head.size() > 255 || reals.size() > 255) {
        // Beyond what the compact form counts: held as its text.
        std::string text;
        AppendRecord(
            text, head, reals.size(), [&](std::size_t i) { return reals[i]; }, tail);
        Put(k, std::u16string(text.begin(), text.end()));
        return;
    }
    const std::size_t bytes = NumbersBytes(head.size(), reals.size(), tail.has_value());
    char* q = Begin(k, bytes);
    *q++ = static_cast<char>(head.size());
    std::memcpy(q, head.data(), head.size());
    q += head.size();
    *q++ = static_cast<char>(reals.size());
    *q++ = tail ? 1 : 0;
    if (tail) {
        std::memcpy(q, &*tail, sizeof(int32_t));
        q += sizeof(int32_t);
    }
    if (!reals.empty()) std::memcpy(q, reals.data(), reals.size() * sizeof(double));
    Written(bytes, kNumbers);
}

void TJwwTextArray::AppendEncoded(std::string& out, std::size_t k, bool utf8) const {
    if (k >= ends_.size()) {
        out += "\r\n";
        return;
    }
    const Span sp = At(k);
    if (sp.form == kWide) {
        textfile::AppendEncodedLine(out, (*this)[k], utf8);
        return;
    }
    // ASCII bytes are the same in UTF-8 and CP932.
    if (sp.form == kNumbers) {
        AppendNumbers(out, sp.data);
    } else {
        out.append(sp.data == nullptr ? "" : sp.data, sp.bytes);
    }
    out += "\r\n";
}
