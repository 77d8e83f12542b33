/*
 * Turns drawing entities into SVG path data and whole elements, appended to a string the caller
 * owns. A caller asks Fits first, then gathers bounds with Grow to settle a View, and then draws
 * through that View; the drawing functions don't repeat the Fits test. Arcs, circles, sectors and
 * rings meet in EllipseArc, and path coordinates are written by Px. Nothing is kept between calls,
 * so only the order of appending matters.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "SvgText.h"

namespace render {

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// The finiteness test can't be folded into the size test: NaN compares false with kHuge and would
// pass. A value of exactly kHuge is accepted.
bool Sane(std::initializer_list<double> vs) {
    for (double v : vs) {
        if (!std::isfinite(v) || std::fabs(v) > kHuge) return false;
    }
    return true;
}

void Point(std::string& d, const View& v, double x, double y) {
    Px(d, v.X(x));
    d += ' ';
    Px(d, v.Y(y));
}

// A point of the ellipse with centre (cx, cy), radius r along its axis, flatness he (the ratio
// of the other radius to r) and tilt ka in degrees, at the angle t in degrees measured around
// the unflattened circle.
void OnEllipse(double cx, double cy, double r, double he, double ka, double t, double& x,
               double& y) {
    // The point is flattened first, then tilted, then moved to the centre. With r 10, he 0.5 and
    // ka 90, t 0 gives (cx, cy + 10) and t 90 gives (cx - 5, cy).
    const double c = std::cos(t * kDeg), s = std::sin(t * kDeg);
    const double ck = std::cos(ka * kDeg), sk = std::sin(ka * kDeg);
    x = cx + r * c * ck - r * he * s * sk;
    y = cy + r * c * sk + r * he * s * ck;
}

// The elliptical arc from angle sa through span degrees (counter-clockwise when positive),
// starting with a move to its first point unless `joined`. More than half a turn is drawn as
// two halves; a full turn or more is the whole ellipse.
void EllipseArc(std::string& d, const View& v, double cx, double cy, double r, double he, double ka,
                double sa, double span, bool joined) {
    // Solids pass their sweep as stored, so it may exceed a turn. The clamp keeps each piece below
    // within 180 degrees.
    span = std::clamp(span, -360.0, 360.0);
    double x = 0, y = 0;
    OnEllipse(cx, cy, r, he, ka, sa, x, y);
    d += joined ? "L" : "M";
    Point(d, v, x, y);
    // Counter-clockwise with y up is SVG's negative direction; a negative flatness mirrors it.
    const bool sweep = (span > 0) != (he > 0);
    // A span of 270 becomes two arcs of 135, while exactly 180 stays one arc, whose side the sweep
    // flag decides.
    const int pieces = std::fabs(span) > 180 ? 2 : 1;
    const double step = span / pieces;
    std::string from, to;
    // Points are compared as written, after rounding, because the printed coordinates decide
    // whether an arc has any length.
    Point(from, v, x, y);
    for (int k = 1; k <= pieces; ++k) {
        OnEllipse(cx, cy, r, he, ka, sa + step * k, x, y);
        to.clear();
        Point(to, v, x, y);
        if (to == from) {
            // An arc within a hundredth of a pixel: SVG would drop it, a line of no length
            // shows as a dot under round caps.
            d += 'L';
            d += to;
            continue;
        }
        d += 'A';
        // A negative r turns the points half round the centre without changing their direction, so
        // only the written radius drops its sign.
        Px(d, std::fabs(r) * v.s);
        d += ' ';
        Px(d, std::fabs(r * he) * v.s);
        d += ' ';
        // The tilt changes sign because y points up in the drawing and down in the picture.
        AppendNum(d, -ka, 6);
        // The first flag, large-arc, can stay 0 since no piece is longer than half a turn; the
        // second is the sweep.
        d += sweep ? " 0 1 " : " 0 0 ";
        d += to;
        from.swap(to);
    }
}

// Adds the square of the larger radius about the centre, which holds the ellipse at every tilt and
// for every part of it. It can be roomier than the shape: r 10 with he 0.5 still adds 10 each way.
void GrowEllipse(Extent& x, double cx, double cy, double r, double he) {
    const double rr = std::max(std::fabs(r), std::fabs(r * he));
    x.Add(cx - rr, cy - rr);
    x.Add(cx + rr, cy + rr);
}

// Leaves the element open inside its d attribute; the caller appends the path data and then the
// closing quote and tag.
void OpenFilled(std::string& out, const char* cls, int32_t rgb) {
    out += "<path class=\"";
    out += cls;
    out += "\" fill=\"";
    AppendColour(out, rgb);
    out += "\" d=\"";
}

}  // namespace

// The result lies above 0 and up to 360. From 350 to 10, fmod gives -340, hence 20; from 10 to 350
// it gives 340; equal angles give 0, hence 360.
double ArcSpan(double sa, double ea) {
    double span = std::fmod(ea - sa, 360.0);
    if (span <= 0) span += 360;
    return span;
}

void Px(std::string& out, double v) {
    // The hundredths as a whole number: the picture's most frequent step, a few times faster
    // than the general conversion, and the same on every platform.
    if (!std::isfinite(v) || std::fabs(v) > 1e13) v = 0;
    // The bound above keeps n within 1e15, which int64_t holds easily. Rounding comes before the
    // sign test, so -0.001 is written as 0 and not as -0.
    int64_t n = std::llround(v * 100);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    // Filled from the back. The longest figure is 16 digits and a point, since the sign has
    // already gone to out.
    char buf[24];
    char* end = buf + sizeof buf;
    char* p = end;
    const int64_t frac = n % 100;
    if (frac != 0) {
        // The last decimal is dropped when it is zero: 12.5 has frac 50 and gives .5, while 12.05
        // has frac 5 and gives .05.
        if (frac % 10 != 0) *--p = static_cast<char>('0' + frac % 10);
        *--p = static_cast<char>('0' + frac / 10);
        *--p = '.';
    }
    int64_t whole = n / 100;
    // Runs at least once, so that 0.05 keeps its leading zero.
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    out.append(p, end);
}

void Extent::Add(double x, double y) {
    // The first point sets both corners; otherwise the default zeros would pull the drawing's
    // origin into the box.
    if (empty) {
        x1 = x2 = x;
        y1 = y2 = y;
        empty = false;
        return;
    }
    x1 = std::min(x1, x);
    x2 = std::max(x2, x);
    y1 = std::min(y1, y);
    y2 = std::max(y2, y);
}

void Extent::Add(const Extent& e) {
    // An empty extent still holds zeros, which must not count as a point. For the others two
    // opposite corners are enough.
    if (e.empty) return;
    Add(e.x1, e.y1);
    Add(e.x2, e.y2);
}

int32_t SolidColour(const TJwwEntAttr& att, int32_t color) {
    return att.Col == 10 ? color : TJGdata::GetColorDisp(att.Col);
}

bool Fits(const TJwwEntLine& e) {
    return Sane({e.x1, e.y1, e.x2, e.y2});
}
bool Fits(const TJwwEntCircle& e) {
    return Sane({e.cx, e.cy, e.cr});
}
bool Fits(const TJwwEntArc& e) {
    // The product needs its own test: cr and he may each be within kHuge while the second radius
    // is far beyond it.
    return Sane({e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka}) && std::fabs(e.cr * e.he) <= kHuge;
}
bool Fits(const TJwwEntText& e) {
    // Also bounds the length of the whole row, taken as character width plus spacing for each unit
    // of the string.
    return Sane({e.x1, e.y1, e.x2, e.y2, e.mh, e.mw, e.md}) &&
           std::fabs(e.mw + e.md) * static_cast<double>(e.st.size()) <= kHuge;
}
bool Fits(const TJwwEntPnt& e) {
    return Sane({e.px, e.py});
}
bool Fits(const TJwwEntMark& e) {
    return Sane({e.px, e.py, e.bai, e.ang});
}
// Line and text stand or fall together: one bad number in either leaves out the whole dimension.
bool Fits(const TJwwEntDim& e) {
    return Fits(e.lin) && Fits(e.txt);
}
bool Fits(const TJwwEntBlk& e) {
    return Sane({e.px, e.py});
}
bool Fits(const TJwwEntSld2& e) {
    return Sane({e.x1, e.y1, e.x2, e.y2});
}
bool Fits(const TJwwEntSld3& e) {
    return Sane({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3});
}
bool Fits(const TJwwEntSld4& e) {
    return Sane({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4});
}
bool Fits(const TJwwEntSldC& e) {
    return Sane({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da}) && std::fabs(e.cr * e.he) <= kHuge;
}
bool Fits(const TJwwEntSldD& e) {
    return Sane({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri}) &&
           std::fabs(e.cr * e.he) <= kHuge && std::fabs(e.ri * e.he) <= kHuge;
}

void Grow(Extent& x, const TJwwEntLine& e) {
    x.Add(e.x1, e.y1);
    x.Add(e.x2, e.y2);
}
void Grow(Extent& x, const TJwwEntCircle& e) {
    GrowEllipse(x, e.cx, e.cy, e.cr, 1);
}
void Grow(Extent& x, const TJwwEntArc& e) {
    GrowEllipse(x, e.cx, e.cy, e.cr, e.he);
}
void Grow(Extent& x, const TJwwEntText& e) {
    x.Add(e.x1, e.y1);
}
void Grow(Extent& x, const TJwwEntPnt& e) {
    x.Add(e.px, e.py);
}
// Only the centre counts, because the arms have a size in pixels and the scale isn't settled when
// extents are gathered.
void Grow(Extent& x, const TJwwEntMark& e) {
    x.Add(e.px, e.py);
}
void Grow(Extent& x, const TJwwEntDim& e) {
    Grow(x, e.lin);
    Grow(x, e.txt);
}
void Grow(Extent& x, const TJwwEntBlk& e) {
    x.Add(e.px, e.py);
}
void Grow(Extent& x, const TJwwEntSld2& e) {
    x.Add(e.x1, e.y1);
    x.Add(e.x2, e.y2);
}
void Grow(Extent& x, const TJwwEntSld3& e) {
    x.Add(e.x1, e.y1);
    x.Add(e.x2, e.y2);
    x.Add(e.x3, e.y3);
}
void Grow(Extent& x, const TJwwEntSld4& e) {
    x.Add(e.x1, e.y1);
    x.Add(e.x2, e.y2);
    x.Add(e.x3, e.y3);
    x.Add(e.x4, e.y4);
}
void Grow(Extent& x, const TJwwEntSldC& e) {
    GrowEllipse(x, e.cx, e.cy, e.cr, e.he);
}
void Grow(Extent& x, const TJwwEntSldD& e) {
    GrowEllipse(x, e.cx, e.cy, e.cr, e.he);
}

void LinePath(std::string& d, const View& v, double x1, double y1, double x2, double y2) {
    d += 'M';
    Point(d, v, x1, y1);
    d += 'L';
    Point(d, v, x2, y2);
}

void CirclePath(std::string& d, const View& v, double cx, double cy, double r) {
    EllipseArc(d, v, cx, cy, std::fabs(r), 1, 0, 0, 360, false);
}

void ArcPath(std::string& d, const View& v, const TJwwEntArc& e) {
    EllipseArc(d, v, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, ArcSpan(e.sa, e.ea), false);
}

void PolygonPath(std::string& d, const View& v, const double* xy, int corners) {
    double area = 0;
    for (int k = 0; k < corners; ++k) {
        const int n = (k + 1) % corners;
        // Sums to twice the signed area, positive for counter-clockwise corners; xy must hold two
        // numbers for each corner.
        area += xy[2 * k] * xy[2 * n + 1] - xy[2 * n] * xy[2 * k + 1];
    }
    // Counter-clockwise in the drawing; a clockwise polygon is walked backwards.
    for (int i = 0; i < corners; ++i) {
        // Walking backwards still starts at corner 0: three corners come as 0, 2, 1. A polygon of
        // zero area keeps its given order.
        const int k = area >= 0 ? i : (corners - i) % corners;
        d += i == 0 ? 'M' : 'L';
        Point(d, v, xy[2 * k], xy[2 * k + 1]);
    }
    d += 'Z';
}

// Starts at the left edge and goes across and back in two relative half circles; r is in pixels
// and isn't scaled by the view. Both halves turn the same way, as in every dot, so overlapping
// dots of one path don't cancel out.
void DotPath(std::string& d, const View& v, double x, double y, double r) {
    d += 'M';
    Px(d, v.X(x) - r);
    d += ' ';
    Px(d, v.Y(y));
    d += 'a';
    Px(d, r);
    d += ' ';
    Px(d, r);
    d += " 0 0 0 ";
    Px(d, 2 * r);
    d += " 0a";
    Px(d, r);
    d += ' ';
    Px(d, r);
    d += " 0 0 0 ";
    Px(d, -2 * r);
    d += " 0Z";
}

double MarkArmPx(const TJwwEntMark& e) {
    // A scale of 0 counts as 1 and a negative one by its size: 0 gives arms of 4 px, 0.1 gives 1
    // px and 20 gives 32 px.
    const double bai = e.bai == 0 ? 1 : std::clamp(std::fabs(e.bai), 0.25, 8.0);
    return 4 * bai;
}

void MarkPath(std::string& d, const View& v, const TJwwEntMark& e) {
    // Converted to drawing units because LinePath scales by v.s again, so the arms come out in
    // pixels at any scale; v.s must not be 0.
    const double r = MarkArmPx(e) / v.s;
    const double c = std::cos(e.ang * kDeg) * r, s = std::sin(e.ang * kDeg) * r;
    LinePath(d, v, e.px - c, e.py - s, e.px + c, e.py + s);
    // The same arm turned by 90 degrees.
    LinePath(d, v, e.px + s, e.py - c, e.px - s, e.py + c);
}

// A closed square, then each diagonal as its own subpath from an upper corner. Only the insertion
// point goes through the view, so the marker keeps its size at every scale.
void BlockPath(std::string& d, const View& v, const TJwwEntBlk& e) {
    const double h = kBlockHalfPx;
    const double x = v.X(e.px), y = v.Y(e.py);
    d += 'M';
    Px(d, x - h);
    d += ' ';
    Px(d, y - h);
    d += 'h';
    Px(d, 2 * h);
    d += 'v';
    Px(d, 2 * h);
    d += 'h';
    Px(d, -2 * h);
    d += "ZM";
    Px(d, x - h);
    d += ' ';
    Px(d, y - h);
    d += 'l';
    Px(d, 2 * h);
    d += ' ';
    Px(d, 2 * h);
    d += 'M';
    Px(d, x + h);
    d += ' ';
    Px(d, y - h);
    d += 'l';
    Px(d, -2 * h);
    d += ' ';
    Px(d, 2 * h);
}

void SectorElement(std::string& out, const View& v, const TJwwEntSldC& e, const char* cls,
                   int32_t rgb) {
    // The elliptical arc from sa through da degrees, closed to its centre; with the flag 5
    // closed by its chord instead. A full turn fills the whole ellipse.
    OpenFilled(out, cls, rgb);
    // Without the centre as first point, the closing Z draws the chord, or nothing more on a full
    // ellipse.
    if (e.fl == 5 || std::fabs(e.da) >= 360) {
        EllipseArc(out, v, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, false);
    } else {
        out += 'M';
        Point(out, v, e.cx, e.cy);
        // Joined, so the arc begins with a line from the centre and Z returns there.
        EllipseArc(out, v, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, true);
    }
    out += "Z\"/>";
}

void RingElement(std::string& out, const View& v, const TJwwEntSldD& e, const char* cls,
                 int32_t rgb) {
    OpenFilled(out, cls, rgb);
    if (std::fabs(e.da) >= 360) {
        // Two closed ellipses, of which the even-odd rule leaves the inner one unfilled although
        // both turn the same way.
        EllipseArc(out, v, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, 360, false);
        out += 'Z';
        EllipseArc(out, v, e.cx, e.cy, e.ri, e.he, e.ka, e.sa, 360, false);
    } else {
        EllipseArc(out, v, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, false);
        // Runs back along the inner radius: with sa 0 and da 90 the outer arc goes from 0 to 90, a
        // line leads inward at 90, the inner arc returns to 0 and Z closes the side.
        EllipseArc(out, v, e.cx, e.cy, e.ri, e.he, e.ka, e.sa + e.da, -e.da, true);
    }
    out += "Z\" fill-rule=\"evenodd\"/>";
}

void Label(std::string& out, double x, double y, double height, int32_t rgb,
           std::u16string_view text) {
    out += "<text";
    AppendAttr(out, "x", x, 2);
    AppendAttr(out, "y", y, 2);
    AppendAttr(out, "font-size", height, 2);
    out += " fill=\"";
    AppendColour(out, rgb);
    out += "\">";
    AppendEscaped(out, text);
    out += "</text>";
}

}  // namespace render
