#include "WheelSteps.h"

namespace linewidth {

int32_t WheelSteps::Turn(int32_t delta, int32_t linesPerNotch) {
    if (linesPerNotch <= 0) {
        rest_ = 0;
        return 0;
    }
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
    rest_ += int64_t{delta} * linesPerNotch;
    const int64_t lines = rest_ / kNotch;  // towards zero: the rest keeps the turn's sign
    rest_ -= lines * kNotch;
    return static_cast<int32_t>(lines);
}

}  // namespace linewidth
