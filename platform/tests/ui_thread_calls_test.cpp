// Calls handed from worker threads to the user-interface thread.
#include "platform/qt/ui_thread_calls.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <thread>
#include <vector>

namespace platform {
namespace {

// Turns the event loop until `done` holds (at most about two seconds).
template <class Done>
bool TurnUntil(Done done) {
  for (int turn = 0; turn < 2000 && !done(); ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  return done();
}

TEST(UiThreadCalls, WorkersCallsRunOnTheUiThreadInTheOrderEachPostedThem) {
  UiThreadCalls calls;
  const std::thread::id ui = std::this_thread::get_id();
  constexpr int kWorkers = 4, kEach = 500;
  // Written by the calls only, on the user-interface thread.
  std::vector<std::vector<int>> seen(kWorkers);
  int elsewhere = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      for (int k = 0; k < kEach; ++k)
        calls.Post([&, w, k] {
          if (std::this_thread::get_id() != ui) ++elsewhere;
          seen[static_cast<std::size_t>(w)].push_back(k);
        });
    });
  for (std::thread& worker : workers) worker.join();
  for (const std::vector<int>& one : seen) EXPECT_TRUE(one.empty()) << "a call ran within Post";
  ASSERT_TRUE(TurnUntil([&] {
    for (const std::vector<int>& one : seen)
      if (one.size() < kEach) return false;
    return true;
  }));
  EXPECT_EQ(elsewhere, 0);
  for (int w = 0; w < kWorkers; ++w)
    for (int k = 0; k < kEach; ++k) ASSERT_EQ(seen[static_cast<std::size_t>(w)][static_cast<std::size_t>(k)], k) << "worker " << w;
}

// A call that opens a dialog runs an event loop of its own: the calls
// posted after it run from there, still in order, and none twice.
TEST(UiThreadCalls, CallsAfterOneThatTurnsTheEventLoopRunInOrderFromThere) {
  UiThreadCalls calls;
  std::vector<int> order;
  calls.Post([&] {
    order.push_back(1);
    calls.Post([&] { order.push_back(3); });
    QEventLoop nested;
    QTimer::singleShot(50, &nested, &QEventLoop::quit);
    nested.exec();
    order.push_back(2);
  });
  calls.Post([&] { order.push_back(4); });
  ASSERT_TRUE(TurnUntil([&] { return order.size() == 4; }));
  QCoreApplication::processEvents();
  // 4 was waiting before 3 was posted: both run from the nested loop.
  EXPECT_EQ(order, (std::vector<int>{1, 4, 3, 2}));
}

// The window the calls belong to may go with calls still waiting: they
// are dropped.
TEST(UiThreadCalls, CallsStillWaitingWhenTheObjectGoesAreDropped) {
  int ran = 0;
  {
    UiThreadCalls calls;
    std::thread([&] { calls.Post([&] { ++ran; }); }).join();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace platform
