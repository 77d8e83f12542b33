#include "Pens.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "LineStyles.h"
#include "SvgText.h"

namespace render {

namespace {

constexpr double kDashUnitPx = 2.5;

// Relative luminance with a gamma of 2 (in units of 1/(10000 * 255 * 255)): a little above the
// true sRGB value for all but the darkest colours, so a colour within the bound below has a
// contrast of 3:1 or more; the bound 0.28 leaves room for the darkest.
int64_t Luminance(int64_t r, int64_t g, int64_t b) {
    return 2126 * r * r + 7152 * g * g + 722 * b * b;
}
constexpr int64_t kMaxLuminance = 2800LL * 255 * 255;

}  // namespace

double PenPx(int32_t wid) {
    const double mm = std::clamp(wid, 0, 30000) / 100.0;
    if (mm <= kPenKneeMm) return kPenBasePx + kPenPxPerMm * mm;
    return kPenBasePx + kPenPxPerMm * kPenKneeMm * std::sqrt(mm / kPenKneeMm);
}

std::string DashArray(int32_t ltp, double strokePx) {
    std::string out;
    for (const double len : DashLengths(ltp, strokePx)) {
        if (!out.empty()) out += ',';
        AppendNum(out, len, 2);
    }
    return out;
}

std::vector<double> DashLengths(int32_t ltp, double strokePx) {
    std::vector<double> out;
    const double unit = std::max(kDashUnitPx, strokePx);
    for (const double len : DashPattern(ltp)) {
        // The length as written, read back: what a renderer dashes with.
        std::string text;
        AppendNum(text, len * unit, 2);
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        out.push_back(v);
    }
    return out;
}

int32_t PrintColour(int32_t rgb) {
    const auto u = static_cast<uint32_t>(rgb);
    const int64_t r = u & 0xFF, g = (u >> 8) & 0xFF, b = (u >> 16) & 0xFF;
    if (Luminance(r, g, b) <= kMaxLuminance) return rgb & 0xFFFFFF;
    // The largest scale k/256 that brings the colour within the bound.
    int64_t lo = 0, hi = 256;
    while (hi - lo > 1) {
        const int64_t k = (lo + hi) / 2;
        if (Luminance(r * k / 256, g * k / 256, b * k / 256) <= kMaxLuminance) {
            lo = k;
        } else {
            hi = k;
        }
    }
    return static_cast<int32_t>(r * lo / 256 + (g * lo / 256) * 256 + (b * lo / 256) * 65536);
}

}  // namespace render
