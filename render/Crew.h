// Threads kept for the phases of a picture. Each phase runs one task on every thread at once;
// starting a thread costs about a tenth of a millisecond on a virtual machine, so starting
// fifteen for each of a picture's seven phases cost more than some phases' own work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

class Crew {
  public:
    // `size` threads in all: the caller's and size - 1 kept ones.
    explicit Crew(std::size_t size);
    ~Crew();
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    std::size_t Size() const { return size_; }
    // task(r) for every r below Size(), r = 0 on the caller's thread; returns once every call
    // has returned. A task that throws on a kept thread ends the program, as on a thread of its
    // own.
    void Run(const std::function<void(std::size_t)>& task);

  private:
    void Serve(std::size_t r);

    std::size_t size_;
    std::mutex m_;
    std::condition_variable start_, done_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    uint64_t round_ = 0;
    std::size_t busy_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace render
