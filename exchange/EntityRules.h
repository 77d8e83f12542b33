// The tests by which the entity writers drop and the adders refuse degenerate entities, shared
// so that an entity an adder stored is never dropped by its writer. All comparisons run in
// extended precision against kJwwEps.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace jwwrules {

// Two points are one when both coordinate differences are strictly below the tolerance.
inline bool SamePoint(double x1, double y1, double x2, double y2) {
    const long double dx = static_cast<long double>(x1) - static_cast<long double>(x2);
    const long double dy = static_cast<long double>(y1) - static_cast<long double>(y2);
    return std::fabs(dx) < kJwwEps && std::fabs(dy) < kJwwEps;
}

// A radius, flatness or vector component is zero when its absolute value is at most the
// tolerance.
inline bool IsZero(double v) {
    return std::fabs(static_cast<long double>(v)) <= kJwwEps;
}

// Not above the tolerance: refuses zero and negative radii alike.
inline bool NotPositive(double v) {
    return static_cast<long double>(v) <= kJwwEps;
}

// A ring needs a positive inner radius clearly below the outer one and a non-zero flatness.
inline bool RingDegenerate(double r, double h, double ri) {
    return NotPositive(r) || NotPositive(ri) ||
           static_cast<long double>(ri) >= static_cast<long double>(r) - kJwwEps || IsZero(h);
}

// The fill codes of "sc" and "se" solids.
inline bool ScCodeOk(int32_t cod) {
    return cod == -1 || cod == 0 || cod == 5 || cod == 100;
}
inline bool SeCodeOk(int32_t cod) {
    return cod == 0 || cod == 100;
}

// True when nothing is left once blanks, full-width blanks and control characters are removed
// (the same test as TxtNoSpace(s).empty(), without building the text).
inline bool IsBlankText(std::u16string_view s) {
    for (const char16_t c : s) {
        if (c != u' ' && c != u'\u3000' && c >= 0x20) return false;
    }
    return true;
}

// The text a dimension with a blank text gets: its length rounded half up to ten decimals.
inline std::u16string DimLengthText(double x1, double y1, double x2, double y2) {
    const long double d = Dist2P(x1, y1, x2, y2);
    const long double rounded = std::trunc(d / kJwwEps + 0.5L) * kJwwEps;
    return DblToTxt(static_cast<double>(rounded));
}

}  // namespace jwwrules
