// The rules that the writers and the adders share: the tests by which the entity writers drop
// and the adders refuse degenerate entities (so that an entity an adder stored is never dropped
// by its writer), and how both bring attribute values into range. All comparisons run in
// extended precision against kJwwEps.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace jwwrules {

// Two points are one when both coordinate differences are strictly below the tolerance.
inline bool SamePoint(double x1, double y1, double x2, double y2) {
    const long double dx = static_cast<long double>(x1) - static_cast<long double>(x2);
    const long double dy = static_cast<long double>(y1) - static_cast<long double>(y2);
    return std::fabs(dx) < kJwwEps && std::fabs(dy) < kJwwEps;
}

// A radius, flatness or vector component is zero when its absolute value is at most the
// tolerance.
inline bool IsZero(double v) {
    return std::fabs(static_cast<long double>(v)) <= kJwwEps;
}

// Not above the tolerance: refuses zero and negative radii alike.
inline bool NotPositive(double v) {
    return static_cast<long double>(v) <= kJwwEps;
}

// A ring needs a positive inner radius clearly below the outer one and a non-zero flatness.
inline bool RingDegenerate(double r, double h, double ri) {
    return NotPositive(r) || NotPositive(ri) ||
           static_cast<long double>(ri) >= static_cast<long double>(r) - kJwwEps || IsZero(h);
}

// The fill codes of "sc" and "se" solids.
inline bool ScCodeOk(int32_t cod) {
    return cod == -1 || cod == 0 || cod == 5 || cod == 100;
}
inline bool SeCodeOk(int32_t cod) {
    return cod == 0 || cod == 100;
}

// True when nothing is left once the blanks are removed (the same test as
// TxtNoSpace(s).empty(), without building the text).
inline bool IsBlankText(std::u16string_view s) {
    return std::all_of(s.begin(), s.end(), IsBlankChar);
}

// The text a dimension with a blank text gets: its length rounded half up to ten decimals.
inline std::u16string DimLengthText(double x1, double y1, double x2, double y2) {
    const long double d = Dist2P(x1, y1, x2, y2);
    const long double rounded = std::trunc(d / kJwwEps + 0.5L) * kJwwEps;
    return DblToTxt(static_cast<double>(rounded));
}

// ---- Attribute values

// A width of -1 stands for the current width; anything outside 0..30000 becomes 0.
inline int32_t WidthOf(int32_t wid, int32_t cur) {
    if (wid == -1) wid = cur;
    return (wid < 0 || wid > 30000) ? 0 : wid;
}

// The "cc" value of texts: 0..8, anything else 0.
inline int32_t CcOf(int32_t mbs) {
    return (mbs < 0 || mbs > 8) ? 0 : mbs;
}

// A solid's own colour: a 24-bit RGB value, anything else 0.
inline int32_t RgbOf(int32_t col) {
    return (col < 0 || col > 0xFFFFFF) ? 0 : col;
}

// An RGB colour from its parts; a part outside 0..255 counts as 0.
inline int32_t RgbOf(int32_t r, int32_t g, int32_t b) {
    const auto part = [](int32_t v) { return (v < 0 || v > 255) ? 0 : v; };
    return part(r) + part(g) * 256 + part(b) * 65536;
}

// An empty font name, or "<>", stands for the current font.
inline std::u16string_view FontOf(std::u16string_view fnt, std::u16string_view cur) {
    return (fnt.empty() || fnt == u"<>") ? cur : fnt;
}

// Marks: codes -7..11 (anything else -3), and a zero scale means 1.
inline int32_t MarkCodeOf(int32_t cod) {
    return (cod < -7 || cod > 11) ? -3 : cod;
}
inline double MarkScaleOf(double bai) {
    return IsZero(bai) ? 1.0 : bai;
}

// A text style outside 0..10 stands for the current style, and the free style (0) for the
// current free size and colour as well.
struct TextStyle {
    int32_t mjs;
    double mw, mh, md;
    int32_t col;
};
inline TextStyle StyleOf(const TJGdata& d, TextStyle s) {
    if (s.mjs >= 0 && s.mjs <= 10) return s;
    if (d.CurMjs != 0) return TextStyle{d.CurMjs, s.mw, s.mh, s.md, s.col};
    return TextStyle{0, d.CurMjsW, d.CurMjsH, d.CurMjsD, d.CurMjsC};
}

// ---- 4-point solids

// Which corners of a 4-point solid are written or stored: all four, three of them (two corners
// are one point, so it is a triangle), or none (it has no area).
struct Solid4Corners {
    int count;                 // 4, 3 or 0
    std::array<int, 3> three;  // the corners 0..3 of the triangle, in order, when count is 3
};
inline Solid4Corners CornersOfSolid4(const std::array<double, 4>& x,
                                     const std::array<double, 4>& y) {
    const auto same = [&](int a, int b) { return SamePoint(x[a], y[a], x[b], y[b]); };
    if (same(0, 1)) return {3, {0, 2, 3}};
    if (same(0, 2)) return {0, {}};
    if (same(3, 0)) return {3, {0, 1, 2}};
    if (same(2, 1)) return {3, {0, 1, 3}};
    if (same(3, 1)) return {0, {}};
    if (same(3, 2)) return {3, {0, 1, 2}};
    return {4, {}};
}

}  // namespace jwwrules
