// The entity writers: one entity's geometry into its record or records. They write no
// attributes and drop degenerate geometry silently.
#include <array>
#include <bit>
#include <charconv>
#include <string>

#include "DblFormat.h"
#include "EntityRules.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "NumbersAhead.h"

using jwwrules::IsBlankText;
using jwwrules::IsZero;
using jwwrules::NotPositive;
using jwwrules::SamePoint;

namespace {

const char* TextPrefix(int32_t no) {
    static constexpr const char* kPrefix[10] = {"ch", "cv", "cs", "cr", "co",
                                                "cp", "ct", "ck", "cz", "c2"};
    return (no >= 0 && no <= 9) ? kPrefix[no] : kPrefix[0];
}

void AppendInt(std::string& out, int32_t n) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.push_back(' ');
    out.append(buf, r.ptr);
}

// The numbers record as the first part of a record that goes on with text.
void Widen(std::u16string& out, std::string_view ascii) {
    out.assign(ascii.begin(), ascii.end());
}

}  // namespace

void TJGdata::AppendReal(double v) {
    if (ready_ != readyEnd_ && ready_->bits == std::bit_cast<uint64_t>(v)) {
        num_.append(ready_->text, ready_->len);
        ++ready_;
        return;
    }
    char buf[dblformat::kMaxLen];
    num_.append(buf, dblformat::Format(v, buf));
}

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    if (SamePoint(x1, y1, x2, y2)) return;
    num_.clear();
    AppendReal(x1);
    AppendReals(y1, x2, y2);
    SendNumbers();
}

void TJGdata::S_PLineStart() {
    SendMem(u"pl");
}

void TJGdata::S_PLineEnd() {
    SendMem(u"#");
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    ++t_PLineN;
    t_PLine.resize(static_cast<std::size_t>(t_PLineN));
    t_PLine.back() = TJwwPLine{px1, py1, px2, py2};
}

void TJGdata::S_PLine() {
    if (t_PLineN <= 0) return;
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
    std::vector<TJwwPLine>().swap(t_PLine);
}

void TJGdata::S_Ten(double x, double y) {
    num_.assign("pt");
    AppendReals(x, y);
    SendNumbers();
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
    cod = jwwrules::MarkCodeOf(cod);
    bai = jwwrules::MarkScaleOf(bai);
    num_.assign("pt");
    AppendReals(x, y, bai, ang);
    AppendInt(num_, cod);
    SendNumbers();
}

void TJGdata::S_Circle(double x, double y, double r) {
    if (NotPositive(r)) return;
    num_.assign("ci");
    AppendReals(x, y, r);
    SendNumbers();
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    if (NotPositive(r) || IsZero(h)) return;
    num_.assign("ci");
    AppendReals(x, y, r, sa, ea, h, ka);
    SendNumbers();
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     std::u16string_view m) {
    if (IsZero(x2) && IsZero(y2)) return;
    if (IsBlankText(m)) return;
    num_.assign(TextPrefix(no));
    AppendReals(x1, y1, x2, y2);
    Widen(rec_, num_);
    rec_.append(u" \"");
    rec_.append(m);
    SendMem(rec_);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
    if (SamePoint(lx1, ly1, lx2, ly2)) return;
    if (IsZero(tx2) && IsZero(ty2)) return;
    SendMem(u"msg");
    num_.clear();
    AppendReal(lx1);
    AppendReals(ly1, lx2, ly2);
    SendNumbers();
    num_.assign("cs");
    AppendReals(tx1, ty1, tx2, ty2);
    Widen(rec_, num_);
    rec_.append(u" \"");
    if (IsBlankText(m)) {
        rec_.append(jwwrules::DimLengthText(lx1, ly1, lx2, ly2));
    } else {
        rec_.append(m);
    }
    SendMem(rec_);
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (SamePoint(x1, y1, x2, y2)) return;
    num_.assign("sl");
    AppendReals(x1, y1, x2, y2);
    SendNumbers();
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (SamePoint(x1, y1, x2, y2) || SamePoint(x2, y2, x3, y3) || SamePoint(x3, y3, x1, y1)) {
        return;
    }
    num_.assign("sl");
    AppendReals(x1, y1, x2, y2, x3, y3);
    SendNumbers();
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
    const std::array<double, 4> x{x1, x2, x3, x4}, y{y1, y2, y3, y4};
    const jwwrules::Solid4Corners c = jwwrules::CornersOfSolid4(x, y);
    if (c.count == 3) {
        const auto [a, b, d] = c.three;
        S_Solid3(x[a], y[a], x[b], y[b], x[d], y[d]);
    } else if (c.count == 4) {
        num_.assign("sl");
        AppendReals(x1, y1, x2, y2, x3, y3, x4, y4);
        SendNumbers();
    }
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    if (NotPositive(r) || IsZero(h) || !jwwrules::ScCodeOk(cod)) return;
    num_.assign("sc");
    AppendReals(x, y, r, h, ka, sa, da);
    AppendInt(num_, cod);
    SendNumbers();
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    if (NotPositive(r) || IsZero(h) || !jwwrules::SeCodeOk(cod)) return;
    num_.assign("se");
    AppendReals(x, y, r, h, ka, sa, da);
    AppendInt(num_, cod);
    SendNumbers();
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (jwwrules::RingDegenerate(r, h, ri)) return;
    num_.assign("so");
    AppendReals(x, y, r, h, ka, sa, da, ri);
    SendNumbers();
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (jwwrules::RingDegenerate(r, h, ri)) return;
    num_.assign("sg");
    AppendReals(x, y, r, h, ka, sa, da, ri);
    SendNumbers();
}
