// An editable text grid whose first rows and columns are fixed: headings that the user can
// neither select nor edit, and heading rows that stay in place when the grid scrolls
// vertically. The user selects a range with the mouse or Shift and the arrow keys, and edits a
// cell in place by typing, F2, a double click or a click on the current cell.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "WheelSteps.h"
#include "Window.h"

namespace grid_a11y {
class Table;
}

class TStringGrid : public Window {
  public:
    // A range of cells, both corners included.
    struct TGridRect {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
        bool operator==(const TGridRect&) const = default;
    };

    TStringGrid(HWND parent, const RECT& bounds, int rows, int cols, int fixedRows, int fixedCols,
                HFONT font);
    ~TStringGrid() override;

    int RowCount() const { return rows_; }
    int ColCount() const { return cols_; }
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    // Widths and heights are set as designed for 96 DPI and read in pixels at the grid's
    // resolution.
    int ColWidth(int col) const { return colWidths_[static_cast<std::size_t>(col)]; }
    void SetColWidth(int col, int width);
    int RowHeight() const { return rowHeight_; }
    void SetRowHeight(int height);
    // Draws at the resolution dpi with font (made for it), which the grid does not own.
    void SetDpi(UINT dpi, HFONT font);

    // The text of a cell; empty for a cell that was never written.
    const std::u16string& Cell(int row, int col) const;
    void SetCell(int row, int col, std::u16string_view text);

    // The current cell, and the range between it and the anchor of the selection.
    int Row() const { return current_.first; }
    int Col() const { return current_.second; }
    TGridRect Selection() const;
    // Makes (row, col) current and the only selected cell; fixed cells are not taken.
    void SetCurrent(int row, int col);
    // Selects the range: its top left cell becomes current.
    void SetSelection(const TGridRect& r);
    // Rows spanned by the selection (the current row when only one cell is selected).
    std::pair<int, int> SelectedRows() const;

    // The first scrolling row shown below the heading rows.
    int TopRow() const { return topRow_; }
    // Where a cell lies in the grid's client area; empty when it is scrolled out of view.
    RECT CellRect(int row, int col) const;

    bool Editing() const { return editor_ != nullptr; }
    HWND Editor() const { return editor_; }
    // Ends in-place editing, keeping what was typed.
    void CommitEdit() { EndEdit(true, false); }
    // Enters text into a cell as typing it and pressing Enter would (a screen reader sets a
    // value so).
    void EnterText(int row, int col, std::u16string_view text);

    // The keyboard is the grid's or its cell editor's.
    bool HasFocus() const;
    // Cell under a client point; {-1, -1} outside the cells.
    std::pair<int, int> HitTest(POINT pt) const;

  private:
    static LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                       DWORD_PTR self);
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnMouse(UINT msg, WPARAM wp, LPARAM lp);
    bool OnKeyDown(WPARAM key);  // false for keys the grid leaves to the window
    void OnVScroll(WPARAM wp);
    LRESULT HandleEditor(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    bool IsFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    int ColLeft(int col) const;
    int RowTopOnScreen(int row) const;
    int FullyVisibleRows() const;
    int MaxTopRow() const;
    // Tells a screen reader of event on the cell (row, col).
    void Announce(DWORD event, int row, int col) const;

    void Paint(HDC dc);
    void MoveCurrent(int row, int col, bool extend);
    void MoveBy(int dRow, int dCol, bool extend);
    void ScrollTo(int top);
    void EnsureVisible(int row);
    void UpdateScrollBar();
    void StartEdit(const std::u16string* replacement);
    void PlaceEditor();
    void EndEdit(bool keep, bool refocus);
    void OnChar(WPARAM ch, LPARAM lp);
    void DragTo(POINT pt);

    HFONT font_;
    int rows_, cols_, fixedRows_, fixedCols_;
    UINT dpi_ = 96;
    std::vector<int> designColWidths_;
    int designRowHeight_ = 24;
    std::vector<int> colWidths_;  // the design's sizes at dpi_
    int rowHeight_ = 24;
    int textIndent_;
    std::vector<std::u16string> cells_;
    std::pair<int, int> current_;
    std::pair<int, int> anchor_;
    int topRow_;
    bool dragging_ = false;
    HWND editor_ = nullptr;
    std::pair<int, int> editCell_{0, 0};
    bool ending_ = false;
    linewidth::WheelSteps wheel_;
    grid_a11y::Table* accessible_ = nullptr;  // made when a reader first asks
};
