#include "DrawingFile.h"

#include "Census.h"
#include "Messages.h"
#include "MyFunc.h"

namespace linewidth {

namespace {

std::u16string Count(std::size_t n) {
    return FromUtf8(std::to_string(n));
}

}  // namespace

DrawingView ReadDrawing(TJGdata& jg, const std::u16string& file) {
    DrawingView v;
    jg.OpenTempFile(file);
    jg.S_Init();
    v.usable = jg.TempRead.ok() || jg.TempRead.fault == textfile::ReadFault::Missing;
    if (!v.usable) {
        // What was read before a fault is not the drawing: nothing of it is shown.
        for (int kind = kKindLines; kind <= kKindArcs; ++kind) {
            v.captions[static_cast<std::size_t>(kind)] = KindCaptionUncounted(kind);
        }
        v.status = kStatusUnreadable;
        v.message = UnreadableMessage(file, jg.TempRead);
        return v;
    }
    const Census c = TakeCensus(jg);
    v.captions[kKindLines] = KindCaption(kKindLines, c.lines);
    v.captions[kKindCircles] = KindCaption(kKindCircles, c.circles);
    v.captions[kKindArcs] = KindCaption(kKindArcs, c.arcs);
    v.counts = c.rows;
    for (int32_t row = 1; row <= kRows; ++row) {
        v.countTexts[static_cast<std::size_t>(row)] =
            IntToTxt(c.rows[static_cast<std::size_t>(row)]);
    }
    return v;
}

std::u16string UnreadableMessage(std::u16string_view file, const textfile::ReadResult& r) {
    std::u16string why;
    switch (r.fault) {
        case textfile::ReadFault::None:
        case textfile::ReadFault::Missing:
            return {};
        case textfile::ReadFault::Folder:
            why = u"同じ名前のフォルダーがあります";
            break;
        case textfile::ReadFault::CannotOpen:
            why = u"他のプログラムが使用中か、読み取りの権限がありません";
            break;
        case textfile::ReadFault::ReadError:
            why = u"読み取りエラーが起きました（" + Count(r.done) + u" バイトまで）";
            break;
        case textfile::ReadFault::Shrank:
            why = u"読み込み中にファイルが短くなりました（" + Count(r.size) + u" バイト中 " +
                  Count(r.done) + u" バイト）";
            break;
    }
    return u"図形ファイルを読み込めません：\n" + std::u16string(file) + u"\n" + why + u"。\n\n" +
           std::u16string(kMsgDrawingKept);
}

std::u16string UnwrittenMessage(std::u16string_view file) {
    return u"図形ファイルを書き込めませんでした：\n" + std::u16string(file) +
           u"\n他のプログラムが使用中か、書き込みの権限がないか、ディスクに空きがありません。\n\n" +
           std::u16string(kMsgDrawingKept);
}

}  // namespace linewidth
