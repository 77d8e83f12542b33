// The ring that hands batches from a producing thread to the consuming one: order, wrapping
// around its slots, failures passed on, a consumer that leaves early, and one processor.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "BatchRing.h"
#include "Platform.h"
#include "Support.h"

namespace {

struct Outcome {
    std::vector<int64_t> taken;  // the batches' values, in the order taken
    std::string failure;         // what the consumer caught
    int64_t produced = 0;        // batches the producer filled
};

// The producer fills batch n with n * 7 until `batches`, failing at batch `failAt` (-1: never);
// the consumer takes batches until the end, or only `take` of them (-1: all).
Outcome Exchange(int64_t batches, int64_t failAt, int64_t take) {
    Outcome o;
    std::atomic<int64_t> produced{0};
    {
        BatchRing<int64_t> ring;
        const bool started = ring.Start([&] {
            try {
                for (int64_t n = 0; n < batches; ++n) {
                    int64_t* b = ring.Claim(n);
                    if (b == nullptr) return;
                    if (n == failAt) throw std::runtime_error("batch " + std::to_string(n));
                    *b = n * 7;
                    ring.Publish(n);
                    ++produced;
                }
                ring.End();
            } catch (...) {
                ring.End(std::current_exception());
            }
        });
        EXPECT_TRUE(started);
        try {
            for (int64_t n = 0; take < 0 || n < take; ++n) {
                const int64_t* b = ring.Take(n);
                if (b == nullptr) break;
                o.taken.push_back(*b);
            }
        } catch (const std::runtime_error& e) {
            o.failure = e.what();
        }
        ring.Join();
    }
    o.produced = produced;
    return o;
}

TEST(BatchRing, HandsBatchesOverInOrder) {
    if (platform::UsableProcessors() < 2) GTEST_SKIP() << "one processor: the ring never starts";
    const struct {
        const char* name;
        int64_t batches, failAt, take;
        int64_t taken;         // batches the consumer got
        const char* failure;   // what it caught
        int64_t mostProduced;  // at most this many filled
    } cases[] = {
        {"none", 0, -1, -1, 0, "", 0},
        {"fewer than the slots", 3, -1, -1, 3, "", 3},
        {"slots wrap around", 50, -1, -1, 50, "", 50},
        {"producer fails at the first batch", 50, 0, -1, 0, "batch 0", 0},
        {"producer fails at batch 9", 50, 9, -1, 9, "batch 9", 9},
        // The producer stops within the ring's slots of where the consumer left.
        {"consumer leaves after two", 1000, -1, 2, 2, "", 2 + 4 + 1},
        {"consumer leaves before any", 1000, -1, 0, 0, "", 4 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Exchange(c.batches, c.failAt, c.take);
        ASSERT_EQ(static_cast<int64_t>(o.taken.size()), c.taken);
        for (std::size_t k = 0; k < o.taken.size(); ++k) EXPECT_EQ(o.taken[k], int64_t(k) * 7);
        EXPECT_EQ(o.failure, c.failure);
        EXPECT_LE(o.produced, c.mostProduced);
    }
}

// On one processor a second thread would only take turns with the first: the ring does not
// start it, and the caller does the work itself.
TEST(BatchRing, StartsNoThreadOnOneProcessor) {
    const auto pinned = q907test::OnOneProcessor();
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(platform::UsableProcessors(), 1u);
    BatchRing<int> ring;
    bool ran = false;
    EXPECT_FALSE(ring.Start([&] { ran = true; }));
    EXPECT_FALSE(ring.Started());
    ring.Join();
    EXPECT_FALSE(ran);
}

}  // namespace
