/*
 * Makes the window's font, panels and controls through the Win32 API, at the places the layout
 * gives. Controls notify their direct parent, so the containers pass those messages up to the
 * top-level window: a panel does it in its own window class, and other containers once
 * ReportToWindow has subclassed them. Both ways share Forward. Fonts and brushes are only
 * referenced by the windows made here, so the caller must keep them alive as long as those
 * windows.
 */
#include "Controls.h"

#include <string>

#include "CommonControls.h"
#include "Scale.h"
#include "SystemDll.h"
#include "WinText.h"
#include "Window.h"

namespace controls {

namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

// DEFAULT_CHARSET makes the search cover every character set, so the face is found whichever ones
// it supports. If nothing matches, the callback never runs and found stays false.
bool FaceInstalled(const wchar_t* face) {
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &lf, &NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

// Notifications and colour requests of a container's controls go to the top-level window,
// which handles them all.
LRESULT Forward(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool& forwarded) {
    // A separate flag is needed because 0 is also a valid answer from the window. For the colour
    // requests the result is the brush to paint with, so callers must return it unchanged.
    forwarded = true;
    switch (msg) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            return SendMessageW(GetAncestor(hwnd, GA_ROOT), msg, wp, lp);
        default:
            forwarded = false;
            return 0;
    }
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    bool forwarded;
    const LRESULT r = Forward(hwnd, msg, wp, lp, forwarded);
    if (forwarded) return r;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, reinterpret_cast<HBRUSH>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        // Drawn after the fill, which covers the whole client area and would wipe the edge out.
        DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Reports the background as erased: WM_PAINT fills all of it anyway, and erasing first would
    // flicker.
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    bool forwarded;
    const LRESULT r = Forward(hwnd, msg, wp, lp, forwarded);
    if (forwarded) return r;
    if (msg == WM_ERASEBKGND) {
        // A group box paints only its frame and caption: its inside takes the window's colour.
        auto dc = reinterpret_cast<HDC>(wp);
        // Asks the top-level window the question a static control would ask, so the inside gets
        // the same brush as the labels around it.
        const LRESULT brush = SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_CTLCOLORSTATIC, wp,
                                           reinterpret_cast<LPARAM>(hwnd));
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, reinterpret_cast<HBRUSH>(brush));
        return 1;
    }
    // The subclass must be removed before the window is gone, with the same procedure and id 1
    // that ReportToWindow used.
    if (msg == WM_NCDESTROY) comctl::Unsubclass(hwnd, &ContainerProc, 1);
    return comctl::DefProc(hwnd, msg, wp, lp);
}

}  // namespace

HFONT WindowFont(UINT dpi) {
    using namespace linewidth::layout;
    const std::wstring design(kFontFace.begin(), kFontFace.end());  // ASCII
    const wchar_t* face = FaceInstalled(design.c_str()) ? design.c_str() : L"MS Shell Dlg";
    // The minus sign asks for a character height; a positive value would mean the cell height,
    // which includes internal leading, and give smaller letters. The caller owns the returned
    // font.
    return CreateFontW(-linewidth::ScaledFont(kFontHeight, static_cast<int>(dpi)), 0, 0, 0,
                       FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

// WS_EX_CONTROLPARENT lets Tab navigation reach the controls inside. The brush is kept in the
// window's user data, where PanelProc reads it at each paint.
HWND Panel(HWND parent, const linewidth::layout::Component& c, HBRUSH back) {
    const linewidth::layout::Place& b = c.at;
    const WindowClass panelClass{L"TPanel", 0, GetSysColorBrush(COLOR_BTNFACE)};
    RegisterClassOnce(panelClass, &PanelProc);
    HWND panel =
        CreateWindowExW(WS_EX_CONTROLPARENT, panelClass.name, L"",
                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, b.left, b.top,
                        b.width, b.height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(back));
    return panel;
}

void ReportToWindow(HWND container) {
    comctl::Subclass(container, &ContainerProc, 1, 0);
}

void ClassicLook(HWND control, bool classic) {
    using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    static const auto setTheme =
        system_dll::Function<SetWindowThemeFn>(L"uxtheme.dll", "SetWindowTheme");
    if (!setTheme) return;  // no visual styles: the classic look is all there is
    if (classic) {
        // A class list of no class: some systems take an empty one for none given at all.
        setTheme(control, L" ", L" ");
    } else {
        setTheme(control, nullptr, nullptr);
    }
}

// For a child window the menu argument carries the control's id, which comes back in its
// WM_COMMAND messages.
HWND Control(HWND parent, const wchar_t* cls, const linewidth::layout::Component& c, DWORD style,
             DWORD exStyle, int id, HFONT font) {
    const linewidth::layout::Place& b = c.at;
    HWND hwnd = CreateWindowExW(exStyle, cls, W(c.caption).c_str(), WS_CHILD | WS_VISIBLE | style,
                                b.left, b.top, b.width, b.height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

}  // namespace controls
