// What of a stored entity the exchange file carries back: a text of its kind, the attributes
// that re-emission writes for that kind and its fields as 15-digit texts, for comparing a store
// with the store read back from what it wrote.
//
// Left out because the written file does not carry them: the indexed-point tie (IPNo), a line's
// polyline number (S_EntAll writes members as plain lines), the line type of texts, points, marks
// and solids, the width of texts and of all solids but 2-point and "se" ones, the size and
// colour of texts of styles 1 to 10 (they come from the header's style table, which re-emission
// does not write), the solid colour value of solids whose colour is not 10, and a dimension's
// own colour, line type and width (its line's are written). The flag "z4" is never written
// together with "z5".
#pragma once

#include <string>
#include <vector>

#include "EntityKinds.h"
#include "EntityRules.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

namespace entitytext {

inline std::string D(double v) {
    return ToUtf8(DblToTxt(v));
}
inline std::string I(int32_t v) {
    return std::to_string(v);
}

inline std::string Layers(const TJwwEntAttr& a) {
    const int32_t flags = (a.Attr & 16) != 0 ? a.Attr & ~8 : a.Attr;
    return " g" + I(a.LGrp) + " l" + I(a.Lay) + " z" + I(flags);
}

inline std::string LineAttrs(const TJwwEntAttr& a) {
    return " c" + I(a.Col) + " t" + I(a.Ltp) + " w" + I(a.Wid);
}

inline std::string Style(const TJwwEntText& t) {
    std::string s = " cn" + I(t.cn) + " cc" + I(t.cc) + " fo" + ToUtf8(t.fo);
    if (t.cn < 1 || t.cn > 10) {
        s += " " + D(t.mw) + " " + D(t.mh) + " " + D(t.md) + " c" + I(t.att.Col);
    }
    return s;
}

inline std::string SolidColour(const TJwwEntAttr& a, int32_t rgb) {
    return a.Col == 10 ? " rgb" + I(rgb) : " c" + I(a.Col);
}

using K = JwwKinds;

inline std::string Text(K::Line, const TJwwEntLine& x) {
    return "line" + Layers(x.att) + LineAttrs(x.att) + " " + D(x.x1) + " " + D(x.y1) + " " +
           D(x.x2) + " " + D(x.y2);
}
inline std::string Text(K::Circle, const TJwwEntCircle& x) {
    return "circle" + Layers(x.att) + LineAttrs(x.att) + " " + D(x.cx) + " " + D(x.cy) + " " +
           D(x.cr);
}
inline std::string Text(K::Arc, const TJwwEntArc& x) {
    return "arc" + Layers(x.att) + LineAttrs(x.att) + " " + D(x.cx) + " " + D(x.cy) + " " +
           D(x.cr) + " " + D(x.sa) + " " + D(x.ea) + " " + D(x.he) + " " + D(x.ka);
}
inline std::string Text(K::Text, const TJwwEntText& x) {
    return "text" + Layers(x.att) + " no" + I(x.no) + Style(x) + " " + D(x.x1) + " " + D(x.y1) +
           " " + D(x.x2) + " " + D(x.y2) + " \"" + ToUtf8(x.st);
}
inline std::string Text(K::Point, const TJwwEntPnt& x) {
    return "point" + Layers(x.att) + " c" + I(x.att.Col) + " w" + I(x.att.Wid) + " " + D(x.px) +
           " " + D(x.py);
}
inline std::string Text(K::Mark, const TJwwEntMark& x) {
    return "mark" + Layers(x.att) + " c" + I(x.att.Col) + " w" + I(x.att.Wid) + " " + D(x.px) +
           " " + D(x.py) + " " + D(x.bai) + " " + D(x.ang) + " " + I(x.cod);
}
inline std::string Text(K::Dim, const TJwwEntDim& x) {
    TJwwEntAttr a = x.att;
    a.Attr |= x.lin.att.Attr;
    return "dim" + Layers(a) + LineAttrs(x.lin.att) + Style(x.txt) + " " + D(x.lin.x1) + " " +
           D(x.lin.y1) + " " + D(x.lin.x2) + " " + D(x.lin.y2) + " " + D(x.txt.x1) + " " +
           D(x.txt.y1) + " " + D(x.txt.x2) + " " + D(x.txt.y2) + " \"" + ToUtf8(x.txt.st);
}
inline std::string Text(K::Block, const TJwwEntBlk& x) {
    return "block " + D(x.px) + " " + D(x.py) + " " + ToUtf8(x.nam);
}
inline std::string Text(K::Solid2, const TJwwEntSld2& x) {
    return "solid2" + Layers(x.att) + SolidColour(x.att, x.Color) + " w" + I(x.att.Wid) + " " +
           D(x.x1) + " " + D(x.y1) + " " + D(x.x2) + " " + D(x.y2);
}
inline std::string Text(K::Solid3, const TJwwEntSld3& x) {
    return "solid3" + Layers(x.att) + SolidColour(x.att, x.Color) + " " + D(x.x1) + " " + D(x.y1) +
           " " + D(x.x2) + " " + D(x.y2) + " " + D(x.x3) + " " + D(x.y3);
}
inline std::string Text(K::Solid4, const TJwwEntSld4& x) {
    return "solid4" + Layers(x.att) + SolidColour(x.att, x.Color) + " " + D(x.x1) + " " + D(x.y1) +
           " " + D(x.x2) + " " + D(x.y2) + " " + D(x.x3) + " " + D(x.y3) + " " + D(x.x4) + " " +
           D(x.y4);
}
inline std::string ArcSolidText(const std::string& name, const std::string& width,
                                const TJwwEntSldC& x) {
    return name + Layers(x.att) + SolidColour(x.att, x.Color) + width + " " + D(x.cx) + " " +
           D(x.cy) + " " + D(x.cr) + " " + D(x.he) + " " + D(x.ka) + " " + D(x.sa) + " " + D(x.da) +
           " " + I(x.fl);
}
inline std::string Text(K::SolidC, const TJwwEntSldC& x) {
    return ArcSolidText("sc", "", x);
}
inline std::string Text(K::SolidE, const TJwwEntSldC& x) {
    return ArcSolidText("se", " w" + I(x.att.Wid), x);
}
inline std::string RingText(const std::string& name, const TJwwEntSldD& x) {
    return name + Layers(x.att) + SolidColour(x.att, x.Color) + " " + D(x.cx) + " " + D(x.cy) +
           " " + D(x.cr) + " " + D(x.he) + " " + D(x.ka) + " " + D(x.sa) + " " + D(x.da) + " " +
           D(x.ri);
}
inline std::string Text(K::SolidO, const TJwwEntSldD& x) {
    return RingText("so", x);
}
inline std::string Text(K::SolidG, const TJwwEntSldD& x) {
    return RingText("sg", x);
}

inline std::string Of(const TJGdata& g, const TJwwEntNo& e) {
    std::string s = "kind " + I(e.yn);
    K::Visit(g, e, [&](auto kind, const auto& x) { s = Text(kind, x); });
    return s;
}

// Whether the writers put the entity back: blocks have no writer, and each writer drops the
// degenerate geometry it names (the same tests the adders refuse by).
inline bool Kept(K::Line, const TJwwEntLine& x) {
    return !jwwrules::SamePoint(x.x1, x.y1, x.x2, x.y2);
}
inline bool Kept(K::Circle, const TJwwEntCircle& x) {
    return !jwwrules::NotPositive(x.cr);
}
inline bool Kept(K::Arc, const TJwwEntArc& x) {
    return !jwwrules::NotPositive(x.cr) && !jwwrules::IsZero(x.he);
}
inline bool Kept(K::Text, const TJwwEntText& x) {
    return !(jwwrules::IsZero(x.x2) && jwwrules::IsZero(x.y2)) && !jwwrules::IsBlankText(x.st);
}
inline bool Kept(K::Point, const TJwwEntPnt&) {
    return true;
}
inline bool Kept(K::Mark, const TJwwEntMark&) {
    return true;
}
inline bool Kept(K::Dim, const TJwwEntDim& x) {
    return !jwwrules::SamePoint(x.lin.x1, x.lin.y1, x.lin.x2, x.lin.y2) &&
           !(jwwrules::IsZero(x.txt.x2) && jwwrules::IsZero(x.txt.y2));
}
inline bool Kept(K::Block, const TJwwEntBlk&) {
    return false;
}
inline bool Kept(K::Solid2, const TJwwEntSld2& x) {
    return !jwwrules::SamePoint(x.x1, x.y1, x.x2, x.y2);
}
inline bool Kept(K::Solid3, const TJwwEntSld3& x) {
    using jwwrules::SamePoint;
    return !SamePoint(x.x1, x.y1, x.x2, x.y2) && !SamePoint(x.x2, x.y2, x.x3, x.y3) &&
           !SamePoint(x.x3, x.y3, x.x1, x.y1);
}
// Corners nearer than the tolerance would make the writer turn a 4-point solid into a
// triangle; neither the adders nor the reader store one (the reader merges equal corners, and
// the drawings compared have no nearly equal ones).
inline bool Kept(K::Solid4, const TJwwEntSld4&) {
    return true;
}
inline bool Kept(K::SolidC, const TJwwEntSldC& x) {
    return !jwwrules::NotPositive(x.cr) && !jwwrules::IsZero(x.he) && jwwrules::ScCodeOk(x.fl);
}
inline bool Kept(K::SolidE, const TJwwEntSldC& x) {
    return !jwwrules::NotPositive(x.cr) && !jwwrules::IsZero(x.he) && jwwrules::SeCodeOk(x.fl);
}
inline bool Kept(K::SolidO, const TJwwEntSldD& x) {
    return !jwwrules::RingDegenerate(x.cr, x.he, x.ri);
}
inline bool Kept(K::SolidG, const TJwwEntSldD& x) {
    return !jwwrules::RingDegenerate(x.cr, x.he, x.ri);
}

inline bool WrittenBack(const TJGdata& g, const TJwwEntNo& e) {
    bool kept = false;
    K::Visit(g, e, [&](auto kind, const auto& x) { kept = Kept(kind, x); });
    return kept;
}

// Every entity of the store, in order, as text; with keptOnly, only those written back.
inline std::vector<std::string> All(const TJGdata& g, bool keptOnly) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < g.EntN; ++i) {
        const TJwwEntNo& e = g.EntNo[static_cast<std::size_t>(i)];
        if (!keptOnly || WrittenBack(g, e)) out.push_back(Of(g, e));
    }
    return out;
}

}  // namespace entitytext
