// Calls from a worker thread that must run on the user-interface thread
// (dialogs, message boxes): the worker queues a call and waits for its
// answer; the user-interface thread runs the queued calls from its event
// loop. The user-interface thread never waits for the worker here, so a
// worker that waits for a dialog while the user-interface thread waits for
// the worker (closing the window, say) cannot deadlock: Close() answers
// every waiting call with its fallback instead.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace render::engine {

class UiCallQueue {
 public:
  // `wake_up` runs on the worker after a call is queued; it should make the
  // user-interface thread call RunPending() soon (post an event).
  explicit UiCallQueue(std::function<void()> wake_up = {});
  ~UiCallQueue();  // closes the queue

  // Worker side: queues the call and waits until the user-interface thread
  // ran it; `fallback` when the queue is or gets closed first.
  int Call(std::function<int()> call, int fallback);

  // User-interface side: runs every queued call, in order. Calls queued
  // while one runs (a nested event loop) are run as well.
  void RunPending();
  // Answers waiting calls with their fallbacks and refuses new ones.
  void Close();

 private:
  struct Pending;
  std::function<void()> wake_up_;
  std::mutex mutex_;
  std::condition_variable answered_;
  std::deque<std::shared_ptr<Pending>> queue_;
  bool closed_ = false;
};

}  // namespace render::engine
