/*
 * Tallies a drawing's stored entities by kind and by grid row, and builds the check-box captions
 * that show a kind's total or a dash.
 */
#include "Census.h"

#include "MyFunc.h"

namespace linewidth {

namespace {

template <class Ent>
void CountRows(const std::vector<Ent>& ents, int32_t n, RowValues& rows) {
    // Bounded by the stored count, not by ents.size(), so n must not exceed the vector's size.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t row = LtpToRow(ents[static_cast<std::size_t>(i)].att.Ltp);
        // An entity without a row is skipped here but stays in its kind's total, so the rows can
        // sum to less.
        if (row > 0) ++rows[static_cast<std::size_t>(row)];
    }
}

std::u16string KindHead(int kind) {
    static constexpr std::u16string_view kHeads[4] = {u"", u"線　　　(", u"全円　　(",
                                                      u"円弧楕円("};
    return std::u16string(kind >= 1 && kind <= 3 ? kHeads[kind] : kHeads[0]);
}

}  // namespace

Census TakeCensus(const TJGdata& jg) {
    Census c;
    c.lines = jg.EntLineN;
    c.circles = jg.EntCircN;
    c.arcs = jg.EntArcN;
    CountRows(jg.EntLine, jg.EntLineN, c.rows);
    CountRows(jg.EntCirc, jg.EntCircN, c.rows);
    CountRows(jg.EntArc, jg.EntArcN, c.rows);
    return c;
}

std::u16string KindCaption(int kind, int32_t count) {
    std::u16string s = KindHead(kind);
    AppendIntTxt(s, count);
    return s;
}

std::u16string KindCaptionUncounted(int kind) {
    return KindHead(kind) + u"－";
}

}  // namespace linewidth
