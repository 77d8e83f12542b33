// The entity writers: one entity's geometry into its record or records. They write no
// attributes and drop degenerate geometry silently.
#include <array>

#include "EntityKinds.h"
#include "EntityRules.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

using jwwrules::IsBlankText;
using jwwrules::IsZero;
using jwwrules::NotPositive;
using jwwrules::SamePoint;

namespace {

// Appends " v" for each value.
template <class... D>
void AppendReals(std::u16string& out, D... v) {
    ((out.push_back(u' '), AppendDblTxt(out, v)), ...);
}

// A kind outside 0..9 falls back to the first keyword, so 12 gives "ch" just as 0 does.
std::u16string_view TextPrefix(int32_t no) {
    const auto& keywords = JwwKinds::Text::keywords;
    return (no >= 0 && no <= 9) ? keywords[static_cast<std::size_t>(no)] : keywords[0];
}

}  // namespace

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    // The empty head below makes a plain line record, which is four numbers without a keyword.
    if (SamePoint(x1, y1, x2, y2)) return;
    SendNumbers("", {x1, y1, x2, y2});
}

void TJGdata::S_PLineStart() {
    SendMem(u"pl");
}

void TJGdata::S_PLineEnd() {
    SendMem(u"#");
}

// Only buffers the segment; S_PLine writes the buffer but leaves it filled, so S_PLineReset must
// come before the next polyline or the old segments are written again.
void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    ++t_PLineN;
    t_PLine.resize(static_cast<std::size_t>(t_PLineN));
    t_PLine.back() = TJwwPLine{px1, py1, px2, py2};
}

void TJGdata::S_PLine() {
    if (t_PLineN <= 0) return;
    // A single segment needs no "pl" and "#" around it and goes out as a free line.
    if (t_PLineN == 1) {
        const TJwwPLine& s = t_PLine[0];
        S_Line(s.x1, s.y1, s.x2, s.y2);
        return;
    }
    S_PLineStart();
    for (int32_t i = 0; i < t_PLineN; ++i) {
        const TJwwPLine& s = t_PLine[static_cast<std::size_t>(i)];
        S_Line(s.x1, s.y1, s.x2, s.y2);
    }
    S_PLineEnd();
}

void TJGdata::S_PLineReset() {
    t_PLineN = 0;
    // Swapping with an empty temporary gives the memory back, which clear would keep.
    std::vector<TJwwPLine>().swap(t_PLine);
}

void TJGdata::S_Ten(double x, double y) {
    SendNumbers("pt", {x, y});
}

// Bad values are replaced here, not dropped: code 12 becomes -3 and scale 0 becomes 1. The extra
// numbers tell this "pt" record from the two-number one of S_Ten.
void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
    cod = jwwrules::MarkCodeOf(cod);
    bai = jwwrules::MarkScaleOf(bai);
    SendNumbers("pt", {x, y, bai, ang}, cod);
}

void TJGdata::S_Circle(double x, double y, double r) {
    if (NotPositive(r)) return;
    SendNumbers("ci", {x, y, r});
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    // The flatness may be negative, as IsZero tests its absolute value, while the radius must be
    // above the tolerance.
    if (NotPositive(r) || IsZero(h)) return;
    SendNumbers("ci", {x, y, r, sa, ea, h, ka});
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     std::u16string_view m) {
    // The second pair is a direction vector, not an end point, so it is tested against zero and
    // not against the first pair.
    if (IsZero(x2) && IsZero(y2)) return;
    if (IsBlankText(m)) return;
    rec_.assign(TextPrefix(no));
    AppendReals(rec_, x1, y1, x2, y2);
    // The quote is opened but not closed: the text runs to the end of the record.
    rec_.append(u" \"");
    rec_.append(m);
    SendMem(rec_);
}

// Three records in a fixed order: "msg", the dimension line, then its text as "cs". Both geometry
// tests come before the first record, so a refused dimension leaves no stray "msg" behind.
void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
    if (SamePoint(lx1, ly1, lx2, ly2)) return;
    if (IsZero(tx2) && IsZero(ty2)) return;
    SendMem(u"msg");
    SendNumbers("", {lx1, ly1, lx2, ly2});
    rec_.assign(u"cs");
    AppendReals(rec_, tx1, ty1, tx2, ty2);
    rec_.append(u" \"");
    // A blank text is replaced by the measured length: a line from (0,0) to (3,4) gets the text
    // for 5.
    if (IsBlankText(m)) {
        rec_.append(jwwrules::DimLengthText(lx1, ly1, lx2, ly2));
    } else {
        rec_.append(m);
    }
    SendMem(rec_);
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (SamePoint(x1, y1, x2, y2)) return;
    SendNumbers("sl", {x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (SamePoint(x1, y1, x2, y2) || SamePoint(x2, y2, x3, y3) || SamePoint(x3, y3, x1, y1)) {
        return;
    }
    SendNumbers("sl", {x1, y1, x2, y2, x3, y3});
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
    const std::array<double, 4> x{x1, x2, x3, x4}, y{y1, y2, y3, y4};
    const jwwrules::Solid4Corners c = jwwrules::CornersOfSolid4(x, y);
    // When corners 1 and 2 coincide, corners 1, 3 and 4 go to S_Solid3, which tests them again.
    // Coinciding opposite corners give a count of 0, and neither branch writes.
    if (c.count == 3) {
        const auto [a, b, d] = c.three;
        S_Solid3(x[a], y[a], x[b], y[b], x[d], y[d]);
    } else if (c.count == 4) {
        SendNumbers("sl", {x1, y1, x2, y2, x3, y3, x4, y4});
    }
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    // The codes -1 and 5 pass here but are refused by S_SolidD, whose "se" record takes 0 and 100
    // only.
    if (NotPositive(r) || IsZero(h) || !jwwrules::ScCodeOk(cod)) return;
    SendNumbers("sc", {x, y, r, h, ka, sa, da}, cod);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    if (NotPositive(r) || IsZero(h) || !jwwrules::SeCodeOk(cod)) return;
    SendNumbers("se", {x, y, r, h, ka, sa, da}, cod);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    // With an outer radius of 10, an inner radius of 4 is written, while 10 or 0 drops the ring.
    if (jwwrules::RingDegenerate(r, h, ri)) return;
    SendNumbers("so", {x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (jwwrules::RingDegenerate(r, h, ri)) return;
    SendNumbers("sg", {x, y, r, h, ka, sa, da, ri});
}
