#include "SlicedBytes.h"

#include <utility>

#include "BatchRing.h"
#include "FileBytes.h"

SlicedBytes::SlicedBytes(Fill fill, textfile::Encoding enc, bool ahead)
    : fill_(std::move(fill)), enc_(enc) {
    if (ahead) StartSecondThread(thread_, [this] { Run(); });
}

SlicedBytes::~SlicedBytes() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

bool SlicedBytes::FillNext(Lock& lock) {
    // The slice two before this one shares its slot and must be handed out whole.
    if (filling_ || ended_ || stop_ || failure_ || filled_ >= out_ + 2) return false;
    filling_ = true;
    Slice& s = At(filled_);
    Taken(filled_) = 0;
    lock.unlock();
    bool filled = false;
    std::exception_ptr failure;
    try {
        filled = fill_(s);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    filling_ = false;
    if (failure) {
        failure_ = failure;
    } else if (!filled) {
        ended_ = cut_ = true;
    } else {
        ++filled_;
        ended_ = s.last;
    }
    cv_.notify_all();
    return true;
}

bool SlicedBytes::EncodeAhead(Lock& lock) {
    if (stop_ || failure_) return false;
    Ahead* slot = nullptr;
    for (Ahead& a : ahead_) {
        if (!a.held) slot = &a;
    }
    if (slot == nullptr) return false;
    for (int64_t k = out_; k < filled_; ++k) {
        const Slice& s = At(k);
        std::size_t& taken = Taken(k);
        if (taken >= ChunksOf(static_cast<std::size_t>(s.n))) continue;
        slot->held = true;
        slot->ready = false;
        slot->slice = k;
        slot->chunk = taken++;
        lock.unlock();
        std::exception_ptr failure;
        try {
            slot->bytes.clear();
            EncodeChunk(s.lines, static_cast<std::size_t>(s.n), enc_, slot->chunk, slot->bytes);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure) {
            failure_ = failure;
        } else {
            slot->ready = true;
        }
        cv_.notify_all();
        return true;
    }
    return false;
}

void SlicedBytes::Run() {
    Lock lock(m_);
    while (!stop_ && !failure_) {
        // Filling first: it is the one step that cannot be shared.
        if (!FillNext(lock) && !EncodeAhead(lock)) cv_.wait(lock);
    }
}

bool SlicedBytes::Next(std::string& out, std::size_t piece) {
    Lock lock(m_);
    for (;;) {
        if (failure_) std::rethrow_exception(failure_);
        if (out_ < filled_) {
            const Slice& s = At(out_);
            const auto n = static_cast<std::size_t>(s.n);
            if (!started_) {
                started_ = true;
                AppendFileStart(out, enc_);
            }
            if (next_ == ChunksOf(n)) {
                lines_ += n;
                ++out_;
                next_ = 0;
                cv_.notify_all();
                if (!s.last) continue;
                if (lines_ == 0) AppendNoLines(out, enc_);
                return false;
            }
            if (out.size() >= piece) return true;
            if (Taken(out_) <= next_) {
                // Nobody has it: encoded straight into the output.
                Taken(out_) = next_ + 1;
                lock.unlock();
                EncodeChunk(s.lines, n, enc_, next_, out);
                lock.lock();
                ++next_;
                continue;
            }
            Ahead* held = nullptr;
            for (Ahead& a : ahead_) {
                if (a.held && a.slice == out_ && a.chunk == next_) held = &a;
            }
            if (held->ready) {
                lock.unlock();
                out += held->bytes;
                lock.lock();
                held->held = false;
                ++next_;
                cv_.notify_all();
                continue;
            }
        } else if (ended_) {
            return false;  // cut short
        }
        // The second thread fills; this one waits for it only with nothing to encode.
        const bool worked = thread_.joinable() ? EncodeAhead(lock) : FillNext(lock);
        if (!worked) cv_.wait(lock);
    }
}
