#include "platform/qt/ui_thread_calls.h"

#include <QtCore/QPointer>

#include <utility>

namespace platform {

UiThreadCalls::UiThreadCalls(QObject* parent) : QObject(parent) {}

UiThreadCalls::~UiThreadCalls() = default;

void UiThreadCalls::Post(std::function<void()> call) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
    if (woken_) return;
    woken_ = true;
  }
  // By name: the queued event holds no object of this thread's making.
  QMetaObject::invokeMethod(this, "RunPosted", Qt::QueuedConnection);
}

void UiThreadCalls::RunPosted() {
  const QPointer<UiThreadCalls> alive(this);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = false;
  }
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (calls_.empty()) return;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    call();
    // A call may have ended the window this belongs to.
    if (!alive) return;
  }
}

}  // namespace platform
