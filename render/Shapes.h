// Each entity kind as SVG elements: whether it can be drawn, where it lies, and its element.
#pragma once

#include <cstdint>
#include <string>

#include "JwwGaibu.h"

namespace render {

// Coordinates and sizes beyond this (or not finite) leave an entity out of the picture.
inline constexpr double kHuge = 1e9;

// The smallest box around the points added so far.
struct Extent {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty = true;
    void Add(double x, double y);
};

// Where and at what resolution a panel draws: the drawing's (x, y) is the picture's
// (x + dx, dy - y), so y points up as in the drawing.
struct Frame {
    double dx = 0, dy = 0;
    double px = 1;         // picture units per pixel
    double minStroke = 1;  // thinnest stroke, so that width 0 still shows
    int decimals = 2;      // digits after the point, a hundredth of a pixel
};

// How a stroked element is painted: its class (the entity kind, or "halo"), colour as
// red + green * 256 + blue * 65536, stroke width in picture units and line type (for the dash
// pattern; 0 for none).
struct Stroke {
    const char* cls;
    int32_t rgb;
    double width;
    int32_t ltp;
};

// How line widths are drawn. True to scale, a width w (the exchange file's unit, 1/100 mm) is
// w / 100 units. Where a millimetre is less than 4 px of the picture, widths would hardly
// differ, so they are magnified to 4 px per millimetre, but to no more than 12 px; and no stroke
// is thinner than 0.75 px, so that width 0 still shows.
inline constexpr double kWidthPxPerMm = 4;
inline constexpr double kMagnifiedMaxPx = 12;
inline constexpr double kMinStrokePx = 0.75;

// The stroke width of a line width by the rule above, w taken within 0..30000.
double StrokeWidth(const Frame& f, int32_t wid);

// The screen colour of a solid: its own RGB colour with colour number 10, else its number's.
int32_t SolidColour(const TJwwEntAttr& att, int32_t color);

// Fits(e): every number the entity is drawn with is finite and within kHuge. Grow adds the
// points that bound the entity. Draw appends its element (a group for a dimension and for a
// block). For lines, circles and arcs the stroke comes from the caller, who knows which width
// to show and whether the entity is a halo.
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

void Draw(std::string& out, const Frame& f, const TJwwEntLine& e, const Stroke& s);
void Draw(std::string& out, const Frame& f, const TJwwEntCircle& e, const Stroke& s);
void Draw(std::string& out, const Frame& f, const TJwwEntArc& e, const Stroke& s);
void Draw(std::string& out, const Frame& f, const TJwwEntText& e);
void Draw(std::string& out, const Frame& f, const TJwwEntPnt& e);
void Draw(std::string& out, const Frame& f, const TJwwEntMark& e);
void Draw(std::string& out, const Frame& f, const TJwwEntDim& e);
void Draw(std::string& out, const Frame& f, const TJwwEntBlk& e);
void Draw(std::string& out, const Frame& f, const TJwwEntSld2& e);
void Draw(std::string& out, const Frame& f, const TJwwEntSld3& e);
void Draw(std::string& out, const Frame& f, const TJwwEntSld4& e);
// "sc" and "se" solids (circular), "so" and "sg" solids (rings); the class names the kind.
void Draw(std::string& out, const Frame& f, const TJwwEntSldC& e, const char* cls);
void Draw(std::string& out, const Frame& f, const TJwwEntSldD& e, const char* cls);

// A text element at the picture's own coordinates (titles, legend): height in pixels.
void Label(std::string& out, double x, double y, double height, int32_t rgb,
           std::u16string_view text, const Frame& f);

}  // namespace render
