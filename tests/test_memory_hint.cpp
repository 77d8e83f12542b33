// The hint about buffers about to be filled is only a hint: whatever it asks of the platform
// (large pages, backing a small buffer at once), the buffer's bytes stay as they are and it
// stays writable, at any size and alignment. The heap's large pages at the start hold a small
// drawing's store, wherever the system put the heap.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "MemoryHint.h"
#include "Platform.h"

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

// Only glibc's own heap on Linux is advised (a sanitizer's allocator keeps its own).
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define Q907_GLIBC_HEAP 1

// The kB of large pages in the mapping that holds p (-1: none holds it).
long LargeKbAt(const void* p) {
    const auto at = reinterpret_cast<unsigned long>(p);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long lo = 0, hi = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &lo, &hi) == 2) {
            inside = lo <= at && at < hi;
        } else if (long kb = 0;
                   inside && std::sscanf(line.c_str(), "AnonHugePages: %ld", &kb) == 1) {
            return kb;
        }
    }
    return -1;
}

long VmStat(const std::string& name) {
    std::ifstream in("/proc/vmstat");
    std::string key;
    for (long value = 0; in >> key >> value;) {
        if (key == name) return value;
    }
    return 0;
}
#endif

TEST(LargeHeapPages, HoldTheFirstBlocks) {
#if !defined(Q907_GLIBC_HEAP)
    GTEST_SKIP() << "only glibc's heap on Linux is advised";
#else
    std::string mode;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), mode);
    if (mode.empty() || mode.find("[never]") != std::string::npos) {
        GTEST_SKIP() << "the system has no transparent large pages";
    }
    const long fallbacks = VmStat("thp_fault_fallback");
    platform::LargeHeapPages();
    // A small drawing's store: first blocks of some tens of KB, 1.5 MB in all. Those taken from
    // what malloc had free before (the start's heap) may have small pages; the rest should not.
    constexpr int kBlocks = 24;
    constexpr std::size_t kBytes = 64000;
    std::unique_ptr<unsigned char[]> blocks[kBlocks];
    for (int k = 0; k < kBlocks; ++k) {
        blocks[k] = std::make_unique<unsigned char[]>(kBytes);
        std::memset(blocks[k].get(), k + 1, kBytes);
    }
    int large = 0;
    for (const auto& b : blocks) large += LargeKbAt(b.get()) > 0;
    if (VmStat("thp_fault_fallback") > fallbacks) GTEST_SKIP() << "no large page was to be had";
    EXPECT_GE(large, kBlocks - 4);
    for (int k = 0; k < kBlocks; ++k) {
        EXPECT_EQ(blocks[k][kBytes - 1], k + 1);
    }
#endif
}

}  // namespace
