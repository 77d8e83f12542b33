// What the tool's flow needs of its window, whatever toolkit builds it: the grid's cells and
// selection, the check boxes, the status line, OK's availability, the message box, the two
// settings dialogs and where the window stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WindowPlace.h"

namespace linewidth {

enum class SettingsDialog { Open, Save };

class FormView {
  public:
    virtual ~FormView() = default;

    // The grid.
    virtual void SetCell(int32_t row, int32_t col, std::u16string_view text) = 0;
    virtual std::u16string Cell(int32_t row, int32_t col) const = 0;
    // Ends an edit in progress, keeping what was typed, before the cells are read.
    virtual void CommitEdit() = 0;
    // Moves the current cell; with focus, the grid takes the keyboard too.
    virtual void SetCurrentCell(int32_t row, int32_t col, bool focus) = 0;
    // The top and bottom row of the selection (the current cell's row when nothing more is
    // selected).
    virtual std::pair<int32_t, int32_t> SelectedRows() const = 0;
    // Selects the rectangle of cells from (top, left) to (bottom, right).
    virtual void SelectCells(int32_t top, int32_t left, int32_t bottom, int32_t right) = 0;

    // The check boxes of kinds 1..3.
    virtual bool Ticked(int kind) const = 0;
    virtual void SetTicked(int kind, bool ticked) = 0;
    virtual void SetKindCaption(int kind, std::u16string_view text) = 0;

    // The fill box.
    virtual std::u16string FillText() const = 0;
    virtual void SetFillText(std::u16string_view text) = 0;

    // The status line, painted at once: the long steps that follow take no messages.
    virtual void SetStatus(std::u16string_view text) = 0;
    virtual void SetOkEnabled(bool enabled) = 0;
    // The modal message box; returns once it is dismissed.
    virtual void Tell(std::u16string_view text) = 0;
    // One of the settings dialogs, opened in folder with name proposed (both empty: the
    // system's choice): the chosen file's full path, nothing when cancelled.
    virtual std::optional<std::u16string> ChooseFile(SettingsDialog which,
                                                     std::u16string_view folder,
                                                     std::u16string_view name) = 0;

    // Placement: the window's outer width, the resolution its sizes are in, the monitors' work
    // areas (the primary one first), moving it and where it stands (where a minimised window
    // stands when restored).
    virtual int32_t FrameWidth() const = 0;
    virtual int32_t Dpi() const = 0;
    virtual std::vector<ScreenRect> WorkAreas() const = 0;
    virtual void MoveTo(Point at) = 0;
    virtual Point Position() const = 0;
    // Closes the window; the window then runs FormClose once.
    virtual void CloseWindow() = 0;
};

}  // namespace linewidth
