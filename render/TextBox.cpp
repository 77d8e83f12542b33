/*
 * Turns a text's position, direction, cell sizes and characters into a box in drawing units, then
 * into pixels for an SVG element or a bar. BoxOf measures the characters once, and SizeAt applies
 * the pixel minimum to that box. Corners works from SizeAt, so extents and bars follow the same
 * enlargement rule as text elements.
 */
#include "TextBox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "SvgText.h"

namespace render {

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// One-byte characters of the code page: ASCII and the half-width katakana.
bool HalfWidth(char32_t ch) {
    return ch < 0x80 || (ch >= 0xFF61 && ch <= 0xFF9F);
}

// The four corners of the box at its pixel size, in drawing units, as x, y, x, y, ...
void Corners(const TextBox& b, double s, double minPx, double (&xy)[8]) {
    double h = b.height, l = b.length;  // at s = 0: the text's own size
    // Pixels are turned back into units, so the minimum enlarges the box itself: height 2 at s = 2
    // with minPx = 8 gives 8 px, hence 4 units.
    if (s > 0) {
        double hp = 0, lp = 0;
        SizeAt(b, s, minPx, hp, lp);
        h = hp / s;
        l = lp / s;
    }
    const double ux = b.c * l, uy = b.s * l, nx = -b.s * h, ny = b.c * h;
    const double pts[8] = {b.x,           b.y,           b.x + ux, b.y + uy,
                           b.x + ux + nx, b.y + uy + ny, b.x + nx, b.y + ny};
    std::copy(pts, pts + 8, xy);
}

}  // namespace

TextBox BoxOf(const TJwwEntText& e) {
    return BoxOf(e.x1, e.y1, e.x2, e.y2, e.mw, e.mh, e.md, e.st);
}

TextBox NameBox(const TJwwEntBlk& e) {
    return BoxOf(e.px, e.py, 1, 0, 0, 0, 0, e.nam);
}

TextBox BoxOf(double x, double y, double dx, double dy, double mw, double mh, double md,
              std::u16string_view st) {
    TextBox b;
    b.x = x;
    b.y = y;
    const double len = std::hypot(dx, dy);
    // A zero or non-finite direction keeps the defaults, a horizontal baseline.
    if (len > 0 && std::isfinite(len)) {
        b.c = dx / len;
        b.s = dy / len;
        b.deg = std::atan2(dy, dx) / kDeg;
    }
    b.height = mh > 0 ? mh : 0;
    const double cell = mw > 0 ? mw : b.height;
    const double gap = md > 0 ? md : 0;
    double cells = 0, n = 0;
    for (std::size_t i = 0; i < st.size(); ++i) {
        char32_t ch = st[i];
        // ch stays the high surrogate, which HalfWidth rejects, so the pair counts as one full
        // cell.
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < st.size()) ++i;  // a pair is one
        const bool half = HalfWidth(ch);
        cells += half ? 0.5 : 1;
        b.ems += half ? 0.55 : 1;
        ++n;
    }
    b.length = cells * cell + std::max(n - 1, 0.0) * gap;
    b.cellsPerHeight = cells;
    return b;
}

void SizeAt(const TextBox& b, double s, double minPx, double& heightPx, double& lengthPx) {
    if (b.height <= 0) {
        heightPx = minPx;
        lengthPx = b.cellsPerHeight * minPx;
        return;
    }
    const double own = b.height * s;
    // Needs s above 0, or the ratio is not finite. Height and length share k, which keeps the
    // proportions.
    const double k = own < minPx ? minPx / own : 1;
    heightPx = own * k;
    lengthPx = b.length * s * k;
}

void GrowBox(Extent& x, const TextBox& b, double s, double minPx) {
    double xy[8];
    Corners(b, s, minPx, xy);
    for (int k = 0; k < 8; k += 2) x.Add(xy[k], xy[k + 1]);
}

void TextElement(std::string& out, const View& v, const TextBox& b, double minPx, const char* cls,
                 int32_t rgb, std::u16string_view text) {
    double hp = 0, lp = 0;
    SizeAt(b, v.s, minPx, hp, lp);
    const double natural = b.ems * hp;
    // "AB" with 10 px height and cells and no spacing is 10 px long but 11 px by ems, so kx is
    // 10/11.
    const double kx = natural > 0 && lp > 0 ? lp / natural : 1;
    out += "<text class=\"";
    out += cls;
    out += "\" transform=\"translate(";
    Px(out, v.X(b.x));
    out += ' ';
    Px(out, v.Y(b.y));
    out += ')';
    if (b.deg != 0) {
        out += " rotate(";
        // SVG's y axis points down and its positive angles turn clockwise, hence the minus.
        AppendNum(out, -b.deg, 6);
        out += ')';
    }
    out += " scale(";
    AppendNum(out, kx, 4);
    out += " 1)\" font-size=\"";
    Px(out, hp);
    out += '"';
    // textLength applies before the scale above, so it takes natural, not lp.
    if (natural > 0) {
        out += " textLength=\"";
        Px(out, natural);
        out += '"';
    }
    out += " fill=\"";
    AppendColour(out, rgb);
    out += "\">";
    AppendEscaped(out, text);
    out += "</text>";
}

void TextBar(std::string& d, const View& v, const TextBox& b, double minPx) {
    double xy[8];
    Corners(b, v.s, minPx, xy);
    PolygonPath(d, v, xy, 4);
}

}  // namespace render
