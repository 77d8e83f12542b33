// How each line type is drawn: a dash pattern by the type's name.
#pragma once

#include <cstdint>
#include <span>

namespace render {

// The dash pattern of an exchange line-type number, as lengths of dash, gap, dash, gap, ... in
// dash units (the picture fixes a unit's length); empty for a solid line. Line types without a
// pattern of their own (numbers no line type has) are solid.
std::span<const double> DashPattern(int32_t ltp);

// The highest line-type number with a pattern: patterns run from 1 to this.
inline constexpr int32_t kLastPatternedLtp = 62;

}  // namespace render
