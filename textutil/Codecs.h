// The two byte encodings of text files besides UTF-16: UTF-8 and code page 932. The rules for
// bytes and characters that do not convert live here, once, and the code page's table of
// characters is built in (Cp932Table.h), so that every platform reads and writes the same bytes.
//
// Bytes are never lost: a byte that does not stand for a character, or a sequence that the
// encoder would write as other bytes (one of two codes for the same character), is read as one
// escape unit per byte, U+DC80 to U+DCFF (the byte plus 0xDC00), and every encoder writes such a
// unit as that byte again. Well-formed text never decodes to these units (they are lone low
// surrogates), so a text read from a file is written back as the very bytes it was.
#pragma once

#include <string>
#include <string_view>

namespace codec {

inline constexpr char16_t kEscapeFirst = 0xDC80;
inline constexpr char16_t kEscapeLast = 0xDCFF;
inline bool IsEscape(char16_t c) {
    return c >= kEscapeFirst && c <= kEscapeLast;
}
inline char16_t EscapeOf(unsigned char b) {
    return static_cast<char16_t>(0xDC00 + b);
}

// UTF-8 -> UTF-16. Every byte of an ill-formed sequence becomes its escape unit.
void AppendUtf8(std::string_view bytes, std::u16string& out);
// UTF-16 -> UTF-8. An escape unit becomes its byte; any other surrogate without its partner
// becomes U+FFFD.
void AppendAsUtf8(std::u16string_view text, std::string& out);

// Code page 932: the bytes that start a character of two bytes, and those that may end one.
constexpr bool IsCp932Lead(unsigned b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsCp932Trail(unsigned b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// What the code page reads one byte, or a lead byte with its trail byte, as: U+FFFD where it has
// no character there. 0x80, 0xA0 and 0xFD to 0xFF read as U+0080 and U+F8F0 to U+F8F3, as
// Windows reads them.
char16_t Cp932Unit(unsigned single);
char16_t Cp932Unit(unsigned lead, unsigned trail);

// Code page 932 -> UTF-16. Bytes below 0x80 stand for themselves. A lead byte with a trail byte
// is one character, a single byte above 0x7F too, where the code page has one there and writes
// it as these very bytes; otherwise each byte above 0x7F becomes its escape unit (a lead byte
// without a trail byte, a pair without a character, the second code of a character with two).
void AppendCp932(std::string_view bytes, std::u16string& out);
// UTF-16 -> code page 932. An escape unit becomes its byte; a character the code page lacks
// becomes one "?", a pair of surrogates included.
void AppendAsCp932(std::u16string_view text, std::string& out);

// A text as a reader would see it: escape units that stand for a pair of code page 932 (or a
// single byte of it) become the character the code page has there, the others U+FFFD.
std::u16string ReadableCp932(std::u16string_view text);
// The same for text that came from UTF-8: every escape unit becomes U+FFFD.
std::u16string ReadableUtf8(std::u16string_view text);

}  // namespace codec
