// Where the window goes when it is shown, and where it stood when it closed.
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

// The part of the window's top edge that the user must be able to reach to drag the window:
// a band this high (the caption lies in it) over at least this much of the window's width, in
// pixels at 96 DPI.
inline constexpr int32_t kGrabHeight = 20;
inline constexpr int32_t kGrabWidth = 50;

// The saved position (x, y) of a window w pixels wide when its title bar can be grabbed there:
// the band of its top kGrabHeight pixels lies within the work area of one monitor (the screen
// less the task bar) over at least kGrabWidth pixels of its width, or its whole width when it
// is narrower, both scaled to dpi. Otherwise 50, 50 from the top left corner of the primary
// monitor's work area (the first one). With no work areas known the saved position stands.
Point PlaceWindow(int32_t x, int32_t y, int32_t w, int32_t dpi,
                  const std::vector<ScreenRect>& workAreas);

// A position in the workspace coordinates that the system reports for a minimised window as
// screen coordinates: workspace coordinates start at the top left corner of the work area of
// the window's monitor, which lies right of or below the monitor's own corner when the task
// bar is at the left or top.
Point ScreenFromWorkspace(Point p, const ScreenRect& monitor, const ScreenRect& workArea);

}  // namespace linewidth
