// The text-file layer: whole files in, lines out; lines in, whole files out.
// Reading detects UTF-8, UTF-16 LE and UTF-16 BE by their byte-order marks, otherwise CP932
// (the Microsoft variant of Shift_JIS). Writing replaces the target through a temporary file in
// the same folder and a rename, so no reader ever sees a half-written file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace textfile {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Cp932 };

// "utf-8", "utf-16le", "utf-16be", "cp932".
const char* EncodingName(Encoding e);

// Reads a whole file into bytes; false when it cannot be opened or read.
bool ReadBytes(const std::filesystem::path& p, std::string& bytes);

// Decodes file bytes to UTF-16: the byte-order mark decides the encoding and is dropped;
// the text ends at the first NUL character.
std::u16string Decode(std::string_view bytes, Encoding& enc);

// Calls fn(std::u16string_view line) for every line of text. Lines end at CR LF, a lone CR or a
// lone LF; a break at the very end adds no empty line.
template <class Fn>
void ForEachLine(std::u16string_view text, Fn&& fn) {
    std::size_t start = 0;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            fn(text.substr(start, i - start));
            i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) fn(text.substr(start));
}

// Decodes bytes that arrive in pieces into the same lines as Decode followed by ForEachLine on
// all of them, holding only the line being read (UTF-16 files, rare from the host, are held
// whole until Finish). A NUL character ends the text: Feed then returns false and every later
// byte is ignored.
class LineDecoder {
  public:
    // Passes every line that the bytes complete to fn(std::u16string_view).
    template <class Fn>
    bool Feed(std::string_view bytes, Fn&& fn) {
        return FeedLines(bytes, Erase(fn), &Thunk<Fn>);
    }
    // Ends the input: a last line without a break goes to fn as well.
    template <class Fn>
    void Finish(Fn&& fn) {
        FinishLines(Erase(fn), &Thunk<Fn>);
    }
    // Known once three bytes (or all of them) were fed.
    Encoding encoding() const { return enc_; }
    // Bytes of the input up to the end of the line last passed on.
    std::size_t position() const { return pos_; }

  private:
    using Sink = void (*)(void* fn, std::u16string_view line);
    template <class Fn>
    static void* Erase(Fn& fn) {
        return const_cast<void*>(static_cast<const void*>(&fn));
    }
    template <class Fn>
    static void Thunk(void* fn, std::u16string_view line) {
        (*static_cast<std::remove_reference_t<Fn>*>(fn))(line);
    }

    bool FeedLines(std::string_view bytes, void* fn, Sink sink);
    void FinishLines(void* fn, Sink sink);
    std::string_view Start(std::string_view first);
    bool ScanBytes(std::string_view bytes, void* fn, Sink sink);
    void Emit(std::string_view bytes, void* fn, Sink sink);

    Encoding enc_ = Encoding::Cp932;
    bool started_ = false;  // the byte-order mark was looked for
    bool ended_ = false;    // a NUL character was met
    bool skipLf_ = false;   // the last piece ended with CR: a leading LF belongs to it
    std::string head_;      // fewer than three first bytes, waiting for the mark test
    std::string partial_;   // bytes of a line that the next piece continues
    std::string utf16_;     // the bytes of a UTF-16 file
    std::u16string line_;   // the decoded line, reused
    std::size_t fed_ = 0;   // bytes fed before the current piece
    std::size_t pos_ = 0;
};

// Decodes one line of UTF-8 or CP932 bytes that holds no CR, LF or NUL into out (replacing
// its content), exactly as Decode decodes those bytes within a whole text.
void DecodeLine(std::string_view bytes, bool utf8, std::u16string& out);

struct Lines {
    Encoding encoding = Encoding::Cp932;
    std::vector<std::u16string> lines;
};

// Loads a whole file as lines; nothing when it cannot be opened or read.
std::optional<Lines> Load(const std::filesystem::path& p);

// Encodes lines, each followed by CR LF: UTF-8 with its byte-order mark, or CP932 without one
// (characters CP932 cannot hold become "?").
void AppendEncodedLine(std::string& out, std::u16string_view line, bool utf8);
std::string EncodeLines(const std::u16string* lines, std::size_t n, bool utf8);

// Replaces the file at p with bytes through a temporary file in the same folder and a rename.
// On failure the temporary file is removed, the target is left as it was, and false is returned.
bool WriteReplacing(const std::filesystem::path& p, std::string_view bytes);

// Replaces the file at p as WriteReplacing does, with the bytes that fill(out) appends to out:
// fill is called, and what it appended written, until it returns false or a write fails. A fill
// that sets *abandoned gives the file up: the target is left as it was, and false is returned.
bool WritePieces(const std::filesystem::path& p, const std::function<bool(std::string&)>& fill,
                 const bool* abandoned = nullptr);

// The size of the pieces that Save encodes before writing them.
inline constexpr std::size_t kWritePiece = 1 << 18;

// Writes the bytes EncodeLines gives, as WriteReplacing does, encoding them piece by piece.
bool Save(const std::filesystem::path& p, const std::u16string* lines, std::size_t n, bool utf8);

namespace testing {
// Makes every following WriteReplacing fail after `bytes` bytes of the temporary file were
// written (a negative value switches the fault off). For tests of write failures, which
// permissions alone cannot cause when tests run as root.
void FailWritesAfter(std::ptrdiff_t bytes);
}  // namespace testing

}  // namespace textfile
