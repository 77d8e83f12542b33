// The bytes of a file made a slice at a time on several threads (the streamed rewrite). Each
// slice is first claimed, in order and one at a time: the claim is the step that carries state
// from one slice to the next. It is then made into its bytes on whichever thread is free, and
// the bytes are handed out in order. At most kSlots slices are held at once. The caller's
// thread hands the bytes out and, while the next slice is not made yet, claims or makes one
// itself; with no threads of its own it does all the work.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TextFile.h"

class SlicedBytes {
  public:
    static constexpr std::size_t kSlots = 16;

    // A cache line each: threads making neighbouring slices write their bytes at once.
    struct alignas(64) Slice {
        std::size_t slot = 0;  // 0 .. kSlots - 1, for the caller's own data on the slice
        std::string bytes;
        std::size_t lines = 0;
        bool last = false;  // no slice follows
    };
    // Claims the next slice and says whether it is the last; false when the output ends early.
    using Claim = std::function<bool(Slice&)>;
    // Makes a claimed slice's bytes and lines, on any thread, beside other slices being made.
    using Make = std::function<void(Slice&)>;

    // `threads` more threads are started, as many as can be had.
    SlicedBytes(Claim claim, Make make, textfile::Encoding enc, int threads);
    ~SlicedBytes();
    SlicedBytes(const SlicedBytes&) = delete;
    SlicedBytes& operator=(const SlicedBytes&) = delete;

    // Appends to out until it holds at least `piece` bytes; true while bytes remain. A failure
    // on any thread is thrown here.
    bool Next(std::string& out, std::size_t piece);
    // A claim ended the output early: Next gave false before the last slice.
    bool Cut() const { return cut_; }

  private:
    enum class State { Free, Claimed, Making, Made };
    using Lock = std::unique_lock<std::mutex>;

    Slice& At(int64_t k) { return slices_[static_cast<std::size_t>(k) % kSlots]; }
    State& StateOf(int64_t k) { return states_[static_cast<std::size_t>(k) % kSlots]; }
    // One claim or one make, with the lock held on entry and exit; false when there is none.
    bool Work(Lock& lock);
    void Run();

    Claim claim_;
    Make make_;
    textfile::Encoding enc_;
    std::array<Slice, kSlots> slices_;
    std::array<State, kSlots> states_{};

    std::mutex m_;
    std::condition_variable cv_;
    int64_t claimed_ = 0;  // slices claimed
    int64_t out_ = 0;      // the slice to hand out next; those before it are done
    std::size_t lines_ = 0;
    bool claiming_ = false;
    bool ended_ = false;  // no slice follows those claimed
    bool cut_ = false;
    bool started_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};
