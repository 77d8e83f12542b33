// Colours and the focus: under high contrast every colour of the window is the system's, and
// the window follows the system's setting as it changes; the current cell that has the
// keyboard is framed, so that it differs plainly from the one that has not.
#include <array>

#include "DialogFixture.h"
#include "Layout.h"

namespace {

namespace layout = linewidth::layout;

// The pixels of a window's client area as the screen shows them.
class Pixels {
  public:
    explicit Pixels(HWND hwnd) {
        RedrawWindow(GetAncestor(hwnd, GA_ROOT), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RECT r;
        GetClientRect(hwnd, &r);
        width_ = r.right;
        height_ = r.bottom;
        HDC dc = GetDC(hwnd);
        HDC mem = CreateCompatibleDC(dc);
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, width_, height_, dc, 0, 0, SRCCOPY);
        const auto* p = static_cast<const uint32_t*>(bits);
        pixels_.assign(p, p + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(hwnd, dc);
    }

    COLORREF At(int x, int y) const {
        const uint32_t v = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                   static_cast<std::size_t>(x)];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // How many pixels of the rectangle (the whole area by default) have colour c.
    int Count(COLORREF c, RECT r = {0, 0, 0, 0}) const {
        if (r.right == 0) r = {0, 0, width_, height_};
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
        return n;
    }

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

// A high-contrast scheme of the system's colours for the test's run, the previous ones back
// after it.
class SystemColours {
  public:
    SystemColours() {
        for (std::size_t i = 0; i < kIds.size(); ++i) saved_[i] = GetSysColor(kIds[i]);
        const std::array<COLORREF, 7> scheme = {
            RGB(0, 0, 0),     RGB(255, 255, 255), RGB(0, 0, 0),  RGB(255, 255, 255),
            RGB(0, 255, 255), RGB(0, 0, 0),       RGB(0, 255, 0)};
        SetSysColors(static_cast<int>(kIds.size()), kIds.data(), scheme.data());
    }
    ~SystemColours() { SetSysColors(static_cast<int>(kIds.size()), kIds.data(), saved_.data()); }

  private:
    static constexpr std::array<int, 7> kIds = {
        COLOR_BTNFACE,   COLOR_BTNTEXT,       COLOR_WINDOW,  COLOR_WINDOWTEXT,
        COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
    std::array<COLORREF, 7> saved_{};
};

constexpr COLORREF kGreen =
    RGB(layout::kMoneyGreen.red, layout::kMoneyGreen.green, layout::kMoneyGreen.blue);

// A control's rectangle in the window's client area.
RECT InWindow(HWND form, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

using Contrast = DialogTest;

TEST_F(Contrast, HighContrastTakesEveryColourFromTheSystem) {
    folder_->CopySample();
    SystemColours scheme;
    TForm1& f = Show();
    ASSERT_FALSE(f.HighContrast());  // this system has it off
    const RECT label = InWindow(f.Handle(), f.Label2);
    const RECT box = InWindow(f.Handle(), f.CheckBox3);
    const RECT button = InWindow(f.Handle(), f.Button2);
    RECT caption = InWindow(f.Handle(), f.GroupBox1);
    caption.bottom = caption.top + 14;
    {
        // Off: the window's own green with dark text, whatever the system's colours.
        const Pixels normal(f.Handle());
        EXPECT_EQ(normal.At(label.left - 4, label.top), kGreen);
        EXPECT_GT(normal.Count(kGreen), 0);
        EXPECT_EQ(normal.Count(GetSysColor(COLOR_BTNTEXT), label), 0);
    }

    f.FollowContrast(true);
    ui::Pump(f);
    const Pixels high(f.Handle());
    EXPECT_EQ(high.Count(kGreen), 0);  // nowhere, panels and group box included
    EXPECT_EQ(high.At(label.left - 4, label.top), GetSysColor(COLOR_BTNFACE));
    // The labels', check boxes', push buttons' and the group box's text in the system's text
    // colour on its face colour (the visual styles' own colours are not used).
    for (const RECT& r : {label, box, button, caption}) {
        EXPECT_GT(high.Count(GetSysColor(COLOR_BTNTEXT), r), 10);
        EXPECT_GT(high.Count(GetSysColor(COLOR_BTNFACE), r),
                  (r.right - r.left) * (r.bottom - r.top) / 2);
    }
    // The grid's cells in the window's colours.
    const RECT cell = f.StringGrid1->CellRect(2, 2);
    POINT inCell{cell.left + 1, cell.bottom - 2};
    MapWindowPoints(f.StringGrid1->Handle(), f.Handle(), &inCell, 1);
    EXPECT_EQ(high.At(inCell.x, inCell.y), GetSysColor(COLOR_WINDOW));

    // The system's setting is read again as it changes: here it is off.
    SendMessageW(f.Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    EXPECT_FALSE(f.HighContrast());
    EXPECT_EQ(Pixels(f.Handle()).At(label.left - 4, label.top), kGreen);
}

TEST_F(Contrast, FocusedCurrentCellIsFramed) {
    folder_->CopySample();
    TForm1& f = Show();
    TStringGrid& g = *f.StringGrid1;
    g.SetCurrent(2, 2);
    const RECT cell = g.CellRect(2, 2);
    const COLORREF frame = GetSysColor(COLOR_WINDOWTEXT);
    const int perimeter = 2 * ((cell.right - cell.left) + (cell.bottom - cell.top)) - 4;
    const RECT top{cell.left, cell.top, cell.right, cell.top + 1};
    const RECT bottom{cell.left, cell.bottom - 1, cell.right, cell.bottom};
    const RECT left{cell.left, cell.top, cell.left + 1, cell.bottom};
    const RECT right{cell.right - 1, cell.top, cell.right, cell.bottom};
    auto edge = [&](const Pixels& p, COLORREF c) {
        int n = 0;
        for (const RECT& r : {top, bottom, left, right}) n += p.Count(c, r);
        return n;
    };

    SetFocus(g.Handle());
    const Pixels focused(g.Handle());
    // Two pixels deep all round, inside the cell.
    EXPECT_EQ(edge(focused, frame), perimeter + 4);
    EXPECT_EQ(focused.At(cell.left + 1, cell.top + 1), frame);
    EXPECT_EQ(focused.At(cell.left + 2, cell.bottom - 3), GetSysColor(COLOR_HIGHLIGHT));

    SetFocus(f.Edit1);
    const Pixels unfocused(g.Handle());
    // Still selected in the highlight, but without the frame.
    EXPECT_EQ(edge(unfocused, frame), 0);
    EXPECT_EQ(edge(unfocused, GetSysColor(COLOR_HIGHLIGHT)), perimeter + 4);
}
