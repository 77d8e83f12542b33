#include "Oleacc.h"

#include "SystemDll.h"

namespace oleacc {

namespace {

using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);

}  // namespace

LRESULT Lresult(IAccessible* acc, WPARAM wp) {
    static const auto fn =
        system_dll::Function<LresultFromObjectFn>(L"oleacc.dll", "LresultFromObject");
    return fn ? fn(__uuidof(IAccessible), wp, acc) : 0;
}

IAccessible* StandardObject(HWND hwnd, LONG objid) {
    static const auto fn = system_dll::Function<CreateStdAccessibleObjectFn>(
        L"oleacc.dll", "CreateStdAccessibleObject");
    void* acc = nullptr;
    if (!fn || FAILED(fn(hwnd, objid, __uuidof(IAccessible), &acc))) return nullptr;
    return static_cast<IAccessible*>(acc);
}

}  // namespace oleacc
