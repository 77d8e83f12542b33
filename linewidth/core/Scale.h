// The window is designed in pixels at 96 dots per inch; on a screen of another resolution every
// design size is scaled by this one rule.
#pragma once

#include <cstdint>

namespace linewidth {

inline constexpr int32_t kDesignDpi = 96;

// A size or position of the 96-DPI design at dpi, rounded to the nearest pixel with halves away
// from zero, as the system's MulDiv rounds: 355 at 144 DPI is 533.
constexpr int32_t Scaled(int32_t value, int32_t dpi) {
    const int64_t p = int64_t{value} * dpi;
    constexpr int64_t half = kDesignDpi / 2;
    return static_cast<int32_t>(p >= 0 ? (p + half) / kDesignDpi : -((half - p) / kDesignDpi));
}

// A font's height of the design at dpi, rounded down: the font never grows faster than the
// boxes that hold its captions, so a caption that fits its box in the design fits it at every
// resolution (13 pixels at 144 DPI are 19, where 19.5 rounded would make captions 2.5 % wider
// than their boxes).
constexpr int32_t ScaledFont(int32_t height, int32_t dpi) {
    return static_cast<int32_t>(int64_t{height} * dpi / kDesignDpi);
}

}  // namespace linewidth
