// Attribute setters and entity adders: building a drawing in memory. An adder appends one entity
// and its order entry exactly as the reader does; it refuses what the matching writer would drop.
#include <array>
#include <string>
#include <utility>

#include "EntityKinds.h"
#include "EntityRules.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

using jwwrules::IsBlankText;
using jwwrules::IsZero;
using jwwrules::NotPositive;
using jwwrules::SamePoint;

namespace {

// The index is not checked; callers must pass one that is within the vector.
template <class T>
T& At(std::vector<T>& v, int32_t no) {
    return v[static_cast<std::size_t>(no)];
}

// Covers the records with a single attribute record. For a dimension the non-template overload
// below is the better match, and d is a parameter here only so that both can be called alike.
template <class T>
void GiveAttr(const TJGdata&, T& ent, const TJwwEntAttr& at) {
    ent.att = at;
}

// A dimension's line and text take the record as well; a text of a numbered style keeps that
// style's colour.
void GiveAttr(const TJGdata& d, TJwwEntDim& dim, const TJwwEntAttr& at) {
    dim.att = at;
    dim.lin.att = at;
    dim.txt.att = at;
    // With style 3 of colour 4 and a record of colour 2, the dimension and its line get 2 and the
    // text gets 4. A style number outside 1 to 10 leaves the text with the record's colour. The
    // test must follow the assignment above, which would otherwise undo it.
    if (dim.txt.cn >= 1 && dim.txt.cn <= 10) {
        dim.txt.att.Col = d.Mojisyu[static_cast<std::size_t>(dim.txt.cn)].mc;
    }
}

// Gives the entity that the last adder call appended the attribute record at, if it appended.
void OverwriteAttr(TJGdata& d, int32_t entBefore, const TJwwEntAttr& at) {
    // An adder that refuses its input leaves EntN as it was. Without this test the entity added
    // before it would be given the record instead.
    if (d.EntN == entBefore) return;
    JwwKinds::Visit(d, At(d.EntNo, d.EntN - 1), [&](auto, auto& ent) { GiveAttr(d, ent, at); });
}

// The explicit-attribute overloads: the plain adder, then the given record on what it appended.
// at is copied first because it may be an entity's record that the append moves.
template <class Add>
void WithAttr(TJGdata& d, const TJwwEntAttr& at, Add&& add) {
    const TJwwEntAttr copy = at;
    const int32_t before = d.EntN;
    // The plain adder still uses the setters' state for everything outside the attribute record,
    // such as text style, font and solid colour. Only the attributes are replaced afterwards.
    add();
    OverwriteAttr(d, before, copy);
}

}  // namespace

// ---- Attribute setters

void TJGdata::A_LGrp(int32_t lgrp) {
    w_LGrp = lgrp;
}

void TJGdata::A_Lay(int32_t lay) {
    w_Lay = lay;
}

void TJGdata::A_Col(int32_t col, int32_t mode) {
    // Only mode 1 converts the number; any other mode takes it as given. The conversion comes
    // first so that aCol is worked out from the converted colour.
    if (mode == 1) col = ConvCol(col);
    w_Col = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = ConvLtp(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) {
    // CurWid is read at the time of the call, so a later change to it does not reach w_Wid.
    w_Wid = jwwrules::WidthOf(wid, CurWid);
}

// The colour is converted before StyleOf sees it, and all five values are then taken from its
// result, the style number included, so they can differ from the arguments. aCol is shared with
// A_Col and A_PCol: it follows whichever of the three was called last.
void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    if (mode == 1) col = ConvCol(col);
    const jwwrules::TextStyle st = jwwrules::StyleOf(*this, {mjs, mw, mh, md, col});
    w_MjsW = st.mw;
    w_MjsH = st.mh;
    w_MjsD = st.md;
    w_MjsC = st.col;
    w_Mjs = st.mjs;
    aCol = GetColorDisp(st.col);
}

void TJGdata::A_Mbs(int32_t mbs) {
    w_Mbs = jwwrules::CcOf(mbs);
}

void TJGdata::A_Font(std::u16string_view fnt) {
    w_Font.assign(jwwrules::FontOf(fnt, CurFont));
}

// Points and marks have a pending colour of their own, so this leaves w_Col, and with it the
// colour set by A_Col, untouched.
void TJGdata::A_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = ConvCol(col);
    w_PtCol = col;
    aCol = GetColorDisp(col);
}

// The solid adders copy w_SlCol into the record's Color field, which is separate from the colour
// in its attributes.
void TJGdata::A_SCol(int32_t col) {
    w_SlCol = jwwrules::RgbOf(col);
    aSCol = w_SlCol;
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
    w_SlCol = jwwrules::RgbOf(r, g, b);
    aSCol = w_SlCol;
}

void TJGdata::A_Attr(int32_t att) {
    // "z4" and "z5" exclude each other: z5 wins, as the writer has it.
    const int32_t z4 = (att & 16) == 0 ? (att & 8) : 0;
    // Bits other than 1, 2, 4, 8 and 16 are dropped. For example 9 stays 9, 24 (8 and 16) becomes
    // 16, and 32 becomes 0.
    w_Attr = (att & (1 | 2 | 4 | 16)) | z4;
}

// ---- Entity adders

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    // Refusal comes before AppendEnt, so a refused line changes neither the array nor the order
    // list. The other adders keep this order, and EntN is how WithAttr notices a refusal.
    if (SamePoint(ax1, ay1, ax2, ay2)) return;
    // The reference points into the kind's array and may dangle after the next append, so the
    // record is filled at once and the reference is not kept.
    TJwwEntLine& e = AppendEnt(kEntLine, EntLine, EntLineN);
    SetEntAttr(e.att);
    e.CrvNo = 0;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    WithAttr(*this, at, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    if (NotPositive(ar)) return;
    TJwwEntCircle& e = AppendEnt(kEntCirc, EntCirc, EntCircN);
    SetEntAttr(e.att);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
    WithAttr(*this, at, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    if (NotPositive(ar)) return;
    // A zero flatness would make the writer drop the arc; a circular arc is meant.
    if (IsZero(ah)) ah = 1.0;
    TJwwEntArc& e = AppendEnt(kEntArc, EntArc, EntArcN);
    SetEntAttr(e.att);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    e.he = ah;
    e.ka = aka;
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
    WithAttr(*this, at, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) {
    // The second pair is tested against zero and not against the first point: 5, 5 for both pairs
    // is accepted, while 0, 0 as the second pair is refused wherever the text stands.
    if (IsZero(ax2) && IsZero(ay2)) return;
    if (IsBlankText(am)) return;
    // A kind outside 0 to 9 does not refuse the text but falls back to 0, so 12 is stored as 0.
    if (ano < 0 || ano > 9) ano = 0;
    std::u16string st(am);  // am may view a stored text that the append moves
    TJwwEntText& e = AppendEnt(kEntText, EntText, EntTextN);
    SetEntAttr(e.att);
    e.no = ano;
    e.cc = w_Mbs;
    e.cn = w_Mjs;
    SetTextSize(e);
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.fo = w_Font;
    e.st = std::move(st);
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, std::u16string_view am) {
    WithAttr(*this, at, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Ten(double ax, double ay) {
    TJwwEntPnt& e = AppendEnt(kEntPnt, EntPnt, EntPntN);
    SetEntAttr(e.att);
    e.px = ax;
    e.py = ay;
    // Set after SetEntAttr so that the point colour stands whatever that call put there. In the
    // overload with a record, the record's colour replaces this one in turn.
    e.att.Col = w_PtCol;
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
    WithAttr(*this, at, [&] { A_Ten(ax, ay); });
}

// Nothing is refused here: code and scale are first passed through the shared rules, and what
// those return is stored, not the arguments.
void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
    acod = jwwrules::MarkCodeOf(acod);
    abai = jwwrules::MarkScaleOf(abai);
    TJwwEntMark& e = AppendEnt(kEntMark, EntMark, EntMarkN);
    SetEntAttr(e.att);
    e.px = ax;
    e.py = ay;
    e.att.Col = w_PtCol;
    e.bai = abai;
    e.ang = aang;
    e.cod = acod;
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int32_t acod) {
    WithAttr(*this, at, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

// Unlike A_Text, this accepts a blank text; only a line without length or a zero second text pair
// refuses the dimension. For a line from 0, -20 to 400, -20 the blank is replaced by the text for
// a length of 400.
void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
    if (SamePoint(lx1, ly1, lx2, ly2)) return;
    if (IsZero(tx2) && IsZero(ty2)) return;
    // A blank text becomes the line's length, the text the writer would put there.
    std::u16string st =
        IsBlankText(m) ? jwwrules::DimLengthText(lx1, ly1, lx2, ly2) : std::u16string(m);
    // The text was copied into `st` before this append because m may view a stored text that the
    // append moves.
    TJwwEntDim& e = AppendEnt(kEntDim, EntDim, EntDimN);
    SetEntAttr(e.att);
    SetEntAttr(e.lin.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    TJwwEntText& t = e.txt;
    SetEntAttr(t.att);
    // The text of a dimension has the fixed kind 2; the caller has no parameter for it.
    t.no = 2;
    t.cc = w_Mbs;
    t.cn = w_Mjs;
    SetTextSize(t);
    t.x1 = tx1;
    t.y1 = ty1;
    t.x2 = tx2;
    t.y2 = ty2;
    t.fo = w_Font;
    t.st = std::move(st);
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, std::u16string_view m) {
    // The record reaches the dimension, its line and its text through the GiveAttr overload for
    // dimensions, which also applies the colour of a numbered text style.
    WithAttr(*this, at, [&] { A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m); });
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (SamePoint(ax1, ay1, ax2, ay2)) return;
    TJwwEntSld2& e = AppendEnt(kEntSld2, EntSld2, EntSld2N);
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    WithAttr(*this, at, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    // Only coinciding corners are refused, whichever two they are. Three different corners on one
    // line are still appended.
    if (SamePoint(ax1, ay1, ax2, ay2) || SamePoint(ax2, ay2, ax3, ay3) ||
        SamePoint(ax3, ay3, ax1, ay1)) {
        return;
    }
    TJwwEntSld3& e = AppendEnt(kEntSld3, EntSld3, EntSld3N);
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
    WithAttr(*this, at, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    const std::array<double, 4> x{ax1, ax2, ax3, ax4}, y{ay1, ay2, ay3, ay4};
    const jwwrules::Solid4Corners c = jwwrules::CornersOfSolid4(x, y);
    // The rule returns the indices of the three corners to keep, so the quadrilateral is stored as
    // a triangle: indices 0, 1 and 3 would pass on the first, second and fourth corner. A_Solid3
    // then applies its own test. With a count other than 3 or 4 nothing is appended.
    if (c.count == 3) {
        const auto [a, b, d] = c.three;
        A_Solid3(x[a], y[a], x[b], y[b], x[d], y[d]);
    } else if (c.count == 4) {
        TJwwEntSld4& e = AppendEnt(kEntSld4, EntSld4, EntSld4N);
        SetEntAttr(e.att);
        e.Color = w_SlCol;
        e.x1 = ax1;
        e.y1 = ay1;
        e.x2 = ax2;
        e.y2 = ay2;
        e.x3 = ax3;
        e.y3 = ay3;
        e.x4 = ax4;
        e.y4 = ay4;
    }
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
    // This also holds when the corners were reduced to a triangle, because OverwriteAttr finds the
    // record through the last order entry and not through an assumed kind.
    WithAttr(*this, at, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

namespace {
// Shared by A_SolidC and A_SolidD, whose records have the same type. The seven reals stand side by
// side, so two swapped arguments would compile without a word; keep the order ah, aka, asa, ada.
void FillRound(TJwwEntSldC& e, double ax, double ay, double ar, double ah, double aka, double asa,
               double ada, int32_t acod) {
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.he = ah;
    e.ka = aka;
    e.sa = asa;
    e.da = ada;
    e.fl = acod;
}

void FillRing(TJwwEntSldD& e, double ax, double ay, double ar, double ah, double aka, double asa,
              double ada, double ari) {
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.he = ah;
    e.ka = aka;
    e.sa = asa;
    e.da = ada;
    e.ri = ari;
}
}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    // A zero flatness is refused here, whereas A_Arc turns it into 1.
    if (NotPositive(ar) || IsZero(ah) || !jwwrules::ScCodeOk(acod)) return;
    TJwwEntSldC& e = AppendEnt(kEntSldC, EntSldC, EntSldCN);
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    FillRound(e, ax, ay, ar, ah, aka, asa, ada, acod);
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
    WithAttr(*this, at, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    if (NotPositive(ar) || IsZero(ah) || !jwwrules::SeCodeOk(acod)) return;
    // Same record type as in A_SolidC but another array and kind, with its own rule for valid
    // codes. The array and the order entry are all that tells the two apart.
    TJwwEntSldC& e = AppendEnt(kEntSldE, EntSldE, EntSldEN);
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    FillRound(e, ax, ay, ar, ah, aka, asa, ada, acod);
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
    WithAttr(*this, at, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    // Radius, flatness and ari are judged together by one rule, which A_SolidG uses as well, so
    // both kinds accept the same rings.
    if (jwwrules::RingDegenerate(ar, ah, ari)) return;
    TJwwEntSldD& e = AppendEnt(kEntSldO, EntSldO, EntSldON);
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    FillRing(e, ax, ay, ar, ah, aka, asa, ada, ari);
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    WithAttr(*this, at, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (jwwrules::RingDegenerate(ar, ah, ari)) return;
    // Differs from A_SolidO only in the kind and array it appends to; a field added to the ring
    // record belongs in FillRing, so that both get it.
    TJwwEntSldD& e = AppendEnt(kEntSldG, EntSldG, EntSldGN);
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    FillRing(e, ax, ay, ar, ah, aka, asa, ada, ari);
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    WithAttr(*this, at, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
