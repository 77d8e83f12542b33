#include "MemoryHint.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace memhint {

void WillFill([[maybe_unused]] const void* p, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;  // the x86-64 and AArch64 size
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kLarge - 1);
    if (bytes < 2 * kLarge || last <= first) {
#if defined(MADV_POPULATE_WRITE)
        // A smaller buffer is backed in one call rather than by a fault at each of its pages.
        constexpr std::uintptr_t kPage = 4096;
        const std::uintptr_t from = (begin + kPage - 1) & ~(kPage - 1);
        const std::uintptr_t to = (begin + bytes) & ~(kPage - 1);
        if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
        return;
    }
    // Only advice: where it is refused (no transparent large pages), nothing changes.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace memhint
