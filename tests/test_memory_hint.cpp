// The hint about buffers about to be filled is only a hint: whatever it asks of the platform
// (large pages, backing a small buffer at once), the buffer's bytes stay as they are and it
// stays writable, at any size and alignment.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "MemoryHint.h"

namespace {

TEST(MemoryHint, LeavesTheBufferAsItIs) {
    struct Case {
        std::size_t bytes;   // of the buffer
        std::size_t offset;  // where the hinted part begins
    };
    // Below a page, pages cut at both ends, the small-buffer path, and the large-page path.
    const Case cases[] = {
        {100, 0}, {4096, 1}, {3 * 4096 + 17, 5}, {1 << 20, 4000}, {(6 << 20) + 123, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto buf = std::make_unique<unsigned char[]>(c.bytes);
        for (std::size_t k = 0; k < c.bytes; ++k) buf[k] = static_cast<unsigned char>(k * 7 + 1);
        memhint::WillFill(buf.get() + c.offset, c.bytes - c.offset);
        std::size_t changed = 0;
        for (std::size_t k = 0; k < c.bytes; ++k) {
            if (buf[k] != static_cast<unsigned char>(k * 7 + 1)) ++changed;
        }
        EXPECT_EQ(changed, 0u);
        for (std::size_t k = c.offset; k < c.bytes; ++k) buf[k] = 0xA5;
        EXPECT_EQ(buf[c.bytes - 1], 0xA5);
    }
}

}  // namespace
