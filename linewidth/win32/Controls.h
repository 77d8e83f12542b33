// The pieces the window is built from: its font, panels, and the platform's controls placed at
// the pixel positions of the 96-DPI design.
#pragma once

#include <windows.h>

#include <string_view>

namespace controls {

inline constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);

struct Bounds {
    int x = 0, y = 0, w = 0, h = 0;
    RECT Rect() const { return {x, y, x + w, y + h}; }
};

// Tahoma, 13 pixels high at 96 DPI and scaled to dpi, where it is installed; else the
// system's dialog face. Always with the default character set, so that the system links in a
// face for the Japanese captions.
HFONT WindowFont(UINT dpi);

// A raised panel filled with back. Controls on it report to the top-level window.
HWND Panel(HWND parent, const Bounds& b, HBRUSH back);

// Makes container's controls report to the top-level window (a group box keeps them otherwise).
void ReportToWindow(HWND container);

// One of the platform's controls, with the window's font.
HWND Control(HWND parent, const wchar_t* cls, std::u16string_view text, DWORD style, DWORD exStyle,
             int id, const Bounds& b, HFONT font);

}  // namespace controls
