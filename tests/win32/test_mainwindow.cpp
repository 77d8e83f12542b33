// The native window itself: its components and layout, what it shows after it is shown, the
// fill buttons, the grid's fixed cells, selection and scrolling, the keys and the placement.
#include "DialogFixture.h"
#include "Layout.h"
#include "Messages.h"

// After <windows.h>, which DialogFixture.h brings.
#include <commdlg.h>
#include <imm.h>

namespace {

// Two lines of line type 1, a circle of 47, an arc of 62 and a line of 10 (no row).
const std::string kSmallDrawing =
    "lw10\r\nlt1\r\n0 0 10 0\r\n0 1 10 1\r\nlt47\r\nci 0 0 5\r\n"
    "lt62\r\nci 0 0 5 0 90 1 0\r\nlt10\r\n0 2 10 2\r\n";

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64];
    GetClassNameW(hwnd, name, 64);
    return name;
}

LONG_PTR StyleOf(HWND hwnd) {
    return GetWindowLongPtrW(hwnd, GWL_STYLE);
}

namespace layout = linewidth::layout;

}  // namespace

using MainWindow = DialogTest;

TEST_F(MainWindow, ComponentsSitWhereTheLayoutPutsThem) {
    TForm1& f = Show();
    // Every component in its container, where the design puts it, with the design's caption
    // (the check boxes and the status line get theirs when the window is shown).
    struct Place {
        HWND w;
        HWND parent;
        const layout::Component& design;
        bool captionShown;
    };
    const Place places[] = {
        {f.Panel1, f.Handle(), layout::kPanel1, false},
        {f.Panel2, f.Handle(), layout::kPanel2, false},
        {f.GroupBox1, f.Panel1, layout::kGroupBox1, true},
        {f.CheckBox1, f.GroupBox1, layout::kCheckBox1, false},
        {f.CheckBox2, f.GroupBox1, layout::kCheckBox2, false},
        {f.CheckBox3, f.GroupBox1, layout::kCheckBox3, false},
        {f.StringGrid1->Handle(), f.Panel1, layout::kStringGrid1, false},
        {f.Button5, f.Panel1, layout::kButton5, true},
        {f.Edit1, f.Panel1, layout::kEdit1, true},
        {f.Button6, f.Panel1, layout::kButton6, true},
        {f.Label1, f.Panel1, layout::kLabel1, true},
        {f.Label2, f.Panel1, layout::kLabel2, true},
        {f.Label3, f.Panel1, layout::kLabel3, true},
        {f.LabelM, f.Panel1, layout::kLabelM, false},
        {f.Button1, f.Panel2, layout::kButton1, true},
        {f.Button2, f.Panel2, layout::kButton2, true},
        {f.Button3, f.Panel2, layout::kButton3, true},
        {f.Button4, f.Panel2, layout::kButton4, true},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(std::string(p.design.name));
        EXPECT_EQ(GetParent(p.w), p.parent);
        const layout::Place& at = p.design.at;
        EXPECT_EQ(ui::Placement(p.w), (RECT{at.left, at.top, at.right(), at.bottom()}));
        if (p.captionShown) {
            EXPECT_EQ(ui::Text(p.w), p.design.caption);
        }
    }

    RECT client;
    GetClientRect(f.Handle(), &client);
    EXPECT_EQ(client.right, layout::kClientWidth);
    EXPECT_EQ(client.bottom, layout::kClientHeight);
    EXPECT_EQ(ui::Text(f.Handle()), linewidth::kAppTitle);
    const LONG_PTR style = StyleOf(f.Handle());
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);  // not resizable
    EXPECT_NE(SendMessageW(f.Handle(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(f.Handle(), WM_GETICON, ICON_SMALL, 0), 0);

    // The panels, the group box, the check boxes and the labels stand on money green.
    HDC dc = CreateCompatibleDC(nullptr);
    for (HWND w : {f.Label1, f.CheckBox1, f.GroupBox1, f.LabelM}) {
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(w), WM_CTLCOLORSTATIC,
                                                                 reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(w)));
        LOGBRUSH lb{};
        ASSERT_EQ(GetObjectW(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
        EXPECT_EQ(lb.lbColor, RGB(layout::kMoneyGreen.red, layout::kMoneyGreen.green,
                                  layout::kMoneyGreen.blue));
    }
    DeleteDC(dc);

    // One font everywhere: the design's height, default character set.
    for (HWND w : {f.Handle(), f.Button1, f.Label1, f.CheckBox1, f.Edit1}) {
        LOGFONTW lf{};
        const auto font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        GetObjectW(font, sizeof(lf), &lf);
        EXPECT_EQ(lf.lfHeight, -layout::kFontHeight);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    }

    EXPECT_EQ(StyleOf(f.LabelM) & SS_TYPEMASK, SS_CENTER);
    EXPECT_EQ(ClassOf(f.Edit1), L"Edit");

    // OK is the default button, Cancel the one Escape presses.
    EXPECT_EQ(StyleOf(f.Button1) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(StyleOf(f.Button2) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(LOWORD(SendMessageW(f.Handle(), DM_GETDEFID, 0, 0)), GetDlgCtrlID(f.Button1));
    EXPECT_EQ(GetDlgCtrlID(f.Button2), IDCANCEL);

    EXPECT_EQ(SendMessageW(f.Edit1, EM_GETLIMITTEXT, 0, 0), layout::kEdit1MaxLength);
    EXPECT_EQ(ImmGetContext(f.Edit1), nullptr);  // no input method
    EXPECT_TRUE(ui::Text(f.Edit1).empty());

    EXPECT_EQ(f.OpenDialog2.Title, layout::kOpenDialogTitle);
    EXPECT_EQ(f.SaveDialog2.Title, layout::kSaveDialogTitle);
    for (const TFileDialog* d : {&f.OpenDialog2, &f.SaveDialog2}) {
        EXPECT_EQ(d->Filter, std::u16string(layout::kSetFilterText) + u"|" +
                                 std::u16string(layout::kSetFilterPattern));
        EXPECT_EQ(d->DefaultExt, layout::kSetDefaultExt);
        EXPECT_TRUE(d->Options & OFN_PATHMUSTEXIST);
        EXPECT_TRUE(d->Options & OFN_HIDEREADONLY);
        EXPECT_TRUE(d->Options & OFN_ENABLESIZING);
    }
    EXPECT_FALSE(f.OpenDialog2.Save);
    EXPECT_TRUE(f.OpenDialog2.Options & OFN_FILEMUSTEXIST);
    EXPECT_TRUE(f.SaveDialog2.Save);
    EXPECT_TRUE(f.SaveDialog2.Options & OFN_OVERWRITEPROMPT);
}

TEST_F(MainWindow, GridHasFixedHeadingsAndTwentyFourPixelRows) {
    TForm1& f = Show();
    TStringGrid& g = *f.StringGrid1;
    EXPECT_EQ(g.ColCount(), layout::kGridCols);
    EXPECT_EQ(g.RowCount(), layout::kGridRows);
    EXPECT_EQ(g.FixedRows(), layout::kGridFixedRows);
    EXPECT_EQ(g.FixedCols(), layout::kGridFixedCols);
    for (int col = 0; col < layout::kGridCols; ++col) {
        EXPECT_EQ(g.ColWidth(col), layout::kGridColWidths[static_cast<std::size_t>(col)]) << col;
    }
    for (int r : {0, 1, 5}) {
        const RECT cell = g.CellRect(r, 2);
        EXPECT_EQ(cell.bottom - cell.top, layout::kGridRowHeight) << r;
    }
    // A line between the cells: each row and column starts one pixel after the last one ends.
    EXPECT_EQ(g.CellRect(1, 0).top, g.CellRect(0, 0).bottom + 1);
    EXPECT_EQ(g.CellRect(1, 1).left, g.CellRect(1, 0).right + 1);

    // Fixed cells are never current.
    for (const auto& [r, c] : {std::pair{0, 0}, {0, 2}, {5, 0}, {5, 1}}) {
        g.SetCurrent(r, c);
        EXPECT_GE(g.Row(), 1);
        EXPECT_EQ(g.Col(), 2);
    }
}

TEST_F(MainWindow, TabRunsThroughTheUpperPanelFirst) {
    TForm1& f = Show();
    const std::vector<HWND> want = {f.CheckBox2, f.CheckBox3, f.StringGrid1->Handle(),
                                    f.Button5,   f.Edit1,     f.Button6,
                                    f.Button1,   f.Button2,   f.Button3,
                                    f.Button4,   f.CheckBox1};
    SetFocus(f.CheckBox1);
    std::vector<HWND> got;
    for (std::size_t i = 0; i < want.size(); ++i) {
        ui::Key(f, VK_TAB);
        got.push_back(GetFocus());
    }
    EXPECT_EQ(got, want);
}

TEST_F(MainWindow, FormShowFillsCaptionsCountsAndWidths) {
    folder_->Write(L"JWC_TEMP.TXT", kSmallDrawing);
    folder_->Write(L"q907.dat", SettingsBytes(120, 80, true, false, true, {{1, 35}, {49, 0}}));
    TForm1& f = Show();
    EXPECT_EQ(ui::Text(f.CheckBox1), u"線　　　(3");
    EXPECT_EQ(ui::Text(f.CheckBox2), u"全円　　(1");
    EXPECT_EQ(ui::Text(f.CheckBox3), u"円弧楕円(1");
    EXPECT_TRUE(ui::Checked(f.CheckBox1));
    EXPECT_FALSE(ui::Checked(f.CheckBox2));
    EXPECT_TRUE(ui::Checked(f.CheckBox3));
    EXPECT_EQ(ui::WindowPos(f.Handle()), (POINT{120, 80}));
    EXPECT_EQ(ui::Text(f.LabelM), u"");
    EXPECT_FALSE(f.OKflag);
    EXPECT_EQ(f.DatFile, folder_->U16(L"q907.dat"));
    EXPECT_EQ(f.ExeDir, folder_->U16(L""));

    const TStringGrid& g = *f.StringGrid1;
    EXPECT_EQ(g.Cell(0, 0), u"線種");
    EXPECT_EQ(g.Cell(0, 1), u"要素数");
    EXPECT_EQ(g.Cell(0, 2), u"線幅");
    EXPECT_EQ(g.Cell(1, 0), u"線種1:実線");
    EXPECT_EQ(g.Cell(18, 0), u"倍長線種４");
    EXPECT_EQ(g.Cell(34, 0), u"SXF USER定義線種 17");
    EXPECT_EQ(g.Cell(49, 0), u"SXF USER定義線種 32");
    EXPECT_EQ(g.Cell(1, 1), u"2");
    EXPECT_EQ(g.Cell(34, 1), u"1");
    EXPECT_EQ(g.Cell(49, 1), u"1");
    EXPECT_EQ(g.Cell(9, 1), u"0");
    EXPECT_EQ(g.Cell(1, 2), u"35");
    EXPECT_EQ(g.Cell(2, 2), u"-1");
    EXPECT_EQ(g.Cell(49, 2), u"0");
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 2);
}

TEST_F(MainWindow, WithoutDrawingOrSettingsEverythingIsZeroAndDefault) {
    TForm1& f = Show();
    EXPECT_EQ(ui::Text(f.CheckBox1), u"線　　　(0");
    EXPECT_EQ(ui::Text(f.CheckBox2), u"全円　　(0");
    EXPECT_EQ(ui::Text(f.CheckBox3), u"円弧楕円(0");
    EXPECT_FALSE(ui::Checked(f.CheckBox1) || ui::Checked(f.CheckBox2) || ui::Checked(f.CheckBox3));
    for (int r = 1; r <= 49; ++r) {
        EXPECT_EQ(f.StringGrid1->Cell(r, 1), u"0");
        EXPECT_EQ(f.StringGrid1->Cell(r, 2), u"-1");
    }
    EXPECT_EQ(ui::WindowPos(f.Handle()), (POINT{50, 50}));
}

TEST_F(MainWindow, FillButtonWritesTheSelectedRows) {
    struct Case {
        const char* name;
        std::u16string box, shown;
        int top, bottom;  // bottom 0: "全選択" first
    };
    const Case cases[] = {
        {"select all, 25", u"25", u"25", 1, 0},     {"rows 5-7, 40000", u"40000", u"30000", 5, 7},
        {"select all, -3", u"-3", u"-1", 1, 0},     {"current cell only", u"12", u"12", 10, 10},
        {"not a number", u"abc", u"0", 3, 4},       {"full-width digits", u"３５", u"0", 3, 3},
        {"rows 47 to the end", u"8", u"8", 47, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1& f = Show();
        TStringGrid& g = *f.StringGrid1;
        auto mark = [](int r) { return std::u16string{u'n', static_cast<char16_t>(u'A' + r)}; };
        for (int r = 1; r <= 49; ++r) g.SetCell(r, 1, mark(r));
        int bottom = c.bottom;
        if (bottom == 0) {
            ui::Click(f.Button5);
            bottom = 49;
        } else {
            g.SetCurrent(c.top, 2);
            if (c.bottom != c.top) g.SetSelection({2, c.top, 2, c.bottom});
        }
        SetText(f.Edit1, c.box);
        ui::Click(f.Button6);
        EXPECT_EQ(ui::Text(f.Edit1), c.shown);
        for (int r = 1; r <= 49; ++r) {
            const bool inside = r >= c.top && r <= bottom;
            EXPECT_EQ(g.Cell(r, 2), inside ? c.shown : u"-1") << r;
            EXPECT_EQ(g.Cell(r, 1), mark(r));  // only column 2 changes
        }
    }
}

TEST_F(MainWindow, SelectAllSelectsTheWholeWidthColumn) {
    TForm1& f = Show();
    ui::Click(f.Button5);
    EXPECT_EQ(f.StringGrid1->Selection(), (TStringGrid::TGridRect{2, 1, 2, 49}));
}

TEST_F(MainWindow, MouseAndShiftSelectRanges) {
    TForm1& f = Show();
    TStringGrid& g = *f.StringGrid1;
    ui::ClickGrid(g, ui::Centre(g.CellRect(3, 2)));
    EXPECT_EQ(g.Selection(), (TStringGrid::TGridRect{2, 3, 2, 3}));
    ui::ClickGrid(g, ui::Centre(g.CellRect(6, 2)), true);
    EXPECT_EQ(g.Selection(), (TStringGrid::TGridRect{2, 3, 2, 6}));

    // Dragging from row 2 to row 5.
    const POINT from = ui::Centre(g.CellRect(2, 2));
    const POINT to = ui::Centre(g.CellRect(5, 2));
    SendMessageW(g.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, ui::At(from));
    SendMessageW(g.Handle(), WM_MOUSEMOVE, MK_LBUTTON, ui::At(to));
    SendMessageW(g.Handle(), WM_LBUTTONUP, 0, ui::At(to));
    EXPECT_EQ(g.Selection(), (TStringGrid::TGridRect{2, 2, 2, 5}));

    // Shift and the arrow keys widen it from the current cell.
    SetFocus(g.Handle());
    g.SetCurrent(5, 2);
    ui::Key(f, VK_DOWN, true);
    ui::Key(f, VK_DOWN, true);
    EXPECT_EQ(g.Selection(), (TStringGrid::TGridRect{2, 5, 2, 7}));
    SetText(f.Edit1, u"9");
    ui::Click(f.Button6);
    for (int r = 4; r <= 8; ++r) EXPECT_EQ(g.Cell(r, 2), r >= 5 && r <= 7 ? u"9" : u"-1") << r;

    SetFocus(g.Handle());  // the click on the button took it
    ui::Key(f, VK_DOWN);   // without Shift: one cell again
    EXPECT_EQ(g.Selection(), (TStringGrid::TGridRect{2, 8, 2, 8}));
}

TEST_F(MainWindow, FixedCellsTakeNeitherTheCursorNorInput) {
    TForm1& f = Show();
    TStringGrid& g = *f.StringGrid1;
    SetFocus(g.Handle());
    g.SetCurrent(1, 2);
    ui::Key(f, VK_UP);
    EXPECT_EQ(g.Row(), 1);
    ui::Key(f, VK_LEFT);
    EXPECT_EQ(g.Col(), 2);

    for (const auto& [r, c] : {std::pair{3, 0}, {3, 1}, {0, 2}}) {
        ui::ClickGrid(g, ui::Centre(g.CellRect(r, c)));
        SendMessageW(g.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                     ui::At(ui::Centre(g.CellRect(r, c))));
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 2);
        EXPECT_FALSE(g.Editing());
    }

    // Typing into a width cell edits it in place; Enter ends the editing, it does not press OK.
    g.SetCurrent(3, 2);
    ui::Type(f, u"4");
    ASSERT_TRUE(g.Editing());
    EXPECT_EQ(GetFocus(), g.Editor());
    ui::Type(f, u"2");
    ui::Key(f, VK_RETURN);
    EXPECT_FALSE(g.Editing());
    EXPECT_EQ(g.Cell(3, 2), u"42");
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(prompts_.messages.empty());

    // F2 edits the current text; a double click edits the cell clicked.
    ui::Key(f, VK_F2);
    ASSERT_TRUE(g.Editing());
    ui::Type(f, u"7");
    ui::Key(f, VK_RETURN);
    EXPECT_EQ(g.Cell(3, 2), u"427");
    SendMessageW(g.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, ui::At(ui::Centre(g.CellRect(6, 2))));
    EXPECT_TRUE(g.Editing());
    EXPECT_EQ(g.Row(), 6);
}

TEST_F(MainWindow, ScrolledRowsStayBelowTheHeading) {
    TForm1& f = Show();
    TStringGrid& g = *f.StringGrid1;
    SendMessageW(g.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_GT(g.TopRow(), 1);
    EXPECT_GT(g.CellRect(49, 2).bottom, 0);  // the last row is shown
    EXPECT_EQ(g.CellRect(0, 2).top, 0);      // the heading stays on top
    EXPECT_EQ(g.CellRect(1, 2).bottom, 0);   // row 1 scrolled out of view

    // The heading takes no clicks while the rows scroll beneath it.
    const int current = g.Row();
    ui::ClickGrid(g, ui::Centre(g.CellRect(0, 2)));
    EXPECT_EQ(g.Row(), current);

    // The thumb scrolls the grid while it is dragged.
    SendMessageW(g.Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10), 0);
    EXPECT_EQ(g.TopRow(), 10);

    // A current cell above the shown rows is brought below the heading.
    g.SetCurrent(3, 2);
    EXPECT_EQ(g.TopRow(), 3);
    EXPECT_GE(g.CellRect(3, 2).top, g.CellRect(0, 2).bottom);
    ui::ClickGrid(g, ui::Centre(g.CellRect(4, 2)));
    EXPECT_EQ(g.Row(), 4);
}

TEST_F(MainWindow, WheelPartsAddUpToWholeNotches) {
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    ASSERT_GT(lines, 0u);
    ASSERT_LT(lines, 10u);
    TForm1& f = Show();
    TStringGrid& g = *f.StringGrid1;
    auto wheel = [&](int delta) {
        SendMessageW(g.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, delta),
                     ui::At(ui::Centre(g.CellRect(2, 2))));
    };
    wheel(-120);
    const int oneNotch = g.TopRow();
    EXPECT_EQ(oneNotch, 1 + static_cast<int>(lines));
    SendMessageW(g.Handle(), WM_VSCROLL, SB_TOP, 0);
    for (int i = 0; i < 3; ++i) wheel(-40);
    EXPECT_EQ(g.TopRow(), oneNotch);
    // A small part alone does not move the grid by a whole notch, and turning back drops it.
    wheel(-10);
    EXPECT_EQ(g.TopRow(), oneNotch + static_cast<int>(lines) * 10 / 120);
    wheel(120);
    EXPECT_EQ(g.TopRow(), 1 + static_cast<int>(lines) * 10 / 120);
}

TEST_F(MainWindow, InputMethodTextReachesTheCellEditorInFull) {
    TForm1& f = Show();
    TStringGrid& g = *f.StringGrid1;
    SetFocus(g.Handle());
    g.SetCurrent(4, 2);
    // A committed composition arrives as one WM_IME_CHAR per character, all queued for the
    // window that had the focus when it was committed.
    for (char16_t c : std::u16string_view(u"１２３")) PostMessageW(g.Handle(), WM_IME_CHAR, c, 1);
    ui::Pump(f);
    ASSERT_TRUE(g.Editing());
    EXPECT_EQ(ui::Text(g.Editor()), u"１２３");
    ui::Key(f, VK_RETURN);
    EXPECT_EQ(g.Cell(4, 2), u"１２３");

    // A composition started on the grid goes on in the editor of the current cell, which keeps
    // its input method (the fill box has none).
    g.SetCurrent(6, 2);
    SetFocus(g.Handle());
    SendMessageW(g.Handle(), WM_IME_STARTCOMPOSITION, 0, 0);
    ASSERT_TRUE(g.Editing());
    EXPECT_EQ(GetFocus(), g.Editor());
    EXPECT_EQ(ui::Text(g.Editor()), u"");
    HIMC context = ImmGetContext(g.Editor());
    EXPECT_NE(context, nullptr);
    ImmReleaseContext(g.Editor(), context);
    for (char16_t c : std::u16string_view(u"４５")) PostMessageW(g.Editor(), WM_IME_CHAR, c, 1);
    ui::Pump(f);
    ui::Key(f, VK_RETURN);
    EXPECT_EQ(g.Cell(6, 2), u"４５");
}

TEST_F(MainWindow, FillBoxTakesAtMostFiveCharacters) {
    TForm1& f = Show();
    SetFocus(f.Edit1);
    ui::Type(f, u"1234567");
    EXPECT_EQ(ui::Text(f.Edit1), u"12345");
}

TEST_F(MainWindow, EnterPressesOkAndEscapePressesCancel) {
    folder_->Write(L"JWC_TEMP.TXT", kSmallDrawing);
    TForm1& f = Show();
    SetFocus(f.Edit1);
    ui::Key(f, VK_RETURN);
    EXPECT_EQ(prompts_.messages,
              std::vector<std::u16string>{std::u16string(linewidth::kMsgNoKind)});
    EXPECT_TRUE(f.Visible());

    // Escape while a cell is being edited only ends the editing.
    TStringGrid& g = *f.StringGrid1;
    SetFocus(g.Handle());
    g.SetCurrent(2, 2);
    ui::Type(f, u"7");
    ASSERT_TRUE(g.Editing());
    ui::Key(f, VK_ESCAPE);
    EXPECT_FALSE(g.Editing());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(g.Cell(2, 2), u"-1");

    ui::Key(f, VK_ESCAPE);
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(f.Closed());
    EXPECT_EQ(folder_->Read(L"JWC_TEMP.TXT"), kSmallDrawing);
    EXPECT_TRUE(fs::exists(folder_->Path(L"q907.dat")));
}

TEST_F(MainWindow, EnterPressesThePushButtonThatHasTheFocus) {
    TForm1& f = Show();
    SetFocus(f.Button5);
    EXPECT_EQ(StyleOf(f.Button5) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(StyleOf(f.Button1) & BS_TYPEMASK, BS_PUSHBUTTON);
    ui::Key(f, VK_RETURN);
    EXPECT_EQ(f.StringGrid1->Selection(), (TStringGrid::TGridRect{2, 1, 2, 49}));
    EXPECT_TRUE(f.Visible());

    // Back in a control that is no push button, OK is the default again.
    SetFocus(f.CheckBox2);
    EXPECT_EQ(StyleOf(f.Button1) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(StyleOf(f.Button5) & BS_TYPEMASK, BS_PUSHBUTTON);

    // Enter on Cancel cancels: the drawing is not rewritten.
    folder_->Write(L"JWC_TEMP.TXT", kSmallDrawing);
    ui::SetChecked(f.CheckBox1, true);
    f.StringGrid1->SetCell(1, 2, u"5");
    SetFocus(f.Button2);
    ui::Key(f, VK_RETURN);
    EXPECT_TRUE(f.Closed());
    EXPECT_FALSE(f.OKflag);
    EXPECT_EQ(folder_->Read(L"JWC_TEMP.TXT"), kSmallDrawing);
}

TEST_F(MainWindow, AccessKeysPressTheirButtonsAndReachTheBoxes) {
    TForm1& f = Show();
    SetFocus(f.Button5);
    ui::AccessKey(f, L'e');  // the group box passes its key on to its first check box
    EXPECT_EQ(GetFocus(), f.CheckBox1);
    ui::AccessKey(f, L'y');
    EXPECT_EQ(prompts_.messages,
              std::vector<std::u16string>{std::u16string(linewidth::kMsgNoKind)});
    EXPECT_TRUE(f.Visible());
    ui::AccessKey(f, L'n');
    EXPECT_TRUE(f.Closed());
    EXPECT_FALSE(f.OKflag);
}

TEST_F(MainWindow, PositionOffEveryScreenMovesToFiftyFifty) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    const RECT s = mi.rcWork;
    const POINT primary{s.left + 50, s.top + 50};
    const std::pair<POINT, POINT> cases[] = {
        {{-5000, -5000}, primary},
        {{s.right + 1, 10}, primary},
        {{s.left + 30, s.top + 40}, {s.left + 30, s.top + 40}},
        {{-400, 20}, {-400, 20}},             // the title bar partly on screen: left as it is
        {{s.left + 30, s.top - 5}, primary},  // the title bar's top above the work area
    };
    for (const auto& [saved, want] : cases) {
        folder_->Write(L"q907.dat", SettingsBytes(saved.x, saved.y, false, false, false, {}));
        TForm1& f = Show();
        EXPECT_EQ(ui::WindowPos(f.Handle()), want);
        f.Close();
        EXPECT_EQ(SettingsLines(folder_->Read(L"q907.dat")).at(0), std::to_string(want.x));
    }
}

TEST_F(MainWindow, ClosingWhileMinimisedSavesWhereTheWindowStandsOnTheScreen) {
    folder_->Write(L"q907.dat", SettingsBytes(140, 90, false, false, false, {}));
    TForm1& f = Show();
    ASSERT_EQ(ui::WindowPos(f.Handle()), (POINT{140, 90}));
    ShowWindow(f.Handle(), SW_MINIMIZE);
    ui::Pump(f);
    ASSERT_TRUE(IsIconic(f.Handle()));
    f.Close();
    const std::vector<std::string> dat = SettingsLines(folder_->Read(L"q907.dat"));
    ASSERT_GE(dat.size(), 2u);
    EXPECT_EQ(dat[0], "140");
    EXPECT_EQ(dat[1], "90");
}
