// The exchange file reader's entity records: every entity takes the carried attributes, enters
// the order list, and consumes the one-entity state ("z" flags, indexed point, open polyline,
// pending dimension).
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "MemoryHint.h"
#include "MyFunc.h"
#include "ReaderRules.h"

namespace {

using sv = std::u16string_view;

using Rule = JwwReader::Rule;
using Record = JwwReader::Record;
using Match = JwwReader::Match;
using Count = JwwReader::Count;
using Pt = JwwReader::Pt;

constexpr const auto& kTextKinds = JwwKinds::Text::keywords;

int32_t TextKind(sv t0) {
    for (int32_t k = 0; k < 10; ++k) {
        if (t0 == kTextKinds[k]) return k;
    }
    return -1;
}

// The arc solids: colour, centre, radius, flatness, axis angle, start and sweep; the fill code
// ("sc", "se") or the inner radius ("so", "sg") follows.
template <class Solid>
void ArcSolid(const Record& r, Solid& e, int32_t colour) {
    e.Color = colour;
    e.cx = r.Real(1), e.cy = r.Real(2), e.cr = r.Real(3), e.he = r.Real(4), e.ka = r.Real(5);
    e.sa = r.Real(6), e.da = r.Real(7);
}

Pt PtAt(const Record& r, int k) {
    return Pt{r.Real(k), r.Real(k + 1)};
}

// Solid corners closer than the reader's tolerance in both coordinates are one point.
bool Same(Pt p, Pt q) {
    return std::fabs(static_cast<long double>(p.x) - static_cast<long double>(q.x)) <=
               kJwwReadEps &&
           std::fabs(static_cast<long double>(p.y) - static_cast<long double>(q.y)) <= kJwwReadEps;
}

// Called before an append that grows the array (count at a multiple of 1000): reserves room
// for the count that the whole input is likely to reach, judged from the part read so far, so
// that a large file moves each array a few times instead of at every doubling. The array's
// length, and so the block growth, stays as the append sets it.
template <class T>
void GrowAhead(std::vector<T>& arr, int32_t count, std::size_t size, std::size_t done) {
    const auto need = static_cast<std::size_t>(count) + 1000;
    if (count % 1000 != 0 || arr.capacity() >= need || size == 0 || done == 0) return;
    // No entity takes fewer than 8 bytes of the file, and the estimate never claims more than
    // a few times the file's size.
    const std::size_t most = std::min(size / 8, size / sizeof(T) * 4);
    const double likely =
        static_cast<double>(count) * static_cast<double>(size) / static_cast<double>(done) * 1.1;
    std::size_t want = static_cast<std::size_t>(std::min(likely, static_cast<double>(most)));
    want = std::max({want, need, arr.capacity() + arr.capacity() / 2});
    arr.reserve((want + 999) / 1000 * 1000);
    memhint::WillFill(arr.data() + arr.size(), (arr.capacity() - arr.size()) * sizeof(T));
}

}  // namespace

template <class T>
T& JwwReader::Append(const Record& r, int32_t yn, std::vector<T>& arr, int32_t& count) {
    TJGdata& d = r.d;
    GrowAhead(arr, count, r.st.size, r.st.done);
    GrowAhead(d.EntNo, d.EntN, r.st.size, r.st.done);
    T& e = d.AppendEnt(yn, arr, count);
    d.SetEntAttr(e.att);
    return e;
}

void JwwReader::EndEntity(TJGdata& d) {
    d.w_Attr = 0;
    d.w_IPNo = 0;
    d.w_CrvFl = false;
    d.w_DimFl = false;
}

// Text body shared by texts and the text of a dimension; att is already filled.
void JwwReader::ReadTextBody(const Record& r, TJwwEntText& t) {
    const TJGdata& d = r.d;
    t.cc = d.w_Mbs;
    t.cn = d.w_Mjs;
    d.SetTextSize(t);
    t.x1 = r.Real(1);
    t.y1 = r.Real(2);
    t.x2 = r.Real(3);
    t.y2 = r.Real(4);
    t.fo = d.w_Font;
    t.st = r.Tok(5);
}

// A "cs" text right after "msg" and a dimension line completes a dimension; every other text
// record is a text of its kind.
void JwwReader::ReadText(const Record& r) {
    TJGdata& d = r.d;
    const int32_t kind = TextKind(r.t0);
    if (kind == 2 && d.w_DimFl) {
        TJwwEntDim& e = Append(r, kEntDim, d.EntDim, d.EntDimN);
        e.lin = d.EntSunLine;
        e.lin.CrvNo = 0;
        d.SetEntAttr(e.txt.att);
        e.txt.no = 2;
        ReadTextBody(r, e.txt);
    } else {
        TJwwEntText& e = Append(r, kEntText, d.EntText, d.EntTextN);
        e.no = kind;
        ReadTextBody(r, e);
    }
    EndEntity(d);
}

std::span<const Rule> JwwReader::EntityRules() {
    static constexpr Rule kRules[] = {
        {u"ci", Match::Exact, Count::Exactly, 4,
         [](const Record& r) {
             TJwwEntCircle& e = Append(r, kEntCirc, r.d.EntCirc, r.d.EntCircN);
             e.cx = r.Real(1), e.cy = r.Real(2), e.cr = r.Real(3);
             EndEntity(r.d);
         }},
        {u"ci", Match::Exact, Count::AtLeast, 8,
         [](const Record& r) {
             TJwwEntArc& e = Append(r, kEntArc, r.d.EntArc, r.d.EntArcN);
             e.cx = r.Real(1), e.cy = r.Real(2), e.cr = r.Real(3), e.sa = r.Real(4);
             e.ea = r.Real(5), e.he = r.Real(6), e.ka = r.Real(7);
             EndEntity(r.d);
         }},
        {kTextKinds[0], Match::Exact, Count::AtLeast, 6, ReadText},
        {kTextKinds[1], Match::Exact, Count::AtLeast, 6, ReadText},
        {kTextKinds[2], Match::Exact, Count::AtLeast, 6, ReadText},
        {kTextKinds[3], Match::Exact, Count::AtLeast, 6, ReadText},
        {kTextKinds[4], Match::Exact, Count::AtLeast, 6, ReadText},
        {kTextKinds[5], Match::Exact, Count::AtLeast, 6, ReadText},
        {kTextKinds[6], Match::Exact, Count::AtLeast, 6, ReadText},
        {kTextKinds[7], Match::Exact, Count::AtLeast, 6, ReadText},
        {kTextKinds[8], Match::Exact, Count::AtLeast, 6, ReadText},
        {kTextKinds[9], Match::Exact, Count::AtLeast, 6, ReadText},
        {u"pt", Match::Exact, Count::Exactly, 3,
         [](const Record& r) {
             TJwwEntPnt& e = Append(r, kEntPnt, r.d.EntPnt, r.d.EntPntN);
             e.px = r.Real(1), e.py = r.Real(2);
             e.att.Col = r.d.w_PtCol;
             EndEntity(r.d);
         }},
        {u"pt", Match::Exact, Count::AtLeast, 6,
         [](const Record& r) {
             TJwwEntMark& e = Append(r, kEntMark, r.d.EntMark, r.d.EntMarkN);
             e.px = r.Real(1), e.py = r.Real(2);
             e.att.Col = r.d.w_PtCol;
             e.bai = r.Real(3), e.ang = r.Real(4);
             e.cod = TxtToInt(r.Tok(5));
             EndEntity(r.d);
         }},
        {u"BL", Match::Exact, Count::AtLeast, 4,
         [](const Record& r) {
             TJwwEntBlk& e = Append(r, kEntBlk, r.d.EntBlk, r.d.EntBlkN);
             e.px = r.Real(1), e.py = r.Real(2);
             e.nam = r.Tok(3);
             EndEntity(r.d);
         }},
    };
    return kRules;
}

void JwwReader::AddSolid2(const Record& r, Pt p1, Pt p2) {
    TJwwEntSld2& e = Append(r, kEntSld2, r.d.EntSld2, r.d.EntSld2N);
    e.Color = r.d.w_SlCol;
    e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y;
    EndEntity(r.d);
}

void JwwReader::AddSolid3(const Record& r, Pt p1, Pt p2, Pt p3) {
    TJwwEntSld3& e = Append(r, kEntSld3, r.d.EntSld3, r.d.EntSld3N);
    e.Color = r.d.w_SlCol;
    e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y, e.x3 = p3.x, e.y3 = p3.y;
    EndEntity(r.d);
}

// "sl" with two, three or four corners. Corners that are one point reduce the solid, but not
// every coinciding pair: a triangle whose first two or last two corners are one point is a
// 2-point solid, while one whose third corner repeats the first stays a triangle (the writer
// then leaves it out, which the round-trip test relies on). A quadrangle with a corner doubled
// is a triangle, and with the pairs of the rules below doubled a 2-point solid.
void JwwReader::ReadSolid(const Record& r) {
    if (r.tokens == 5) return AddSolid2(r, PtAt(r, 1), PtAt(r, 3));
    const Pt p1 = PtAt(r, 1), p2 = PtAt(r, 3), p3 = PtAt(r, 5);
    if (r.tokens == 7) {
        if (Same(p1, p2)) return AddSolid2(r, p1, p3);
        if (Same(p2, p3)) return AddSolid2(r, p1, p2);
        return AddSolid3(r, p1, p2, p3);
    }
    const Pt p4 = PtAt(r, 7);
    if (Same(p1, p2) && Same(p1, p3)) return AddSolid2(r, p1, p4);
    if (Same(p2, p3) && Same(p2, p4)) return AddSolid2(r, p1, p2);
    if (Same(p1, p2) && Same(p3, p4)) return AddSolid2(r, p1, p3);
    if (Same(p4, p1) || Same(p4, p2) || Same(p4, p3)) return AddSolid3(r, p1, p2, p3);
    if (Same(p3, p1) || Same(p3, p2)) return AddSolid3(r, p1, p2, p4);
    if (Same(p2, p1)) return AddSolid3(r, p1, p3, p4);
    TJwwEntSld4& e = Append(r, kEntSld4, r.d.EntSld4, r.d.EntSld4N);
    e.Color = r.d.w_SlCol;
    e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y;
    e.x3 = p3.x, e.y3 = p3.y, e.x4 = p4.x, e.y4 = p4.y;
    EndEntity(r.d);
}

// The arc solids' records; the last number is the fill code ("sc", "se") or the inner radius
// ("so", "sg").
template <class Kind>
void JwwReader::ReadArcSolid(const Record& r) {
    auto& e = Append(r, Kind::code, Kind::Arr(r.d), Kind::Count(r.d));
    ArcSolid(r, e, r.d.w_SlCol);
    if constexpr (std::is_same_v<typename Kind::Entity, TJwwEntSldC>) {
        e.fl = TxtToInt(r.Tok(8));
    } else {
        e.ri = r.Real(8);
    }
    EndEntity(r.d);
}

std::span<const Rule> JwwReader::SolidRules() {
    static constexpr Rule kRules[] = {
        {u"sl", Match::Exact, Count::Exactly, 5, ReadSolid},
        {u"sl", Match::Exact, Count::Exactly, 7, ReadSolid},
        {u"sl", Match::Exact, Count::AtLeast, 9, ReadSolid},
        {u"sc", Match::Exact, Count::AtLeast, 9, ReadArcSolid<JwwKinds::SolidC>},
        {u"se", Match::Exact, Count::AtLeast, 9, ReadArcSolid<JwwKinds::SolidE>},
        {u"so", Match::Exact, Count::AtLeast, 9, ReadArcSolid<JwwKinds::SolidO>},
        {u"sg", Match::Exact, Count::AtLeast, 9, ReadArcSolid<JwwKinds::SolidG>},
    };
    return kRules;
}

void JwwReader::ReadPlainLine(const Record& r, const std::array<double, 4>& v) {
    TJGdata& d = r.d;
    if (d.w_DimFl) {
        // The dimension line waits for the "cs" text that completes it.
        d.SetEntAttr(d.EntSunLine.att);
        d.EntSunLine.CrvNo = 0;
        d.EntSunLine.x1 = v[0], d.EntSunLine.y1 = v[1];
        d.EntSunLine.x2 = v[2], d.EntSunLine.y2 = v[3];
    } else {
        TJwwEntLine& e = Append(r, kEntLine, d.EntLine, d.EntLineN);
        e.CrvNo = d.w_CrvFl ? d.w_CrvNo : 0;
        e.x1 = v[0], e.y1 = v[1], e.x2 = v[2], e.y2 = v[3];
    }
    // The line stays in its polyline (or pending dimension): only the one-entity flags end.
    d.w_Attr = 0;
    d.w_IPNo = 0;
}
