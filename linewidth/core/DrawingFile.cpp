/*
 * Turns the host's drawing into what the window shows, or into a message saying why it cannot be
 * used. ReadDrawing loads the store, lets it pass only if the read result and TextOutOfReach both
 * allow it, and then takes captions and row counts from one census. A refused drawing gets
 * uncounted captions, a status and a message instead. The message functions only build text;
 * showing it is left to the caller.
 */
#include "DrawingFile.h"

#include <initializer_list>
#include <utility>

#include "Census.h"
#include "Messages.h"
#include "MyFunc.h"

namespace linewidth {

namespace {

// A reason with its placeholders ("{done}", ...) filled in.
std::u16string Filled(
    std::u16string_view text,
    std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> values) {
    // Each key is replaced once, at its first place, in the order listed; a missing key is
    // skipped. Later keys are also sought in values already put in: with "{text}" listed last, a
    // drawing text that contains "{cp}" stays as it is.
    std::u16string out(text);
    for (const auto& [key, value] : values) {
        const std::size_t at = out.find(key);
        if (at != std::u16string::npos) out.replace(at, key.size(), value);
    }
    return out;
}

// The reason with {done} and {size} filled in.
std::u16string Reason(std::u16string_view text, const textfile::ReadResult& r) {
    // With r.done 512 and r.size 2048, "{done}" becomes "512" and "{size}" becomes "2048".
    return Filled(text, {{u"{done}", FromUtf8(std::to_string(r.done))},
                         {u"{size}", FromUtf8(std::to_string(r.size))}});
}

// The head, the file, the reason and what became of the drawing, one to a line.
std::u16string Told(std::u16string_view head, std::u16string_view file, std::u16string_view why,
                    std::u16string_view tail = kMsgDrawingKept) {
    std::u16string m(head);
    m.append(u"\n").append(file).append(u"\n").append(why).append(u"。\n\n");
    return m.append(tail);
}

}  // namespace

std::optional<std::u16string> TextOutOfReach(const TJGdata& jg) {
    // Texts read from a file go back as the bytes they were in every encoding but a code page
    // that the system converts: there the texts that the re-emission writes are tried.
    const textfile::Encoding enc = jg.OutputEncoding();
    if (enc != textfile::Encoding::Ansi) return std::nullopt;
    const auto fits = [enc](const std::u16string& s) { return textfile::RoundTrips(s, enc); };
    const auto check = [&](const TJwwEntText& t) -> std::optional<std::u16string> {
        // st is tried before fo, so where neither fits, the message quotes st.
        if (!fits(t.st)) return t.st;
        if (!fits(t.fo)) return t.fo;
        return std::nullopt;
    };
    // The bound is the store's own count, not the array's length, since the arrays grow in blocks.
    for (int32_t i = 0; i < jg.EntTextN; ++i) {
        if (auto s = check(jg.EntText[static_cast<std::size_t>(i)])) return s;
    }
    for (int32_t i = 0; i < jg.EntDimN; ++i) {
        if (auto s = check(jg.EntDim[static_cast<std::size_t>(i)].txt)) return s;
    }
    return std::nullopt;
}

DrawingView ReadDrawing(TJGdata& jg, const std::u16string& file) {
    DrawingView v;
    jg.OpenTempFile(file);
    jg.S_Init();
    // A missing file passes as an empty drawing; every other fault makes the drawing unusable.
    v.usable = jg.TempRead.ok() || jg.TempRead.fault == textfile::ReadFault::Missing;
    std::optional<std::u16string> outOfReach;
    // Texts are tried only after a usable read, so outOfReach stays empty after a read fault and
    // the choice of message below can rest on it alone.
    if (v.usable) {
        outOfReach = TextOutOfReach(jg);
        v.usable = !outOfReach;
    }
    if (!v.usable) {
        // What was read before a fault is not the drawing: nothing of it is shown.
        for (int kind = kKindLines; kind <= kKindArcs; ++kind) {
            // counts and countTexts keep their initial state here: zeros for the flow, empty texts
            // for the grid.
            v.captions[static_cast<std::size_t>(kind)] = KindCaptionUncounted(kind);
        }
        v.status = kStatusUnreadable;
        v.message = outOfReach ? OutOfReachMessage(file, *outOfReach)
                               : UnreadableMessage(file, jg.TempRead);
        return v;
    }
    const Census c = TakeCensus(jg);
    v.captions[kKindLines] = KindCaption(kKindLines, c.lines);
    v.captions[kKindCircles] = KindCaption(kKindCircles, c.circles);
    v.captions[kKindArcs] = KindCaption(kKindArcs, c.arcs);
    v.counts = c.rows;
    // Indexes are grid rows, so entry 0, the heading row, stays empty.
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
            // Neither is a refusal, so both end in the empty message that FormShown takes as
            // nothing to tell.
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

std::u16string OutOfReachMessage(std::u16string_view file, std::u16string_view text) {
    // Ansi is the one encoding for which TextOutOfReach reports a text, so its name is the right
    // one here.
    const std::u16string cp = FromUtf8(textfile::EncodingName(textfile::Encoding::Ansi));
    return Told(kMsgUnreadable, file,
                Filled(kWhyOutOfCodePage, {{u"{cp}", cp}, {u"{text}", text}}));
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
    // Told is not used because it would leave an empty line after the reason even with an empty
    // tail.
    std::u16string m(kMsgNamedUnsaved);
    return m.append(u"\n").append(file).append(u"\n").append(kWhyUnwritten).append(u"。");
}

}  // namespace linewidth
