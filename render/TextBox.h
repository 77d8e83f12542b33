// Where a text stands and how large it is drawn: its box from the record's start point and
// direction, its height, character width and spacing, and the picture's legible minimum.
#pragma once

#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "Shapes.h"

namespace render {

// Texts are drawn at their own size or, where that is less, kLegiblePx high at the picture's
// size, enlarged about their start point with width and spacing in proportion. A picture with
// more than kMostTexts texts (so many that legible ones would cover one another and the
// drawing) draws every text as a bar of its box at its own size, at least kBarPx high.
inline constexpr double kLegiblePx = 8;
inline constexpr double kBarPx = 1;
inline constexpr int64_t kMostTexts = 20000;

// A text's box in drawing units: the baseline from (x, y) along (c, s) (a unit vector), `length`
// long; `height` above it. A character outside the one-byte (half-width) range is a full cell of
// the character width, a one-byte one half a cell; the spacing falls between characters. A
// text without a height of its own has cells as wide as high.
struct TextBox {
    double x = 0, y = 0, c = 1, s = 0;
    double deg = 0;             // the baseline's angle, counter-clockwise
    double height = 0;          // 0: no size of its own
    double length = 0;          // at its own size
    double ems = 0;             // the text's width in font sizes of a typical sans-serif font
    double cellsPerHeight = 0;  // length for a height of 1 where height is 0
};

TextBox BoxOf(const TJwwEntText& e);
// A block's name beside its marker: a text without a size of its own.
TextBox NameBox(const TJwwEntBlk& e);
TextBox BoxOf(double x, double y, double dx, double dy, double mw, double mh, double md,
              std::u16string_view st);

// The box's height and length in pixels at s pixels per drawing unit, at least minPx high.
void SizeAt(const TextBox& b, double s, double minPx, double& heightPx, double& lengthPx);

// Adds the corners of the box drawn at s pixels per unit (s = 0: at the text's own size).
void GrowBox(Extent& x, const TextBox& b, double s, double minPx);

// The text as one element: its font size the box's height, its characters fitted to the box's
// length (textLength where the renderer knows it, a horizontal scale by the typical widths
// elsewhere), the angle at a millionth of a degree.
void TextElement(std::string& out, const View& v, const TextBox& b, double minPx, const char* cls,
                 int32_t rgb, std::u16string_view text);

// The text as a filled bar of its box, for pictures of very many texts.
void TextBar(std::string& d, const View& v, const TextBox& b, double minPx);

}  // namespace render
