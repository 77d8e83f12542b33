#include "WindowPlace.h"

namespace linewidth {

namespace {

bool Overlaps(int64_t x, int64_t y, int64_t w, int64_t h, const ScreenRect& s) {
    return x < int64_t{s.x} + s.w && int64_t{s.x} < x + w && y < int64_t{s.y} + s.h &&
           int64_t{s.y} < y + h;
}

}  // namespace

Point PlaceWindow(int32_t x, int32_t y, int32_t w, int32_t h,
                  const std::vector<ScreenRect>& screens) {
    if (screens.empty()) return {x, y};
    for (const ScreenRect& s : screens) {
        if (Overlaps(x, y, w, h, s)) return {x, y};
    }
    return {screens.front().x + 50, screens.front().y + 50};
}

}  // namespace linewidth
