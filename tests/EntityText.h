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

template <class T>
const T& At(const std::vector<T>& v, int32_t no) {
    return v[static_cast<std::size_t>(no)];
}

inline std::string Of(const TJGdata& g, const TJwwEntNo& e) {
    switch (e.yn) {
        case kEntLine: {
            const auto& x = At(g.EntLine, e.no);
            return "line" + Layers(x.att) + LineAttrs(x.att) + " " + D(x.x1) + " " + D(x.y1) + " " +
                   D(x.x2) + " " + D(x.y2);
        }
        case kEntCirc: {
            const auto& x = At(g.EntCirc, e.no);
            return "circle" + Layers(x.att) + LineAttrs(x.att) + " " + D(x.cx) + " " + D(x.cy) +
                   " " + D(x.cr);
        }
        case kEntArc: {
            const auto& x = At(g.EntArc, e.no);
            return "arc" + Layers(x.att) + LineAttrs(x.att) + " " + D(x.cx) + " " + D(x.cy) + " " +
                   D(x.cr) + " " + D(x.sa) + " " + D(x.ea) + " " + D(x.he) + " " + D(x.ka);
        }
        case kEntText: {
            const auto& x = At(g.EntText, e.no);
            return "text" + Layers(x.att) + " no" + I(x.no) + Style(x) + " " + D(x.x1) + " " +
                   D(x.y1) + " " + D(x.x2) + " " + D(x.y2) + " \"" + ToUtf8(x.st);
        }
        case kEntPnt: {
            const auto& x = At(g.EntPnt, e.no);
            return "point" + Layers(x.att) + " c" + I(x.att.Col) + " w" + I(x.att.Wid) + " " +
                   D(x.px) + " " + D(x.py);
        }
        case kEntMark: {
            const auto& x = At(g.EntMark, e.no);
            return "mark" + Layers(x.att) + " c" + I(x.att.Col) + " w" + I(x.att.Wid) + " " +
                   D(x.px) + " " + D(x.py) + " " + D(x.bai) + " " + D(x.ang) + " " + I(x.cod);
        }
        case kEntDim: {
            const auto& x = At(g.EntDim, e.no);
            TJwwEntAttr a = x.att;
            a.Attr |= x.lin.att.Attr;
            return "dim" + Layers(a) + LineAttrs(x.lin.att) + Style(x.txt) + " " + D(x.lin.x1) +
                   " " + D(x.lin.y1) + " " + D(x.lin.x2) + " " + D(x.lin.y2) + " " + D(x.txt.x1) +
                   " " + D(x.txt.y1) + " " + D(x.txt.x2) + " " + D(x.txt.y2) + " \"" +
                   ToUtf8(x.txt.st);
        }
        case kEntBlk: {
            const auto& x = At(g.EntBlk, e.no);
            return "block " + D(x.px) + " " + D(x.py) + " " + ToUtf8(x.nam);
        }
        case kEntSld2: {
            const auto& x = At(g.EntSld2, e.no);
            return "solid2" + Layers(x.att) + SolidColour(x.att, x.Color) + " w" + I(x.att.Wid) +
                   " " + D(x.x1) + " " + D(x.y1) + " " + D(x.x2) + " " + D(x.y2);
        }
        case kEntSld3: {
            const auto& x = At(g.EntSld3, e.no);
            return "solid3" + Layers(x.att) + SolidColour(x.att, x.Color) + " " + D(x.x1) + " " +
                   D(x.y1) + " " + D(x.x2) + " " + D(x.y2) + " " + D(x.x3) + " " + D(x.y3);
        }
        case kEntSld4: {
            const auto& x = At(g.EntSld4, e.no);
            return "solid4" + Layers(x.att) + SolidColour(x.att, x.Color) + " " + D(x.x1) + " " +
                   D(x.y1) + " " + D(x.x2) + " " + D(x.y2) + " " + D(x.x3) + " " + D(x.y3) + " " +
                   D(x.x4) + " " + D(x.y4);
        }
        case kEntSldC:
        case kEntSldE: {
            const auto& x = At(e.yn == kEntSldC ? g.EntSldC : g.EntSldE, e.no);
            const std::string width = e.yn == kEntSldE ? " w" + I(x.att.Wid) : "";
            return (e.yn == kEntSldC ? "sc" : "se") + Layers(x.att) + SolidColour(x.att, x.Color) +
                   width + " " + D(x.cx) + " " + D(x.cy) + " " + D(x.cr) + " " + D(x.he) + " " +
                   D(x.ka) + " " + D(x.sa) + " " + D(x.da) + " " + I(x.fl);
        }
        case kEntSldO:
        case kEntSldG: {
            const auto& x = At(e.yn == kEntSldO ? g.EntSldO : g.EntSldG, e.no);
            return (e.yn == kEntSldO ? "so" : "sg") + Layers(x.att) + SolidColour(x.att, x.Color) +
                   " " + D(x.cx) + " " + D(x.cy) + " " + D(x.cr) + " " + D(x.he) + " " + D(x.ka) +
                   " " + D(x.sa) + " " + D(x.da) + " " + D(x.ri);
        }
        default:
            return "kind " + I(e.yn);
    }
}

// Whether the writers put the entity back: blocks have no writer, and each writer drops the
// degenerate geometry it names (the same tests the adders refuse by).
inline bool WrittenBack(const TJGdata& g, const TJwwEntNo& e) {
    using namespace jwwrules;
    switch (e.yn) {
        case kEntLine: {
            const auto& x = At(g.EntLine, e.no);
            return !SamePoint(x.x1, x.y1, x.x2, x.y2);
        }
        case kEntCirc:
            return !NotPositive(At(g.EntCirc, e.no).cr);
        case kEntArc: {
            const auto& x = At(g.EntArc, e.no);
            return !NotPositive(x.cr) && !IsZero(x.he);
        }
        case kEntText: {
            const auto& x = At(g.EntText, e.no);
            return !(IsZero(x.x2) && IsZero(x.y2)) && !IsBlankText(x.st);
        }
        case kEntPnt:
        case kEntMark:
            return true;
        case kEntDim: {
            const auto& x = At(g.EntDim, e.no);
            return !SamePoint(x.lin.x1, x.lin.y1, x.lin.x2, x.lin.y2) &&
                   !(IsZero(x.txt.x2) && IsZero(x.txt.y2));
        }
        case kEntSld2: {
            const auto& x = At(g.EntSld2, e.no);
            return !SamePoint(x.x1, x.y1, x.x2, x.y2);
        }
        case kEntSld3: {
            const auto& x = At(g.EntSld3, e.no);
            return !SamePoint(x.x1, x.y1, x.x2, x.y2) && !SamePoint(x.x2, x.y2, x.x3, x.y3) &&
                   !SamePoint(x.x3, x.y3, x.x1, x.y1);
        }
        // Corners nearer than the tolerance would make the writer turn a 4-point solid into a
        // triangle; neither the adders nor the reader store one (the reader merges equal
        // corners, and the drawings compared have no nearly equal ones).
        case kEntSld4:
            return true;
        case kEntSldC: {
            const auto& x = At(g.EntSldC, e.no);
            return !NotPositive(x.cr) && !IsZero(x.he) && ScCodeOk(x.fl);
        }
        case kEntSldE: {
            const auto& x = At(g.EntSldE, e.no);
            return !NotPositive(x.cr) && !IsZero(x.he) && SeCodeOk(x.fl);
        }
        case kEntSldO:
        case kEntSldG: {
            const auto& x = At(e.yn == kEntSldO ? g.EntSldO : g.EntSldG, e.no);
            return !RingDegenerate(x.cr, x.he, x.ri);
        }
        default:
            return false;
    }
}

// Every entity of the store, in order, as text; with keptOnly, only those written back.
inline std::vector<std::string> All(const TJGdata& g, bool keptOnly) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < g.EntN; ++i) {
        const TJwwEntNo& e = At(g.EntNo, i);
        if (!keptOnly || WrittenBack(g, e)) out.push_back(Of(g, e));
    }
    return out;
}

}  // namespace entitytext
