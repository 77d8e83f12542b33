/*
 * Drives the window from showing to closing, with the settings fields it inherits as shared state.
 * FormShow must come first: it loads the settings, reads the drawing into JG and fills the window;
 * FormShown then tells of any refusal. The buttons work on the view's cells and ticks, and OK only
 * checks them, sets OKflag and asks for the close. The drawing is rewritten in FormClose, which
 * then releases JG and saves the settings.
 */
#include "FormFlow.h"

#include "Layout.h"
#include "LineTypes.h"
#include "Messages.h"
#include "MyFunc.h"
#include "ToolFlow.h"
#include "WidthCells.h"
#include "WidthJob.h"
#include "WindowPlace.h"

namespace linewidth {

namespace {

constexpr std::u16string_view kDrawingName = u"JWC_TEMP.TXT";
constexpr int32_t kWidthCol = layout::kWidthCol;

}  // namespace

FormFlow::FormFlow(std::unique_ptr<FormView> view, std::u16string exePath)
    : view_(std::move(view)), exePath_(std::move(exePath)) {}

void FormFlow::OpenDatFile(const std::u16string& path) {
    // The qualified name is needed: inside the class the bare one finds this member, which hides
    // the namespace's function.
    linewidth::OpenDatFile(*this, path);
}

bool FormFlow::SaveDatFile(const std::u16string& path) {
    return linewidth::SaveDatFile(*this, path);
}

void FormFlow::FormShow() {
    ExeDir = FolderPart(exePath_);
    DatFile = DatFilePath(exePath_);
    OpenDatFile(DatFile);

    // Must follow OpenDatFile, which supplies the Fmx and Fmy used here.
    view_->MoveTo(PlaceWindow(Fmx, Fmy, view_->FrameWidth(), view_->Dpi(), view_->WorkAreas()));

    OKflag = false;
    // A new store for each showing, as ReadDrawing expects a fresh one.
    JG = std::make_unique<TJGdata>();
    drawing_ = ReadDrawing(*JG, ExeDir + std::u16string(kDrawingName));
    view_->SetStatus(drawing_.status);
    Failed = !drawing_.usable;
    // A drawing that cannot be read is never rewritten: OK stays unavailable.
    view_->SetOkEnabled(drawing_.usable);

    for (int kind = kKindLines; kind <= kKindArcs; ++kind) {
        view_->SetKindCaption(kind, drawing_.captions[static_cast<std::size_t>(kind)]);
    }
    CountEntLtp();

    for (int col = 0; col < layout::kGridCols; ++col) view_->SetCell(0, col, kGridHeadings[col]);
    for (int32_t row = 1; row <= kRows; ++row) {
        view_->SetCell(row, 0, RowTitle(row));
        view_->SetCell(row, 1, drawing_.countTexts[static_cast<std::size_t>(row)]);
    }
    ShowFlagsAndWidths();
    // Without focus: the current cell is set, but the keyboard stays where it is.
    view_->SetCurrentCell(1, kWidthCol, false);
}

void FormFlow::FormShown() {
    if (!drawing_.message.empty()) view_->Tell(drawing_.message);
}

void FormFlow::CountEntLtp() {
    JWWnum = drawing_.counts;
}

void FormFlow::FormClose() {
    // The rewrite works on *JG, so it must come before the reset.
    if (OKflag) RunGaibuProc();
    JG.reset();
    // Taken before SaveDatFile so that the position goes into the settings, after Cancel as well
    // as after OK.
    const Point at = view_->Position();
    Fmx = at.x;
    Fmy = at.y;
    // Settings that cannot be kept are told of; the drawing's result stands as it is.
    if (!SaveDatFile(DatFile)) view_->Tell(SettingsUnsavedMessage(DatFile));
}

void FormFlow::RunGaibuProc() {
    view_->SetStatus(kStatusApplying);
    const std::u16string file = ExeDir + std::u16string(kDrawingName);
    if (!WriteWithWidths(*JG, *this, file, [this] { view_->SetStatus(kStatusWriting); })) {
        Failed = true;
        // TempChanged tells a file altered by another program from one that could not be written.
        view_->Tell(JG->TempChanged ? ChangedMessage(file) : UnwrittenMessage(file));
    }
}

void FormFlow::Button1Click() {
    // Holds even if the handler is called while OK is disabled; past this point OKflag can be set
    // and the drawing rewritten at close.
    if (!drawing_.usable) return;
    // Without this, a width still being typed would be missing from WidthCells.
    view_->CommitEdit();
    const Verdict v = TakeOk(*this, TickedKinds(), WidthCells());
    if (!v.accepted) {
        // badRow 0 means that the refusal belongs to no row. The cell is selected before Tell,
        // which blocks until dismissed.
        if (v.badRow != 0) view_->SetCurrentCell(v.badRow, kWidthCol, true);
        view_->Tell(v.message);
        return;
    }
    // Set before CloseWindow, since closing runs FormClose, which reads it.
    OKflag = true;
    view_->CloseWindow();
}

void FormFlow::Button2Click() {
    OKflag = false;
    view_->CloseWindow();
}

std::optional<std::u16string> FormFlow::ChooseSetFile(SettingsDialog which) {
    const std::optional<std::u16string> chosen =
        view_->ChooseFile(which, FolderPart(SetFName), NamePart(SetFName));
    if (!chosen) return std::nullopt;
    if (!HasSetExtension(*chosen)) {
        view_->Tell(which == SettingsDialog::Open ? kMsgLoadExt : kMsgSaveExt);
        // Callers see a wrong extension as they see a cancelled dialog: nothing is loaded or
        // saved.
        return std::nullopt;
    }
    return chosen;
}

void FormFlow::Button3Click() {
    const std::optional<std::u16string> path = ChooseSetFile(SettingsDialog::Open);
    if (!path) return;
    LoadNamed(*this, *path);
    ShowFlagsAndWidths();
}

void FormFlow::Button4Click() {
    const std::optional<std::u16string> path = ChooseSetFile(SettingsDialog::Save);
    if (!path) return;
    // Comes after the dialog, so cancelling leaves an edit in progress alone.
    view_->CommitEdit();
    const Verdict v = SaveNamed(*this, TickedKinds(), WidthCells(), *path);
    if (!v.accepted) {
        if (v.badRow != 0) view_->SetCurrentCell(v.badRow, kWidthCol, true);
        view_->Tell(v.message);
    }
}

void FormFlow::Button5Click() {
    // Both corners are included, hence the minus ones; the fixed rows and columns stay outside.
    view_->SelectCells(layout::kGridFixedRows, layout::kGridFixedCols, layout::kGridRows - 1,
                       layout::kGridCols - 1);
}

void FormFlow::Button6Click() {
    const std::u16string text = IntToTxt(FillValue(view_->FillText()));
    // The box shows the value actually used, which may differ from what was typed.
    view_->SetFillText(text);
    const auto [top, bottom] = view_->SelectedRows();
    const RowSpan rows = WidthRowsOf(top, bottom);
    // Only cells change here, not JWWwid; a span whose first row lies past its last fills nothing.
    for (int32_t row = rows.first; row <= rows.last; ++row) view_->SetCell(row, kWidthCol, text);
}

void FormFlow::ShowFlagsAndWidths() {
    for (int kind = kKindLines; kind <= kKindArcs; ++kind) {
        view_->SetTicked(kind, JWWchk[static_cast<std::size_t>(kind)]);
    }
    for (int32_t row = 1; row <= kRows; ++row) {
        view_->SetCell(row, kWidthCol, IntToTxt(JWWwid[static_cast<std::size_t>(row)]));
    }
}

KindFlags FormFlow::TickedKinds() const {
    // Entry 0 is a filler, so that kinds 1..3 index the flags directly.
    return {false, view_->Ticked(kKindLines), view_->Ticked(kKindCircles),
            view_->Ticked(kKindArcs)};
}

RowTexts FormFlow::WidthCells() const {
    RowTexts cells;
    for (int32_t row = 1; row <= kRows; ++row) {
        // Stored under the grid's row number, the same numbering in which badRow is passed back to
        // the grid.
        cells[static_cast<std::size_t>(row)] = view_->Cell(row, kWidthCol);
    }
    return cells;
}

}  // namespace linewidth
