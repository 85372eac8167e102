// The yardstick several targets are measured against: copying a block into a
// freshly allocated buffer, timed in the same run as the work it compares to;
// and the timing helpers the benchmarks share.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench {

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds that `work` takes.
template <class Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return SecondsSince(start);
}

// The median of the values (the upper one of an even count), 0 for none:
// what a benchmark reports of its iterations, so that one iteration slowed
// by the machine decides nothing.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Keeps the shorter of *best (0: none yet) and `seconds`: a ratio of each
// side's best time over the iterations, where one side's iteration may be
// slowed by the host (a timer tick in a step of microseconds, fresh memory
// that the kernel first has to compact), while the work itself is the same
// every time.
inline void KeepBest(double* best, double seconds) {
  if (*best == 0 || seconds < *best) *best = seconds;
}

// Seconds to malloc `bytes` and memcpy `source` into them.
inline double MemcpySeconds(const void* source, std::size_t bytes) {
  const auto start = std::chrono::steady_clock::now();
  void* destination = std::malloc(bytes);
  std::memcpy(destination, source, bytes);
  benchmark::DoNotOptimize(destination);
  benchmark::ClobberMemory();
  std::free(destination);
  return SecondsSince(start);
}

}  // namespace bench
