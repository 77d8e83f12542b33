#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "LineStyles.h"
#include "SvgText.h"

namespace render {

namespace {

constexpr double kDeg = std::numbers::pi / 180;

bool Sane(std::initializer_list<double> vs) {
    for (double v : vs) {
        if (!std::isfinite(v) || std::fabs(v) > kHuge) return false;
    }
    return true;
}

double X(const Frame& f, double x) {
    return x + f.dx;
}
double Y(const Frame& f, double y) {
    return f.dy - y;
}

void Num(std::string& out, const Frame& f, double v) {
    AppendNum(out, v, f.decimals);
}

void Attr(std::string& out, const Frame& f, const char* name, double v) {
    AppendAttr(out, name, v, f.decimals);
}

void Point(std::string& out, const Frame& f, double x, double y) {
    Num(out, f, X(f, x));
    out += ' ';
    Num(out, f, Y(f, y));
}

// `<tag class="cls tN"`, the line type's class only where it has a dash pattern.
void Open(std::string& out, const char* tag, const char* cls, int32_t ltp) {
    out += '<';
    out += tag;
    out += " class=\"";
    out += cls;
    if (!DashPattern(ltp).empty()) {
        out += " t";
        AppendNum(out, ltp, 0);
    }
    out += '"';
}

void StrokeAttrs(std::string& out, const Frame& f, const Stroke& s) {
    out += " stroke=\"";
    AppendColour(out, s.rgb);
    out += '"';
    Attr(out, f, "stroke-width", s.width);
    if (std::string_view(s.cls) == "halo") out += " stroke-opacity=\"0.45\"";
}

void Fill(std::string& out, int32_t rgb) {
    out += " fill=\"";
    AppendColour(out, rgb);
    out += '"';
}

// A filled path: its opening up to the path data, the closing after it.
void OpenFilled(std::string& out, const char* cls) {
    out += "<path class=\"";
    out += cls;
    out += "\" d=\"";
}

void CloseFilled(std::string& out, int32_t rgb, const char* attrs) {
    out += " Z\"";
    out += attrs;
    Fill(out, rgb);
    out += "/>";
}

// The path data of a polygon through corners given as x, y, x, y, ...
void Corners(std::string& out, const Frame& f, std::initializer_list<double> xy) {
    const double* p = xy.begin();
    for (std::size_t k = 0; k + 1 < xy.size(); k += 2) {
        out += k == 0 ? "M" : " L";
        Point(out, f, p[k], p[k + 1]);
    }
}

int32_t Screen(const TJwwEntAttr& att) {
    return TJGdata::GetColorDisp(att.Col);
}

// A point of the ellipse with centre (cx, cy), radius r along its axis, flatness he (the ratio
// of the other radius to r) and tilt ka in degrees, at the angle t in degrees measured around
// the unflattened circle.
void OnEllipse(double cx, double cy, double r, double he, double ka, double t, double& x,
               double& y) {
    const double c = std::cos(t * kDeg), s = std::sin(t * kDeg);
    const double ck = std::cos(ka * kDeg), sk = std::sin(ka * kDeg);
    x = cx + r * c * ck - r * he * s * sk;
    y = cy + r * c * sk + r * he * s * ck;
}

// The path of the elliptical arc from angle sa through span degrees (counter-clockwise when
// positive), starting with a move to its first point unless `joined`. A span of a full turn or
// more draws the whole ellipse.
void EllipseArc(std::string& out, const Frame& f, double cx, double cy, double r, double he,
                double ka, double sa, double span, bool joined) {
    const bool full = std::fabs(span) >= 360;
    double x = 0, y = 0;
    OnEllipse(cx, cy, r, he, ka, sa, x, y);
    out += joined ? " L" : "M";
    Point(out, f, x, y);
    // Counter-clockwise with y up is SVG's negative direction; a negative flatness mirrors it.
    const bool sweep = (span > 0) != (he > 0);
    const int pieces = full ? 2 : 1;
    const double step = full ? (span > 0 ? 180 : -180) : span;
    for (int k = 1; k <= pieces; ++k) {
        out += " A";
        Num(out, f, std::fabs(r));
        out += ' ';
        Num(out, f, std::fabs(r * he));
        out += ' ';
        Num(out, f, -ka);
        out += std::fabs(step) > 180 ? " 1 " : " 0 ";
        out += sweep ? "1 " : "0 ";
        OnEllipse(cx, cy, r, he, ka, sa + step * k, x, y);
        Point(out, f, x, y);
    }
}

// Angle in degrees from an arc record's start and end angles: counter-clockwise from sa to ea;
// equal angles draw the whole ellipse.
double ArcSpan(double sa, double ea) {
    double span = std::fmod(ea - sa, 360.0);
    if (span <= 0) span += 360;
    return span;
}

void GrowEllipse(Extent& x, double cx, double cy, double r, double he) {
    const double rr = std::max(std::fabs(r), std::fabs(r * he));
    x.Add(cx - rr, cy - rr);
    x.Add(cx + rr, cy + rr);
}

// The text of a text record: its baseline starts at (x1, y1) and runs along (x2, y2).
void TextElement(std::string& out, const Frame& f, const char* cls, const TJwwEntText& e) {
    const double h = e.mh > 0 ? std::max(e.mh, 2 * f.minStroke) : 4 * f.minStroke;
    const double deg = (e.x2 == 0 && e.y2 == 0) ? 0 : std::atan2(e.y2, e.x2) / kDeg;
    out += "<text class=\"";
    out += cls;
    out += '"';
    Attr(out, f, "x", X(f, e.x1));
    Attr(out, f, "y", Y(f, e.y1));
    Attr(out, f, "font-size", h);
    Fill(out, Screen(e.att));
    if (deg != 0) {
        out += " transform=\"rotate(";
        Num(out, f, -deg);
        out += ' ';
        Point(out, f, e.x1, e.y1);
        out += ")\"";
    }
    out += '>';
    AppendEscaped(out, e.st);
    out += "</text>";
}

void LineElement(std::string& out, const Frame& f, const TJwwEntLine& e, const Stroke& s) {
    Open(out, "line", s.cls, s.ltp);
    Attr(out, f, "x1", X(f, e.x1));
    Attr(out, f, "y1", Y(f, e.y1));
    Attr(out, f, "x2", X(f, e.x2));
    Attr(out, f, "y2", Y(f, e.y2));
    StrokeAttrs(out, f, s);
    out += "/>";
}

}  // namespace

void Extent::Add(double x, double y) {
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

double StrokeWidth(const Frame& f, int32_t wid) {
    const double w = std::clamp(wid, 0, 30000);
    const double magnified = std::min(w / 100 * kWidthPxPerMm, kMagnifiedMaxPx) * f.px;
    return std::max({w / 100, magnified, f.minStroke});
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
    return Sane({e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka}) && std::fabs(e.cr * e.he) <= kHuge;
}
bool Fits(const TJwwEntText& e) {
    return Sane({e.x1, e.y1, e.x2, e.y2, e.mh});
}
bool Fits(const TJwwEntPnt& e) {
    return Sane({e.px, e.py});
}
bool Fits(const TJwwEntMark& e) {
    return Sane({e.px, e.py, e.bai, e.ang});
}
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

void Draw(std::string& out, const Frame& f, const TJwwEntLine& e, const Stroke& s) {
    LineElement(out, f, e, s);
}

void Draw(std::string& out, const Frame& f, const TJwwEntCircle& e, const Stroke& s) {
    Open(out, "circle", s.cls, s.ltp);
    Attr(out, f, "cx", X(f, e.cx));
    Attr(out, f, "cy", Y(f, e.cy));
    Attr(out, f, "r", std::fabs(e.cr));
    StrokeAttrs(out, f, s);
    out += "/>";
}

void Draw(std::string& out, const Frame& f, const TJwwEntArc& e, const Stroke& s) {
    Open(out, "path", s.cls, s.ltp);
    out += " d=\"";
    EllipseArc(out, f, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, ArcSpan(e.sa, e.ea), false);
    out += '"';
    StrokeAttrs(out, f, s);
    out += "/>";
}

void Draw(std::string& out, const Frame& f, const TJwwEntText& e) {
    TextElement(out, f, "text", e);
}

void Draw(std::string& out, const Frame& f, const TJwwEntPnt& e) {
    out += "<circle class=\"point\"";
    Attr(out, f, "cx", X(f, e.px));
    Attr(out, f, "cy", Y(f, e.py));
    Attr(out, f, "r", 2 * f.minStroke);
    Fill(out, Screen(e.att));
    out += "/>";
}

void Draw(std::string& out, const Frame& f, const TJwwEntMark& e) {
    // A cross of 8 px times the mark's scale (taken within 1/4 to 8), turned by its angle.
    const double bai = e.bai == 0 ? 1 : std::clamp(std::fabs(e.bai), 0.25, 8.0);
    const double r = 4 * f.px * bai;
    const double c = std::cos(e.ang * kDeg) * r, s = std::sin(e.ang * kDeg) * r;
    out += "<path class=\"mark\" d=\"M";
    Point(out, f, e.px - c, e.py - s);
    out += " L";
    Point(out, f, e.px + c, e.py + s);
    out += " M";
    Point(out, f, e.px + s, e.py - c);
    out += " L";
    Point(out, f, e.px - s, e.py + c);
    out += '"';
    StrokeAttrs(out, f, {"mark", Screen(e.att), StrokeWidth(f, e.att.Wid), 0});
    out += "/>";
}

void Draw(std::string& out, const Frame& f, const TJwwEntDim& e) {
    out += "<g class=\"dim\">";
    LineElement(out, f, e.lin,
                {"dimline", Screen(e.lin.att), StrokeWidth(f, e.lin.att.Wid), e.lin.att.Ltp});
    TextElement(out, f, "dimtext", e.txt);
    out += "</g>";
}

void Draw(std::string& out, const Frame& f, const TJwwEntBlk& e) {
    // A square of 6 px with its diagonals at the insertion point, the block's name beside it.
    const double h = 3 * f.px;
    out += "<g class=\"block\"><path d=\"M";
    Point(out, f, e.px - h, e.py - h);
    out += " H";
    Num(out, f, X(f, e.px + h));
    out += " V";
    Num(out, f, Y(f, e.py + h));
    out += " H";
    Num(out, f, X(f, e.px - h));
    out += " Z L";
    Point(out, f, e.px + h, e.py - h);
    out += " M";
    Point(out, f, e.px - h, e.py - h);
    out += " L";
    Point(out, f, e.px + h, e.py + h);
    out += '"';
    StrokeAttrs(out, f, {"block", Screen(e.att), f.minStroke, 0});
    out += "/><text";
    Attr(out, f, "x", X(f, e.px) + 2 * h);
    Attr(out, f, "y", Y(f, e.py) - 2 * h);
    Attr(out, f, "font-size", 11 * f.px);
    Fill(out, Screen(e.att));
    out += '>';
    AppendEscaped(out, e.nam);
    out += "</text></g>";
}

void Draw(std::string& out, const Frame& f, const TJwwEntSld2& e) {
    // Two corners: a band along the line between them, as wide as the solid's width.
    const TJwwEntLine along{e.att, 0, e.x1, e.y1, e.x2, e.y2};
    LineElement(out, f, along,
                {"solid2", SolidColour(e.att, e.Color), StrokeWidth(f, e.att.Wid), 0});
}

void Draw(std::string& out, const Frame& f, const TJwwEntSld3& e) {
    OpenFilled(out, "solid3");
    Corners(out, f, {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3});
    CloseFilled(out, SolidColour(e.att, e.Color), "");
}

void Draw(std::string& out, const Frame& f, const TJwwEntSld4& e) {
    OpenFilled(out, "solid4");
    Corners(out, f, {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4});
    CloseFilled(out, SolidColour(e.att, e.Color), "");
}

void Draw(std::string& out, const Frame& f, const TJwwEntSldC& e, const char* cls) {
    // The elliptical arc from sa through da degrees, closed to its centre (a sector); with the
    // flag 5 closed by its chord instead. A full turn fills the whole ellipse.
    OpenFilled(out, cls);
    const bool whole = std::fabs(e.da) >= 360;
    if (e.fl == 5 || whole) {
        EllipseArc(out, f, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, false);
    } else {
        out += 'M';
        Point(out, f, e.cx, e.cy);
        EllipseArc(out, f, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, true);
    }
    CloseFilled(out, SolidColour(e.att, e.Color), "");
}

void Draw(std::string& out, const Frame& f, const TJwwEntSldD& e, const char* cls) {
    // The ring between the radii ri and r over the arc from sa through da degrees.
    OpenFilled(out, cls);
    if (std::fabs(e.da) >= 360) {
        EllipseArc(out, f, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, 360, false);
        out += " Z ";
        EllipseArc(out, f, e.cx, e.cy, e.ri, e.he, e.ka, e.sa, 360, false);
    } else {
        EllipseArc(out, f, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, false);
        EllipseArc(out, f, e.cx, e.cy, e.ri, e.he, e.ka, e.sa + e.da, -e.da, true);
    }
    CloseFilled(out, SolidColour(e.att, e.Color), " fill-rule=\"evenodd\"");
}

void Label(std::string& out, double x, double y, double height, int32_t rgb,
           std::u16string_view text, const Frame& f) {
    out += "<text";
    Attr(out, f, "x", x);
    Attr(out, f, "y", y);
    Attr(out, f, "font-size", height * f.px);
    Fill(out, rgb);
    out += '>';
    AppendEscaped(out, text);
    out += "</text>";
}

}  // namespace render
