// The output buffer's array of texts, held in one buffer: an ASCII text as its bytes, any
// other text as its UTF-16 units, each entry's end (with the form it is held in) in ends_.
#include <cstring>

#include "JwwGaibu.h"
#include "MemoryHint.h"
#include "TextFile.h"

TJwwTextArray& TJwwTextArray::operator=(std::initializer_list<std::u16string_view> texts) {
    clear();
    resize(texts.size());
    std::size_t k = 0;
    for (const std::u16string_view s : texts) Put(k++, s);
    return *this;
}

std::u16string TJwwTextArray::operator[](std::size_t k) const {
    if (k >= ends_.size()) return {};
    const std::size_t begin = Begin(k);
    const std::size_t end = static_cast<std::size_t>(ends_[k] & ~kWide);
    std::u16string s;
    if ((ends_[k] & kWide) != 0) {
        s.resize((end - begin) / 2);
        std::memcpy(s.data(), bytes_.data() + begin, end - begin);
    } else {
        s.resize(end - begin);
        for (std::size_t i = begin; i < end; ++i)
            s[i - begin] = static_cast<char16_t>(static_cast<unsigned char>(bytes_[i]));
    }
    return s;
}

void TJwwTextArray::resize(std::size_t n) {
    if (n < ends_.size()) {
        bytes_.resize(Begin(n));
        ends_.resize(n);
    }
    length_ = n;
}

void TJwwTextArray::clear() {
    bytes_.clear();
    ends_.clear();
    length_ = 0;
}

void TJwwTextArray::Release() {
    std::string().swap(bytes_);
    std::vector<uint64_t>().swap(ends_);
    length_ = 0;
}

void TJwwTextArray::reserve(std::size_t entries, std::size_t bytes) {
    if (entries > ends_.capacity()) {
        ends_.reserve(entries);
        memhint::WillFill(ends_.data() + ends_.size(),
                          (ends_.capacity() - ends_.size()) * sizeof(uint64_t));
    }
    if (bytes > bytes_.capacity()) {
        bytes_.reserve(bytes);
        memhint::WillFill(bytes_.data() + bytes_.size(), bytes_.capacity() - bytes_.size());
    }
}

void TJwwTextArray::Put(std::size_t k, std::u16string_view s) {
    if (k >= length_) return;
    if (k < ends_.size()) {
        bytes_.resize(Begin(k));
        ends_.resize(k);
    }
    // Entries skipped over stay empty.
    while (ends_.size() < k) ends_.push_back(bytes_.size());
    char16_t any = 0;
    for (const char16_t c : s) any |= c;
    const std::size_t old = bytes_.size();
    if (any < 0x80) {
        bytes_.resize(old + s.size());
        char* q = bytes_.data() + old;
        for (std::size_t i = 0; i < s.size(); ++i) q[i] = static_cast<char>(s[i]);
        ends_.push_back(bytes_.size());
    } else {
        bytes_.resize(old + s.size() * 2);
        std::memcpy(bytes_.data() + old, s.data(), s.size() * 2);
        ends_.push_back(bytes_.size() | kWide);
    }
}

void TJwwTextArray::AppendEncoded(std::string& out, std::size_t k, bool utf8) const {
    if (k >= ends_.size()) {
        out += "\r\n";
        return;
    }
    const std::size_t begin = Begin(k);
    const std::size_t end = static_cast<std::size_t>(ends_[k] & ~kWide);
    if ((ends_[k] & kWide) == 0) {
        // ASCII bytes are the same in UTF-8 and CP932.
        out.append(bytes_, begin, end - begin);
        out += "\r\n";
        return;
    }
    textfile::AppendEncodedLine(out, (*this)[k], utf8);
}
