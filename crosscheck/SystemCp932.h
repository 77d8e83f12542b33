// Code page 932 as the system's converter reads and writes it, with the text layer's rules for
// what it does not convert: the truth that the text layer's built-in table is made from and
// checked against on every platform.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct SystemCp932 {
    // What every single byte reads as (U+FFFD for a lead byte and for a byte without a
    // character), what every lead and trail byte read as (index lead << 8 | trail), and the
    // bytes written for every unit (0: none, "?" is written).
    std::array<char16_t, 256> single{};
    std::vector<char16_t> pairs;
    std::vector<uint16_t> encode;

    // Asks the system for every single byte, every lead and trail byte and every unit.
    static SystemCp932 Ask();
};
