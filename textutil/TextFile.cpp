// The text-file layer: decoding, line splitting, encoding and replacing files.
#include "TextFile.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace textfile {
namespace {

constexpr char kCp932Name[] = "windows-31j";

// One CP932 converter per thread, opened on first use. The substitution for characters that
// CP932 cannot hold is "?".
class Cp932 {
  public:
    Cp932() {
        UErrorCode err = U_ZERO_ERROR;
        cnv_ = ucnv_open(kCp932Name, &err);
        if (U_FAILURE(err)) {
            cnv_ = nullptr;
            return;
        }
        ucnv_setSubstChars(cnv_, "?", 1, &err);
    }
    ~Cp932() {
        if (cnv_ != nullptr) ucnv_close(cnv_);
    }
    Cp932(const Cp932&) = delete;
    Cp932& operator=(const Cp932&) = delete;

    UConverter* get() const { return cnv_; }

  private:
    UConverter* cnv_;
};

UConverter* Cp932Converter() {
    thread_local Cp932 cnv;
    return cnv.get();
}

bool IsAscii(unsigned char b) {
    return b < 0x80;
}

void WidenAscii(std::u16string& out, const char* p, std::size_t n) {
    const std::size_t old = out.size();
    out.resize(old + n);
    char16_t* q = out.data() + old;
    for (std::size_t k = 0; k < n; ++k)
        q[k] = static_cast<char16_t>(static_cast<unsigned char>(p[k]));
}

void DecodeUtf8(std::string_view b, std::u16string& out) {
    if (std::all_of(b.begin(), b.end(),
                    [](char c) { return IsAscii(static_cast<unsigned char>(c)); })) {
        WidenAscii(out, b.data(), b.size());
        return;
    }
    out.resize(b.size());  // never more units than bytes
    int32_t len = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len, b.data(),
                         static_cast<int32_t>(b.size()), 0xFFFD, nullptr, &err);
    out.resize(U_SUCCESS(err) ? static_cast<std::size_t>(len) : 0);
}

// Converts one stretch of CP932 bytes that starts and ends on character boundaries.
void AppendCp932(UConverter* cnv, const char* p, std::size_t n, std::u16string& out) {
    if (cnv == nullptr) {
        out.append(n, u'\uFFFD');
        return;
    }
    ucnv_resetToUnicode(cnv);
    const char* src = p;
    const char* const end = p + n;
    std::size_t room = n + 4;
    for (;;) {
        const std::size_t old = out.size();
        out.resize(old + room);
        UChar* dst = out.data() + old;
        UChar* const dstStart = dst;
        UErrorCode err = U_ZERO_ERROR;
        ucnv_toUnicode(cnv, &dst, dst + room, &src, end, nullptr, true, &err);
        out.resize(old + static_cast<std::size_t>(dst - dstStart));
        if (err != U_BUFFER_OVERFLOW_ERROR) return;
        room *= 2;
    }
}

// ASCII runs are widened directly; ICU converts the stretches between them. A stretch runs
// to the next CR or LF, which are never part of a double-byte character.
void DecodeCp932(std::string_view b, std::u16string& out) {
    out.reserve(b.size());
    std::size_t i = 0;
    const std::size_t n = b.size();
    while (i < n) {
        std::size_t j = i;
        while (j < n && IsAscii(static_cast<unsigned char>(b[j]))) ++j;
        WidenAscii(out, b.data() + i, j - i);
        if (j == n) break;
        std::size_t k = j;
        while (k < n && b[k] != '\r' && b[k] != '\n') ++k;
        AppendCp932(Cp932Converter(), b.data() + j, k - j, out);
        i = k;
    }
}

void DecodeUtf16(std::string_view b, bool bigEndian, std::u16string& out) {
    const std::size_t units = b.size() / 2;
    out.resize(units);
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    for (std::size_t k = 0; k < units; ++k) {
        const unsigned hi = bigEndian ? p[2 * k] : p[2 * k + 1];
        const unsigned lo = bigEndian ? p[2 * k + 1] : p[2 * k];
        out[k] = static_cast<char16_t>((hi << 8) | lo);
    }
    if (b.size() % 2 != 0) out.push_back(u'\uFFFD');  // a lone last byte
}

std::atomic<std::ptrdiff_t> g_failWritesAfter{-1};

// A name for the temporary file beside the target, unique to this process and call.
std::filesystem::path TempNameFor(const std::filesystem::path& p) {
    static const unsigned long long processToken = [] {
        std::random_device rd;
        return (static_cast<unsigned long long>(rd()) << 32) ^ rd();
    }();
    static std::atomic<unsigned long long> counter{0};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%llx-%llu", processToken, counter.fetch_add(1));
    std::filesystem::path t = p;
    t += suffix;
    return t;
}

// Writes all bytes to a new file, or reports failure.
bool WriteNewFile(const std::filesystem::path& t, std::string_view bytes, bool& created) {
    std::FILE* f = std::fopen(t.c_str(), "wbx");  // never reuses an existing file
    created = f != nullptr;
    if (f == nullptr) return false;
    const std::ptrdiff_t failAfter = g_failWritesAfter.load();
    std::size_t toWrite = bytes.size();
    if (failAfter >= 0) toWrite = std::min(toWrite, static_cast<std::size_t>(failAfter));
    bool ok = std::fwrite(bytes.data(), 1, toWrite, f) == toWrite;
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok && failAfter < 0;
}

}  // namespace

const char* EncodingName(Encoding e) {
    switch (e) {
        case Encoding::Utf8:
            return "utf-8";
        case Encoding::Utf16LE:
            return "utf-16le";
        case Encoding::Utf16BE:
            return "utf-16be";
        case Encoding::Cp932:
            break;
    }
    return "cp932";
}

bool ReadBytes(const std::filesystem::path& p, std::string& bytes) {
    bytes.clear();
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (f == nullptr) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
        bytes.append(chunk, got);
        if (got < sizeof chunk) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

std::u16string Decode(std::string_view bytes, Encoding& enc) {
    std::u16string out;
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) {
        enc = Encoding::Utf8;
        bytes.remove_prefix(3);
    } else if (starts("\xFF\xFE")) {
        enc = Encoding::Utf16LE;
        bytes.remove_prefix(2);
    } else if (starts("\xFE\xFF")) {
        enc = Encoding::Utf16BE;
        bytes.remove_prefix(2);
    } else {
        enc = Encoding::Cp932;
    }
    if (enc == Encoding::Utf16LE || enc == Encoding::Utf16BE) {
        DecodeUtf16(bytes, enc == Encoding::Utf16BE, out);
        const std::size_t nul = out.find(u'\0');
        if (nul != std::u16string::npos) out.resize(nul);
        return out;
    }
    // In UTF-8 and CP932 a zero byte is always the NUL character.
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    if (enc == Encoding::Utf8) {
        DecodeUtf8(bytes, out);
    } else {
        DecodeCp932(bytes, out);
    }
    return out;
}

std::optional<Lines> Load(const std::filesystem::path& p) {
    std::string bytes;
    if (!ReadBytes(p, bytes)) return std::nullopt;
    Lines result;
    const std::u16string text = Decode(bytes, result.encoding);
    ForEachLine(text, [&](std::u16string_view line) { result.lines.emplace_back(line); });
    return result;
}

void AppendEncodedLine(std::string& out, std::u16string_view line, bool utf8) {
    const bool ascii = std::all_of(line.begin(), line.end(), [](char16_t c) { return c < 0x80; });
    if (ascii) {
        const std::size_t old = out.size();
        out.resize(old + line.size());
        char* q = out.data() + old;
        for (std::size_t k = 0; k < line.size(); ++k) q[k] = static_cast<char>(line[k]);
    } else if (utf8) {
        const std::size_t old = out.size();
        out.resize(old + line.size() * 3);  // no unit needs more than three bytes
        int32_t len = 0;
        UErrorCode err = U_ZERO_ERROR;
        u_strToUTF8WithSub(out.data() + old, static_cast<int32_t>(line.size() * 3), &len,
                           line.data(), static_cast<int32_t>(line.size()), 0xFFFD, nullptr, &err);
        out.resize(old + (U_SUCCESS(err) ? static_cast<std::size_t>(len) : 0));
    } else {
        UConverter* cnv = Cp932Converter();
        if (cnv == nullptr) {
            out.append(line.size(), '?');
        } else {
            ucnv_resetFromUnicode(cnv);
            const UChar* src = line.data();
            const UChar* const end = src + line.size();
            std::size_t room = line.size() * 2 + 4;  // two bytes per unit at most
            for (;;) {
                const std::size_t old = out.size();
                out.resize(old + room);
                char* dst = out.data() + old;
                char* const dstStart = dst;
                UErrorCode err = U_ZERO_ERROR;
                ucnv_fromUnicode(cnv, &dst, dst + room, &src, end, nullptr, true, &err);
                out.resize(old + static_cast<std::size_t>(dst - dstStart));
                if (err != U_BUFFER_OVERFLOW_ERROR) break;
            }
        }
    }
    out += "\r\n";
}

std::string EncodeLines(const std::u16string* lines, std::size_t n, bool utf8) {
    std::string out;
    std::size_t units = 0;
    for (std::size_t k = 0; k < n; ++k) units += lines[k].size() + 2;
    out.reserve(units + 3);
    if (utf8) out += "\xEF\xBB\xBF";
    for (std::size_t k = 0; k < n; ++k) AppendEncodedLine(out, lines[k], utf8);
    return out;
}

bool WriteReplacing(const std::filesystem::path& p, std::string_view bytes) {
    const std::filesystem::path t = TempNameFor(p);
    bool created = false;
    bool ok = WriteNewFile(t, bytes, created);
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(t, p, ec);
        ok = !ec;
    }
    if (!ok && created) std::filesystem::remove(t, ec);
    return ok;
}

bool Save(const std::filesystem::path& p, const std::u16string* lines, std::size_t n, bool utf8) {
    return WriteReplacing(p, EncodeLines(lines, n, utf8));
}

namespace testing {
void FailWritesAfter(std::ptrdiff_t bytes) {
    g_failWritesAfter.store(bytes);
}
}  // namespace testing

}  // namespace textfile
