// The text-file layer: decoding, line splitting, encoding and replacing files.
#include "TextFile.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "AnsiCodePage.h"
#include "Codecs.h"
#include "FileRead.h"
#include "Platform.h"

namespace textfile {
namespace {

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

// Bytes of a word (little-endian order: the first byte lowest) in two tests: some byte has its
// top bit set; some byte is below 0x0E (the range that holds CR, LF and NUL).
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kTops = 0x8080808080808080ULL;

uint64_t LoadWord(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Length of the ASCII run at the start of p[0..n).
std::size_t AsciiPrefix(const char* p, std::size_t n) {
    std::size_t i = 0;
    while (i + 8 <= n && (LoadWord(p + i) & kTops) == 0) i += 8;
    while (i < n && IsAscii(static_cast<unsigned char>(p[i]))) ++i;
    return i;
}

// Position of the first CR, LF or NUL in p[0..n), or n.
std::size_t LineEnd(const char* p, std::size_t n) {
    std::size_t i = 0;
    for (;;) {
        while (i + 8 <= n) {
            const uint64_t w = LoadWord(p + i);
            // Flags the bytes below 0x0E; the lowest flag is exact, which is the one used.
            const uint64_t low = (w - kOnes * 0x0E) & ~w & kTops;
            if (low != 0) {
                i += static_cast<std::size_t>(std::countr_zero(low)) / 8;
                break;
            }
            i += 8;
        }
        if (i + 8 > n) {
            while (i < n && p[i] != '\r' && p[i] != '\n' && p[i] != '\0') ++i;
            return i;
        }
        const char c = p[i];
        if (c == '\r' || c == '\n' || c == '\0') return i;
        ++i;  // a tab or another control byte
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

bool IsUtf16(Encoding e) {
    return e == Encoding::Utf16LE || e == Encoding::Utf16BE;
}

// What stands at text[i]: no surrogate, the first of a pair, or one without its partner.
enum class Surrogate { None, Pair, Lone };
Surrogate SurrogateAt(std::u16string_view text, std::size_t i) {
    const char16_t c = text[i];
    if (c < 0xD800 || c > 0xDFFF) return Surrogate::None;
    const bool paired =
        c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    return paired ? Surrogate::Pair : Surrogate::Lone;
}

void AppendUtf16(std::string& out, std::u16string_view text, bool bigEndian) {
    const std::size_t old = out.size();
    out.resize(old + 2 * text.size());
    char* q = out.data() + old;
    for (const char16_t c : text) {
        *q++ = static_cast<char>(bigEndian ? c >> 8 : c & 0xFF);
        *q++ = static_cast<char>(bigEndian ? c & 0xFF : c >> 8);
    }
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

// A new file that takes its bytes in pieces. The test hook's limit counts across pieces.
class NewFile {
  public:
    explicit NewFile(const std::filesystem::path& t)
        : f_(platform::CreateNew(t)),  // never reuses an existing file
          failAfter_(g_failWritesAfter.load()) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (f_ != nullptr) std::fclose(f_);
    }

    bool created() const { return f_ != nullptr; }
    bool ok() const { return ok_; }
    void Abandon() { ok_ = false; }

    void Write(std::string_view bytes) {
        if (!ok_) return;
        std::size_t toWrite = bytes.size();
        if (failAfter_ >= 0) {
            const auto left = static_cast<std::size_t>(failAfter_) - written_;
            toWrite = std::min(toWrite, left);
        }
        // A short write (the test hook's limit included) is a failed one.
        ok_ = std::fwrite(bytes.data(), 1, toWrite, f_) == toWrite && toWrite == bytes.size();
        written_ += toWrite;
    }

    // Closes the file; true when every byte reached it.
    bool Close() {
        bool ok = ok_ && std::fflush(f_) == 0;
        ok = std::fclose(f_) == 0 && ok;
        f_ = nullptr;
        return ok && failAfter_ < 0;
    }

  private:
    std::FILE* f_;
    std::ptrdiff_t failAfter_;
    std::size_t written_ = 0;
    bool ok_ = true;
};

// Replaces the file at p with what produce(NewFile&) writes, through a temporary file beside
// it and a rename.
template <class Produce>
bool ReplaceWith(const std::filesystem::path& p, Produce&& produce, KeepChanges* keep = nullptr) {
    const std::filesystem::path t = TempNameFor(p);
    const platform::RemovedOnInterrupt guard(t);
    bool created = false;
    bool ok = false;
    {
        NewFile f(t);
        created = f.created();
        if (created) {
            produce(f);
            ok = f.Close();
        }
    }
    if (ok && keep != nullptr) {
        // A file that cannot be read now cannot be told unchanged: like the move, the check is
        // tried again while another program may hold the file for a moment, and a file that
        // still cannot be read is not replaced.
        std::optional<bool> same = StillAsRead(p, keep->read);
        for (int k = 0; !same && k < 40; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            same = StillAsRead(p, keep->read);
        }
        keep->changed = same.has_value() && !*same;
        ok = same.value_or(false);
    }
    if (ok) ok = platform::MoveReplacing(t, p);
    if (!ok && created) platform::RemoveFile(t);
    return ok;
}

}  // namespace

std::string_view TakeMark(std::string_view bytes, Encoding& enc) {
    constexpr struct {
        std::string_view mark;
        Encoding enc;
    } kMarks[] = {{"\xEF\xBB\xBF", Encoding::Utf8},
                  {"\xFF\xFE", Encoding::Utf16LE},
                  {"\xFE\xFF", Encoding::Utf16BE}};
    for (const auto& m : kMarks) {
        if (bytes.substr(0, m.mark.size()) == m.mark) {
            enc = m.enc;
            return bytes.substr(m.mark.size());
        }
    }
    enc = SystemEncoding();
    return bytes;
}

Encoding SystemEncoding() {
    static const Encoding e = [] {
        switch (platform::SystemCodePage()) {
            case 932:
                return Encoding::Cp932;
            case 65001:
                return Encoding::Utf8NoMark;
            default:
                return Encoding::Ansi;
        }
    }();
    return e;
}

std::string EncodingName(Encoding e) {
    switch (e) {
        case Encoding::Utf8:
            return "utf-8";
        case Encoding::Utf16LE:
            return "utf-16le";
        case Encoding::Utf16BE:
            return "utf-16be";
        case Encoding::Utf8NoMark:
            return "utf-8 (no mark)";
        case Encoding::Ansi:
            return "cp" + std::to_string(platform::SystemCodePage());
        case Encoding::Cp932:
            break;
    }
    return "cp932";
}

std::string_view MarkOf(Encoding e) {
    switch (e) {
        case Encoding::Utf8:
            return "\xEF\xBB\xBF";
        case Encoding::Utf16LE:
            return "\xFF\xFE";
        case Encoding::Utf16BE:
            return "\xFE\xFF";
        case Encoding::Cp932:
        case Encoding::Utf8NoMark:
        case Encoding::Ansi:
            break;
    }
    return {};
}

bool ReadBytes(const std::filesystem::path& p, std::string& bytes) {
    bytes.clear();
    FileReader f(p);
    if (!f.opened()) return false;
    bytes.reserve(f.result().size);
    char chunk[65536];
    while (!f.ended()) bytes.append(chunk, f.Read(chunk, sizeof chunk));
    if (!f.result().ok()) bytes.clear();
    return f.result().ok();
}

std::u16string Decode(std::string_view bytes, Encoding& enc) {
    std::u16string out;
    bytes = TakeMark(bytes, enc);
    if (IsUtf16(enc)) {
        DecodeUtf16(bytes, enc == Encoding::Utf16BE, out);
        const std::size_t nul = out.find(u'\0');
        if (nul != std::u16string::npos) out.resize(nul);
        return out;
    }
    // In UTF-8 and the code pages a zero byte is always the NUL character.
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    out.reserve(bytes.size());
    DecodeLine(bytes, enc, out);
    return out;
}

// ASCII runs are widened directly; the rest goes through the conversions, which read it alike.
void DecodeLine(std::string_view bytes, Encoding enc, std::u16string& out) {
    out.clear();
    const std::size_t n = bytes.size();
    const std::size_t j = AsciiPrefix(bytes.data(), n);
    WidenAscii(out, bytes.data(), j);
    if (j == n) return;
    switch (enc) {
        case Encoding::Utf8:
        case Encoding::Utf8NoMark:
            codec::AppendUtf8(bytes.substr(j), out);
            break;
        case Encoding::Ansi:
            codec::AppendAnsi(bytes.substr(j), out);
            break;
        case Encoding::Cp932:
        case Encoding::Utf16LE:  // not a byte encoding: never asked for
        case Encoding::Utf16BE:
            codec::AppendCp932(bytes.substr(j), out);
            break;
    }
}

bool HoldsStrayUnits(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Surrogate k = SurrogateAt(text, i);
        if (k == Surrogate::Lone) return true;
        if (k == Surrogate::Pair) ++i;
    }
    return false;
}

std::u16string Readable(std::u16string_view text, Encoding enc) {
    if (!HoldsStrayUnits(text)) return std::u16string(text);
    std::u16string out = enc == Encoding::Cp932 ? codec::ReadableCp932(text) : std::u16string(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Surrogate k = SurrogateAt(out, i);
        if (k == Surrogate::Lone) out[i] = u'\uFFFD';
        if (k == Surrogate::Pair) ++i;
    }
    return out;
}

std::string_view LineDecoder::Start(std::string_view first) {
    started_ = true;
    return TakeMark(first, enc_);
}

bool LineDecoder::FeedLines(std::string_view bytes, void* fn, Sink sink) {
    if (ended_) return false;
    if (!started_) {
        if (head_.size() + bytes.size() < 3) {
            head_.append(bytes);
            return true;
        }
        const std::size_t take = 3 - head_.size();
        std::string first = std::move(head_);
        head_.clear();
        first.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (!ScanBytes(Start(first), fn, sink)) return false;
        fed_ = first.size();
    }
    const bool more = ScanBytes(bytes, fn, sink);
    fed_ += bytes.size();
    return more;
}

void LineDecoder::FinishLines(void* fn, Sink sink) {
    if (!started_) {
        const std::string first = std::move(head_);
        head_.clear();
        if (!ScanBytes(Start(first), fn, sink)) return;
    }
    if (IsUtf16(enc_)) {
        if (ended_) return;
        ended_ = true;
        std::u16string text;
        DecodeUtf16(utf16_, enc_ == Encoding::Utf16BE, text);
        std::string().swap(utf16_);
        const std::size_t nul = text.find(u'\0');
        if (nul != std::u16string::npos) text.resize(nul);
        ForEachLine(text, [&](std::u16string_view line) { sink(fn, line); });
        return;
    }
    if (!ended_ && !partial_.empty()) Emit({}, fn, sink);
    ended_ = true;
}

void LineDecoder::Emit(std::string_view bytes, void* fn, Sink sink) {
    if (partial_.empty()) {
        DecodeLine(bytes, enc_, line_);
    } else {
        partial_.append(bytes);
        DecodeLine(partial_, enc_, line_);
        partial_.clear();
    }
    sink(fn, line_);
}

bool LineDecoder::ScanBytes(std::string_view b, void* fn, Sink sink) {
    if (IsUtf16(enc_)) {
        utf16_.append(b);
        return true;
    }
    const char* const p = b.data();
    const std::size_t n = b.size();
    std::size_t i = 0;
    if (skipLf_ && n > 0) {
        if (p[0] == '\n') i = 1;
        skipLf_ = false;
    }
    while (i < n) {
        const std::size_t j = i + LineEnd(p + i, n - i);
        if (j == n) {
            partial_.append(p + i, n - i);
            return true;
        }
        if (p[j] == '\0') {
            // The text ends here; what stands before the NUL is its last line, if anything.
            ended_ = true;
            if (j > i || !partial_.empty()) Emit({p + i, j - i}, fn, sink);
            std::string().swap(partial_);
            return false;
        }
        pos_ = fed_ + j + 1;
        Emit({p + i, j - i}, fn, sink);
        i = j + 1;
        if (p[j] == '\r') {
            if (i == n) {
                skipLf_ = true;
            } else if (p[i] == '\n') {
                ++i;
            }
        }
    }
    return true;
}

std::optional<Lines> Load(const std::filesystem::path& p) {
    std::string bytes;
    if (!ReadBytes(p, bytes)) return std::nullopt;
    Lines result;
    const std::u16string text = Decode(bytes, result.encoding);
    ForEachLine(text, [&](std::u16string_view line) { result.lines.emplace_back(line); });
    return result;
}

void AppendEncoded(std::string& out, std::u16string_view text, Encoding enc) {
    if (IsUtf16(enc)) {
        AppendUtf16(out, text, enc == Encoding::Utf16BE);
        return;
    }
    const bool ascii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
    if (ascii) {
        const std::size_t old = out.size();
        out.resize(old + text.size());
        char* q = out.data() + old;
        for (std::size_t k = 0; k < text.size(); ++k) q[k] = static_cast<char>(text[k]);
        return;
    }
    switch (enc) {
        case Encoding::Utf8:
        case Encoding::Utf8NoMark:
            codec::AppendAsUtf8(text, out);
            break;
        case Encoding::Ansi:
            codec::AppendAsAnsi(text, out);
            break;
        case Encoding::Cp932:
        case Encoding::Utf16LE:
        case Encoding::Utf16BE:
            codec::AppendAsCp932(text, out);
            break;
    }
}

bool RoundTrips(std::u16string_view text, Encoding enc) {
    if (IsUtf16(enc)) return true;
    std::string bytes;
    AppendEncoded(bytes, text, enc);
    std::u16string again;
    DecodeLine(bytes, enc, again);
    return again == text;
}

void AppendEncodedLine(std::string& out, std::u16string_view line, Encoding enc) {
    AppendEncoded(out, line, enc);
    AppendEncoded(out, u"\r\n", enc);
}

std::string EncodeLines(const std::u16string* lines, std::size_t n, Encoding enc) {
    std::string out;
    std::size_t units = 0;
    for (std::size_t k = 0; k < n; ++k) units += lines[k].size() + 2;
    out.reserve(units + 3);
    out += MarkOf(enc);
    for (std::size_t k = 0; k < n; ++k) AppendEncodedLine(out, lines[k], enc);
    return out;
}

bool WriteReplacing(const std::filesystem::path& p, std::string_view bytes) {
    return ReplaceWith(p, [&](NewFile& f) { f.Write(bytes); });
}

bool WritePieces(const std::filesystem::path& p, const std::function<bool(std::string&)>& fill,
                 const bool* abandoned, KeepChanges* keep) {
    return ReplaceWith(
        p,
        [&](NewFile& f) {
            // The buffer grows to what the pieces take: a small file's rewrite needs part of
            // a piece, and room reserved ahead would push what it does use into another large
            // page of the heap, which the system fills with zeros whole.
            std::string piece;
            // Nothing more is made once a write has failed.
            for (bool more = true; more && f.ok();) {
                more = fill(piece);
                if (abandoned != nullptr && *abandoned) {
                    f.Abandon();
                    return;
                }
                f.Write(piece);
                piece.clear();
            }
        },
        keep);
}

bool Save(const std::filesystem::path& p, const std::u16string* lines, std::size_t n,
          Encoding enc) {
    std::size_t k = 0;
    return WritePieces(p, [&](std::string& out) {
        if (k == 0) out += MarkOf(enc);
        for (; k < n && out.size() < kWritePiece; ++k) AppendEncodedLine(out, lines[k], enc);
        return k < n;
    });
}

namespace testing {
void FailWritesAfter(std::ptrdiff_t bytes) {
    g_failWritesAfter.store(bytes);
}
}  // namespace testing

}  // namespace textfile
