/*
 * Counts the processors in the calling thread's affinity mask, or takes the hardware count if the
 * mask cannot be read.
 */
#include "platform/cpu_count.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  // hardware_concurrency may return 0 when the number is unknown.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace platform
