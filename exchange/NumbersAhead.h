// The reals of a large drawing's lines, circles and arcs formatted on a second thread, a few
// thousand entities ahead of the re-emission that writes them into records.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "BatchRing.h"
#include "JwwGaibu.h"

// One real and its text as the writers format it: the text depends on the value's bits alone.
struct JwwReadyReal {
    uint64_t bits;
    uint8_t len;
    char text[23];
};

class NumbersAhead {
  public:
    // Starts the thread when the drawing is large enough to repay it and a second core is there;
    // otherwise every entity reads as having nothing ready. The store must not change while
    // this object lives.
    explicit NumbersAhead(const TJGdata& d);
    ~NumbersAhead();
    NumbersAhead(const NumbersAhead&) = delete;
    NumbersAhead& operator=(const NumbersAhead&) = delete;

    // The reals formatted for the entity at position p of the order list, in the order its
    // writer formats them; waits for them when the thread is behind. Positions are asked in
    // ascending order.
    void At(int32_t p, const JwwReadyReal*& first, const JwwReadyReal*& last);

  private:
    struct Batch {
        std::vector<uint32_t> first;  // per position of the batch, and one past the last
        std::vector<JwwReadyReal> reals;
    };
    void Run();
    void Fill(Batch& b, int64_t n) const;

    const TJGdata& d_;
    int64_t batches_ = 0;
    int64_t current_ = -1;  // the batch the writer reads
    const Batch* batch_ = nullptr;
    BatchRing<Batch> ring_;
    std::thread thread_;
};
