#include "platform/cpu_count.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace platform {
namespace {

// A process held to a few processors (taskset, a container) counts those,
// not every processor of the machine.
TEST(UsableProcessors, CountsTheProcessorsTheAffinityAllows) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
  EXPECT_EQ(UsableProcessors(), CPU_COUNT(&all));
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  const int held = UsableProcessors();
  ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
  EXPECT_EQ(held, 1);
}

}  // namespace
}  // namespace platform
