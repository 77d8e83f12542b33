/*
 * Moves a ring of slices through Free, Claimed, Making and Made under one mutex, while the claim
 * and make callbacks and the copy into the output run unlocked. Worker threads loop in Run and the
 * consumer in Next; both advance the ring through Work, one step a call. Each finished claim, make
 * or hand-out wakes every waiter to look again.
 */
#include "SlicedBytes.h"

#include <system_error>
#include <utility>

#include "FileBytes.h"

SlicedBytes::SlicedBytes(Claim claim, Make make, textfile::Encoding enc, int threads)
    : claim_(std::move(claim)), make_(std::move(make)), enc_(enc) {
    for (std::size_t k = 0; k < kSlots; ++k) slices_[k].slot = k;
    for (int k = 0; k < threads; ++k) {
        try {
            threads_.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

SlicedBytes::~SlicedBytes() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    // A thread inside a callback finishes it first, so whatever the callbacks refer to must
    // outlive this join.
    for (std::thread& t : threads_) t.join();
}

bool SlicedBytes::Work(Lock& lock) {
    if (stop_ || failure_) return false;
    std::exception_ptr failure;
    // Claiming first, while a slot is free: it is the one step that cannot be shared.
    if (!claiming_ && !ended_ && claimed_ - out_ < static_cast<int64_t>(kSlots)) {
        // The bound above keeps a held slot from reuse: with out_ 3 and claimed_ 19, slice 19
        // would land in slot 3, still slice 3's.
        const int64_t k = claimed_;
        Slice& s = At(k);
        claiming_ = true;
        lock.unlock();
        bool claimed = false;
        try {
            s.last = false;
            claimed = claim_(s);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        claiming_ = false;
        if (failure) {
            failure_ = failure;
        } else if (!claimed) {
            // claimed_ stays as it is, so the slices claimed earlier are still made and handed
            // out.
            ended_ = cut_ = true;
        } else {
            StateOf(k) = State::Claimed;
            ++claimed_;
            ended_ = s.last;
        }
        cv_.notify_all();
        return true;
    }
    for (int64_t k = out_; k < claimed_; ++k) {
        if (StateOf(k) != State::Claimed) continue;
        // Marked before unlocking, so that no other thread picks the same slice.
        StateOf(k) = State::Making;
        lock.unlock();
        try {
            make_(At(k));
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure) {
            failure_ = failure;
        } else {
            StateOf(k) = State::Made;
        }
        cv_.notify_all();
        return true;
    }
    return false;
}

void SlicedBytes::Run() {
    Lock lock(m_);
    while (!stop_ && !failure_) {
        // The lock is held from Work's search into the wait, so no wake-up is lost between them.
        if (!Work(lock)) cv_.wait(lock);
    }
}

bool SlicedBytes::Next(std::string& out, std::size_t piece) {
    Lock lock(m_);
    if (!started_) {
        started_ = true;
        AppendFileStart(out, enc_);
    }
    for (;;) {
        if (failure_) std::rethrow_exception(failure_);
        if (out_ < claimed_ && StateOf(out_) == State::Made) {
            // Tested before appending: out can pass piece by part of a slice, and the final bytes
            // arrive with a false return.
            if (out.size() >= piece) return true;
            // Only this thread touches a made slice, until it is freed below.
            const Slice& s = At(out_);
            lock.unlock();
            out += s.bytes;
            lock.lock();
            lines_ += s.lines;
            const bool last = s.last;
            StateOf(out_) = State::Free;
            ++out_;
            cv_.notify_all();
            if (!last) continue;
            if (lines_ == 0) AppendNoLines(out, enc_);
            return false;
        }
        if (ended_ && out_ == claimed_) return false;  // cut short, after the slices before
        if (!Work(lock)) cv_.wait(lock);
    }
}
