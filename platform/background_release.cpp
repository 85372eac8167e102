#include "platform/background_release.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/worker_thread.h"

namespace platform {

namespace {

class Releaser {
 public:
  Releaser() {
    try {
      thread_ = WorkerThread(256 << 10, [this] { Run(); });
    } catch (...) {
      // No thread: ReleaseLater destroys at once.
    }
  }

  void Hand(std::unique_ptr<ReleasedValue> value) noexcept {
    if (!thread_.joinable()) return;  // `value` is destroyed here, on return
    try {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(value));
      ++handed_;
    } catch (...) {
      return;  // no room in the queue: `value` is destroyed on return
    }
    wake_.notify_one();
  }

  void Wait() noexcept {
    // A child process forked without the thread would wait for ever.
    if (::getpid() != owner_) return;
    std::unique_lock<std::mutex> lock(mutex_);
    const unsigned long long until = handed_;
    done_.wait(lock, [&] { return released_ >= until || !thread_.joinable(); });
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [&] { return !queue_.empty(); });
      std::unique_ptr<ReleasedValue> value = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      value.reset();
      lock.lock();
      ++released_;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::unique_ptr<ReleasedValue>> queue_;
  unsigned long long handed_ = 0, released_ = 0;
  const pid_t owner_ = ::getpid();
  WorkerThread thread_;  // last: it starts once the rest is made
};

// Never destroyed, so that a value handed over while the program's
// statics go still finds the thread; at the exit the program waits for what
// was handed over before.
Releaser& TheReleaser() {
  static Releaser* const releaser = new Releaser;
  static const struct DrainAtExit {
    ~DrainAtExit() { releaser->Wait(); }
  } drain;
  return *releaser;
}

}  // namespace

void ReleaseHeldLater(std::unique_ptr<ReleasedValue> value) noexcept {
  if (value) TheReleaser().Hand(std::move(value));
}

void WaitForReleases() noexcept { TheReleaser().Wait(); }

}  // namespace platform
