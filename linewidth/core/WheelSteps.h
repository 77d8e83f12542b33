// Mouse-wheel turns as whole lines to scroll.
#pragma once

#include <cstdint>

namespace linewidth {

// The system reports a wheel turn in 120ths of a notch; precision touchpads send small parts
// of a notch at a time. What does not make a whole line yet is kept for the next turn, so that
// three turns of 40 scroll as one of 120.
class WheelSteps {
  public:
    inline static constexpr int32_t kNotch = 120;

    // The lines to scroll for a turn of delta (positive: away from the user, towards the top
    // of the list) at linesPerNotch lines per notch; positive scrolls towards the top. A turn
    // the other way drops what was kept of the last direction; 0 lines per notch scrolls
    // nothing and keeps nothing.
    int32_t Turn(int32_t delta, int32_t linesPerNotch);

    // Forgets the part of a line kept so far.
    void Reset() { rest_ = 0; }

  private:
    int64_t rest_ = 0;  // in 120ths of a line
};

}  // namespace linewidth
