// The accessibility services of oleacc.dll, loaded from the system folder when a screen reader
// first asks for an object: the program does not import it, so that no oleacc.dll beside the
// executable is loaded in its place at start.
#pragma once

#include <oleacc.h>
#include <windows.h>

namespace oleacc {

// The answer to WM_GETOBJECT that hands out acc; 0 (the system answers) without oleacc.
LRESULT Lresult(IAccessible* acc, WPARAM wp);

// The system's own object of the kind objid for hwnd; nullptr without oleacc.
IAccessible* StandardObject(HWND hwnd, LONG objid);

// Marks a control as a live region whose new texts a screen reader reads out as they come
// (raised by EVENT_OBJECT_LIVEREGIONCHANGED), while it lives.
class LiveRegion {
  public:
    explicit LiveRegion(HWND control);
    ~LiveRegion();
    LiveRegion(const LiveRegion&) = delete;
    LiveRegion& operator=(const LiveRegion&) = delete;

  private:
    HWND control_;
    IAccPropServices* services_ = nullptr;
};

}  // namespace oleacc
