// Drawings made by the tests themselves, of a size the test needs.
#pragma once

#include <cstddef>
#include <string>

namespace q907test {

// A drawing of at least `bytes` bytes with a width record: lines and full circles of line
// type 2 in turn. From 4 MB on the reader reads it on several threads.
inline std::string LinesAndCircles(std::size_t bytes) {
    std::string s = "lw10\r\nlt2\r\n";
    for (int k = 0; s.size() < bytes; ++k) {
        s += std::to_string(k) + " 0.5 " + std::to_string(k + 100) + " 200.25\r\nci " +
             std::to_string(k) + " 50 25\r\n";
    }
    return s;
}

}  // namespace q907test
