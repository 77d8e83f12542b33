// Code page 932 as data, made from the system's converter by crosscheck/MakeCp932Table.cpp and
// checked against it on every platform (tests/test_codecs.cpp): built in, so that no program
// pays for asking the system at start-up. The values are in Cp932Data.h, as constants, so that
// the tables made from them are made by the compiler.
#pragma once

#include <cstddef>
#include <cstdint>

namespace codec::cp932 {

// kSingles[128]: what the bytes 0x80 to 0xFF read as on their own (U+FFFD for lead bytes and
// bytes without a character).

// kPairs[kLeads * kTrails]: what a lead byte (0x81 to 0x9F and 0xE0 to 0xFC, one row each)
// with a trail byte (0x40 to 0xFC, one column each, 0x7F included) reads as; U+FFFD where the
// code page has nothing.
constexpr std::size_t kLeads = 60;
constexpr std::size_t kTrails = 189;

// kWritten[]: units that several sequences read as, with the bytes the system writes for them,
// where those are not the first such sequence (single bytes first, then lead and trail bytes in
// order).
struct Written {
    char16_t unit;
    uint16_t bytes;
};

}  // namespace codec::cp932

#include "Cp932Data.h"
