// The text-file layer: whole files in, lines out; lines in, whole files out.
// Reading detects UTF-8, UTF-16 LE and UTF-16 BE by their byte-order marks, otherwise the
// system's ANSI code page (SystemEncoding). Every encoding reads bytes that are not characters
// as escape units (Codecs.h), so that lines written back in the encoding they were read in are
// the very bytes they were. Writing replaces the target through a temporary file in the same
// folder and a rename, so no reader ever sees a half-written file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "FileRead.h"

namespace textfile {

// Utf8 has its byte-order mark, Utf8NoMark none (the system's code page is UTF-8); Ansi is the
// system's ANSI code page where it is neither 932 nor UTF-8, read and written through the
// system's converter.
enum class Encoding { Utf8, Utf16LE, Utf16BE, Cp932, Utf8NoMark, Ansi };

// What a file without a byte-order mark is written in: the system's ANSI code page; 932 on
// POSIX systems, whose code page is fixed.
Encoding SystemEncoding();

// "utf-8", "utf-16le", "utf-16be", "cp932", "utf-8 (no mark)", or "cp" and the number of the
// system's code page.
std::string EncodingName(Encoding e);

// The byte-order mark a file in e begins with; empty for none.
std::string_view MarkOf(Encoding e);

// The encoding that the first bytes of a file (three, or all of a shorter file) tell: a
// byte-order mark decides it, otherwise the system's code page. Gives the bytes after the mark.
std::string_view TakeMark(std::string_view bytes, Encoding& enc);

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
    LineDecoder() = default;
    // Decodes a part of a file that begins at the start of a line, byte `at` of the file, in a
    // byte encoding (not UTF-16) known from the file's start; positions count from the file's
    // start. The part's lines are the ones the whole file's decoder gives there.
    LineDecoder(Encoding enc, std::size_t at) : enc_(enc), started_(true), fed_(at), pos_(at) {}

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

    Encoding enc_ = SystemEncoding();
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

// Decodes one line of bytes in a byte encoding (not UTF-16) that holds no CR, LF or NUL into out
// (replacing its content), exactly as Decode decodes those bytes within a whole text.
void DecodeLine(std::string_view bytes, Encoding enc, std::u16string& out);

// A text read in enc as a reader sees it: what stands for bytes that are not characters is
// shown as the character those bytes have elsewhere in the code page, else as U+FFFD (one for a
// lead and trail byte, one for any other byte), and a lone surrogate as U+FFFD. The same text
// where it holds none of these.
std::u16string Readable(std::u16string_view text, Encoding enc);
// Whether Readable changes the text: it holds bytes that are not characters, or a surrogate
// without its partner.
bool HoldsStrayUnits(std::u16string_view text);

struct Lines {
    Encoding encoding = SystemEncoding();
    std::vector<std::u16string> lines;
};

// Loads a whole file as lines; nothing when it cannot be opened or read.
std::optional<Lines> Load(const std::filesystem::path& p);

// Encodes one text in enc, without a byte-order mark or a line end. A character that a code
// page cannot hold becomes "?".
void AppendEncoded(std::string& out, std::u16string_view text, Encoding enc);
// Whether text, encoded in enc and read again, is the same text: a code page holds all of its
// characters.
bool RoundTrips(std::u16string_view text, Encoding enc);

// Encodes lines, each followed by CR LF; EncodeLines begins with enc's byte-order mark.
void AppendEncodedLine(std::string& out, std::u16string_view line, Encoding enc);
std::string EncodeLines(const std::u16string* lines, std::size_t n, Encoding enc);

// Replaces the file at p with bytes through a temporary file in the same folder and a rename.
// On failure the temporary file is removed, the target is left as it was, and false is returned.
bool WriteReplacing(const std::filesystem::path& p, std::string_view bytes);

// Another program's change to a file that is about to be replaced is kept: the new file takes
// the target's place only while the target is still the file that was read as `read`, checked
// once the new file is complete; otherwise nothing is replaced and `changed` is set (not when the
// target cannot be read to tell: then it is not replaced, as for a failed write).
struct KeepChanges {
    ReadResult read;
    bool changed = false;
};

// Replaces the file at p as WriteReplacing does, with the bytes that fill(out) appends to out:
// fill is called, and what it appended written, until it returns false or a write fails. A fill
// that sets *abandoned gives the file up: the target is left as it was, and false is returned.
bool WritePieces(const std::filesystem::path& p, const std::function<bool(std::string&)>& fill,
                 const bool* abandoned = nullptr, KeepChanges* keep = nullptr);

// The size of the pieces that Save encodes before writing them.
inline constexpr std::size_t kWritePiece = 1 << 18;

// Writes the bytes EncodeLines gives, as WriteReplacing does, encoding them piece by piece.
bool Save(const std::filesystem::path& p, const std::u16string* lines, std::size_t n, Encoding enc);

namespace testing {
// Makes every following WriteReplacing fail after `bytes` bytes of the temporary file were
// written (a negative value switches the fault off). For tests of write failures, which
// permissions alone cannot cause when tests run as root.
void FailWritesAfter(std::ptrdiff_t bytes);
}  // namespace testing

}  // namespace textfile
