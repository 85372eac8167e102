#include "platform/background_release.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Notes, when destroyed, which thread destroyed it and in what turn.
struct Noted {
  struct Log {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
  };
  Noted(int number, Log* log) : number(number), log(log) {}
  Noted(Noted&& other) noexcept : number(other.number), log(std::exchange(other.log, nullptr)) {}
  Noted(const Noted&) = delete;
  ~Noted() {
    if (!log) return;  // moved from
    std::lock_guard<std::mutex> lock(log->mutex);
    log->order.push_back(number);
    log->threads.push_back(std::this_thread::get_id());
  }
  int number;
  Log* log;
};

TEST(BackgroundRelease, ValuesGoOnAnotherThreadInTheOrderHandedOver) {
  Noted::Log log;
  for (int i = 0; i < 50; ++i) ReleaseLater(Noted(i, &log));
  WaitForReleases();
  std::lock_guard<std::mutex> lock(log.mutex);
  ASSERT_EQ(log.order.size(), 50u);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(log.order[i], i);
    EXPECT_NE(log.threads[i], std::this_thread::get_id());
  }
}

TEST(BackgroundRelease, OwnersAndContainersTravelWithWhatTheyHold) {
  // Neither can be copied (Noted cannot): what goes is what they held,
  // and the caller is left with nothing to destroy.
  Noted::Log log;
  auto owned = std::make_unique<Noted>(1, &log);
  std::vector<Noted> many;
  for (int i = 2; i < 1000; ++i) many.emplace_back(i, &log);
  ReleaseLater(std::move(owned));
  ReleaseLater(std::move(many));
  EXPECT_EQ(owned, nullptr);
  WaitForReleases();
  std::lock_guard<std::mutex> lock(log.mutex);
  ASSERT_EQ(log.order.size(), 999u);
  EXPECT_EQ(log.order.front(), 1);
  for (const std::thread::id& thread : log.threads) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(BackgroundRelease, WaitingWithNothingHandedOverReturns) {
  WaitForReleases();
  WaitForReleases();
}

}  // namespace
}  // namespace platform
