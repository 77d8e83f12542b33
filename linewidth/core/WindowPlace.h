// Where the window goes when it is shown.
#pragma once

#include <cstdint>
#include <vector>

namespace linewidth {

struct ScreenRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The saved position (x, y) of a window of size w x h, unless the window would then lie wholly
// outside every screen: then 50, 50 on the primary screen (the first one). With no screens
// known the saved position stands.
Point PlaceWindow(int32_t x, int32_t y, int32_t w, int32_t h,
                  const std::vector<ScreenRect>& screens);

}  // namespace linewidth
