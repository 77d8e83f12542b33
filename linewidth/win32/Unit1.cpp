/*
 * Builds the program's main window and links its controls to the logic in FormFlow. FormFlow reads
 * and changes the controls through View, while clicks travel the other way, from OnMessage through
 * Command to the click handlers. The constructor makes the window and controls at design size,
 * records their rectangles in design_, and only then scales them; a later change of resolution
 * runs the same ApplyDpi. The resolution, font and background brush are kept as state of the form
 * and used in painting, so each must outlive the windows that use it. Show must come before Close,
 * which hides the window and leaves its destruction to the destructor.
 */
#include "Unit1.h"

#include <commdlg.h>
#include <imm.h>

#include <vector>

#include "Accessibility.h"
#include "Controls.h"
#include "Dpi.h"
#include "EditAccessible.h"
#include "Layout.h"
#include "Messages.h"
#include "Oleacc.h"
#include "Scale.h"
#include "StringGrid.h"
#include "WinText.h"
#include "WindowPlace.h"

using namespace linewidth;

namespace {

constexpr WindowClass kFormClass{L"TForm1", 0, nullptr};
// With neither a sizing border nor a maximise box, the user cannot resize the window. FrameAt
// computes the frame from these same styles, so window and calculation must keep sharing them.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Lets Tab go into the controls nested inside child windows instead of stopping at the outer
// level.
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// Enter and Escape reach the window as the commands of OK and Cancel, so the two buttons
// carry those identifiers.
enum ControlId : int {
    kIdButton1 = IDOK,
    kIdButton2 = IDCANCEL,
    // The identifiers count on from here: Button4 is 104, Button5 105 and Button6 106, clear of
    // IDOK (1) and IDCANCEL (2).
    kIdButton3 = 103,
    kIdButton4,
    kIdButton5,
    kIdButton6,
    kIdCheckBox1 = 201,
    kIdCheckBox2,
    kIdCheckBox3,
    kIdEdit1 = 301,
};

TFileDialog SetFileDialog(std::u16string_view title, bool save) {
    TFileDialog d;
    d.Title = title;
    // A filter entry is the text shown to the user and its file pattern, parted by a bar.
    d.Filter =
        std::u16string(layout::kSetFilterText) + u"|" + std::u16string(layout::kSetFilterPattern);
    d.DefaultExt = layout::kSetDefaultExt;
    d.Save = save;
    // Saving asks before it replaces a file; opening takes only a file that exists.
    d.Options = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    return d;
}

ScreenRect Screen(const RECT& r) {
    // Turns edges into position and size: {100, 50, 900, 650} becomes {100, 50, 800, 600}.
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

BOOL CALLBACK NoteWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    // A monitor that cannot be read is left out; TRUE keeps the enumeration going to the remaining
    // ones.
    if (!GetMonitorInfoW(monitor, &mi)) return TRUE;
    auto& areas = *reinterpret_cast<std::vector<ScreenRect>*>(list);
    if (mi.dwFlags & MONITORINFOF_PRIMARY) {
        // The system may list the monitors in any order. If a second screen comes before the
        // primary one, inserting at the front still puts the primary one first.
        areas.insert(areas.begin(), Screen(mi.rcWork));
    } else {
        areas.push_back(Screen(mi.rcWork));
    }
    return TRUE;
}

// The monitors' work areas (each screen less its task bar), the primary one first.
std::vector<ScreenRect> MonitorWorkAreas() {
    std::vector<ScreenRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, &NoteWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

// Where the window stands on the screen; a minimised one, where it stands when restored.
Point RestoredPosition(HWND hwnd) {
    RECT frame;
    GetWindowRect(hwnd, &frame);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    // A window that is not minimised is answered from its frame, as is one whose placement or
    // monitor cannot be read. Otherwise the placement is in workspace coordinates, which leave out
    // a task bar at the top or left: under a 40 pixel bar along the top, screen y 140 is workspace
    // y 100. Hence the conversion.
    if (!IsIconic(hwnd) || !GetWindowPlacement(hwnd, &wp) ||
        !GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi)) {
        return {frame.left, frame.top};
    }
    return ScreenFromWorkspace({wp.rcNormalPosition.left, wp.rcNormalPosition.top},
                               Screen(mi.rcMonitor), Screen(mi.rcWork));
}

// The design's rectangle at dpi.
RECT ScaledRect(const RECT& r, UINT dpi) {
    const auto d = static_cast<int32_t>(dpi);
    // Edges are scaled, not widths and heights, so two controls that share an edge in the design
    // still share it at each resolution, whatever the rounding.
    return {Scaled(r.left, d), Scaled(r.top, d), Scaled(r.right, d), Scaled(r.bottom, d)};
}

bool SystemHighContrast() {
    // The call needs cbSize filled in; if it fails, the answer is false and the normal look is
    // used.
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof(hc);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0) &&
           (hc.dwFlags & HCF_HIGHCONTRASTON);
}

HICON AppIcon(int size) {
    // Loaded without LR_SHARED, so the caller owns the icon and has to destroy it.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         size, size, LR_DEFAULTCOLOR));
}

}  // namespace

// The form as FormFlow sees it. It is made while the form's base is being initialised, before the
// form's own members, so its constructor may do no more than keep the reference. The methods need
// the window and its controls to exist.
class TForm1::View final : public FormView {
  public:
    explicit View(TForm1& form) : f_(form) {}

    void SetCell(int32_t row, int32_t col, std::u16string_view text) override {
        f_.StringGrid1->SetCell(row, col, text);
    }
    std::u16string Cell(int32_t row, int32_t col) const override {
        return f_.StringGrid1->Cell(row, col);
    }
    void CommitEdit() override { f_.StringGrid1->CommitEdit(); }
    void SetCurrentCell(int32_t row, int32_t col, bool focus) override {
        f_.StringGrid1->SetCurrent(row, col);
        if (focus) SetFocus(f_.StringGrid1->Handle());
    }
    std::pair<int32_t, int32_t> SelectedRows() const override {
        return f_.StringGrid1->SelectedRows();
    }
    void SelectCells(int32_t top, int32_t left, int32_t bottom, int32_t right) override {
        // The order changes here: rows and columns arrive as top, left, bottom, right, but
        // TGridRect starts with Left. SelectCells(2, 1, 5, 3) becomes {1, 2, 3, 5}.
        f_.StringGrid1->SetSelection({left, top, right, bottom});
    }

    bool Ticked(int kind) const override {
        return SendMessageW(Box(kind), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    void SetTicked(int kind, bool ticked) override {
        SendMessageW(Box(kind), BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    void SetKindCaption(int kind, std::u16string_view text) override { SetText(Box(kind), text); }

    std::u16string FillText() const override { return WindowText(f_.Edit1); }
    void SetFillText(std::u16string_view text) override { SetText(f_.Edit1, text); }

    void SetStatus(std::u16string_view text) override {
        // The work that follows runs without processing messages: paint the label now. A
        // reader reads the status line's new text out.
        SetText(f_.LabelM, text);
        UpdateWindow(f_.LabelM);
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, f_.LabelM, OBJID_CLIENT, CHILDID_SELF);
    }
    void SetOkEnabled(bool enabled) override { EnableWindow(f_.Button1, enabled); }
    void Tell(std::u16string_view text) override { f_.prompts_->Message(f_.Handle(), text); }
    std::optional<std::u16string> ChooseFile(SettingsDialog which, std::u16string_view folder,
                                             std::u16string_view name) override {
        // A reference, so the form's own dialog record is filled in. Folder and name are
        // overwritten on each call, while title, filter and options stay as the constructor set
        // them.
        TFileDialog& d = which == SettingsDialog::Open ? f_.OpenDialog2 : f_.SaveDialog2;
        d.InitialDir = folder;
        d.FileName = name;
        return f_.prompts_->ChooseFile(f_.Handle(), d);
    }

    int32_t FrameWidth() const override {
        RECT frame;
        GetWindowRect(f_.Handle(), &frame);
        return frame.right - frame.left;
    }
    int32_t Dpi() const override { return static_cast<int32_t>(f_.dpi_); }
    std::vector<ScreenRect> WorkAreas() const override { return MonitorWorkAreas(); }
    void MoveTo(Point at) override {
        // SWP_NOSIZE makes the call ignore the two zeros given as size.
        SetWindowPos(f_.Handle(), nullptr, at.x, at.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Point Position() const override { return RestoredPosition(f_.Handle()); }
    void CloseWindow() override { f_.Close(); }

  private:
    HWND Box(int kind) const {
        // kind runs from 1 to 3 and indexes the array directly; the null at 0 only fills the
        // unused place. Callers must stay in that range, as nothing here checks it.
        const HWND boxes[4] = {nullptr, f_.CheckBox1, f_.CheckBox2, f_.CheckBox3};
        return boxes[kind];
    }

    TForm1& f_;
};

// Prompts passed in are not owned and must outlive the form; without them the form makes its own.
// Members are initialised in the order of their declaration, so ownPrompts_ has to be declared
// before prompts_, and green_ before back_, which copies it.
TForm1::TForm1(std::u16string exePath, Prompts* prompts)
    : FormFlow(std::make_unique<View>(*this), std::move(exePath)),
      OpenDialog2(SetFileDialog(layout::kOpenDialogTitle, false)),
      SaveDialog2(SetFileDialog(layout::kSaveDialogTitle, true)),
      ownPrompts_(prompts ? nullptr : std::make_unique<ModalPrompts>()),
      prompts_(prompts ? prompts : ownPrompts_.get()),
      green_(CreateSolidBrush(controls::kMoneyGreen)),
      back_(green_) {
    // The size given here is provisional, since the resolution is known only once the window
    // stands on a monitor; the last call of the constructor sets the real one.
    Create(kFormClass, kFormExStyle, W(kAppTitle).c_str(), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
           layout::kClientWidth, layout::kClientHeight, nullptr);
    // The controls are made at their design places, which are kept, then scaled to the
    // resolution of the monitor the window is on.
    CreateControls();
    // Has to follow CreateControls, because it hands the background brush to the panels.
    FollowContrast(SystemHighContrast());
    // Visits nested controls too, so each rectangle is mapped to the control's direct parent, the
    // coordinates SetWindowPos expects. It must run before the first ApplyDpi, or sizes already
    // scaled would be recorded as the design.
    EnumChildWindows(
        Handle(),
        [](HWND child, LPARAM self) -> BOOL {
            RECT r;
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
            reinterpret_cast<TForm1*>(self)->design_.emplace_back(child, r);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
    const UINT dpi = dpi::OfWindow(Handle());
    ApplyDpi(dpi);
    const RECT frame = FrameAt(dpi);
    SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Used for the first scaling and for each later change. New font and icons are handed out before
// the old ones are freed, so no window is left holding a deleted handle.
void TForm1::ApplyDpi(UINT dpi) {
    dpi_ = dpi;
    HFONT old = font_;
    font_ = controls::WindowFont(dpi);
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // Scaling starts from the design's rectangles each time, not from the current ones, so going
    // from 96 to 144 DPI and back adds up no rounding errors.
    for (const auto& [w, r] : design_) {
        const RECT at = ScaledRect(r, dpi);
        SetWindowPos(w, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    // The loop above sized only the grid's window; its column widths and row height are scaled
    // here.
    StringGrid1->SetDpi(dpi, font_);
    if (old) DeleteObject(old);

    HICON bigIcon = AppIcon(dpi::Metric(SM_CXICON, dpi));
    HICON smallIcon = AppIcon(dpi::Metric(SM_CXSMICON, dpi));
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    // WM_SETICON does not free the icon it replaces, so that is done here.
    if (iconBig_) DestroyIcon(iconBig_);
    if (iconSmall_) DestroyIcon(iconSmall_);
    iconBig_ = bigIcon;
    iconSmall_ = smallIcon;
    RedrawWindow(Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

RECT TForm1::FrameAt(UINT dpi) const {
    const auto d = static_cast<int32_t>(dpi);
    // Adds border and caption to the scaled client area. Callers use only the differences between
    // the edges, as width and height, not the position.
    return dpi::Frame({0, 0, Scaled(layout::kClientWidth, d), Scaled(layout::kClientHeight, d)},
                      kFormStyle, kFormExStyle, dpi);
}

void TForm1::FollowContrast(bool high) {
    // The visual styles draw in colours of their own; the normal look is left untouched.
    if (high || highContrast_) {
        // Runs when high contrast starts, stays on or ends; in the last case classic is 0 and the
        // controls get their usual look back.
        EnumChildWindows(
            Handle(),
            [](HWND child, LPARAM classic) -> BOOL {
                controls::ClassicLook(child, classic != 0);
                return TRUE;
            },
            high);
    }
    highContrast_ = high;
    // The system owns the brush from GetSysColorBrush and it must not be deleted. back_ is
    // therefore only borrowed, and the destructor frees green_ alone.
    back_ = high ? GetSysColorBrush(COLOR_BTNFACE) : green_;
    for (HWND panel : {Panel1, Panel2})
        SetWindowLongPtrW(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(back_));
    RedrawWindow(Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

TForm1::~TForm1() {
    // The window and its controls go before the font, brush and icons they use; the status
    // line's mark as a live region before it.
    status_.reset();
    Destroy();
    StringGrid1.reset();
    DeleteObject(font_);
    DeleteObject(green_);
    if (iconBig_) DestroyIcon(iconBig_);
    if (iconSmall_) DestroyIcon(iconSmall_);
}

void TForm1::CreateControls() {
    using controls::Control;
    // Push buttons report their focus, so that the default role can follow it.
    const DWORD button = BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP;
    // The box flips its own tick when clicked, so no click handler has to do it.
    const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    const DWORD label = SS_LEFTNOWORDWRAP | SS_NOPREFIX;  // one line, clipped, never wrapped

    // Created in tab order: the upper panel first, the button panel last.
    Panel1 = controls::Panel(Handle(), layout::kPanel1, green_);
    Panel2 = controls::Panel(Handle(), layout::kPanel2, green_);

    GroupBox1 =
        Control(Panel1, L"BUTTON", layout::kGroupBox1, BS_GROUPBOX, WS_EX_CONTROLPARENT, 0, font_);
    controls::ReportToWindow(GroupBox1);
    // WS_GROUP starts a group that lasts until the next control with that style. Only the first
    // check box has it, so the arrow keys move among the three.
    CheckBox1 =
        Control(GroupBox1, L"BUTTON", layout::kCheckBox1, check | WS_GROUP, 0, kIdCheckBox1, font_);
    CheckBox2 = Control(GroupBox1, L"BUTTON", layout::kCheckBox2, check, 0, kIdCheckBox2, font_);
    CheckBox3 = Control(GroupBox1, L"BUTTON", layout::kCheckBox3, check, 0, kIdCheckBox3, font_);

    StringGrid1 = std::make_unique<TStringGrid>(
        Panel1, controls::Rect(layout::kStringGrid1.at), layout::kGridRows, layout::kGridCols,
        layout::kGridFixedRows, layout::kGridFixedCols, font_);
    for (int col = 0; col < layout::kGridCols; ++col) {
        // These are design widths; SetDpi turns them into pixels once the resolution is known.
        StringGrid1->SetColWidth(col, layout::kGridColWidths[static_cast<std::size_t>(col)]);
    }
    StringGrid1->SetRowHeight(layout::kGridRowHeight);
    // The grid paints no text of its own: its window text is its name for a screen reader.
    SetText(StringGrid1->Handle(), a11y::kGridName);
    // The grid's constructor takes no style, so the start of a group is added afterwards. Without
    // it, the grid would belong to the group before it.
    SetWindowLongPtrW(StringGrid1->Handle(), GWL_STYLE,
                      GetWindowLongPtrW(StringGrid1->Handle(), GWL_STYLE) | WS_GROUP);

    Button5 = Control(Panel1, L"BUTTON", layout::kButton5, button | WS_GROUP, 0, kIdButton5, font_);
    Edit1 = Control(Panel1, L"EDIT", layout::kEdit1, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
                    WS_EX_CLIENTEDGE, kIdEdit1, font_);
    // The limit holds for what the user enters; text set by the program, as in SetFillText, is not
    // cut by it.
    SendMessageW(Edit1, EM_SETLIMITTEXT, layout::kEdit1MaxLength, 0);
    ImmAssociateContextEx(Edit1, nullptr, 0);  // no input method: the box takes a number
    edit_a11y::Name(Edit1, std::u16string(a11y::kFillBoxName));
    Button6 = Control(Panel1, L"BUTTON", layout::kButton6, button | WS_GROUP, 0, kIdButton6, font_);
    Label1 = Control(Panel1, L"STATIC", layout::kLabel1, label, 0, 0, font_);
    Label2 = Control(Panel1, L"STATIC", layout::kLabel2, label, 0, 0, font_);
    Label3 = Control(Panel1, L"STATIC", layout::kLabel3, label, 0, 0, font_);
    LabelM = Control(Panel1, L"STATIC", layout::kLabelM, SS_CENTER | SS_NOPREFIX, 0, 0, font_);
    // Needs the label's window, so it is made after the label and released before the window is
    // destroyed.
    status_ = std::make_unique<oleacc::LiveRegion>(LabelM);

    // Starts as the default button, the state MarkDefault(Button1) later restores.
    Button1 = Control(Panel2, L"BUTTON", layout::kButton1,
                      BS_DEFPUSHBUTTON | BS_NOTIFY | WS_TABSTOP | WS_GROUP, 0, kIdButton1, font_);
    Button2 = Control(Panel2, L"BUTTON", layout::kButton2, button | WS_GROUP, 0, kIdButton2, font_);
    Button3 = Control(Panel2, L"BUTTON", layout::kButton3, button | WS_GROUP, 0, kIdButton3, font_);
    Button4 = Control(Panel2, L"BUTTON", layout::kButton4, button | WS_GROUP, 0, kIdButton4, font_);
}

void TForm1::Show() {
    // FormShow runs once, before the window is visible, and FormShown once, after it has been
    // painted and has the focus. Later calls only show the window again.
    const bool first = !shown_;
    if (first) {
        shown_ = true;
        FormShow();
    }
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    if (first) {
        SetFocus(CheckBox1);
        FormShown();
    }
}

void TForm1::Close() {
    // Does nothing before the first Show or after an earlier Close. closed_ is set before
    // FormClose, so a call to Close made from there returns at once.
    if (!shown_ || closed_) return;
    closed_ = true;
    FormClose();
    ShowWindow(Handle(), SW_HIDE);
}

// Returns true when the message has been used up, in which case the caller must not dispatch it as
// well. The typed character is made into a small caption, such as "&s", so that AccessKey treats
// it and the group box's caption alike.
bool TForm1::DialogKey(MSG& msg) {
    if (closed_) return false;
    // The dialog manager would pass the group box's access key on to the control after the
    // box; the box's own first check box is the one that takes it.
    if (msg.message == WM_SYSCHAR && IsChild(Handle(), msg.hwnd) &&
        layout::AccessKey(std::u16string{u'&', static_cast<char16_t>(msg.wParam)}) ==
            layout::AccessKey(layout::kGroupBox1.caption)) {
        SetFocus(CheckBox1);
        return true;
    }
    return IsDialogMessageW(Handle(), &msg);
}

// Gives one button the default look and takes it from the others, so at most one has it.
// BM_SETSTYLE replaces the button's style, so BS_NOTIFY is repeated; without it the button would
// stop reporting its focus.
void TForm1::MarkDefault(HWND button) {
    for (HWND b : {Button1, Button2, Button3, Button4, Button5, Button6}) {
        const WPARAM type = b == button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        SendMessageW(b, BM_SETSTYLE, type | BS_NOTIFY, TRUE);
    }
}

void TForm1::Command(int id) {
    switch (id) {
        case kIdButton1:
            Button1Click();
            break;
        case kIdButton2:
            Button2Click();
            break;
        case kIdButton3:
            Button3Click();
            break;
        case kIdButton4:
            Button4Click();
            break;
        case kIdButton5:
            Button5Click();
            break;
        case kIdButton6:
            Button6Click();
            break;
        // Clicks on the check boxes end here; their state is read through View::Ticked when it is
        // needed.
        default:
            break;
    }
}

LRESULT TForm1::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            switch (HIWORD(wp)) {
                case BN_CLICKED:
                    // BN_CLICKED is 0, and so is the high word when the dialog manager sends IDOK
                    // for Enter or IDCANCEL for Escape, so keys and clicks take the same path.
                    Command(LOWORD(wp));
                    break;
                // As in a dialog, the push button that has the focus is the one Enter presses;
                // otherwise OK is.
                case BN_SETFOCUS:
                    MarkDefault(reinterpret_cast<HWND>(lp));
                    break;
                case BN_KILLFOCUS:
                    // When the focus passes from one button to another, the loss is reported
                    // first: OK is marked for a moment, then the newly focused button takes over.
                    MarkDefault(Button1);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case DM_GETDEFID:
            // The dialog manager asks this to learn what Enter means while the focus is not on a
            // push button, for example in the edit box.
            return MAKELRESULT(kIdButton1, DC_HASDEFID);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            auto dc = reinterpret_cast<HDC>(wp);
            SetBkColor(dc, highContrast_ ? GetSysColor(COLOR_BTNFACE) : controls::kMoneyGreen);
            if (highContrast_) SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            SetBkMode(dc, TRANSPARENT);
            // The system paints with this brush but does not free it, so it has to be one the form
            // keeps, not one made for this message.
            return reinterpret_cast<LRESULT>(back_);
        }
        case WM_ERASEBKGND: {
            RECT rc;
            GetClientRect(Handle(), &rc);
            FillRect(reinterpret_cast<HDC>(wp), &rc, back_);
            // Nonzero says the background is done, so the system does not erase it again.
            return 1;
        }
        // The system's colours or its high contrast changed: the controls hear of it too.
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
            // The system sends WM_SYSCOLORCHANGE to top-level windows only, so it is passed on to
            // the children here. For WM_SETTINGCHANGE the callback sends nothing.
            EnumChildWindows(
                Handle(),
                [](HWND child, LPARAM m) -> BOOL {
                    if (m == WM_SYSCOLORCHANGE) SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
                    return TRUE;
                },
                static_cast<LPARAM>(msg));
            FollowContrast(SystemHighContrast());
            return 0;
        case WM_ACTIVATE:
            // Like a dialog, the window gives the focus back to the control that had it.
            if (LOWORD(wp) == WA_INACTIVE) {
                // Only a focus inside this window is remembered. On return IsWindow checks the
                // handle again, because a control such as the grid's cell editor may have been
                // destroyed meanwhile.
                HWND focus = GetFocus();
                if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
            } else if (lastFocus_ && IsWindow(lastFocus_)) {
                SetFocus(lastFocus_);
            }
            // The default handling would move the focus to the window itself, away from the
            // control just restored.
            return 0;
        case WM_CLOSE:
            // The default handling would destroy the window; Close runs FormClose and only hides
            // it.
            Close();
            return 0;
        // Moved to a monitor of another resolution: the system asks for the window's size
        // there, then suggests the rectangle that holds it.
        case WM_GETDPISCALEDSIZE: {
            // wp holds the new resolution. Answering with the exact frame keeps the client area at
            // its scaled design size, where the system would otherwise scale the whole window in
            // proportion.
            const RECT frame = FrameAt(static_cast<UINT>(wp));
            *reinterpret_cast<SIZE*>(lp) = {frame.right - frame.left, frame.bottom - frame.top};
            return TRUE;
        }
        case WM_DPICHANGED: {
            ApplyDpi(HIWORD(wp));
            const auto* r = reinterpret_cast<const RECT*>(lp);
            // The suggested rectangle is taken as it is, for both position and size; its size
            // comes from the answer to WM_GETDPISCALEDSIZE.
            SetWindowPos(Handle(), nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(Handle(), msg, wp, lp);
}
