/*
 * Carries the window's ticks and cell texts into Settings, or refuses with a message for the user.
 * OK and the named save share ReadWidthCells; loading relies on OpenDatFile.
 */
#include "ToolFlow.h"

#include "DrawingFile.h"
#include "Messages.h"
#include "WidthCells.h"

namespace linewidth {

Verdict TakeOk(Settings& s, const KindFlags& ticked, const RowTexts& cells) {
    s.JWWchk = ticked;
    if (!ticked[kKindLines] && !ticked[kKindCircles] && !ticked[kKindArcs]) {
        return {false, std::u16string(kMsgNoKind), 0};
    }
    const CellReading r = ReadWidthCells(cells);
    if (r.badRow != 0) return {false, BadWidthMessage(r.badRow), r.badRow};
    // Stored before the search below, so a refusal for lack of a width still leaves the new widths
    // in s.
    s.JWWwid = r.wid;
    for (int32_t row = 1; row <= kRows; ++row) {
        if (s.JWWwid[static_cast<std::size_t>(row)] >= 0) return {true, {}, 0};
    }
    return {false, std::u16string(kMsgNoWidth), 0};
}

Verdict SaveNamed(Settings& s, const KindFlags& ticked, const RowTexts& cells,
                  const std::u16string& path) {
    const CellReading r = ReadWidthCells(cells);
    if (r.badRow != 0) return {false, BadWidthMessage(r.badRow), r.badRow};
    s.JWWchk = ticked;
    s.JWWwid = r.wid;
    s.SetFName = path;
    if (!SaveDatFile(s, s.SetFName)) return {false, NamedUnsavedMessage(path), 0};
    return {true, {}, 0};
}

void LoadNamed(Settings& s, const std::u16string& path) {
    s.SetFName = path;
    OpenDatFile(s, s.SetFName);
}

}  // namespace linewidth
