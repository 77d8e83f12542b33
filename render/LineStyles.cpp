#include "LineStyles.h"

#include <array>

namespace render {

namespace {

// Building blocks in dash units: a long, a medium and a short dash, a dot, and the gap after each.
constexpr double L = 12, M = 6, S = 3, D = 0.5, G = 2;

struct Pattern {
    int32_t ltp;
    std::array<double, 12> lengths;  // zero-ended
};

// The standard types by their names: dotted 1 to 3 (short dashes, longer dashes, dots), chains
// with one or two dots. The auxiliary type is a fine dotted line. The random types have no
// repeating pattern; they are drawn as an irregular sequence of dashes, one sequence per type.
// The double-length types are the standard dotted 1 and the chains at twice their length. The
// SXF types follow their names (dashed, spaced dashes, long and short chains with one to three
// dots or short dashes); the SXF user-defined types are drawn as medium dashes with their own
// gap, since their patterns live in the host, not in the exchange file.
constexpr Pattern kPatterns[] = {
    {2, {M, G}},
    {3, {L, G + 1}},
    {4, {D, G}},
    {5, {L, G, D, G}},
    {6, {2 * L, G, D, G}},
    {7, {L, G, D, G, D, G}},
    {8, {2 * L, G, D, G, D, G}},
    {9, {D, 1}},
    {11, {5, 1, 2, 1.5, 7, 1, 1, 2}},
    {12, {3, 1.5, 8, 1, 2, 1, 4, 2}},
    {13, {7, 2, 1, 1, 4, 1.5, 2, 1}},
    {14, {2, 1, 6, 2, 3, 1, 9, 1.5}},
    {15, {4, 1, 1, 1, 8, 2, 3, 1.5}},
    {16, {2 * M, 2 * G}},
    {17, {2 * L, 2 * G, 2 * D, 2 * G}},
    {18, {2 * L, 2 * G, 2 * D, 2 * G, 2 * D, 2 * G}},
    {19, {4 * L, 2 * G, 2 * D, 2 * G}},
    {32, {M, G}},
    {33, {M, 2 * M}},
    {34, {2 * L, G, D, G}},
    {35, {2 * L, G, D, G, D, G}},
    {36, {2 * L, G, D, G, D, G, D, G}},
    {37, {D, G}},
    {38, {L, G, D, G}},
    {39, {L, G, D, G, D, G}},
    {40, {M, G, D, G}},
    {41, {L, G, S, G, S, G}},
    {42, {M, G, D, G, D, G}},
    {43, {L, G, S, G, S, G, S, G}},
    {44, {M, G, D, G, D, G, D, G}},
    {45, {L, G, S, G, S, G, S, G, S, G}},
};

}  // namespace

namespace {

struct Table {
    std::array<std::span<const double>, kLastPatternedLtp + 1> byLtp{};
    Table() {
        static constexpr Pattern kUser = {0, {M, G + 1}};
        for (int32_t ltp = 47; ltp <= kLastPatternedLtp; ++ltp) byLtp[ltp] = Lengths(kUser);
        for (const Pattern& p : kPatterns) byLtp[p.ltp] = Lengths(p);
    }
    static std::span<const double> Lengths(const Pattern& p) {
        std::size_t n = 0;
        while (n < p.lengths.size() && p.lengths[n] > 0) ++n;
        return {p.lengths.data(), n};
    }
};

}  // namespace

std::span<const double> DashPattern(int32_t ltp) {
    static const Table kTable;
    if (ltp < 0 || ltp > kLastPatternedLtp) return {};
    return kTable.byLtp[static_cast<std::size_t>(ltp)];
}

}  // namespace render
