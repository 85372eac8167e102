/*
 * Passes each call as a shared record held by both the queue and the waiting worker. One mutex
 * guards the queue, the closed flag and each record's answer and done flag. All workers wait on
 * one condition variable, so each wakes to check its own record.
 */
#include "render/engine/ui_call_queue.h"

namespace render::engine {

struct UiCallQueue::Pending {
  std::function<int()> call;
  int answer = 0;
  bool done = false;
};

UiCallQueue::UiCallQueue(std::function<void()> wake_up) : wake_up_(std::move(wake_up)) {}

UiCallQueue::~UiCallQueue() { Close(); }

int UiCallQueue::Call(std::function<int()> call, int fallback) {
  auto pending = std::make_shared<Pending>();
  pending->call = std::move(call);
  // Stored up front, so Close() only has to set done.
  pending->answer = fallback;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return fallback;
    queue_.push_back(pending);
  }
  if (wake_up_) wake_up_();
  std::unique_lock lock(mutex_);
  // The predicate also covers an answer that arrived before the wait began.
  answered_.wait(lock, [&] { return pending->done; });
  return pending->answer;
}

void UiCallQueue::RunPending() {
  for (;;) {
    std::shared_ptr<Pending> next;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      next = queue_.front();
      queue_.pop_front();
    }
    // Run without the lock: the call may show a modal dialog whose event
    // loop comes back here.
    const int answer = next->call();
    {
      std::lock_guard lock(mutex_);
      if (!next->done) next->answer = answer;
      next->done = true;
    }
    answered_.notify_all();
  }
}

void UiCallQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // A call RunPending() has already taken out is not here, so its worker still waits for the
    // real answer.
    for (auto& pending : queue_) pending->done = true;
    queue_.clear();
  }
  answered_.notify_all();
}

}  // namespace render::engine
