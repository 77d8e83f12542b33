// The length the block growth gives an array that holds count entries: whole blocks of 1000.
#pragma once

#include <cstddef>
#include <cstdint>

inline std::size_t BlockLength(int32_t count) {
    return static_cast<std::size_t>((count + 999) / 1000 * 1000);
}
