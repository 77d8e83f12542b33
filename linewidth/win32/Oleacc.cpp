#include "Oleacc.h"

#include <string>

namespace oleacc {

namespace {

using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);

// By its full path in the system folder, and its own imports from there, on every Windows the
// program runs on (the search flags of newer ones need not be there).
HMODULE Load() {
    wchar_t dir[MAX_PATH];
    const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(dir, n) + L"\\oleacc.dll";
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE Library() {
    static const HMODULE lib = Load();
    return lib;
}

template <class Fn>
Fn Function(const char* name) {
    HMODULE lib = Library();
    return lib ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(lib, name))) : nullptr;
}

}  // namespace

LRESULT Lresult(IAccessible* acc, WPARAM wp) {
    static const auto fn = Function<LresultFromObjectFn>("LresultFromObject");
    return fn ? fn(__uuidof(IAccessible), wp, acc) : 0;
}

IAccessible* StandardObject(HWND hwnd, LONG objid) {
    static const auto fn = Function<CreateStdAccessibleObjectFn>("CreateStdAccessibleObject");
    void* acc = nullptr;
    if (!fn || FAILED(fn(hwnd, objid, __uuidof(IAccessible), &acc))) return nullptr;
    return static_cast<IAccessible*>(acc);
}

}  // namespace oleacc
