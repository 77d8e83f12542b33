// The bytes of a file whose lines are made a slice at a time (the streamed rewrite): a slice is
// filled, its lines are encoded a chunk at a time and handed out in order, and the next slice is
// filled meanwhile. With two processors a second thread does whatever is free to do, filling
// the next slice first (it is the one step that cannot be shared) and otherwise encoding a chunk
// nobody has taken; the caller's thread hands the chunks out, encoding the next one itself when
// nobody has taken it, and a later one while the second thread still holds it. Only the second
// thread fills then, so that the caller's thread is free to hand out. On one processor the
// caller's thread does it all.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "JwwGaibu.h"

class SlicedBytes {
  public:
    struct Slice {
        TJwwTextArray lines;
        int32_t n = 0;      // lines
        bool last = false;  // no slice follows
    };
    // Fills the next slice, on the second thread when there is one; false when the output ends
    // early. The slice's lines are those of a slice two before it, to be reused.
    using Fill = std::function<bool(Slice&)>;

    // With `ahead`, a second thread is started where the process may run on two processors.
    SlicedBytes(Fill fill, textfile::Encoding enc, bool ahead);
    ~SlicedBytes();
    SlicedBytes(const SlicedBytes&) = delete;
    SlicedBytes& operator=(const SlicedBytes&) = delete;

    // Appends to out until it holds at least `piece` bytes; true while bytes remain. A failure
    // of either thread is thrown here.
    bool Next(std::string& out, std::size_t piece);
    // The fill ended the output early: Next gave false before the last slice.
    bool Cut() const { return cut_; }

  private:
    // A chunk encoded away from the output, for a thread that is not handing out.
    struct Ahead {
        std::string bytes;
        int64_t slice = 0;
        std::size_t chunk = 0;
        bool held = false;   // holds a chunk not handed out yet
        bool ready = false;  // and its bytes are encoded
    };
    using Lock = std::unique_lock<std::mutex>;

    Slice& At(int64_t slice) { return slices_[static_cast<std::size_t>(slice % 2)]; }
    std::size_t& Taken(int64_t slice) { return taken_[static_cast<std::size_t>(slice % 2)]; }
    // One piece of work, with the lock held on entry and exit; false when there is none to do.
    bool FillNext(Lock& lock);
    bool EncodeAhead(Lock& lock);
    void Run();

    Fill fill_;
    textfile::Encoding enc_;
    std::array<Slice, 2> slices_;
    std::array<Ahead, 4> ahead_;

    std::mutex m_;
    std::condition_variable cv_;
    int64_t filled_ = 0;                  // slices filled
    int64_t out_ = 0;                     // the slice being handed out; those before it are done
    std::array<std::size_t, 2> taken_{};  // per slice held: chunks taken, in order
    std::size_t next_ = 0;                // the next chunk of slice out_ to hand out
    std::size_t lines_ = 0;               // lines handed out
    bool filling_ = false;
    bool ended_ = false;  // no slice follows those filled
    bool cut_ = false;
    bool started_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};
