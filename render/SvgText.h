// The pieces of SVG text the picture is made of: numbers, colours and escaped texts. They append
// to the output without allocating anything of their own and give the same bytes on every
// platform (no locale, no printf).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace render {

// A real with at most `decimals` digits after the point, trailing zeros dropped; "-0" is "0".
void AppendNum(std::string& out, double v, int decimals);

// ` name="v"`, v as AppendNum writes it.
void AppendAttr(std::string& out, const char* name, double v, int decimals);

// "#rrggbb" of a colour packed as red + green * 256 + blue * 65536.
void AppendColour(std::string& out, int32_t rgb);

// A text as XML character data or attribute value in UTF-8: &, <, > and " escaped; characters
// XML does not allow (controls other than tab, LF and CR; U+FFFE, U+FFFF) left out; a lone
// surrogate becomes U+FFFD.
void AppendEscaped(std::string& out, std::u16string_view s);

}  // namespace render
