/*
 * Registers window classes and passes a window's messages to the Window object that created it.
 * Create hands the object to CreateWindowExW, and Proc stores it in the user data at WM_NCCREATE
 * and looks it up there for each message. Either side may end first: Destroy cuts the link before
 * destroying the window, and WM_NCDESTROY clears the handle.
 */
#include "Window.h"

void RegisterClassOnce(const WindowClass& cls, WNDPROC proc) {
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), cls.name, &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.style = cls.style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = cls.background;
    wc.lpszClassName = cls.name;
    RegisterClassExW(&wc);
}

void Window::Create(const WindowClass& cls, DWORD exStyle, const wchar_t* title, DWORD style, int x,
                    int y, int width, int height, HWND parent) {
    RegisterClassOnce(cls, &Window::Proc);
    CreateWindowExW(exStyle, cls.name, title, style, x, y, width, height, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
}

void Window::Destroy() {
    if (!hwnd_) return;
    const HWND hwnd = hwnd_;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

LRESULT CALLBACK Window::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A few messages, such as WM_GETMINMAXINFO, can precede WM_NCCREATE, and others follow
    // Destroy's cut; both find no object.
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    const LRESULT r = self->OnMessage(msg, wp, lp);
    // Destroyed with its parent: the object stays, the window is gone.
    if (msg == WM_NCDESTROY) self->hwnd_ = nullptr;
    return r;
}
