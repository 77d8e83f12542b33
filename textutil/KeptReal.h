// Reals kept as the text they were read from, so that writing them back is a copy instead of a
// formatting: kept only when that text is exactly what the 15-digit general form
// (dblformat::Format) writes for the value read from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace keptreal {

// A kept real in one word: up to 14 significant digits as decimal digits of 4 bits (the last
// digit lowest), the count of decimals (up to 17), the sign and a mark bit, so that 0 means
// "none kept".
using Kept = uint64_t;
inline constexpr Kept kNone = 0;

// The kept form of a token when the general form writes it back unchanged: an optional "-",
// digits without a superfluous leading zero, and a "." with digits of which the last is not
// "0"; at most 14 significant digits, no exponent, no "+" or blank, |value| from 0.0001 on,
// and no "-" before a zero value. kNone otherwise.
Kept Keep(std::u16string_view token);

// The value of a kept real: what TxtToDbl gives for the token it was kept from.
double Value(Kept k);

// The real's value and its kept form (kNone when it is not kept) from a token; the value is
// TxtToDbl's.
double Read(std::u16string_view token, Kept& k);

// Room Copy needs at out: the text and whole blocks of 16 digits written past it.
inline constexpr std::size_t kRoom = 40;

// Writes the kept text (k is not kNone) and returns its length.
std::size_t Copy(Kept k, char* out);

}  // namespace keptreal
