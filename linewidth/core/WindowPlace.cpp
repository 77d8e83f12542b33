/*
 * Tests a saved window position against each monitor's work area and keeps it at the first match;
 * the list's order matters just for the fallback.
 */
#include "WindowPlace.h"

#include <algorithm>

#include "Scale.h"

namespace linewidth {

namespace {

bool Grabbable(int64_t x, int64_t y, int64_t w, int64_t band, int64_t least, const ScreenRect& a) {
    // The sums are done in 64 bits, so a position near the int32_t limits cannot overflow.
    const int64_t left = a.x, top = a.y, right = left + a.w, bottom = top + a.h;
    if (y < top || y + band > bottom) return false;
    const int64_t shown = std::min(x + w, right) - std::max(x, left);
    // At 96 DPI a 400-wide window at x = 1880 shows 40 pixels on a 0..1920 area, under the 50
    // needed.
    return shown >= std::min(least, w);
}

}  // namespace

Point PlaceWindow(int32_t x, int32_t y, int32_t w, int32_t dpi,
                  const std::vector<ScreenRect>& workAreas) {
    if (workAreas.empty()) return {x, y};
    const int32_t band = Scaled(kGrabHeight, dpi);
    const int32_t least = Scaled(kGrabWidth, dpi);
    for (const ScreenRect& a : workAreas) {
        if (Grabbable(x, y, w, band, least, a)) return {x, y};
    }
    return {workAreas.front().x + 50, workAreas.front().y + 50};
}

Point ScreenFromWorkspace(Point p, const ScreenRect& monitor, const ScreenRect& workArea) {
    return {p.x + (workArea.x - monitor.x), p.y + (workArea.y - monitor.y)};
}

}  // namespace linewidth
