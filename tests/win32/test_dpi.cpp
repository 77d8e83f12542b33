// The native window at the resolution of its screen: every place and size scaled from the
// 96-DPI design, the font with them, the grid's three columns beside its scroll bar, captions
// that fit their controls, and a move to a monitor of another resolution. The suite runs at the
// resolution of the Wine prefix it is started in; Q907_DPI says which one that must be.
#include <cstdlib>

#include "Controls.h"
#include "DialogFixture.h"
#include "Dpi.h"
#include "Scale.h"

namespace {

UINT WantedDpi() {
    const char* d = std::getenv("Q907_DPI");
    return d ? static_cast<UINT>(std::atoi(d)) : 96;
}

UINT ScreenDpi() {
    HDC dc = GetDC(nullptr);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return static_cast<UINT>(d);
}

int S(int value, UINT dpi) {
    return linewidth::Scaled(value, static_cast<int>(dpi));
}

int FontAt(UINT dpi) {
    return -linewidth::ScaledFont(13, static_cast<int>(dpi));
}

RECT ScaledRect(const RECT& r, UINT dpi) {
    return {S(r.left, dpi), S(r.top, dpi), S(r.right, dpi), S(r.bottom, dpi)};
}

int FontHeight(HWND w) {
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
    return lf.lfHeight;
}

// Every control of the window with where it lies in its container.
std::vector<std::pair<HWND, RECT>> Placements(HWND form) {
    std::vector<std::pair<HWND, RECT>> all;
    EnumChildWindows(
        form,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<std::pair<HWND, RECT>>*>(list)->emplace_back(
                child, ui::Placement(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// The width a control's caption takes in font (an access key's "&" not shown).
int CaptionWidth(HWND w, HFONT font) {
    const std::wstring text = W(ui::Text(w));
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    return r.right - r.left;
}

int CaptionWidth(HWND w) {
    return CaptionWidth(w, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
}

int ClientWidth(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    return r.right;
}

// The three columns and the lines between them lie within the grid's client area, which the
// system's scroll bar has already left.
void ExpectGridColumnsShown(const TStringGrid& g, UINT dpi) {
    EXPECT_EQ(g.ColWidth(0), S(164, dpi));
    EXPECT_EQ(g.ColWidth(1), S(61, dpi));
    EXPECT_EQ(g.ColWidth(2), S(59, dpi));
    const RECT row = g.CellRect(1, 2);
    EXPECT_EQ(row.bottom - row.top, S(24, dpi));
    EXPECT_LE(row.right + 1, ClientWidth(g.Handle()))
        << "scroll bar " << dpi::Metric(SM_CXVSCROLL, dpi);
}

}  // namespace

using Dpi = DialogTest;

TEST_F(Dpi, WindowIsScaledToItsScreensResolution) {
    const UINT d = WantedDpi();
    ASSERT_EQ(ScreenDpi(), d) << "the Wine prefix does not give the resolution asked for";
    TForm1& f = Show();
    EXPECT_EQ(dpi::OfWindow(f.Handle()), d);

    RECT client;
    GetClientRect(f.Handle(), &client);
    EXPECT_EQ(client.right, S(470, d));
    EXPECT_EQ(client.bottom, S(355, d));
    const std::pair<HWND, RECT> some[] = {
        {f.Panel2, {0, 314, 470, 355}},   {f.GroupBox1, {8, 8, 146, 105}},
        {f.CheckBox3, {12, 72, 135, 89}}, {f.StringGrid1->Handle(), {152, 24, 465, 233}},
        {f.Edit1, {329, 262, 378, 295}},  {f.LabelM, {1, 297, 469, 313}},
        {f.Button4, {360, 4, 449, 39}},
    };
    for (const auto& [w, design] : some) EXPECT_EQ(ui::Placement(w), ScaledRect(design, d));
    for (HWND w : {f.Handle(), f.Button1, f.Label1, f.CheckBox1, f.GroupBox1, f.Edit1})
        EXPECT_EQ(FontHeight(w), FontAt(d));

    ExpectGridColumnsShown(*f.StringGrid1, d);
    // The in-place editor lies within its cell, one line of the font high.
    TStringGrid& g = *f.StringGrid1;
    SetFocus(g.Handle());
    ui::Type(f, u"7");
    ASSERT_TRUE(g.Editing());
    const RECT cell = g.CellRect(g.Row(), 2);
    RECT editor = ui::Placement(g.Editor());
    EXPECT_EQ(editor.left, cell.left);
    EXPECT_EQ(editor.right, cell.right);
    EXPECT_EQ(editor.bottom - editor.top, S(16, d));
    EXPECT_GE(editor.top, cell.top);
    EXPECT_LE(editor.bottom, cell.bottom);
    EXPECT_EQ(FontHeight(g.Editor()), FontAt(d));
}

// What the design's sizes leave free around each caption at 96 DPI they leave, scaled, at
// every resolution. "選択したものを" is the one caption that the design's label does not hold
// whole with the 13-pixel font: it may run over by as much as there, scaled, and no more.
TEST_F(Dpi, CaptionsFitTheirControls) {
    folder_->CopySample();
    TForm1& f = Show();
    const UINT d = WantedDpi();
    HFONT design = controls::WindowFont(96);
    // around96 and around: what the control takes beside its caption at 96 DPI and at d.
    auto expectFits = [&](HWND w, int around96, int around) {
        const int width96 = MulDiv(ClientWidth(w), 96, static_cast<int>(d));
        const int over96 = std::max(0, CaptionWidth(w, design) + around96 - width96);
        // A caption that runs over may do so by a pixel more after rounding.
        const int allowed = over96 > 0 ? S(over96, d) + 1 : 0;
        EXPECT_LE(CaptionWidth(w) + around, ClientWidth(w) + allowed) << Utf8(ui::Text(w));
    };
    for (HWND w : {f.Label1, f.Label2, f.Label3}) expectFits(w, 0, 0);
    // Check boxes: the box and the gap the system leaves after it come before the caption.
    for (HWND w : {f.CheckBox1, f.CheckBox2, f.CheckBox3})
        expectFits(w, dpi::Metric(SM_CXMENUCHECK, 96) + 4,
                   dpi::Metric(SM_CXMENUCHECK, d) + S(4, d));
    // Push buttons: the caption inside the raised edges.
    for (HWND w : {f.Button1, f.Button2, f.Button3, f.Button4, f.Button5, f.Button6})
        expectFits(w, 2 * dpi::Metric(SM_CXEDGE, 96), 2 * dpi::Metric(SM_CXEDGE, d));
    // The group box's caption sits on its frame after an indent.
    expectFits(f.GroupBox1, 13, S(13, d));
    DeleteObject(design);
}

// The system announces a move to a monitor of another resolution with WM_GETDPISCALEDSIZE and
// WM_DPICHANGED, which suggests the rectangle the window takes there.
TEST_F(Dpi, MoveToAMonitorOfAnotherResolutionScalesTheWindowAndBack) {
    const UINT d = WantedDpi();
    const UINT other = d == 96 ? 144 : 96;
    TForm1& f = Show();
    const auto before = Placements(f.Handle());
    RECT frame;
    GetWindowRect(f.Handle(), &frame);

    SIZE size{};
    ASSERT_TRUE(
        SendMessageW(f.Handle(), WM_GETDPISCALEDSIZE, other, reinterpret_cast<LPARAM>(&size)));
    const RECT suggested{120, 60, 120 + size.cx, 60 + size.cy};
    SendMessageW(f.Handle(), WM_DPICHANGED, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT moved;
    GetWindowRect(f.Handle(), &moved);
    EXPECT_EQ(moved, suggested);
    const RECT wantFrame =
        dpi::Frame({0, 0, S(470, other), S(355, other)},
                   static_cast<DWORD>(GetWindowLongPtrW(f.Handle(), GWL_STYLE)),
                   static_cast<DWORD>(GetWindowLongPtrW(f.Handle(), GWL_EXSTYLE)), other);
    EXPECT_EQ(size.cx, wantFrame.right - wantFrame.left);
    EXPECT_EQ(size.cy, wantFrame.bottom - wantFrame.top);
    EXPECT_EQ(ui::Placement(f.Panel2), ScaledRect({0, 314, 470, 355}, other));
    EXPECT_EQ(ui::Placement(f.Button6), ScaledRect({384, 262, 449, 295}, other));
    EXPECT_EQ(FontHeight(f.Label2), FontAt(other));
    EXPECT_EQ(f.StringGrid1->ColWidth(0), S(164, other));
    EXPECT_EQ(f.StringGrid1->RowHeight(), S(24, other));

    // Back on the first monitor the window is as it was, pixel for pixel.
    ASSERT_TRUE(SendMessageW(f.Handle(), WM_GETDPISCALEDSIZE, d, reinterpret_cast<LPARAM>(&size)));
    const RECT back{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
    SendMessageW(f.Handle(), WM_DPICHANGED, MAKEWPARAM(d, d), reinterpret_cast<LPARAM>(&back));
    GetWindowRect(f.Handle(), &moved);
    EXPECT_EQ(moved, frame);
    EXPECT_EQ(Placements(f.Handle()), before);
    EXPECT_EQ(FontHeight(f.Label2), FontAt(d));
    ExpectGridColumnsShown(*f.StringGrid1, d);
}

// The one scaling rule rounds as the system's MulDiv does, which the system's own scaling uses.
TEST_F(Dpi, ScaledRoundsAsMulDiv) {
    for (int d : {72, 96, 120, 144, 168, 192, 240, 288}) {
        for (int v = -600; v <= 600; ++v) {
            ASSERT_EQ(linewidth::Scaled(v, d), MulDiv(v, d, 96)) << v << " at " << d;
        }
    }
}
