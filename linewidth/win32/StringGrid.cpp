#include "StringGrid.h"

#include <windowsx.h>

#include <algorithm>

#include "Accessibility.h"
#include "CommonControls.h"
#include "EditAccessible.h"
#include "GridAccessible.h"
#include "Oleacc.h"
#include "Scale.h"
#include "WinText.h"

namespace {

constexpr WindowClass kGridClass{L"TStringGrid", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr};
// The lines between the cells are hairlines at every resolution, as the system draws its own
// lists' lines.
constexpr int kLine = 1;
constexpr int kTextIndent = 2;
constexpr int kEditorHeight = 16;  // one line of the 13-pixel font
// The current cell that has the keyboard is framed this thick, so that where the keys go is
// plain to see.
constexpr int kFocusFrame = 2;

bool ShiftHeld() {
    // The sign is the "down" bit. GetKeyState gives the state that belongs to the message being
    // handled, not the state at this instant.
    return GetKeyState(VK_SHIFT) < 0;
}

}  // namespace

TStringGrid::TStringGrid(HWND parent, const RECT& bounds, int rows, int cols, int fixedRows,
                         int fixedCols, HFONT font)
    : font_(font),
      rows_(rows),
      cols_(cols),
      fixedRows_(fixedRows),
      fixedCols_(fixedCols),
      designColWidths_(static_cast<std::size_t>(cols), 64),
      colWidths_(designColWidths_),
      textIndent_(kTextIndent),
      cells_(static_cast<std::size_t>(rows * cols)),
      current_(fixedRows, fixedCols),
      anchor_(fixedRows, fixedCols),
      topRow_(fixedRows) {
    Create(kGridClass, WS_EX_CLIENTEDGE, L"",
           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_CLIPCHILDREN, bounds.left,
           bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent);
    // Needs the window to exist, since the page size is computed from its client area.
    UpdateScrollBar();
}

// The cell editor's messages reach this object until its window is gone: it goes first. A
// reader may hold the accessible object longer; it answers no more.
TStringGrid::~TStringGrid() {
    Destroy();
    if (accessible_) {
        grid_a11y::Detach(accessible_);
        grid_a11y::AsAccessible(accessible_)->Release();
    }
}

bool TStringGrid::HasFocus() const {
    HWND focus = GetFocus();
    return focus && (focus == Handle() || focus == editor_);
}

void TStringGrid::Announce(DWORD event, int row, int col) const {
    NotifyWinEvent(event, Handle(), OBJID_CLIENT, grid_a11y::CellId(row, col, cols_));
}

void TStringGrid::EnterText(int row, int col, std::u16string_view text) {
    if (row < fixedRows_ || row >= rows_ || col < fixedCols_ || col >= cols_) return;
    EndEdit(true, false);
    SetCell(row, col, text);
    Announce(EVENT_OBJECT_VALUECHANGE, row, col);
}

// The design width is kept beside the scaled one, so that later resolution changes start from it
// and rounding errors do not add up.
void TStringGrid::SetColWidth(int col, int width) {
    designColWidths_[static_cast<std::size_t>(col)] = width;
    colWidths_[static_cast<std::size_t>(col)] = linewidth::Scaled(width, static_cast<int>(dpi_));
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TStringGrid::SetRowHeight(int height) {
    designRowHeight_ = height;
    rowHeight_ = linewidth::Scaled(height, static_cast<int>(dpi_));
    UpdateScrollBar();
    InvalidateRect(Handle(), nullptr, FALSE);
}

// The row height must be renewed before the top row is clamped, and both before the editor is
// placed, because each step computes from the one before. The font remains the caller's and has to
// outlive its use here.
void TStringGrid::SetDpi(UINT dpi, HFONT font) {
    dpi_ = dpi;
    font_ = font;
    const int d = static_cast<int>(dpi);
    for (std::size_t c = 0; c < colWidths_.size(); ++c)
        colWidths_[c] = linewidth::Scaled(designColWidths_[c], d);
    rowHeight_ = linewidth::Scaled(designRowHeight_, d);
    textIndent_ = linewidth::Scaled(kTextIndent, d);
    // The same rows stay on top as far as the new row height lets them.
    topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
    UpdateScrollBar();
    if (editor_) {
        SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        PlaceEditor();
    }
    InvalidateRect(Handle(), nullptr, FALSE);
}

const std::u16string& TStringGrid::Cell(int row, int col) const {
    // Cells lie row after row: with 4 columns, row 2, column 1 is element 9. The indices are not
    // checked here, unlike in SetCell.
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

void TStringGrid::SetCell(int row, int col, std::u16string_view text) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    cells_[static_cast<std::size_t>(row * cols_ + col)] = text;
    // For a row scrolled out of view the rectangle is empty, so nothing is repainted.
    const RECT r = CellRect(row, col);
    InvalidateRect(Handle(), &r, FALSE);
}

// The current cell may lie on either side of the anchor, so the corners are sorted: anchor row 5
// and current row 3 give Top 3 and Bottom 5.
TStringGrid::TGridRect TStringGrid::Selection() const {
    return {std::min(current_.second, anchor_.second), std::min(current_.first, anchor_.first),
            std::max(current_.second, anchor_.second), std::max(current_.first, anchor_.first)};
}

void TStringGrid::SetCurrent(int row, int col) {
    MoveCurrent(row, col, false);
}

// The top left cell becomes the current one and the opposite corner the anchor. The move comes
// first because it resets the anchor to the current cell.
void TStringGrid::SetSelection(const TGridRect& r) {
    MoveCurrent(r.Top, r.Left, false);
    anchor_ = {std::clamp(r.Bottom, fixedRows_, rows_ - 1),
               std::clamp(r.Right, fixedCols_, cols_ - 1)};
    InvalidateRect(Handle(), nullptr, FALSE);
}

std::pair<int, int> TStringGrid::SelectedRows() const {
    const TGridRect s = Selection();
    return {s.Top, s.Bottom};
}

// Each column is followed by its line: with widths of 64, column 2 starts at 2 * (64 + 1) = 130.
int TStringGrid::ColLeft(int col) const {
    int x = 0;
    for (int c = 0; c < col; ++c) x += colWidths_[static_cast<std::size_t>(c)] + kLine;
    return x;
}

int TStringGrid::RowTopOnScreen(int row) const {
    if (row < fixedRows_) return row * (rowHeight_ + kLine);
    // With one heading row, top row 10 and rows 16 high, row 12 starts at (1 + 12 - 10) * 17 = 51.
    // Rows above the top row give positions that are not theirs, so CellRect filters them out
    // first.
    return (fixedRows_ + row - topRow_) * (rowHeight_ + kLine);
}

int TStringGrid::FullyVisibleRows() const {
    RECT client;
    GetClientRect(Handle(), &client);
    const int below = client.bottom - fixedRows_ * (rowHeight_ + kLine);
    // At least 1, so that paging still moves and the last row can be reached in a very low window.
    // A client height of 187 with one heading and 16-pixel rows gives (187 - 17) / 17 = 10.
    return std::max(1, below / (rowHeight_ + kLine));
}

int TStringGrid::MaxTopRow() const {
    // The top row at which the last row is just fully visible: 50 rows with 10 visible give 40,
    // showing 40 to 49.
    return std::max(fixedRows_, rows_ - FullyVisibleRows());
}

// The cell without its lines, or an empty rectangle when the row is scrolled away. A row cut off
// by the lower edge still gets its full height.
RECT TStringGrid::CellRect(int row, int col) const {
    RECT r{};
    if (row >= fixedRows_ && row < topRow_) return r;
    RECT client;
    GetClientRect(Handle(), &client);
    const int top = RowTopOnScreen(row);
    if (top >= client.bottom) return r;
    r.left = ColLeft(col);
    r.top = top;
    r.right = r.left + colWidths_[static_cast<std::size_t>(col)];
    r.bottom = top + rowHeight_;
    return r;
}

// A line counts as part of the cell to its left or above it. With one heading row, top row 10 and
// rows 16 high, y = 40 falls in band 2, which is row 10 + 2 - 1 = 11. A point outside the cells
// gives -1 for both.
std::pair<int, int> TStringGrid::HitTest(POINT pt) const {
    int col = -1;
    for (int c = 0, x = 0; c < cols_; ++c) {
        const int right = x + colWidths_[static_cast<std::size_t>(c)] + kLine;
        if (pt.x >= x && pt.x < right) col = c;
        x = right;
    }
    if (col < 0 || pt.y < 0) return {-1, -1};
    const int band = pt.y / (rowHeight_ + kLine);
    const int row = band < fixedRows_ ? band : topRow_ + band - fixedRows_;
    if (row >= rows_) return {-1, -1};
    return {row, col};
}

void TStringGrid::UpdateScrollBar() {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    // SIF_DISABLENOSCROLL greys the bar instead of hiding it when all rows fit, so the client
    // width stays the same.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = fixedRows_;
    // With a page set, the system stops the thumb at nMax - nPage + 1. For 50 rows and a page of
    // 10 that is 40, the same limit as MaxTopRow.
    si.nMax = rows_ - 1;
    si.nPage = static_cast<UINT>(FullyVisibleRows());
    si.nPos = topRow_;
    SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
}

void TStringGrid::ScrollTo(int top) {
    top = std::clamp(top, fixedRows_, MaxTopRow());
    if (top == topRow_) return;
    // The typed text is stored and the editor closed before the rows move from under it. A request
    // that changes nothing returns earlier and leaves the edit open.
    EndEdit(true, true);
    topRow_ = top;
    UpdateScrollBar();
    InvalidateRect(Handle(), nullptr, FALSE);
}

// Scrolls no further than needed: with top row 10 and 10 rows visible, row 20 makes row 11 the
// top. Headings are in view at all times.
void TStringGrid::EnsureVisible(int row) {
    if (row < fixedRows_) return;
    if (row < topRow_) {
        ScrollTo(row);
    } else if (row >= topRow_ + FullyVisibleRows()) {
        ScrollTo(row - FullyVisibleRows() + 1);
    }
}

void TStringGrid::MoveCurrent(int row, int col, bool extend) {
    EndEdit(true, false);
    const auto was = std::pair{current_, anchor_};
    current_ = {std::clamp(row, fixedRows_, rows_ - 1), std::clamp(col, fixedCols_, cols_ - 1)};
    if (!extend) anchor_ = current_;
    EnsureVisible(current_.first);
    InvalidateRect(Handle(), nullptr, FALSE);
    // A reader follows the current cell: it is the focus while the grid has the keyboard, and
    // the selection grows from it or is it alone.
    if (was == std::pair{current_, anchor_}) return;
    if (HasFocus()) Announce(EVENT_OBJECT_FOCUS, current_.first, current_.second);
    Announce(extend ? EVENT_OBJECT_SELECTIONADD : EVENT_OBJECT_SELECTION, current_.first,
             current_.second);
}

void TStringGrid::MoveBy(int dRow, int dCol, bool extend) {
    MoveCurrent(current_.first + dRow, current_.second + dCol, extend);
}

void TStringGrid::StartEdit(const std::u16string* replacement) {
    if (editor_ || IsFixed(current_.first, current_.second)) return;
    EnsureVisible(current_.first);
    anchor_ = current_;
    editCell_ = current_;
    editor_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0,
                              Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    edit_a11y::Name(editor_, linewidth::a11y::CellName(editCell_.first, editCell_.second,
                                                       Cell(editCell_.first, editCell_.second)));
    SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    PlaceEditor();
    comctl::Subclass(editor_, &TStringGrid::EditorProc, 1, reinterpret_cast<DWORD_PTR>(this));
    const std::u16string& text =
        replacement ? *replacement : Cell(editCell_.first, editCell_.second);
    SetText(editor_, text);
    SetFocus(editor_);
    const LPARAM end = static_cast<LPARAM>(text.size());
    SendMessageW(editor_, EM_SETSEL, static_cast<WPARAM>(end), end);
    InvalidateRect(Handle(), nullptr, FALSE);
}

// The editor lies over its cell, one line of text high, centred in the row.
void TStringGrid::PlaceEditor() {
    const RECT r = CellRect(editCell_.first, editCell_.second);
    const int height = linewidth::Scaled(kEditorHeight, static_cast<int>(dpi_));
    // In a row 20 pixels high a 16-pixel editor sits 2 pixels below the cell's top.
    SetWindowPos(editor_, nullptr, r.left, r.top + (rowHeight_ - height) / 2, r.right - r.left,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(editor_, EM_SETMARGINS, EC_LEFTMARGIN, textIndent_ - 1);
}

void TStringGrid::EndEdit(bool keep, bool refocus) {
    if (!editor_ || ending_) return;
    ending_ = true;
    std::u16string& cell =
        cells_[static_cast<std::size_t>(editCell_.first * cols_ + editCell_.second)];
    if (keep && cell != WindowText(editor_)) {
        cell = WindowText(editor_);
        Announce(EVENT_OBJECT_VALUECHANGE, editCell_.first, editCell_.second);
    }
    const bool hadFocus = GetFocus() == editor_;
    HWND editor = editor_;
    editor_ = nullptr;
    if (hadFocus && refocus) SetFocus(Handle());
    DestroyWindow(editor);
    ending_ = false;
    InvalidateRect(Handle(), nullptr, FALSE);
}

// Extends the selection to the mouse. Above or below the scrolling rows it aims one row beyond the
// visible ones, so each mouse move there scrolls by one: with top row 10 and 10 visible, row 20
// brings the top to 11.
void TStringGrid::DragTo(POINT pt) {
    RECT client;
    GetClientRect(Handle(), &client);
    const int headingBottom = fixedRows_ * (rowHeight_ + kLine);
    int row;
    if (pt.y < headingBottom) {
        row = topRow_ - 1;  // above the scrolling rows: pull the grid down
    } else if (pt.y >= client.bottom) {
        row = topRow_ + FullyVisibleRows();
    } else {
        row = HitTest(pt).first;
        if (row < 0) row = rows_ - 1;
    }
    // Right of the last column the last one counts.
    int col = cols_ - 1;
    for (int c = 0, x = 0; c < cols_; ++c) {
        x += colWidths_[static_cast<std::size_t>(c)] + kLine;
        if (pt.x < x) {
            col = c;
            break;
        }
    }
    MoveCurrent(row, col, true);
}

void TStringGrid::Paint(HDC dc) {
    RECT client;
    GetClientRect(Handle(), &client);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    HGDIOBJ oldFont = SelectObject(mem, font_);
    SetBkMode(mem, TRANSPARENT);
    FillRect(mem, &client, GetSysColorBrush(COLOR_WINDOW));

    const bool focused = GetFocus() == Handle();
    const int frame = linewidth::Scaled(kFocusFrame, static_cast<int>(dpi_));
    auto FrameFocus = [&](HDC dc, const RECT& cell) {
        HBRUSH pen = GetSysColorBrush(COLOR_WINDOWTEXT);
        const RECT sides[4] = {{cell.left, cell.top, cell.right, cell.top + frame},
                               {cell.left, cell.bottom - frame, cell.right, cell.bottom},
                               {cell.left, cell.top, cell.left + frame, cell.bottom},
                               {cell.right - frame, cell.top, cell.right, cell.bottom}};
        for (const RECT& side : sides) FillRect(dc, &side, pen);
    };
    const TGridRect sel = Selection();
    HBRUSH lineBrush = GetSysColorBrush(COLOR_BTNSHADOW);
    const int lastRow = std::min(rows_ - 1, topRow_ + FullyVisibleRows());
    auto paintRow = [&](int row) {
        const int top = RowTopOnScreen(row);
        for (int col = 0; col < cols_; ++col) {
            RECT cell{ColLeft(col), top, ColLeft(col) + ColWidth(col), top + rowHeight_};
            const bool fixed = IsFixed(row, col);
            const bool selected = !fixed && row >= sel.Top && row <= sel.Bottom &&
                                  col >= sel.Left && col <= sel.Right;
            int back = COLOR_WINDOW, fore = COLOR_WINDOWTEXT;
            if (fixed) {
                back = COLOR_BTNFACE;
                fore = COLOR_BTNTEXT;
            } else if (selected && !(editor_ && editCell_ == std::pair{row, col})) {
                back = COLOR_HIGHLIGHT;
                fore = COLOR_HIGHLIGHTTEXT;
            }
            FillRect(mem, &cell, GetSysColorBrush(back));
            SetTextColor(mem, GetSysColor(fore));
            RECT text = cell;
            text.left += textIndent_;
            const std::wstring s = W(Cell(row, col));
            DrawTextW(mem, s.c_str(), static_cast<int>(s.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS);
            if (focused && std::pair{row, col} == current_) FrameFocus(mem, cell);
            RECT right{cell.right, cell.top, cell.right + kLine, cell.bottom + kLine};
            RECT bottom{cell.left, cell.bottom, cell.right + kLine, cell.bottom + kLine};
            FillRect(mem, &right, lineBrush);
            FillRect(mem, &bottom, lineBrush);
        }
    };
    for (int row = 0; row < fixedRows_; ++row) paintRow(row);
    for (int row = topRow_; row <= lastRow; ++row) paintRow(row);

    BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldFont);
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
}

LRESULT TStringGrid::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(Handle(), &ps);
            Paint(dc);
            EndPaint(Handle(), &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            // Arrows and typing are the grid's; Tab, Enter and Escape stay the window's.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            InvalidateRect(Handle(), nullptr, FALSE);
            Announce(EVENT_OBJECT_FOCUS, current_.first, current_.second);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(Handle(), nullptr, FALSE);
            return 0;
        case WM_GETOBJECT:
            if (static_cast<LONG>(lp) == OBJID_CLIENT) {
                if (!accessible_) accessible_ = grid_a11y::MakeTable(*this);
                const LRESULT r = oleacc::Lresult(grid_a11y::AsAccessible(accessible_), wp);
                if (r > 0) return r;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
        case WM_LBUTTONDBLCLK:
            OnMouse(msg, wp, lp);
            return 0;
        case WM_KEYDOWN:
            if (OnKeyDown(wp)) return 0;
            break;
        case WM_CHAR:
        case WM_IME_CHAR:
            OnChar(wp, lp);
            return 0;
        case WM_IME_STARTCOMPOSITION:
            // The composition goes on in the editor of the current cell, which takes the
            // characters when they are committed.
            if (!editor_) {
                const std::u16string none;
                StartEdit(&none);
            }
            if (editor_) return SendMessageW(editor_, msg, wp, lp);
            break;
        case WM_VSCROLL:
            OnVScroll(wp);
            return 0;
        case WM_MOUSEWHEEL: {
            UINT lines = 3;
            SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
            // More lines than the grid has rows scroll it to its end all the same.
            const int perNotch = lines == WHEEL_PAGESCROLL
                                     ? FullyVisibleRows()
                                     : static_cast<int>(std::min(lines, static_cast<UINT>(rows_)));
            ScrollTo(topRow_ - wheel_.Turn(GET_WHEEL_DELTA_WPARAM(wp), perNotch));
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(Handle(), msg, wp, lp);
}

// A character typed on the grid starts editing the current cell with it. Characters that were
// queued for the grid before the editor took the focus (the rest of a committed composition,
// or fast typing) go on into the editor.
void TStringGrid::OnChar(WPARAM ch, LPARAM lp) {
    // Control characters such as Backspace (8) do not start an edit.
    if (ch < 0x20) return;
    if (editor_) {
        SendMessageW(editor_, WM_CHAR, ch, lp);
        return;
    }
    // One UTF-16 unit is enough to start with: the second half of a surrogate pair arrives as its
    // own message and is passed to the editor above.
    const std::u16string typed(1, static_cast<char16_t>(ch));
    StartEdit(&typed);
}

void TStringGrid::OnMouse(UINT msg, WPARAM wp, LPARAM lp) {
    const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
        case WM_LBUTTONDOWN: {
            // Read before SetFocus changes it. If the editor has the focus, SetFocus also ends the
            // edit, and the click then only moves the current cell.
            const bool hadFocus = GetFocus() == Handle();
            SetFocus(Handle());
            const auto [row, col] = HitTest(pt);
            if (row < 0 || IsFixed(row, col)) return;  // headings take no clicks
            const bool single = current_ == anchor_;
            if (ShiftHeld()) {
                MoveCurrent(row, col, true);
            } else if (hadFocus && single && current_ == std::pair{row, col}) {
                StartEdit(nullptr);
                return;
            } else {
                MoveCurrent(row, col, false);
            }
            dragging_ = true;
            // With the capture, mouse moves outside the window still arrive, which DragTo needs
            // for scrolling.
            SetCapture(Handle());
            return;
        }
        case WM_MOUSEMOVE:
            if (dragging_ && (wp & MK_LBUTTON)) DragTo(pt);
            return;
        // Comes in place of the second button press, so the cell is made current and opened here.
        case WM_LBUTTONDBLCLK: {
            const auto [row, col] = HitTest(pt);
            if (row >= 0 && !IsFixed(row, col)) {
                MoveCurrent(row, col, false);
                StartEdit(nullptr);
            }
            return;
        }
        default:  // the button released, or the capture lost
            if (dragging_) {
                // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back here, which
                // then finds nothing to do.
                dragging_ = false;
                if (msg == WM_LBUTTONUP) ReleaseCapture();
            }
            return;
    }
}

// Returns whether the key was used. Shift extends the selection for each moving key, and
// MoveCurrent clamps steps that pass the first or last row.
bool TStringGrid::OnKeyDown(WPARAM key) {
    const bool ext = ShiftHeld();
    const int page = FullyVisibleRows();
    switch (key) {
        case VK_UP:
            MoveBy(-1, 0, ext);
            return true;
        case VK_DOWN:
            MoveBy(1, 0, ext);
            return true;
        case VK_LEFT:
            MoveBy(0, -1, ext);
            return true;
        case VK_RIGHT:
            MoveBy(0, 1, ext);
            return true;
        case VK_PRIOR:
            MoveBy(-page, 0, ext);
            return true;
        case VK_NEXT:
            MoveBy(page, 0, ext);
            return true;
        case VK_HOME:
            MoveCurrent(fixedRows_, current_.second, ext);
            return true;
        case VK_END:
            MoveCurrent(rows_ - 1, current_.second, ext);
            return true;
        case VK_F2:
            StartEdit(nullptr);
            return true;
        default:
            return false;
    }
}

// The bar's positions are top row numbers, so the thumb's value is used as it is. ScrollTo limits
// each request, and a line up at the very top changes nothing.
void TStringGrid::OnVScroll(WPARAM wp) {
    switch (LOWORD(wp)) {
        case SB_LINEUP:
            ScrollTo(topRow_ - 1);
            break;
        case SB_LINEDOWN:
            ScrollTo(topRow_ + 1);
            break;
        case SB_PAGEUP:
            ScrollTo(topRow_ - FullyVisibleRows());
            break;
        case SB_PAGEDOWN:
            ScrollTo(topRow_ + FullyVisibleRows());
            break;
        // The grid follows the thumb while it is dragged; 50 rows fit the 16 bits.
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            ScrollTo(HIWORD(wp));
            break;
        case SB_TOP:
            ScrollTo(fixedRows_);
            break;
        case SB_BOTTOM:
            ScrollTo(MaxTopRow());
            break;
        default:
            break;
    }
}

LRESULT CALLBACK TStringGrid::EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                         DWORD_PTR self) {
    return reinterpret_cast<TStringGrid*>(self)->HandleEditor(hwnd, msg, wp, lp);
}

LRESULT TStringGrid::HandleEditor(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_GETDLGCODE: {
            // Enter and Escape end the editing instead of pressing OK or Cancel.
            const auto* m = reinterpret_cast<const MSG*>(lp);
            if (m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
                return DLGC_WANTALLKEYS;
            break;
        }
        case WM_KEYDOWN:
            switch (wp) {
                case VK_RETURN:
                    EndEdit(true, true);
                    return 0;
                case VK_ESCAPE:
                    EndEdit(false, true);
                    return 0;
                case VK_UP:
                    EndEdit(true, true);
                    MoveBy(-1, 0, false);
                    return 0;
                case VK_DOWN:
                    EndEdit(true, true);
                    MoveBy(1, 0, false);
                    return 0;
                default:
                    break;
            }
            break;
        case WM_CHAR:
            if (wp == L'\r' || wp == 0x1B) return 0;  // no beep for the keys handled above
            break;
        case WM_KILLFOCUS:
            if (hwnd == editor_) {
                const LRESULT r = comctl::DefProc(hwnd, msg, wp, lp);
                EndEdit(true, false);
                return r;
            }
            break;
        case WM_NCDESTROY:
            comctl::Unsubclass(hwnd, &TStringGrid::EditorProc, 1);
            break;
        default:
            break;
    }
    return comctl::DefProc(hwnd, msg, wp, lp);
}
