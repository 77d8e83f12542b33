/*
 * Formats the reals of lines, circles and arcs into numbered batches of 4096 order-list positions,
 * while the writer asks for them through At. Run fills the batches in ascending order and the ring
 * passes them over, so At finds a position's batch by division and its reals by the offsets in
 * first. Without a thread batches_ is 0 and At gives empty ranges.
 */
#include "NumbersAhead.h"

#include <bit>
#include <cstring>

#include "DblFormat.h"

namespace {

constexpr int64_t kBatch = 4096;  // positions per batch
constexpr int32_t kFrom = 20000;  // smaller drawings are written faster without a thread

void Ready(std::vector<JwwReadyReal>& out, double v) {
    char buf[dblformat::kMaxLen];
    const std::size_t n = dblformat::Format(v, buf);
    // A text longer than the room (there is none) is left out; the writer then formats it.
    if (n > sizeof(JwwReadyReal::text)) return;
    JwwReadyReal& r = out.emplace_back();
    r.bits = std::bit_cast<uint64_t>(v);
    r.len = static_cast<uint8_t>(n);
    std::memcpy(r.text, buf, n);
}

template <class T>
const T* Entity(const std::vector<T>& arr, int32_t count, int32_t no) {
    return no >= 0 && no < count ? &arr[static_cast<std::size_t>(no)] : nullptr;
}

}  // namespace

NumbersAhead::NumbersAhead(const TJGdata& d) : d_(d) {
    if (d.EntN < kFrom || std::thread::hardware_concurrency() < 2) return;
    // Rounded up: 20000 entities give 24095 / 4096 = 5 batches, the last holding 3616 positions.
    batches_ = (d.EntN + kBatch - 1) / kBatch;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        batches_ = 0;  // no thread to be had: the writers format as they go
    }
}

NumbersAhead::~NumbersAhead() {
    if (!thread_.joinable()) return;
    // Stop comes before the join: Run leaves early only when Claim gives nullptr, and could
    // otherwise wait for room that no reader frees.
    ring_.Stop();
    thread_.join();
}

void NumbersAhead::Run() {
    for (int64_t n = 0; n < batches_; ++n) {
        Batch* b = ring_.Claim(n);
        if (b == nullptr) return;
        Fill(*b, n);
        ring_.Publish(n);
    }
}

void NumbersAhead::Fill(Batch& b, int64_t n) const {
    b.first.clear();
    b.reals.clear();
    const int64_t end = std::min<int64_t>(d_.EntN, (n + 1) * kBatch);
    for (int64_t p = n * kBatch; p < end; ++p) {
        // Noted before the entity's reals go in, so one that adds none gets an empty range: a
        // line, a text and a circle give 0, 4, 4, and the closing entry is 7.
        b.first.push_back(static_cast<uint32_t>(b.reals.size()));
        const TJwwEntNo& e = d_.EntNo[static_cast<std::size_t>(p)];
        if (e.yn == kEntLine) {
            if (const auto* l = Entity(d_.EntLine, d_.EntLineN, e.no)) {
                for (const double v : {l->x1, l->y1, l->x2, l->y2}) Ready(b.reals, v);
            }
        } else if (e.yn == kEntCirc) {
            if (const auto* c = Entity(d_.EntCirc, d_.EntCircN, e.no)) {
                for (const double v : {c->cx, c->cy, c->cr}) Ready(b.reals, v);
            }
        } else if (e.yn == kEntArc) {
            if (const auto* a = Entity(d_.EntArc, d_.EntArcN, e.no)) {
                for (const double v : {a->cx, a->cy, a->cr, a->sa, a->ea, a->he, a->ka})
                    Ready(b.reals, v);
            }
        }
    }
    b.first.push_back(static_cast<uint32_t>(b.reals.size()));
}

void NumbersAhead::At(int32_t p, const JwwReadyReal*& first, const JwwReadyReal*& last) {
    first = last = nullptr;
    if (batches_ == 0 || p < 0 || p >= d_.EntN) return;
    const int64_t n = p / kBatch;
    // Position 5000 is entry 904 of batch 1; later positions up to 8191 use that batch without
    // another Take.
    if (n != current_) {
        batch_ = ring_.Take(n);
        current_ = n;
    }
    const auto k = static_cast<std::size_t>(p - n * kBatch);
    first = batch_->reals.data() + batch_->first[k];
    last = batch_->reals.data() + batch_->first[k + 1];
}
