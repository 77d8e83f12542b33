// Quadrilateral solids with corners that meet, and what is kept of each: the rule that the
// "sl" writer and the adder share. Corners P1..P4 as x, y pairs.
#pragma once

#include <sstream>
#include <string>
#include <vector>

struct Solid4Case {
    const char* name;
    double p[8];
    const char* kept;  // the corners kept: four, the three of the fallback triangle, or none
};

// The corners a case keeps, as numbers.
inline std::vector<double> KeptCorners(const Solid4Case& c) {
    std::istringstream in(c.kept);
    std::vector<double> out;
    for (double v; in >> v;) out.push_back(v);
    return out;
}

inline const Solid4Case kSolid4Cases[] = {
    {"General", {0, 0, 4, 0, 4, 3, 0, 3}, "0 0 4 0 4 3 0 3"},
    {"P1IsP2", {0, 0, 0, 0, 4, 3, 0, 3}, "0 0 4 3 0 3"},
    {"P1IsP3", {0, 0, 4, 0, 0, 0, 0, 3}, ""},
    {"P4IsP1", {0, 0, 4, 0, 4, 3, 0, 0}, "0 0 4 0 4 3"},
    {"P3IsP2", {0, 0, 4, 0, 4, 0, 0, 3}, "0 0 4 0 0 3"},
    {"P4IsP2", {0, 0, 4, 0, 4, 3, 4, 0}, ""},
    {"P4IsP3", {0, 0, 4, 0, 4, 3, 4, 3}, "0 0 4 0 4 3"},
    // P1 = P2 wins over P1 = P3; the triangle P1, P3, P4 is then degenerate itself.
    {"P1IsP2AndP3", {0, 0, 0, 0, 0, 0, 0, 3}, ""},
    {"P1IsP2AndP3P4Apart", {0, 0, 0, 0, 0, 0, 4, 3}, ""},
    // P1 = P2 and P3 = P4: the fallback triangle P1, P3, P4 collapses.
    {"TwoPairs", {0, 0, 0, 0, 4, 3, 4, 3}, ""},
    // Within the tolerance counts as the same corner.
    {"P4NearP1", {0, 0, 4, 0, 4, 3, 5e-11, -5e-11}, "0 0 4 0 4 3"},
};
