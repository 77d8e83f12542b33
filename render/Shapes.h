// Each entity kind as SVG path data in pixels of the picture: whether it can be drawn, where it
// lies in the drawing, and its outline.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "JwwGaibu.h"

namespace render {

// Coordinates and sizes beyond this (or not finite) leave an entity out of the picture.
inline constexpr double kHuge = 1e9;

// The smallest box around the points added so far.
struct Extent {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty = true;
    void Add(double x, double y);
    void Add(const Extent& e);
};

// Where a panel draws: the drawing's (x, y) is the picture's pixel (left + (x - x0) * s,
// top + (y0 - y) * s), y up as in the drawing. Every number of the picture is a pixel figure
// with two decimals, whatever the drawing's extent.
struct View {
    double x0 = 0, y0 = 0;  // the drawing's point at the panel's top left corner
    double s = 1;           // pixels per drawing unit
    double left = 0, top = 0;
    double X(double x) const { return left + (x - x0) * s; }
    double Y(double y) const { return top + (y0 - y) * s; }
};

// A pixel figure as the picture writes it: two decimals, trailing zeros dropped.
void Px(std::string& out, double v);

// The screen colour of a solid: its own RGB colour with colour number 10, else its number's.
int32_t SolidColour(const TJwwEntAttr& att, int32_t color);

// Fits(e): every number the entity is drawn with is finite and within kHuge. Grow adds the
// points that bound the entity (a text's box is the picture's business: see TextBox.h).
bool Fits(const TJwwEntLine& e);
bool Fits(const TJwwEntCircle& e);
bool Fits(const TJwwEntArc& e);
bool Fits(const TJwwEntText& e);
bool Fits(const TJwwEntPnt& e);
bool Fits(const TJwwEntMark& e);
bool Fits(const TJwwEntDim& e);
bool Fits(const TJwwEntBlk& e);
bool Fits(const TJwwEntSld2& e);
bool Fits(const TJwwEntSld3& e);
bool Fits(const TJwwEntSld4& e);
bool Fits(const TJwwEntSldC& e);
bool Fits(const TJwwEntSldD& e);

void Grow(Extent& x, const TJwwEntLine& e);
void Grow(Extent& x, const TJwwEntCircle& e);
void Grow(Extent& x, const TJwwEntArc& e);
void Grow(Extent& x, const TJwwEntText& e);
void Grow(Extent& x, const TJwwEntPnt& e);
void Grow(Extent& x, const TJwwEntMark& e);
void Grow(Extent& x, const TJwwEntDim& e);
void Grow(Extent& x, const TJwwEntBlk& e);
void Grow(Extent& x, const TJwwEntSld2& e);
void Grow(Extent& x, const TJwwEntSld3& e);
void Grow(Extent& x, const TJwwEntSld4& e);
void Grow(Extent& x, const TJwwEntSldC& e);
void Grow(Extent& x, const TJwwEntSldD& e);

// Subpaths appended to a path's data, each starting with its own move. A circle is two half
// turns; an arc of more than half a turn two halves, so that no arc command has its start and
// end at one point (which SVG would drop).
void LinePath(std::string& d, const View& v, double x1, double y1, double x2, double y2);
void CirclePath(std::string& d, const View& v, double cx, double cy, double r);
void ArcPath(std::string& d, const View& v, const TJwwEntArc& e);
// An arc record's sweep in degrees: counter-clockwise from sa to ea; equal angles a whole turn.
double ArcSpan(double sa, double ea);
// A filled polygon through corners x, y, x, y, ..., always turning the same way so that the
// polygons of one path add up under the nonzero rule.
void PolygonPath(std::string& d, const View& v, const double* xy, int corners);
// A point's dot: a radius of kDotPx.
inline constexpr double kDotPx = 1.5;
void DotPath(std::string& d, const View& v, double x, double y, double r);
// A cross of 8 px times the mark's scale (taken within 1/4 to 8), turned by its angle: arms of
// MarkArmPx each way.
double MarkArmPx(const TJwwEntMark& e);
void MarkPath(std::string& d, const View& v, const TJwwEntMark& e);
// A square of twice kBlockHalfPx with its diagonals at a block's insertion point.
inline constexpr double kBlockHalfPx = 3;
void BlockPath(std::string& d, const View& v, const TJwwEntBlk& e);

// "sc" and "se" solids (circular): sectors, with the flag 5 closed by their chord; "so" and "sg"
// solids (rings): the ring between the two radii. One whole path element each.
void SectorElement(std::string& out, const View& v, const TJwwEntSldC& e, const char* cls,
                   int32_t rgb);
void RingElement(std::string& out, const View& v, const TJwwEntSldD& e, const char* cls,
                 int32_t rgb);

// A text element at the picture's own pixels (titles, legend).
void Label(std::string& out, double x, double y, double height, int32_t rgb,
           std::u16string_view text);

}  // namespace render
