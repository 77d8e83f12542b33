// How widths, line types and colours print: one rule each, in pixels of the picture at its own
// size, the same whatever the drawing's units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// A width w is a pen width in 1/100 mm. It is drawn kPenBasePx + kPenPxPerMm px per millimetre
// up to kPenKneeMm, and beyond that growing with the square root of the width (so that the
// widest pens stay within the picture). Strictly increasing over 0..30000: the standard pen
// series 0.13, 0.18, 0.25 ... 2.0 mm draws 1.25, 1.5, 1.85 ... 10.6 px, width 0 0.6 px.
inline constexpr double kPenBasePx = 0.6;
inline constexpr double kPenPxPerMm = 5;
inline constexpr double kPenKneeMm = 2;

// The stroke width in pixels of width w, w taken within 0..30000.
double PenPx(int32_t wid);

// The dash pattern of a line type at a stroke width, in pixels, as SVG's stroke-dasharray
// value ("" for a solid line). A dash unit is 2.5 px or the stroke width where that is more, so
// that the gaps stay open on thick lines (dashed lines are drawn with butt caps).
std::string DashArray(int32_t ltp, double strokePx);
// The same pattern's lengths as the picture writes them (in hundredths of a pixel).
std::vector<double> DashLengths(int32_t ltp, double strokePx);

// Colours as a print on white paper shows them: a colour whose contrast against white is below
// 3:1 is darkened (all three channels scaled alike) until it reaches it. Colours packed as red
// + green * 256 + blue * 65536. Integer arithmetic only, so every platform gives the same.
int32_t PrintColour(int32_t rgb);

// The highlight under what changes: a light yellow no drawing colour has after PrintColour
// (every drawing colour is dark enough for 3:1, the highlight is far lighter).
inline constexpr int32_t kHighlight = 0x00CCFF;  // red 255, green 204, blue 0

}  // namespace render
