/*
 * Gives an edit box a name of its own for screen readers. Name subclasses the control, Proc
 * answers each request for its client object with a new Edit, and Edit wraps the system's standard
 * object, replacing the name, value and role and passing the rest on. The heap string given to the
 * subclass lives until the window is destroyed. Each Edit holds its own copy of it, so a reader
 * may keep the object longer than the window exists.
 */
#include "EditAccessible.h"

#include <oleacc.h>

#include "AccessibleObject.h"
#include "CommonControls.h"
#include "Oleacc.h"
#include "WinText.h"

namespace edit_a11y {

namespace {

// The caller owns the result; for an out parameter that is the reader, which frees it with
// SysFreeString.
BSTR Bstr(std::u16string_view s) {
    const std::wstring w = W(s);
    return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// Only the plain integer CHILDID_SELF means the edit box itself; any other child value goes to the
// system's object.
bool IsSelf(const VARIANT& v) {
    return v.vt == VT_I4 && v.lVal == CHILDID_SELF;
}

// Everything but the name, role and value is the system's object's.
class Edit final : public AccessibleObject {
  public:
    // Takes over the caller's reference to system without adding one, and the destructor gives it
    // back. system must not be null, since the methods call it unchecked.
    Edit(HWND hwnd, IAccessible* system, std::u16string name)
        : hwnd_(hwnd), system_(system), name_(std::move(name)) {}
    ~Edit() { system_->Release(); }

    // Needs no window check, as the name is held here and stays valid after the control is gone.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (!IsSelf(child)) return system_->get_accName(child, out);
        if (!out) return E_POINTER;
        *out = Bstr(name_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        if (!IsSelf(child)) return system_->get_accValue(child, out);
        if (!out) return E_POINTER;
        // A reader may still hold the object after the window was destroyed; it's then told that
        // the object is disconnected.
        if (!IsWindow(hwnd_)) return CO_E_OBJNOTCONNECTED;
        *out = Bstr(WindowText(hwnd_));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        if (!IsSelf(child)) return system_->put_accValue(child, value);
        if (!IsWindow(hwnd_)) return CO_E_OBJNOTCONNECTED;
        // A null BSTR stands for an empty string, so it clears the box.
        SetWindowTextW(hwnd_, value ? value : L"");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (!IsSelf(child)) return system_->get_accRole(child, out);
        if (!out) return E_POINTER;
        VariantInit(out);
        out->vt = VT_I4;
        out->lVal = ROLE_SYSTEM_TEXT;
        return S_OK;
    }

    // From here on calls go straight through, those about the control itself included, so state,
    // place and focus are the system object's answers.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override {
        return system_->get_accParent(p);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override {
        return system_->get_accChildCount(n);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** p) override {
        return system_->get_accChild(c, p);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT c, BSTR* s) override {
        return system_->get_accDescription(c, s);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* s) override {
        return system_->get_accState(c, s);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* s) override {
        return system_->get_accHelp(c, s);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, long* t) override {
        return system_->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* s) override {
        return system_->get_accKeyboardShortcut(c, s);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* v) override { return system_->get_accFocus(v); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* v) override {
        return system_->get_accSelection(v);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* s) override {
        return system_->get_accDefaultAction(c, s);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT c) override {
        return system_->accSelect(f, c);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT c) override {
        return system_->accLocation(x, y, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT s, VARIANT* e) override {
        return system_->accNavigate(d, s, e);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* c) override {
        return system_->accHitTest(x, y, c);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override {
        return system_->accDoDefaultAction(c);
    }
    // Passed on like the others: name_ doesn't change, and get_accName keeps returning it.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR s) override {
        return system_->put_accName(c, s);
    }

  private:
    HWND hwnd_;
    IAccessible* system_;
    std::u16string name_;
};

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* name = reinterpret_cast<std::u16string*>(data);
    // OBJID_CLIENT is -4. In a 64-bit process lp may hold it zero-extended as 0xFFFFFFFC or
    // sign-extended; cutting it to 32 bits makes both compare equal. If the system gives no
    // object, the message falls through to the default handling.
    if (msg == WM_GETOBJECT && static_cast<LONG>(lp) == OBJID_CLIENT) {
        if (IAccessible* system = oleacc::StandardObject(hwnd, OBJID_CLIENT)) {
            auto* edit = new Edit(hwnd, system, *name);
            const LRESULT r = oleacc::Lresult(edit, wp);
            // A new object starts with one reference, which is dropped here; it lives on only
            // while the reader's side holds another.
            edit->Release();
            return r;
        }
    }
    if (msg == WM_NCDESTROY) {
        // Removed before the string is deleted, so no later message can reach Proc with a dangling
        // pointer. The message itself still goes on to the next procedure.
        comctl::Unsubclass(hwnd, &Proc, 1);
        delete name;
    }
    return comctl::DefProc(hwnd, msg, wp, lp);
}

}  // namespace

// Call it once per control: the procedure and id 1 identify a single subclass, which has room for
// one string pointer. Proc owns that string from then on.
void Name(HWND edit, std::u16string name) {
    comctl::Subclass(edit, &Proc, 1,
                     reinterpret_cast<DWORD_PTR>(new std::u16string(std::move(name))));
}

}  // namespace edit_a11y
