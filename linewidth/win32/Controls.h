// The pieces the window is built from: its font, panels, and the platform's controls placed at
// the pixel positions of the 96-DPI design.
#pragma once

#include <windows.h>

#include <string_view>

#include "Layout.h"

namespace controls {

inline constexpr COLORREF kMoneyGreen =
    RGB(linewidth::layout::kMoneyGreen.red, linewidth::layout::kMoneyGreen.green,
        linewidth::layout::kMoneyGreen.blue);

// A place of the design as the system's rectangle.
constexpr RECT Rect(const linewidth::layout::Place& p) {
    return {p.left, p.top, p.right(), p.bottom()};
}

// The design's face and height, scaled to dpi, where the face is installed; else the
// system's dialog face. Always with the default character set, so that the system links in a
// face for the Japanese captions.
HFONT WindowFont(UINT dpi);

// A raised panel filled with back. Controls on it report to the top-level window.
HWND Panel(HWND parent, const linewidth::layout::Component& c, HBRUSH back);

// Makes container's controls report to the top-level window (a group box keeps them otherwise).
void ReportToWindow(HWND container);

// Under high contrast a control is drawn by the system's classic look, in the system's colours
// and the ones the window gives it, not by the visual style's own; classic false gives the
// visual style back.
void ClassicLook(HWND control, bool classic);

// One of the platform's controls for the design's component c, with its caption and the
// window's font.
HWND Control(HWND parent, const wchar_t* cls, const linewidth::layout::Component& c, DWORD style,
             DWORD exStyle, int id, HFONT font);

}  // namespace controls
