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

// Writes lines with EncodeLines and WriteReplacing.
bool Save(const std::filesystem::path& p, const std::u16string* lines, std::size_t n, bool utf8);

namespace testing {
// Makes every following WriteReplacing fail after `bytes` bytes of the temporary file were
// written (a negative value switches the fault off). For tests of write failures, which
// permissions alone cannot cause when tests run as root.
void FailWritesAfter(std::ptrdiff_t bytes);
}  // namespace testing

}  // namespace textfile
