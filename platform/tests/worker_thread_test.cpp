#include "platform/worker_thread.h"

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// The stack size of the calling thread.
std::size_t OwnStackBytes() {
  pthread_attr_t attributes;
  if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) return 0;
  std::size_t bytes = 0;
  ::pthread_attr_getstacksize(&attributes, &bytes);
  ::pthread_attr_destroy(&attributes);
  return bytes;
}

TEST(WorkerThread, RunsOnAStackOfTheAskedSize) {
  for (const std::size_t asked : {std::size_t{256} << 10, std::size_t{1} << 20}) {
    SCOPED_TRACE(asked);
    std::size_t seen = 0;
    WorkerThread thread(asked, [&] { seen = OwnStackBytes(); });
    thread.join();
    EXPECT_FALSE(thread.joinable());
    EXPECT_GE(seen, asked);
    EXPECT_LT(seen, asked + (std::size_t{64} << 10));  // not the default of several megabytes
  }
}

TEST(WorkerThread, MovedThreadsAreJoinedOnceAndLetGoOfTheirWork) {
  // Threads moved about in a growing vector: each runs once, the vector's
  // end waits for all of them, and what the work held goes with it.
  std::atomic<int> runs{0};
  const auto held = std::make_shared<int>(7);
  {
    std::vector<WorkerThread> threads;
    for (int i = 0; i < 12; ++i) threads.emplace_back(64 << 10, [&runs, held] { runs.fetch_add(1); });
    WorkerThread moved = std::move(threads.front());
    EXPECT_TRUE(moved.joinable());
    EXPECT_FALSE(threads.front().joinable());
    threads.front() = std::move(threads.back());
    threads.pop_back();
  }
  EXPECT_EQ(runs.load(), 12);
  EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace platform
