// Formatting of reals in the 15-significant-digit general form written into exchange files.
// Two routes give the same bytes: a fast one built on the shortest round-trip digits, and the
// general one (18 digits, then rounded half up to 15) that the fast one must agree with.
#pragma once

#include <cstddef>

namespace dblformat {

// Room for the text: the longest is 22 chars ("-0.000" plus 15 digits, or "-d." 14 digits
// "E-308"), and the short route writes whole blocks of 16 digits past it.
inline constexpr std::size_t kMaxLen = 40;

// Writes the text of v into out (at least kMaxLen chars) and returns its length.
std::size_t Format(double v, char* out);

// The general route alone.
std::size_t FormatGeneral(double v, char* out);

}  // namespace dblformat
