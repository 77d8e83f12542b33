// The screen resolution a window is shown at, and the system's measures at a resolution. The
// per-window functions exist from Windows 10 (1607) on and are looked up when first needed;
// on an older system every window has the system's resolution.
#pragma once

#include <windows.h>

namespace dpi {

// Dots per inch of the monitor the window is on (of the system, where windows have no
// resolution of their own).
UINT OfWindow(HWND hwnd);

// A system measure (GetSystemMetrics' index) at the resolution dpi.
int Metric(int index, UINT dpi);

// The outer rectangle of a window of that style whose client area is client, at dpi.
RECT Frame(RECT client, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace dpi
