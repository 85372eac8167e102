/*
 * Rows are split into numbered bands, and each worker repeatedly claims the next number from a
 * shared atomic counter and passes that band's rows to the callback. The calling thread works
 * beside the pool. A stop or an exception sets a shared flag checked before each claim, and the
 * outcome is read once the pool has been joined.
 */
#include "render/engine/row_bands.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cpu_count.h"

namespace render::engine {

int TracingThreads(int setting) {
  return setting > 0 ? setting : platform::UsableProcessors();
}

bool TraceInBands(int threads, int first_row, int last_row, int band_rows,
                  const BandTracer& trace, BandStop* resume) {
  if (last_row < first_row) return true;
  band_rows = std::max(1, band_rows);
  // Rows 0 to 9 in bands of 4 give 9 / 4 + 1 = 3 bands: 0–3, 4–7 and 8–9.
  const int bands = (last_row - first_row) / band_rows + 1;
  const int workers = std::clamp(TracingThreads(threads), 1, bands);
  std::atomic<int> next_band{0};
  std::atomic<bool> stopped{false};
  std::mutex lock;  // guards the earliest stop and the first exception
  bool any_stop = false;
  BandStop earliest;
  std::exception_ptr failure;
  auto work = [&] {
    try {
      while (!stopped.load(std::memory_order_relaxed)) {
        const int band = next_band.fetch_add(1, std::memory_order_relaxed);
        if (band >= bands) return;
        const int first = first_row + band * band_rows;
        const int last = std::min(last_row, first + band_rows - 1);
        BandStop stop;
        if (trace(first, last, &stop)) continue;
        // Bands are claimed in ascending order and a claimed band is still traced, so those before
        // this one are finished or will report their own, earlier stop.
        stopped.store(true, std::memory_order_relaxed);
        std::lock_guard guard(lock);
        if (!any_stop || stop.row < earliest.row ||
            (stop.row == earliest.row && stop.column < earliest.column))
          earliest = stop;
        any_stop = true;
      }
    } catch (...) {
      stopped.store(true, std::memory_order_relaxed);
      std::lock_guard guard(lock);
      if (!failure) failure = std::current_exception();
    }
  };
  if (workers == 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(workers - 1));
    try {
      for (int i = 1; i < workers; ++i) pool.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer threads than asked for: the ones that started share the bands.
    }
    work();
    // The workers refer to this function's locals, so they must end before it returns; after that
    // the results need no lock.
    for (std::thread& t : pool) t.join();
  }
  if (failure) std::rethrow_exception(failure);
  if (any_stop) *resume = earliest;
  return !any_stop;
}

}  // namespace render::engine
