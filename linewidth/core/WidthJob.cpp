#include "WidthJob.h"

#include "DrawingFile.h"
#include "MyFunc.h"
#include "ToolFlow.h"

namespace linewidth {

namespace {

template <class Ent>
void SetWidths(std::vector<Ent>& ents, int32_t n, const RowValues& wid) {
    for (int32_t i = 0; i < n; ++i) {
        TJwwEntAttr& att = ents[static_cast<std::size_t>(i)].att;
        const int32_t row = LtpToRow(att.Ltp);
        if (row > 0 && wid[static_cast<std::size_t>(row)] >= 0) {
            att.Wid = wid[static_cast<std::size_t>(row)];
        }
    }
}

}  // namespace

void ApplyWidthRule(TJGdata& jg, const KindFlags& chk, const RowValues& wid) {
    if (chk[kKindLines]) SetWidths(jg.EntLine, jg.EntLineN, wid);
    if (chk[kKindCircles]) SetWidths(jg.EntCirc, jg.EntCircN, wid);
    if (chk[kKindArcs]) SetWidths(jg.EntArc, jg.EntArcN, wid);
}

bool WriteWithWidths(TJGdata& jg, const Settings& s, const std::u16string& out,
                     const std::function<void()>& beforeSave) {
    jg.TempGuard = true;
    ApplyWidthRule(jg, s.JWWchk, s.JWWwid);
    jg.SendMem(u"hd");
    // Every override off: each entity keeps its own attributes, the new widths included.
    constexpr int32_t off = -1;
    if (beforeSave) {
        jg.S_EntAll(off, off, off, off, off, off, off, 0);
        beforeSave();
        return jg.SaveTempFile(out);
    }
    // Without a step between them, the two make one streamed step: the same file, without the
    // whole output held beside the store.
    return jg.SaveEntAll(out, off, off, off, off, off, off, off, 0);
}

Verdict TakeSettings(const Settings& s, Settings& job) {
    // The settings go through the same checks as the window's cells would after a load.
    job = s;
    RowTexts cells;
    for (int32_t row = 1; row <= kRows; ++row) {
        cells[static_cast<std::size_t>(row)] = IntToTxt(s.JWWwid[static_cast<std::size_t>(row)]);
    }
    return TakeOk(job, s.JWWchk, cells);
}

ApplyResult Apply(const Settings& s, const std::u16string& file, const std::u16string& out) {
    TJGdata jg;
    const DrawingView view = ReadDrawing(jg, file);
    if (!view.usable) return {ApplyResult::Status::ReadFailed, view.message, jg.TempRead};

    Settings job;
    const Verdict v = TakeSettings(s, job);
    if (!v.accepted) return {ApplyResult::Status::Refused, v.message, jg.TempRead};

    const bool written = WriteWithWidths(jg, job, out);
    using enum ApplyResult::Status;
    return {written ? Written : (jg.TempChanged ? Changed : WriteFailed), {}, jg.TempRead};
}

}  // namespace linewidth
