// The two byte encodings of text files besides UTF-16: UTF-8 and code page 932. The rules for
// bytes and characters that do not convert live here, once, and the code page's table of
// characters is built in (Cp932Table.h), so that every platform reads and writes the same bytes.
#pragma once

#include <string>
#include <string_view>

namespace codec {

// UTF-8 -> UTF-16. Each maximal ill-formed part of a sequence becomes one U+FFFD.
void AppendUtf8(std::string_view bytes, std::u16string& out);
// UTF-16 -> UTF-8. A surrogate without its partner becomes U+FFFD.
void AppendAsUtf8(std::u16string_view text, std::string& out);

// Code page 932: the bytes that start a character of two bytes, and those that may end one.
bool IsCp932Lead(unsigned b);
bool IsCp932Trail(unsigned b);

// Code page 932 -> UTF-16. Bytes below 0x80 stand for themselves; 0x80, 0xA0 and 0xFD to 0xFF
// for U+0080 and U+F8F0 to U+F8F3, as Windows reads them. A lead byte with a trail byte is one
// character (U+FFFD when the code page has none there); a lead byte without one is U+FFFD.
void AppendCp932(std::string_view bytes, std::u16string& out);
// UTF-16 -> code page 932. A character the code page lacks becomes one "?", a pair of
// surrogates included.
void AppendAsCp932(std::u16string_view text, std::string& out);

}  // namespace codec
