/*
 * Runs one task at a time on a fixed set of threads. Run publishes the task and raises the round
 * number under the mutex, does share 0 itself, then sleeps until the busy count is zero. Calls to
 * Run must not overlap, as they share these fields.
 */
#include "Crew.h"

namespace render {

Crew::Crew(std::size_t size) : size_(size < 1 ? 1 : size) {
    threads_.reserve(size_ - 1);
    for (std::size_t r = 1; r < size_; ++r) threads_.emplace_back([this, r] { Serve(r); });
}

Crew::~Crew() {
    {
        const std::lock_guard lock(m_);
        stop_ = true;
    }
    start_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Crew::Serve(std::size_t r) {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(std::size_t)>* task = nullptr;
        {
            std::unique_lock lock(m_);
            // A thread that gets back here after the next round was announced finds round_ ahead
            // of seen and goes on without sleeping, so no notification is lost.
            start_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
            task = task_;
        }
        (*task)(r);
        const std::lock_guard lock(m_);
        if (--busy_ == 0) done_.notify_one();
    }
}

void Crew::Run(const std::function<void(std::size_t)>& task) {
    if (size_ == 1) {
        task(0);
        return;
    }
    {
        const std::lock_guard lock(m_);
        task_ = &task;
        busy_ = size_ - 1;
        ++round_;
    }
    start_.notify_all();
    // The kept threads hold the task until they return, also when the caller's share throws.
    const auto wait = [&] {
        std::unique_lock lock(m_);
        done_.wait(lock, [&] { return busy_ == 0; });
    };
    try {
        task(0);
    } catch (...) {
        wait();
        throw;
    }
    wait();
}

}  // namespace render
