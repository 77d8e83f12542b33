#include "CommonControls.h"

namespace comctl {

namespace {

// By its name, so that the manifest's side-by-side version is the one loaded; nowhere else
// but the system's folders once the search is restricted (DllSearch.cpp).
HMODULE Library() {
    static const HMODULE lib = LoadLibraryW(L"comctl32.dll");
    return lib;
}

template <class Fn>
Fn Function(const char* name) {
    HMODULE lib = Library();
    return lib ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(lib, name))) : nullptr;
}

}  // namespace

void Init() {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    static const auto init = Function<InitFn>("InitCommonControlsEx");
    const INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES};
    if (init) init(&icc);
}

BOOL Subclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data) {
    using Fn = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
    static const auto fn = Function<Fn>("SetWindowSubclass");
    return fn ? fn(hwnd, proc, id, data) : FALSE;
}

BOOL Unsubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id) {
    using Fn = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR);
    static const auto fn = Function<Fn>("RemoveWindowSubclass");
    return fn ? fn(hwnd, proc, id) : FALSE;
}

LRESULT DefProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    using Fn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
    static const auto fn = Function<Fn>("DefSubclassProc");
    return fn ? fn(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace comctl
