#include "render/engine/ui_call_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace render::engine {
namespace {

// The test's thread plays the user-interface thread: it pumps the queue
// until the worker has its answer, and never blocks on the worker.
TEST(UiCallQueueTest, CallRunsOnTheUiThreadAndReturnsItsAnswer) {
  std::atomic<int> wakeups = 0;
  UiCallQueue queue([&] { ++wakeups; });
  const std::thread::id ui_thread = std::this_thread::get_id();
  std::atomic<bool> ran_on_ui = false;
  std::atomic<int> answer = -1;
  std::thread worker([&] {
    answer = queue.Call(
        [&] {
          ran_on_ui = std::this_thread::get_id() == ui_thread;
          return 2;
        },
        1);
  });
  while (answer == -1) {
    queue.RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  EXPECT_EQ(answer, 2);
  EXPECT_TRUE(ran_on_ui);
  EXPECT_EQ(wakeups, 1);
}

TEST(UiCallQueueTest, ClosingAnswersAWaitingWorkerWithItsFallback) {
  UiCallQueue queue;
  std::atomic<bool> queued = false;
  std::atomic<int> answer = -1;
  std::atomic<bool> ran = false;
  UiCallQueue* q = &queue;
  std::thread worker([&] {
    queued = true;
    answer = q->Call(
        [&] {
          ran = true;
          return 1;
        },
        2);
  });
  while (!queued) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The window closes instead of showing the dialog: the worker is freed.
  queue.Close();
  worker.join();
  EXPECT_EQ(answer, 2);
  EXPECT_FALSE(ran);
  // After closing, calls return at once.
  EXPECT_EQ(queue.Call([] { return 1; }, 7), 7);
}

}  // namespace
}  // namespace render::engine
