// Queued calls to the UI thread through the Qt event loop.
#pragma once

#include <QObject>

#include "imageeditor/processing/image_job_runner.h"
#include "platform/qt/ui_thread_calls.h"

namespace imageeditor {

class QtUiCallSink : public UiCallSink {
 public:
  // Calls run on `context`'s thread (the UI thread), and are dropped once
  // `context` is gone.
  explicit QtUiCallSink(QObject* context) : calls_(new platform::UiThreadCalls(context)) {}
  void Post(std::function<void()> call) override;

 private:
  platform::UiThreadCalls* calls_;  // a child of the context
};

}  // namespace imageeditor
