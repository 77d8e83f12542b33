// The exchange file reader's entity records: every entity takes the carried attributes, enters
// the order list, and consumes the one-entity state ("z" flags, indexed point, open polyline,
// pending dimension).
#include <algorithm>
#include <cmath>
#include <vector>

#include "JwwGaibu.h"
#include "MemoryHint.h"
#include "MyFunc.h"
#include "ReadState.h"

namespace {

using sv = std::u16string_view;

// Text kind of a text record's keyword, or -1.
int32_t TextKind(sv t0) {
    static constexpr sv kKinds[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                    u"cp", u"ct", u"ck", u"cz", u"c2"};
    for (int32_t k = 0; k < 10; ++k) {
        if (t0 == kKinds[k]) return k;
    }
    return -1;
}

struct Pt {
    double x, y;
};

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

void TJGdata::ReadEntityLine(ReadState& rd) {
    const JwwTokenizer& tk = rd.tk;
    const int a = tk.Count();
    const sv t0 = tk[0];
    auto real = [&tk](int k) { return TxtToDbl(tk[k]); };
    auto pt = [&](int k) { return Pt{real(k), real(k + 1)}; };

    auto append = [ this, &rd ](int32_t yn, auto& arr, int32_t& count) -> auto& {
        GrowAhead(arr, count, rd.size, rd.done);
        GrowAhead(EntNo, EntN, rd.size, rd.done);
        return AppendEnt(yn, arr, count);
    };
    auto endEntity = [this]() {
        w_Attr = 0;
        w_IPNo = 0;
        w_CrvFl = false;
        w_DimFl = false;
    };
    // Text body shared by texts and the text of a dimension; att is already filled.
    auto textBody = [&](TJwwEntText& t) {
        t.cc = w_Mbs;
        t.cn = w_Mjs;
        SetTextSize(t);
        t.x1 = real(1);
        t.y1 = real(2);
        t.x2 = real(3);
        t.y2 = real(4);
        t.fo = w_Font;
        t.st = tk[5];
    };
    auto sld2 = [&](Pt p1, Pt p2) {
        TJwwEntSld2& e = append(kEntSld2, EntSld2, EntSld2N);
        SetEntAttr(e.att);
        e.Color = w_SlCol;
        e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y;
        endEntity();
    };
    auto sld3 = [&](Pt p1, Pt p2, Pt p3) {
        TJwwEntSld3& e = append(kEntSld3, EntSld3, EntSld3N);
        SetEntAttr(e.att);
        e.Color = w_SlCol;
        e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y, e.x3 = p3.x, e.y3 = p3.y;
        endEntity();
    };
    auto sldC = [&](int32_t yn, std::vector<TJwwEntSldC>& arr, int32_t& count) {
        TJwwEntSldC& e = append(yn, arr, count);
        SetEntAttr(e.att);
        e.Color = w_SlCol;
        e.cx = real(1), e.cy = real(2), e.cr = real(3), e.he = real(4), e.ka = real(5);
        e.sa = real(6), e.da = real(7);
        e.fl = TxtToInt(tk[8]);
        endEntity();
    };
    auto sldD = [&](int32_t yn, std::vector<TJwwEntSldD>& arr, int32_t& count) {
        TJwwEntSldD& e = append(yn, arr, count);
        SetEntAttr(e.att);
        e.Color = w_SlCol;
        e.cx = real(1), e.cy = real(2), e.cr = real(3), e.he = real(4), e.ka = real(5);
        e.sa = real(6), e.da = real(7);
        e.ri = real(8);
        endEntity();
    };

    if (t0 == u"ci") {
        if (a == 4) {
            TJwwEntCircle& e = append(kEntCirc, EntCirc, EntCircN);
            SetEntAttr(e.att);
            e.cx = real(1), e.cy = real(2), e.cr = real(3);
            endEntity();
            return;
        }
        if (a >= 8) {
            TJwwEntArc& e = append(kEntArc, EntArc, EntArcN);
            SetEntAttr(e.att);
            e.cx = real(1), e.cy = real(2), e.cr = real(3), e.sa = real(4), e.ea = real(5);
            e.he = real(6), e.ka = real(7);
            endEntity();
            return;
        }
    }
    if (a >= 6) {
        const int32_t kind = TextKind(t0);
        if (kind == 2 && w_DimFl) {
            TJwwEntDim& e = append(kEntDim, EntDim, EntDimN);
            SetEntAttr(e.att);
            e.lin = EntSunLine;
            e.lin.CrvNo = 0;
            SetEntAttr(e.txt.att);
            e.txt.no = 2;
            textBody(e.txt);
            endEntity();
            return;
        }
        if (kind >= 0) {
            TJwwEntText& e = append(kEntText, EntText, EntTextN);
            SetEntAttr(e.att);
            e.no = kind;
            textBody(e);
            endEntity();
            return;
        }
    }
    if (t0 == u"pt") {
        if (a == 3) {
            TJwwEntPnt& e = append(kEntPnt, EntPnt, EntPntN);
            SetEntAttr(e.att);
            e.px = real(1), e.py = real(2);
            e.att.Col = w_PtCol;
            endEntity();
            return;
        }
        if (a >= 6) {
            TJwwEntMark& e = append(kEntMark, EntMark, EntMarkN);
            SetEntAttr(e.att);
            e.px = real(1), e.py = real(2);
            e.att.Col = w_PtCol;
            e.bai = real(3), e.ang = real(4);
            e.cod = TxtToInt(tk[5]);
            endEntity();
            return;
        }
    }
    if (t0 == u"BL" && a >= 4) {
        TJwwEntBlk& e = append(kEntBlk, EntBlk, EntBlkN);
        SetEntAttr(e.att);
        e.px = real(1), e.py = real(2);
        e.nam = tk[3];
        endEntity();
        return;
    }
    if (t0 == u"sl") {
        if (a == 5) {
            sld2(pt(1), pt(3));
            return;
        }
        if (a == 7) {
            const Pt p1 = pt(1), p2 = pt(3), p3 = pt(5);
            if (Same(p1, p2)) {
                sld2(p1, p3);
            } else if (Same(p2, p3)) {
                sld2(p1, p2);
            } else {
                sld3(p1, p2, p3);
            }
            return;
        }
        if (a >= 9) {
            const Pt p1 = pt(1), p2 = pt(3), p3 = pt(5), p4 = pt(7);
            if (Same(p1, p2) && Same(p1, p3)) {
                sld2(p1, p4);
            } else if (Same(p2, p3) && Same(p2, p4)) {
                sld2(p1, p2);
            } else if (Same(p1, p2) && Same(p3, p4)) {
                sld2(p1, p3);
            } else if (Same(p4, p1) || Same(p4, p2) || Same(p4, p3)) {
                sld3(p1, p2, p3);
            } else if (Same(p3, p1) || Same(p3, p2)) {
                sld3(p1, p2, p4);
            } else if (Same(p2, p1)) {
                sld3(p1, p3, p4);
            } else {
                TJwwEntSld4& e = append(kEntSld4, EntSld4, EntSld4N);
                SetEntAttr(e.att);
                e.Color = w_SlCol;
                e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y;
                e.x3 = p3.x, e.y3 = p3.y, e.x4 = p4.x, e.y4 = p4.y;
                endEntity();
            }
            return;
        }
    }
    if (a >= 9) {
        if (t0 == u"sc") return sldC(kEntSldC, EntSldC, EntSldCN);
        if (t0 == u"se") return sldC(kEntSldE, EntSldE, EntSldEN);
        if (t0 == u"so") return sldD(kEntSldO, EntSldO, EntSldON);
        if (t0 == u"sg") return sldD(kEntSldG, EntSldG, EntSldGN);
    }
    if (a == 4) {
        if (w_DimFl) {
            // The dimension line waits for the "cs" text that completes it.
            SetEntAttr(EntSunLine.att);
            EntSunLine.CrvNo = 0;
            EntSunLine.x1 = real(0), EntSunLine.y1 = real(1);
            EntSunLine.x2 = real(2), EntSunLine.y2 = real(3);
        } else {
            TJwwEntLine& e = append(kEntLine, EntLine, EntLineN);
            SetEntAttr(e.att);
            e.CrvNo = w_CrvFl ? w_CrvNo : 0;
            e.x1 = real(0), e.y1 = real(1), e.x2 = real(2), e.y2 = real(3);
        }
        // The line stays in its polyline (or pending dimension): only the one-entity flags end.
        w_Attr = 0;
        w_IPNo = 0;
    }
}
