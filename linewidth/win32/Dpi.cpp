/*
 * Answers resolution questions with the per-window system functions where user32.dll exports them,
 * and otherwise derives the answer from the system's single resolution. Each lookup is done once
 * and kept in a function's static.
 */
#include "Dpi.h"

namespace dpi {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

template <typename Fn>
Fn User32(const char* name) {
    // Null when the system lacks the function; callers test for that before calling.
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT SystemDpi() {
    HDC dc = GetDC(nullptr);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return d > 0 ? static_cast<UINT>(d) : 96;
}

}  // namespace

UINT OfWindow(HWND hwnd) {
    static const auto forWindow = User32<GetDpiForWindowFn>("GetDpiForWindow");
    const UINT d = forWindow ? forWindow(hwnd) : 0;
    return d ? d : SystemDpi();
}

int Metric(int index, UINT dpi) {
    static const auto forDpi = User32<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, dpi);
    // Rescales the system's value with rounding: 17 pixels at 96 become 26 at 144.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

RECT Frame(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto forDpi = User32<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    RECT frame = client;
    if (forDpi && forDpi(&frame, style, FALSE, exStyle, dpi)) return frame;
    // Starts again from the client area, in case the failed call changed the rectangle.
    frame = client;
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return frame;
}

}  // namespace dpi
