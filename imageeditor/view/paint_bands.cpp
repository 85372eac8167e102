#include "imageeditor/view/paint_bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cpu_count.h"

namespace imageeditor {
namespace {

// A paint reads and writes some tens of megabytes: past a few threads the
// memory, not the processors, sets the pace, and the other programs on the
// machine keep their processors.
constexpr int kMostThreads = 4;

class PaintHelpers {
 public:
  static PaintHelpers& Get() {
    static PaintHelpers helpers;
    return helpers;
  }

  int threads() const { return static_cast<int>(threads_.size()) + 1; }

  void Run(int bands, const std::function<void(int)>& band) {
    std::unique_lock<std::mutex> alone(run_mutex_, std::try_to_lock);
    if (!alone.owns_lock() || threads_.empty() || bands <= 1) {
      for (int b = 0; b < bands; ++b) band(b);
      return;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      job_ = &band;
      bands_ = bands;
      next_.store(0, std::memory_order_relaxed);
      failure_ = nullptr;
      ++generation_;
    }
    wake_.notify_all();
    std::exception_ptr failure;
    try {
      Take(band);
    } catch (...) {
      failure = std::current_exception();
      next_.store(bands, std::memory_order_relaxed);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Helpers that wake from here on find no job; those inside it finish
    // the bands they took, which may be writing into the caller's buffer.
    job_ = nullptr;
    idle_.wait(lock, [this] { return busy_ == 0; });
    if (!failure) failure = failure_;
    lock.unlock();
    if (failure) std::rethrow_exception(failure);
  }

  ~PaintHelpers() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  PaintHelpers() {
    const int count = std::min(platform::UsableProcessors(), kMostThreads) - 1;
    for (int i = 0; i < count; ++i) {
      try {
        threads_.emplace_back([this] { Serve(); });
      } catch (const std::exception&) {
        break;  // no more threads to be had: paint with those there are
      }
    }
  }

  void Take(const std::function<void(int)>& band) {
    for (;;) {
      const int b = next_.fetch_add(1, std::memory_order_relaxed);
      if (b >= bands_) return;
      band(b);
    }
  }

  void Serve() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
      if (quit_) return;
      seen = generation_;
      if (job_ == nullptr) continue;
      const std::function<void(int)>* job = job_;
      ++busy_;
      lock.unlock();
      try {
        Take(*job);
      } catch (...) {
        next_.store(bands_, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> failed(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
      lock.lock();
      if (--busy_ == 0) idle_.notify_all();
    }
  }

  std::mutex run_mutex_;  // held by the paint using the helpers
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  const std::function<void(int)>* job_ = nullptr;
  int bands_ = 0;
  std::atomic<int> next_{0};
  int busy_ = 0;  // helpers inside the current job
  unsigned generation_ = 0;
  bool quit_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;  // last: started once the rest is set
};

}  // namespace

void RunPaintBands(int bands, const std::function<void(int band)>& band) {
  PaintHelpers::Get().Run(bands, band);
}

int PaintBandThreads() { return PaintHelpers::Get().threads(); }

}  // namespace imageeditor
