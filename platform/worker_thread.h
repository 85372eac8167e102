// A thread with a stack of a chosen size, for readers that start several
// short-lived workers at a time. A thread of the default size maps a stack
// of 8 MB, and the C library keeps only about 40 MB of freed stacks for
// reuse: starting and joining eight or more such threads for every file
// maps their stacks afresh each time and unmaps them again, and unmapping a
// stack a thread has written to makes every processor the process ran on
// drop its address translations. The library keeps small stacks for the
// next threads instead.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace platform {

class WorkerThread {
 public:
  WorkerThread() = default;
  // Runs `work` on a new thread whose stack holds at least `stack_bytes`
  // (and at least what the system requires of a stack). Throws
  // std::system_error when no thread can be started, as std::thread does;
  // an exception that leaves `work` ends the program, as with std::thread.
  WorkerThread(std::size_t stack_bytes, std::function<void()> work);
  WorkerThread(WorkerThread&& other) noexcept;
  WorkerThread& operator=(WorkerThread&& other) noexcept;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Waits for a thread that was not joined yet.
  ~WorkerThread();

  bool joinable() const { return running_; }
  // Waits until the work has returned.
  void join();

 private:
  pthread_t handle_{};
  bool running_ = false;
};

}  // namespace platform
