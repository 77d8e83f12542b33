// The threads a picture keeps for its phases: every share runs once a round, the caller's on
// the caller's thread, and a throw on the caller's share leaves no share running.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Crew.h"

TEST(Crew, EveryShareOnceARoundTheFirstOnTheCaller) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
        render::Crew crew(size);
        const std::size_t n = crew.Size();
        EXPECT_EQ(n, size < 1 ? 1 : size);
        std::vector<std::atomic<int>> runs(n);
        std::vector<std::thread::id> on(n);
        for (int round = 0; round < 500; ++round) {
            crew.Run([&](std::size_t r) {
                ASSERT_LT(r, n);
                on[r] = std::this_thread::get_id();
                // What a share wrote is there for the caller once Run returns.
                runs[r].store(runs[r].load(std::memory_order_relaxed) + 1,
                              std::memory_order_relaxed);
            });
            for (std::size_t r = 0; r < n; ++r) ASSERT_EQ(runs[r].load(), round + 1) << size;
            ASSERT_EQ(on[0], std::this_thread::get_id());
            for (std::size_t r = 1; r < n; ++r) ASSERT_NE(on[r], std::this_thread::get_id());
        }
    }
}

TEST(Crew, AThrowOnTheCallersShareWaitsForTheOthers) {
    render::Crew crew(4);
    std::atomic<int> finished{0};
    EXPECT_THROW(crew.Run([&](std::size_t r) {
        if (r == 0) throw std::runtime_error("share 0");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++finished;
    }),
                 std::runtime_error);
    EXPECT_EQ(finished.load(), 3);
    // And the crew serves the next round.
    crew.Run([&](std::size_t) { ++finished; });
    EXPECT_EQ(finished.load(), 7);
}
