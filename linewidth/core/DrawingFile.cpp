#include "DrawingFile.h"

#include "Census.h"
#include "Messages.h"
#include "MyFunc.h"

namespace linewidth {

namespace {

// The reason with {done} and {size} filled in.
std::u16string Reason(std::u16string_view text, const textfile::ReadResult& r) {
    std::u16string out(text);
    for (const auto& [key, n] : {std::pair{std::u16string_view(u"{done}"), r.done},
                                 std::pair{std::u16string_view(u"{size}"), r.size}}) {
        const std::size_t at = out.find(key);
        if (at != std::u16string::npos) out.replace(at, key.size(), FromUtf8(std::to_string(n)));
    }
    return out;
}

// The head, the file, the reason and what became of the drawing, one to a line.
std::u16string Told(std::u16string_view head, std::u16string_view file, std::u16string_view why,
                    std::u16string_view tail = kMsgDrawingKept) {
    std::u16string m(head);
    m.append(u"\n").append(file).append(u"\n").append(why).append(u"。\n\n");
    return m.append(tail);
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
    switch (r.fault) {
        case textfile::ReadFault::None:
        case textfile::ReadFault::Missing:
            break;
        case textfile::ReadFault::Folder:
            return Told(kMsgUnreadable, file, kWhyFolder);
        case textfile::ReadFault::CannotOpen:
            return Told(kMsgUnreadable, file, kWhyCannotOpen);
        case textfile::ReadFault::ReadError:
            return Told(kMsgUnreadable, file, Reason(kWhyReadError, r));
        case textfile::ReadFault::Shrank:
            return Told(kMsgUnreadable, file, Reason(kWhyShrank, r));
    }
    return {};
}

std::u16string UnwrittenMessage(std::u16string_view file) {
    return Told(kMsgUnwritten, file, kWhyUnwritten);
}

std::u16string ChangedMessage(std::u16string_view file) {
    return Told(kMsgNotOverwritten, file, kWhyChanged, kMsgDrawingLeft);
}

std::u16string SettingsUnsavedMessage(std::u16string_view file) {
    return Told(kMsgSettingsUnsaved, file, kWhyUnwritten, kMsgSettingsLost);
}

std::u16string NamedUnsavedMessage(std::u16string_view file) {
    std::u16string m(kMsgNamedUnsaved);
    return m.append(u"\n").append(file).append(u"\n").append(kWhyUnwritten).append(u"。");
}

}  // namespace linewidth
