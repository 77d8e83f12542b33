// Re-emission: every stored entity back into the output buffer, each preceded by the
// attribute records it needs. The fifteen per-kind re-emitters share the attribute steps below.
#include <algorithm>
#include <utility>
#include <vector>

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

namespace {

// A layer group or layer override is on only for 0..15.
int32_t LayerOr(int32_t ov, int32_t stored) {
    return (ov >= 0 && ov <= 15) ? ov : stored;
}

// Every other override is off at exactly -1.
int32_t Or(int32_t ov, int32_t stored) {
    return ov != -1 ? ov : stored;
}

// The steps every kind shares; Ov is the caller's set of overrides a1..a8.
template <class Ov>
void LayerSteps(TJGdata& d, const TJwwEntAttr& at, const Ov& ov) {
    d.S_LGrp(LayerOr(ov.a1, at.LGrp));
    d.S_Lay(LayerOr(ov.a2, at.Lay));
}

// Colour, line type and width of lines, circles, arcs and the dimension line.
template <class Ov>
void LineSteps(TJGdata& d, const TJwwEntAttr& at, const Ov& ov) {
    d.S_Col(Or(ov.a3, at.Col), 0);
    d.S_Ltp(Or(ov.a4, at.Ltp), 0);
    d.S_Wid(Or(ov.a5, at.Wid));
}

// Points and marks: their colour is the point colour, and they have no line type.
template <class Ov>
void PointSteps(TJGdata& d, const TJwwEntAttr& at, const Ov& ov) {
    d.S_PCol(Or(ov.a3, at.Col), 0);
    d.S_Wid(Or(ov.a5, at.Wid));
}

// A solid of colour 10 carries its own RGB colour; a colour override of 10 uses a8.
template <class Ov>
void SolidSteps(TJGdata& d, const TJwwEntAttr& at, int32_t rgb, bool withWidth, const Ov& ov) {
    if (ov.a3 == -1) {
        if (at.Col == 10) {
            d.S_SCol(rgb);
        } else {
            d.S_Col(at.Col, 0);
        }
    } else if (ov.a3 == 10) {
        d.S_SCol(ov.a8);
    } else {
        d.S_Col(ov.a3, 0);
    }
    if (withWidth) d.S_Wid(Or(ov.a5, at.Wid));
}

// Style, "cc" value and font of a text; a text colour override writes the free style.
template <class Ov>
void TextSteps(TJGdata& d, const TJwwEntText& t, const Ov& ov) {
    if (ov.a6 == -1) {
        d.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
        d.S_Mjs(0, t.mw, t.mh, t.md, ov.a6, 0);
    }
    d.S_Mbs(Or(ov.a7, t.cc));
    d.S_Font(t.fo);
}

// Keeps the output buffer's room ahead of its block growth: once fewer than 2000 entries are
// left, room is reserved for the lines and bytes the whole run is likely to write, judged from
// the output per entity so far, so that a large drawing moves the buffer a few times instead
// of at every doubling. The buffer's length still grows by SendMem's blocks.
void ReserveOutput(TJGdata& d, int32_t done, int32_t total) {
    const auto used = static_cast<std::size_t>(d.t_MemN);
    const std::size_t room = d.t_Mem.capacity();
    if (room >= used + 2000 || done <= 0) return;
    const double scale = static_cast<double>(total) / static_cast<double>(done) * 1.05;
    const std::size_t lines =
        std::max({static_cast<std::size_t>(static_cast<double>(used) * scale) + 2000, used + 2000,
                  room + room / 2});
    const std::size_t bytes = d.t_Mem.TextBytes();
    d.t_Mem.reserve((lines + 999) / 1000 * 1000,
                    std::max(static_cast<std::size_t>(static_cast<double>(bytes) * scale) + 65536,
                             bytes + bytes / 2));
}

template <class T>
const T& At(const std::vector<T>& v, int32_t no) {
    return v[static_cast<std::size_t>(no)];
}

}  // namespace

template <class Write>
void TJGdata::FlagsThen(int32_t flags, Write&& write) {
    // Flags apply to the next entity only; a quiet pass writes neither.
    if (w_Quiet) return;
    const int32_t before = t_MemN;
    S_Attr(flags);
    const int32_t withFlags = t_MemN;
    write();
    if (t_MemN == withFlags) t_MemN = before;
}

void TJGdata::S_EntLine(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntLine& e = At(from.EntLine, no);
    LayerSteps(*this, e.att, ov);
    LineSteps(*this, e.att, ov);
    FlagsThen(e.att.Attr, [&] { S_Line(e.x1, e.y1, e.x2, e.y2); });
}

bool TJGdata::S_EntLineP(int32_t no, int32_t p, int32_t& c, const Overrides& ov) {
    const TJwwEntLine& e = At(EntLine, no);
    LayerSteps(*this, e.att, ov);
    LineSteps(*this, e.att, ov);
    if (e.CrvNo > 0 && e.CrvNo != c) {
        S_PLineStart();
        c = e.CrvNo;
    }
    FlagsThen(e.att.Attr, [&] { S_Line(e.x1, e.y1, e.x2, e.y2); });
    const int32_t q = p + 1;
    if (q >= 0 && q <= EntN - 1 && c > 0) {
        const TJwwEntNo& next = At(EntNo, q);
        if (next.yn == kEntLine && At(EntLine, next.no).CrvNo == c) return true;
    }
    if (c > 0) S_PLineEnd();
    c = 0;
    return false;
}

void TJGdata::S_EntCirc(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntCircle& e = At(from.EntCirc, no);
    LayerSteps(*this, e.att, ov);
    LineSteps(*this, e.att, ov);
    FlagsThen(e.att.Attr, [&] { S_Circle(e.cx, e.cy, e.cr); });
}

void TJGdata::S_EntArc(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntArc& e = At(from.EntArc, no);
    LayerSteps(*this, e.att, ov);
    LineSteps(*this, e.att, ov);
    FlagsThen(e.att.Attr, [&] { S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka); });
}

void TJGdata::S_EntText(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntText& e = At(from.EntText, no);
    LayerSteps(*this, e.att, ov);
    TextSteps(*this, e, ov);
    FlagsThen(e.att.Attr, [&] { S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st); });
}

void TJGdata::S_EntPnt(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntPnt& e = At(from.EntPnt, no);
    LayerSteps(*this, e.att, ov);
    PointSteps(*this, e.att, ov);
    FlagsThen(e.att.Attr, [&] { S_Ten(e.px, e.py); });
}

void TJGdata::S_EntMark(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntMark& e = At(from.EntMark, no);
    LayerSteps(*this, e.att, ov);
    PointSteps(*this, e.att, ov);
    FlagsThen(e.att.Attr, [&] { S_Mark(e.px, e.py, e.bai, e.ang, e.cod); });
}

// Layer group and layer from the dimension's own attributes; colour, line type and width from
// its line; style, "cc" and font from its text. Flags written before "msg" reach the reader's
// line part, those written after the line its own record: both are the dimension's flags, and
// writing only one of them would lose the others on the next round.
void TJGdata::S_EntDim(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntDim& e = At(from.EntDim, no);
    LayerSteps(*this, e.att, ov);
    LineSteps(*this, e.lin.att, ov);
    TextSteps(*this, e.txt, ov);
    FlagsThen(e.att.Attr | e.lin.att.Attr, [&] {
        S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2,
              e.txt.st);
    });
}

void TJGdata::S_EntSld2(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntSld2& e = At(from.EntSld2, no);
    LayerSteps(*this, e.att, ov);
    SolidSteps(*this, e.att, e.Color, true, ov);
    FlagsThen(e.att.Attr, [&] { S_Solid2(e.x1, e.y1, e.x2, e.y2); });
}

void TJGdata::S_EntSld3(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntSld3& e = At(from.EntSld3, no);
    LayerSteps(*this, e.att, ov);
    SolidSteps(*this, e.att, e.Color, false, ov);
    FlagsThen(e.att.Attr, [&] { S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); });
}

void TJGdata::S_EntSld4(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntSld4& e = At(from.EntSld4, no);
    LayerSteps(*this, e.att, ov);
    SolidSteps(*this, e.att, e.Color, false, ov);
    FlagsThen(e.att.Attr, [&] { S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4); });
}

void TJGdata::S_EntSldC(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntSldC& e = At(from.EntSldC, no);
    LayerSteps(*this, e.att, ov);
    SolidSteps(*this, e.att, e.Color, false, ov);
    FlagsThen(e.att.Attr, [&] { S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

void TJGdata::S_EntSldE(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntSldC& e = At(from.EntSldE, no);
    LayerSteps(*this, e.att, ov);
    SolidSteps(*this, e.att, e.Color, true, ov);
    FlagsThen(e.att.Attr, [&] { S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

void TJGdata::S_EntSldO(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntSldD& e = At(from.EntSldO, no);
    LayerSteps(*this, e.att, ov);
    SolidSteps(*this, e.att, e.Color, false, ov);
    FlagsThen(e.att.Attr, [&] { S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

void TJGdata::S_EntSldG(const TJGdata& from, int32_t no, const Overrides& ov) {
    const TJwwEntSldD& e = At(from.EntSldG, no);
    LayerSteps(*this, e.att, ov);
    SolidSteps(*this, e.att, e.Color, false, ov);
    FlagsThen(e.att.Attr, [&] { S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

void TJGdata::ReEmitOne(const TJGdata& from, const TJwwEntNo& e, const Overrides& ov) {
    // Blocks have no re-emitter; entries of unknown kinds are skipped.
    JwwKinds::Visit(from, e, [&](auto kind, const auto&) {
        using K = decltype(kind);
        if constexpr (K::reEmit != nullptr) (this->*K::reEmit)(from, e.no, ov);
    });
}

bool TJGdata::ReEmitFrom(int32_t& i, int32_t end, const Overrides& ov) {
    for (; i < end; ++i) {
        if (i % 100 == 0 && EscPressed()) return false;
        if (!w_Quiet) ReserveOutput(*this, i, EntN);
        ReEmitOne(*this, At(EntNo, i), ov);
    }
    return true;
}

void TJGdata::ReEmitSlice(const TJGdata& from, int32_t begin, int32_t end, const Overrides& ov) {
    for (int32_t i = begin; i < end; ++i) ReEmitOne(from, At(from.EntNo, i), ov);
}

bool TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
    const Overrides ov{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem(u"bz");
    int32_t i = 0;
    const bool aborted = !ReEmitFrom(i, EntN, ov);
    if (aborted) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
    return aborted;
}

bool TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8) {
    const Overrides ov{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem(u"bz");
    bool aborted = false;
    int32_t c = 0;

    // Polyline members wait for the second pass: (polyline number, position in EntNo).
    std::vector<std::pair<int32_t, int32_t>> members;
    for (int32_t i = 0; i < EntN; ++i) {
        if (i % 100 == 0 && EscPressed()) {
            aborted = true;
            break;
        }
        ReserveOutput(*this, i, EntN);
        const TJwwEntNo& e = At(EntNo, i);
        if (e.yn == kEntLine) {
            const int32_t crv = At(EntLine, e.no).CrvNo;
            if (crv > 0) {
                members.emplace_back(crv, i);
            } else {
                S_EntLineP(e.no, i, c, ov);
            }
            continue;
        }
        ReEmitOne(*this, e, ov);
    }

    if (!aborted && !members.empty()) {
        // Blocks in ascending polyline number, members in order of arrival. The reader numbers
        // polylines as they arrive, so the list is normally sorted already.
        const auto byNumber = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(members.begin(), members.end(), byNumber)) {
            std::stable_sort(members.begin(), members.end(), byNumber);
        }
        const std::size_t n = members.size();
        for (std::size_t k = 0; k < n; ++k) {
            const bool first = k == 0 || members[k - 1].first != members[k].first;
            if (first && EscPressed()) {
                aborted = true;
                break;
            }
            if (first) c = 0;
            ReserveOutput(*this, EntN - static_cast<int32_t>(n - k), EntN);
            const bool hasNext = k + 1 < n && members[k + 1].first == members[k].first;
            // The position before the next member makes S_EntLineP look at that member; past
            // the end it finds none and closes the block.
            const int32_t p = hasNext ? members[k + 1].second - 1 : EntN;
            S_EntLineP(At(EntNo, members[k].second).no, p, c, ov);
        }
    }

    if (aborted) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
    return aborted;
}
