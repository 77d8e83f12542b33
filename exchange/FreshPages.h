// The allocator of the store's entity arrays: their blocks come zeroed from the system (calloc,
// which takes large blocks straight from fresh pages without filling them), and an entry that
// a growing length adds in memory nothing has used since is left as those zeros instead of
// being filled again, for the kinds whose default entry is all zero bytes. A page of a block
// then costs nothing until an entry on it is written: a drawing with one dimension touches one
// page of the 1,000 entries its block holds, not 64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
class TJwwFreshPages {
  public:
    using value_type = T;
    // The state travels with the block it describes.
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::true_type;

    TJwwFreshPages() = default;
    template <class U>
    TJwwFreshPages(const TJwwFreshPages<U>&) {}
    // A copied array gets a block of its own, and so state of its own.
    TJwwFreshPages select_on_container_copy_construction() const { return {}; }

    T* allocate(std::size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        begin_ = fresh_ = static_cast<T*>(p);
        end_ = begin_ + n;
        return begin_;
    }
    void deallocate(T* p, std::size_t) noexcept {
        if (p == begin_) begin_ = fresh_ = end_ = nullptr;
        std::free(p);
    }

    // A default entry at or past every entry made in this block is already its zeros.
    template <class U>
    void construct(U* p) {
        if constexpr (ZeroDefault<U>()) {
            if (Fresh(p)) {
                fresh_ = p + 1;
                return;
            }
        }
        ::new (static_cast<void*>(p)) U();
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        if (Fresh(p)) fresh_ = p + 1;
    }

    template <class U>
    bool operator==(const TJwwFreshPages<U>&) const {
        return true;
    }

  private:
    // The entity kinds without texts: their default entries are zeros (test_store checks).
    template <class U>
    static constexpr bool ZeroDefault() {
        return std::is_same_v<U, T> && std::is_trivially_copyable_v<U>;
    }

    template <class U>
    bool Fresh(const U* p) const {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        return at >= reinterpret_cast<std::uintptr_t>(fresh_) &&
               at < reinterpret_cast<std::uintptr_t>(end_);
    }

    // The block last allocated; its part from fresh_ to end_ has been used by no entry.
    T* begin_ = nullptr;
    T* fresh_ = nullptr;
    T* end_ = nullptr;
};

// An entity kind's array.
template <class T>
using TJwwArray = std::vector<T, TJwwFreshPages<T>>;
