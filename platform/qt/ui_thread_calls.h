// Calls that any thread hands to the user-interface thread, which runs
// them from its event loop in the order they were posted. The calls wait
// behind a mutex of their own; the event that wakes the user-interface
// thread carries none of them. A worker's hand-over is so ordered by a lock
// the thread checker (scripts/tsan.sh) sees, which Qt's own event queue, in
// a library built without the checker, is not; and a worker that posts
// faster than the user-interface thread runs the calls (a row of a picture
// at a time) wakes it once for all that are waiting.
#pragma once

#include <QtCore/QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace platform {

class UiThreadCalls : public QObject {
  Q_OBJECT

 public:
  // Made on the user-interface thread; calls still waiting when it goes
  // are dropped.
  explicit UiThreadCalls(QObject* parent = nullptr);
  ~UiThreadCalls() override;

  // From any thread: `call` runs on the user-interface thread later, never
  // within Post.
  void Post(std::function<void()> call);

 private:
  // Runs the waiting calls one at a time, so that a call that opens a
  // dialog (a nested event loop) leaves the rest to run in order from that
  // loop.
  Q_INVOKABLE void RunPosted();

  std::mutex mutex_;
  std::deque<std::function<void()>> calls_;
  bool woken_ = false;  // a wake-up is on its way
};

}  // namespace platform
