// Per-row and per-kind values of the line width changer, indexed the way the window numbers them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "LineTypes.h"

namespace linewidth {

// Indexed by grid row 1..49; element 0 is unused.
using RowValues = std::array<int32_t, kRows + 1>;
using RowTexts = std::array<std::u16string, kRows + 1>;

// Entity kinds of the three check boxes: 1 lines, 2 full circles, 3 arcs and ellipses;
// element 0 is unused.
inline constexpr int kKindLines = 1;
inline constexpr int kKindCircles = 2;
inline constexpr int kKindArcs = 3;
using KindFlags = std::array<bool, 4>;

inline constexpr int32_t kMaxWidth = 30000;
inline constexpr int32_t kWidthUnchanged = -1;

// A width brought into range: below 0 means "unchanged" (-1), above 30000 becomes 30000.
constexpr int32_t ClampWidth(int32_t w) {
    if (w < 0) return kWidthUnchanged;
    return w > kMaxWidth ? kMaxWidth : w;
}

}  // namespace linewidth
