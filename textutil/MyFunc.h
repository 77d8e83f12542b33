// Text and number utilities shared by the exchange library and the line width changer.
// Texts are UTF-16; lengths and positions count code units and are 0-based.
// No function throws: bad input turns into a defined result (0, false, the empty text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Flags in settings files.
bool TxtToFlg(std::u16string_view s);
std::u16string FlgToTxt(bool f);

// A blank: U+0020, the full-width space U+3000, or a control unit below U+0020. Texts that are
// nothing but blanks count as empty wherever a text or a cell is tested for content.
constexpr bool IsBlankChar(char16_t c) {
    return c <= u' ' || c == u'\u3000';
}

// Length of the prefix that makes a number hexadecimal ("$", "x", "X", "0x", "0X") at the
// start of s; 0 when there is none.
constexpr std::size_t HexPrefixLength(std::u16string_view s) {
    if (s.starts_with(u"0x") || s.starts_with(u"0X")) return 2;
    if (s.starts_with(u'$') || s.starts_with(u'x') || s.starts_with(u'X')) return 1;
    return 0;
}

// The value of a hexadecimal digit, -1 for any other unit.
constexpr int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Whole-text integer: optional leading blanks (U+0020), sign, decimal digits or a hexadecimal
// number after a hexadecimal prefix (up to 8 digits, taken as a 32-bit pattern).
// Anything else, or a decimal value outside the 32-bit range, gives 0.
int32_t TxtToInt(std::u16string_view s);
std::u16string IntToTxt(int32_t n);
void AppendIntTxt(std::u16string& out, int32_t n);

// Whole-text real: optional leading blanks, sign, digits, "." fraction, "e"/"E" exponent.
// The full stop is the only separator. Anything else, and any value outside the range of a
// double, gives 0.
double TxtToDbl(std::u16string_view s);

// General format with 15 significant digits: "0", "INF", "-INF", "NAN", fixed notation for
// 0.0001 <= |v| < 1E15, else scientific with "E" ("1E-5", "1.23456789012346E15").
// The decimal separator is always the full stop: the reader accepts nothing else.
std::u16string DblToTxt(double v);
void AppendDblTxt(std::u16string& out, double v);

// Distance of two points, computed in extended precision and rounded once.
double Dist2P(double x1, double y1, double x2, double y2);

// Slicing.
int32_t TxtLength(std::u16string_view s);
std::u16string TxtChar(std::u16string_view s, int32_t pos);
std::u16string TxtUpper(std::u16string_view s);  // linguistic upper-casing, user's locale
int32_t TxtPos(std::u16string_view sub, std::u16string_view s);  // -1 when absent or either empty
std::u16string TxtFrom(std::u16string_view s, int32_t pos);
std::u16string TxtMid(std::u16string_view s, int32_t pos, int32_t count);
std::u16string TxtNoSpace(std::u16string_view s);  // drops every blank (IsBlankChar)

// Character tests of the exchange-file tokeniser.
bool IsHankaku(std::u16string_view s);
int32_t SurrogateOf(std::u16string_view s);  // 1 high, 2 low, 0 other (first unit only)

// Files, by name (UTF-16, converted to the platform's path form).
std::filesystem::path ToPath(std::u16string_view fn);
bool FileExist(std::u16string_view fn);
bool FileDel(std::u16string_view fn);

// The Escape key's current state. False unless the program installs a probe.
using EscProbe = bool (*)();
bool EscPressed();
void SetEscProbe(EscProbe probe);  // nullptr restores the default (always false)

int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

// UTF-16 <-> UTF-8 for paths and messages (ill-formed sequences become U+FFFD).
std::string ToUtf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);
