#include "imageeditor/row_bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/cpu_count.h"

namespace imageeditor {
namespace {

// Below this much work a band is not worth a thread of its own.
constexpr std::size_t kWorkPerThread = 1 << 16;

}  // namespace

bool RunRowBands(EngineProgress* progress, std::uint32_t rows, std::size_t work_per_row,
                 const std::function<void(std::uint32_t first, std::uint32_t last)>& work) {
  if (rows == 0) return ProgressStep(progress, 100);
  // About a hundred bands: progress moves by a percent and the threads
  // share the rows evenly however the work varies from row to row.
  const std::uint32_t band = std::max<std::uint32_t>(1, (rows + 99) / 100);
  const std::uint32_t bands = (rows + band - 1) / band;
  const std::size_t total = static_cast<std::size_t>(rows) * std::max<std::size_t>(work_per_row, 1);
  const std::size_t by_work = std::max<std::size_t>(1, total / kWorkPerThread);
  const std::size_t threads = std::min<std::size_t>(
      {static_cast<std::size_t>(platform::UsableProcessors()), bands, by_work});

  std::atomic<std::uint32_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable band_done;
  std::uint32_t done = 0;  // rows finished, under the mutex
  const auto take = [&]() -> bool {
    const std::uint32_t b = next.fetch_add(1, std::memory_order_relaxed);
    if (b >= bands) return false;
    const std::uint32_t first = b * band, last = std::min(rows, first + band);
    work(first, last);
    {
      const std::lock_guard<std::mutex> lock(mutex);
      done += last - first;
    }
    band_done.notify_one();
    return true;
  };

  const auto alone = [&] {
    for (;;) {
      if (ProgressStep(progress, static_cast<int>(static_cast<std::uint64_t>(done) * 100 / rows))) return true;
      if (!take()) break;
    }
    return ProgressStep(progress, 100);
  };
  if (threads <= 1) return alone();

  // The calling thread only watches: it reports each band as it ends, so
  // the percentage moves as often as on one thread and a cancel is seen
  // within a band's time.
  std::vector<std::thread> helpers;
  helpers.reserve(threads);
  // A band that throws (memory refused) stops the others; the calling
  // thread throws it on, as the engine on one thread would have.
  std::exception_ptr failure;
  const auto helper = [&] {
    try {
      while (!stop.load(std::memory_order_relaxed) && take()) {
      }
    } catch (...) {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
      }
      stop.store(true, std::memory_order_relaxed);
      band_done.notify_one();
    }
  };
  for (std::size_t i = 0; i < threads; ++i) {
    try {
      helpers.emplace_back(helper);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones started share the rows
    }
  }
  if (helpers.empty()) return alone();
  bool cancelled = false;
  std::uint32_t reported = 0;
  for (;;) {
    if (ProgressStep(progress, static_cast<int>(static_cast<std::uint64_t>(reported) * 100 / rows))) {
      cancelled = true;
      stop.store(true, std::memory_order_relaxed);
      break;
    }
    if (reported == rows) break;
    std::unique_lock<std::mutex> lock(mutex);
    band_done.wait(lock, [&] { return done != reported || failure; });
    if (failure) break;
    reported = done;
  }
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
  if (cancelled) return true;
  return ProgressStep(progress, 100);
}

}  // namespace imageeditor
