// Batches handed in order from a producing thread to a consuming one: the producer fills batch
// n while the consumer reads an earlier one, with at most kSlots batches in flight. The ring
// runs the producer on a thread of its own. The producer reads its owner's members, so the
// owner's destructor calls Join first: the thread ends before any member of the owner goes.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "Platform.h"

// Starts fn on thread t when the process may run on two processors and a thread can be had;
// false otherwise, and the caller does the work itself.
template <class Fn>
bool StartSecondThread(std::thread& t, Fn&& fn) {
    if (platform::UsableProcessors() < 2) return false;
    try {
        t = std::thread(std::forward<Fn>(fn));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

template <class Batch, int64_t kSlots = 4>
class BatchRing {
  public:
    BatchRing() = default;
    BatchRing(const BatchRing&) = delete;
    BatchRing& operator=(const BatchRing&) = delete;
    ~BatchRing() { Join(); }

    // Stops the exchange and waits for the producer's thread to end.
    void Join() {
        if (!thread_.joinable()) return;
        Stop();
        thread_.join();
    }

    // Starts the producer on a thread of its own (see StartSecondThread).
    template <class Producer>
    bool Start(Producer&& producer) {
        return StartSecondThread(thread_, std::forward<Producer>(producer));
    }
    bool Started() const { return thread_.joinable(); }

    // Producer: the slot for batch n, once the consumer has moved past batch n - kSlots;
    // nullptr when the exchange was stopped.
    Batch* Claim(int64_t n) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return stop_ || n - consumed_ < kSlots; });
        return stop_ ? nullptr : &slots_[static_cast<std::size_t>(n % kSlots)];
    }
    // Producer: batch n is filled.
    void Publish(int64_t n) {
        Set([&] { published_ = n + 1; });
    }
    // Producer: no batch follows; a failure is passed on to the consumer.
    void End(std::exception_ptr failure = nullptr) {
        Set([&] {
            ended_ = true;
            failure_ = failure;
        });
    }

    // Consumer: batch n, which gives the earlier ones back; nullptr after the last one.
    const Batch* Take(int64_t n) {
        std::unique_lock lock(m_);
        consumed_ = n;
        cv_.notify_all();
        cv_.wait(lock, [&] { return published_ > n || ended_; });
        if (published_ > n) return &slots_[static_cast<std::size_t>(n % kSlots)];
        if (failure_) std::rethrow_exception(failure_);
        return nullptr;
    }

    // Either side: ends the exchange; the producer's Claim returns nullptr from then on.
    void Stop() {
        Set([&] { stop_ = true; });
    }

  private:
    template <class Change>
    void Set(Change&& change) {
        {
            std::lock_guard lock(m_);
            change();
        }
        cv_.notify_all();
    }

    std::array<Batch, static_cast<std::size_t>(kSlots)> slots_;
    std::mutex m_;
    std::condition_variable cv_;
    int64_t published_ = 0;  // batches filled
    int64_t consumed_ = 0;   // the batch the consumer reads; those before it are free
    bool ended_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};
