#include "Oleacc.h"

#include "SystemDll.h"

namespace oleacc {

namespace {

using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);

// The UI Automation property that makes a live region, and its "polite" setting (read out when
// the reader is done with what it is saying).
constexpr GUID kLiveSetting = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;
constexpr GUID kAccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kIAccPropServices = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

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

LiveRegion::LiveRegion(HWND control) : control_(control) {
    void* services = nullptr;
    if (FAILED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                                &services)))
        return;
    services_ = static_cast<IAccPropServices*>(services);
    VARIANT polite;
    VariantInit(&polite);
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    services_->SetHwndProp(control_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSetting,
                           polite);
}

LiveRegion::~LiveRegion() {
    if (!services_) return;
    services_->ClearHwndProps(control_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                              &kLiveSetting, 1);
    services_->Release();
}

}  // namespace oleacc
