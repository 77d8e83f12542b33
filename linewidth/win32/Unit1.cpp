#include "Unit1.h"

#include <commdlg.h>
#include <imm.h>

#include <vector>

#include "Controls.h"
#include "Dpi.h"
#include "DrawingFile.h"
#include "LineTypes.h"
#include "Messages.h"
#include "MyFunc.h"
#include "Scale.h"
#include "StringGrid.h"
#include "ToolFlow.h"
#include "WidthCells.h"
#include "WidthJob.h"
#include "WinText.h"
#include "WindowPlace.h"

using namespace linewidth;
using controls::Bounds;

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr int kClientWidth = 470;
constexpr int kClientHeight = 355;
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// Enter and Escape reach the window as the commands of OK and Cancel, so the two buttons
// carry those identifiers.
enum ControlId : int {
    kIdButton1 = IDOK,
    kIdButton2 = IDCANCEL,
    kIdButton3 = 103,
    kIdButton4,
    kIdButton5,
    kIdButton6,
    kIdCheckBox1 = 201,
    kIdCheckBox2,
    kIdCheckBox3,
    kIdEdit1 = 301,
};

constexpr std::u16string_view kSetFilter = u"設定ファイル(*.set)|*.set";

TFileDialog SettingsDialog(std::u16string_view title, bool save) {
    TFileDialog d;
    d.Title = title;
    d.Filter = kSetFilter;
    d.DefaultExt = u"set";
    d.Save = save;
    d.Options = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    return d;
}

ScreenRect Screen(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

BOOL CALLBACK NoteWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (!GetMonitorInfoW(monitor, &mi)) return TRUE;
    auto& areas = *reinterpret_cast<std::vector<ScreenRect>*>(list);
    if (mi.dwFlags & MONITORINFOF_PRIMARY) {
        areas.insert(areas.begin(), Screen(mi.rcWork));
    } else {
        areas.push_back(Screen(mi.rcWork));
    }
    return TRUE;
}

// The monitors' work areas (each screen less its task bar), the primary one first.
std::vector<ScreenRect> WorkAreas() {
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
    return {Scaled(r.left, d), Scaled(r.top, d), Scaled(r.right, d), Scaled(r.bottom, d)};
}

HICON AppIcon(int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         size, size, LR_DEFAULTCOLOR));
}

}  // namespace

TForm1::TForm1(std::u16string exePath, Prompts* prompts)
    : OpenDialog2(SettingsDialog(u"保存した設定ファイルを開く", false)),
      SaveDialog2(SettingsDialog(u"現在の設定を保存", true)),
      exePath_(std::move(exePath)),
      ownPrompts_(prompts ? nullptr : std::make_unique<ModalPrompts>()),
      prompts_(prompts ? prompts : ownPrompts_.get()),
      green_(CreateSolidBrush(controls::kMoneyGreen)) {
    WNDCLASSEXW wc{};
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), kFormClass, &wc)) {
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &TForm1::WndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kFormClass;
        RegisterClassExW(&wc);
    }
    CreateWindowExW(kFormExStyle, kFormClass, W(kAppTitle).c_str(), kFormStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, kClientWidth, kClientHeight, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    // The controls are made at their design places, which are kept, then scaled to the
    // resolution of the monitor the window is on.
    CreateControls();
    EnumChildWindows(
        Handle,
        [](HWND child, LPARAM self) -> BOOL {
            RECT r;
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
            reinterpret_cast<TForm1*>(self)->design_.emplace_back(child, r);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
    const UINT dpi = dpi::OfWindow(Handle);
    ApplyDpi(dpi);
    const RECT frame = FrameAt(dpi);
    SetWindowPos(Handle, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::ApplyDpi(UINT dpi) {
    dpi_ = dpi;
    HFONT old = font_;
    font_ = controls::WindowFont(dpi);
    SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (const auto& [w, r] : design_) {
        const RECT at = ScaledRect(r, dpi);
        SetWindowPos(w, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    StringGrid1->SetDpi(dpi, font_);
    if (old) DeleteObject(old);

    HICON bigIcon = AppIcon(dpi::Metric(SM_CXICON, dpi));
    HICON smallIcon = AppIcon(dpi::Metric(SM_CXSMICON, dpi));
    SendMessageW(Handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    SendMessageW(Handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    if (iconBig_) DestroyIcon(iconBig_);
    if (iconSmall_) DestroyIcon(iconSmall_);
    iconBig_ = bigIcon;
    iconSmall_ = smallIcon;
    RedrawWindow(Handle, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

RECT TForm1::FrameAt(UINT dpi) const {
    const auto d = static_cast<int32_t>(dpi);
    return dpi::Frame({0, 0, Scaled(kClientWidth, d), Scaled(kClientHeight, d)}, kFormStyle,
                      kFormExStyle, dpi);
}

TForm1::~TForm1() {
    if (Handle) {
        SetWindowLongPtrW(Handle, GWLP_USERDATA, 0);
        DestroyWindow(Handle);
    }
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
    const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    const DWORD label = SS_LEFTNOWORDWRAP | SS_NOPREFIX;  // one line, clipped, never wrapped

    // Created in tab order: the upper panel first, the button panel last.
    Panel1 = controls::Panel(Handle, {0, 0, 470, 314}, green_);
    Panel2 = controls::Panel(Handle, {0, 314, 470, 41}, green_);

    GroupBox1 = Control(Panel1, L"BUTTON", u"対象図形(&E)", BS_GROUPBOX, WS_EX_CONTROLPARENT, 0,
                        {8, 8, 138, 97}, font_);
    controls::ReportToWindow(GroupBox1);
    CheckBox1 = Control(GroupBox1, L"BUTTON", u"線", check | WS_GROUP, 0, kIdCheckBox1,
                        {12, 25, 123, 17}, font_);
    CheckBox2 =
        Control(GroupBox1, L"BUTTON", u"全円", check, 0, kIdCheckBox2, {12, 49, 123, 17}, font_);
    CheckBox3 = Control(GroupBox1, L"BUTTON", u"円弧楕円", check, 0, kIdCheckBox3,
                        {12, 72, 123, 17}, font_);

    StringGrid1 = std::make_unique<TStringGrid>(Panel1, Bounds{152, 24, 313, 209}.Rect(), kRows + 1,
                                                3, 1, 2, font_);
    StringGrid1->SetColWidth(0, 164);
    StringGrid1->SetColWidth(1, 61);
    StringGrid1->SetColWidth(2, 59);
    StringGrid1->SetRowHeight(24);
    SetWindowLongPtrW(StringGrid1->Handle(), GWL_STYLE,
                      GetWindowLongPtrW(StringGrid1->Handle(), GWL_STYLE) | WS_GROUP);

    Button5 = Control(Panel1, L"BUTTON", u"全選択", button | WS_GROUP, 0, kIdButton5,
                      {152, 262, 78, 33}, font_);
    Edit1 = Control(Panel1, L"EDIT", u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE,
                    kIdEdit1, {329, 262, 49, 33}, font_);
    SendMessageW(Edit1, EM_SETLIMITTEXT, 5, 0);
    ImmAssociateContextEx(Edit1, nullptr, 0);  // no input method: the box takes a number
    Button6 = Control(Panel1, L"BUTTON", u"へ変更", button | WS_GROUP, 0, kIdButton6,
                      {384, 262, 65, 33}, font_);
    Label1 = Control(Panel1, L"STATIC", u"線幅設定　（1/100mm単位で指定）", label, 0, 0,
                     {152, 8, 213, 16}, font_);
    Label2 = Control(Panel1, L"STATIC", u"※未入力状態/負値指定時は”変更しない”", label, 0, 0,
                     {152, 240, 259, 16}, font_);
    Label3 = Control(Panel1, L"STATIC", u"選択したものを", label, 0, 0, {236, 269, 87, 16}, font_);
    LabelM = Control(Panel1, L"STATIC", u"LabelM", SS_CENTER | SS_NOPREFIX, 0, 0, {1, 297, 468, 16},
                     font_);

    Button1 = Control(Panel2, L"BUTTON", u"ＯＫ (&Y)",
                      BS_DEFPUSHBUTTON | BS_NOTIFY | WS_TABSTOP | WS_GROUP, 0, kIdButton1,
                      {4, 4, 85, 35}, font_);
    Button2 = Control(Panel2, L"BUTTON", u"キャンセル (&N)", button | WS_GROUP, 0, kIdButton2,
                      {100, 4, 130, 35}, font_);
    Button3 = Control(Panel2, L"BUTTON", u"設定呼出", button | WS_GROUP, 0, kIdButton3,
                      {264, 4, 90, 35}, font_);
    Button4 = Control(Panel2, L"BUTTON", u"設定保存", button | WS_GROUP, 0, kIdButton4,
                      {360, 4, 89, 35}, font_);
}

void TForm1::OpenDatFile(const std::u16string& path) {
    linewidth::OpenDatFile(*this, path);
}

void TForm1::SaveDatFile(const std::u16string& path) {
    linewidth::SaveDatFile(*this, path);
}

void TForm1::Show() {
    const bool first = !shown_;
    if (first) {
        shown_ = true;
        FormShow();
    }
    ShowWindow(Handle, SW_SHOW);
    UpdateWindow(Handle);
    if (first) {
        SetFocus(CheckBox1);
        if (!drawing_.message.empty()) Tell(drawing_.message);
    }
}

void TForm1::Close() {
    if (!shown_ || closed_) return;
    closed_ = true;
    FormClose();
    ShowWindow(Handle, SW_HIDE);
}

bool TForm1::DialogKey(MSG& msg) {
    if (closed_) return false;
    // The dialog manager would pass the group box's access key on to the control after the
    // box; the box's own first check box is the one that takes it.
    if (msg.message == WM_SYSCHAR && IsChild(Handle, msg.hwnd) &&
        (msg.wParam == L'e' || msg.wParam == L'E')) {
        SetFocus(CheckBox1);
        return true;
    }
    return IsDialogMessageW(Handle, &msg);
}

void TForm1::FormShow() {
    ExeDir = FolderPart(exePath_);
    DatFile = DatFilePath(exePath_);
    OpenDatFile(DatFile);

    RECT frame;
    GetWindowRect(Handle, &frame);
    const Point at =
        PlaceWindow(Fmx, Fmy, frame.right - frame.left, static_cast<int32_t>(dpi_), WorkAreas());
    SetWindowPos(Handle, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    OKflag = false;
    JG = std::make_unique<TJGdata>();
    drawing_ = ReadDrawing(*JG, ExeDir + u"JWC_TEMP.TXT");
    SetText(LabelM, drawing_.status);
    Failed = !drawing_.usable;
    // A drawing that cannot be read is never rewritten: OK stays unavailable.
    EnableWindow(Button1, drawing_.usable);

    SetText(CheckBox1, drawing_.captions[kKindLines]);
    SetText(CheckBox2, drawing_.captions[kKindCircles]);
    SetText(CheckBox3, drawing_.captions[kKindArcs]);
    CountEntLtp();

    for (int col = 0; col < 3; ++col) StringGrid1->SetCell(0, col, kGridHeadings[col]);
    for (int32_t row = 1; row <= kRows; ++row) {
        StringGrid1->SetCell(row, 0, RowTitle(row));
        StringGrid1->SetCell(row, 1, drawing_.countTexts[static_cast<std::size_t>(row)]);
    }
    ShowFlagsAndWidths();
    StringGrid1->SetCurrent(1, 2);
}

void TForm1::CountEntLtp() {
    JWWnum = drawing_.counts;
}

void TForm1::FormClose() {
    if (OKflag) RunGaibuProc();
    JG.reset();
    const Point at = RestoredPosition(Handle);
    Fmx = at.x;
    Fmy = at.y;
    SaveDatFile(DatFile);
}

void TForm1::RunGaibuProc() {
    SetStatus(kStatusApplying);
    const std::u16string file = ExeDir + u"JWC_TEMP.TXT";
    if (!WriteWithWidths(*JG, *this, file, [this] { SetStatus(kStatusWriting); })) {
        Failed = true;
        Tell(UnwrittenMessage(file));
    }
}

void TForm1::Button1Click() {
    if (!drawing_.usable) return;
    StringGrid1->CommitEdit();
    const Verdict v = TakeOk(*this, TickedKinds(), WidthCells());
    if (!v.accepted) {
        if (v.badRow != 0) SelectWidthCell(v.badRow);
        Tell(v.message);
        return;
    }
    OKflag = true;
    Close();
}

void TForm1::Button2Click() {
    OKflag = false;
    Close();
}

void TForm1::Button3Click() {
    OpenDialog2.InitialDir = FolderPart(SetFName);
    OpenDialog2.FileName = NamePart(SetFName);
    const std::optional<std::u16string> chosen = prompts_->ChooseFile(Handle, OpenDialog2);
    if (!chosen) return;
    if (!HasSetExtension(*chosen)) {
        Tell(kMsgLoadExt);
        return;
    }
    LoadNamed(*this, *chosen);
    ShowFlagsAndWidths();
}

void TForm1::Button4Click() {
    SaveDialog2.InitialDir = FolderPart(SetFName);
    SaveDialog2.FileName = NamePart(SetFName);
    const std::optional<std::u16string> chosen = prompts_->ChooseFile(Handle, SaveDialog2);
    if (!chosen) return;
    if (!HasSetExtension(*chosen)) {
        Tell(kMsgSaveExt);
        return;
    }
    StringGrid1->CommitEdit();
    const Verdict v = SaveNamed(*this, TickedKinds(), WidthCells(), *chosen);
    if (!v.accepted) {
        SelectWidthCell(v.badRow);
        Tell(v.message);
    }
}

void TForm1::Button5Click() {
    StringGrid1->SetSelection({StringGrid1->FixedCols(), StringGrid1->FixedRows(),
                               StringGrid1->ColCount() - 1, StringGrid1->RowCount() - 1});
}

void TForm1::Button6Click() {
    const std::u16string text = IntToTxt(FillValue(WindowText(Edit1)));
    SetText(Edit1, text);
    const auto [top, bottom] = StringGrid1->SelectedRows();
    const RowSpan rows = WidthRowsOf(top, bottom);
    for (int32_t row = rows.first; row <= rows.last; ++row) StringGrid1->SetCell(row, 2, text);
}

void TForm1::ShowFlagsAndWidths() {
    const HWND boxes[4] = {nullptr, CheckBox1, CheckBox2, CheckBox3};
    for (int kind = kKindLines; kind <= kKindArcs; ++kind) {
        SendMessageW(boxes[kind], BM_SETCHECK, JWWchk[kind] ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    for (int32_t row = 1; row <= kRows; ++row) {
        StringGrid1->SetCell(row, 2, IntToTxt(JWWwid[static_cast<std::size_t>(row)]));
    }
}

KindFlags TForm1::TickedKinds() const {
    auto ticked = [](HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; };
    return {false, ticked(CheckBox1), ticked(CheckBox2), ticked(CheckBox3)};
}

RowTexts TForm1::WidthCells() const {
    RowTexts cells;
    for (int32_t row = 1; row <= kRows; ++row) {
        cells[static_cast<std::size_t>(row)] = StringGrid1->Cell(row, 2);
    }
    return cells;
}

void TForm1::SelectWidthCell(int32_t row) {
    StringGrid1->SetCurrent(row, 2);
    SetFocus(StringGrid1->Handle());
}

void TForm1::Tell(std::u16string_view text) {
    prompts_->Message(Handle, text);
}

void TForm1::SetStatus(std::u16string_view text) {
    // The work that follows runs without processing messages: paint the label now.
    SetText(LabelM, text);
    UpdateWindow(LabelM);
}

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
        default:
            break;
    }
}

LRESULT CALLBACK TForm1::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->Handle = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->HandleMessage(msg, wp, lp);
}

LRESULT TForm1::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            switch (HIWORD(wp)) {
                case BN_CLICKED:
                    Command(LOWORD(wp));
                    break;
                // As in a dialog, the push button that has the focus is the one Enter presses;
                // otherwise OK is.
                case BN_SETFOCUS:
                    MarkDefault(reinterpret_cast<HWND>(lp));
                    break;
                case BN_KILLFOCUS:
                    MarkDefault(Button1);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case DM_GETDEFID:
            return MAKELRESULT(kIdButton1, DC_HASDEFID);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            auto dc = reinterpret_cast<HDC>(wp);
            SetBkColor(dc, controls::kMoneyGreen);
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(green_);
        }
        case WM_ERASEBKGND: {
            RECT rc;
            GetClientRect(Handle, &rc);
            FillRect(reinterpret_cast<HDC>(wp), &rc, green_);
            return 1;
        }
        case WM_ACTIVATE:
            // Like a dialog, the window gives the focus back to the control that had it.
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(Handle, focus)) lastFocus_ = focus;
            } else if (lastFocus_ && IsWindow(lastFocus_)) {
                SetFocus(lastFocus_);
            }
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        // Moved to a monitor of another resolution: the system asks for the window's size
        // there, then suggests the rectangle that holds it.
        case WM_GETDPISCALEDSIZE: {
            const RECT frame = FrameAt(static_cast<UINT>(wp));
            *reinterpret_cast<SIZE*>(lp) = {frame.right - frame.left, frame.bottom - frame.top};
            return TRUE;
        }
        case WM_DPICHANGED: {
            ApplyDpi(HIWORD(wp));
            const auto* r = reinterpret_cast<const RECT*>(lp);
            SetWindowPos(Handle, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(Handle, msg, wp, lp);
}
