// Queued calls to the UI thread through the Qt event loop.
#pragma once

#include <QObject>

#include "imageeditor/processing/image_job_runner.h"

namespace imageeditor {

class QtUiCallSink : public UiCallSink {
 public:
  // Calls run on `context`'s thread (the UI thread), and are dropped once
  // `context` is gone.
  explicit QtUiCallSink(QObject* context) : context_(context) {}
  void Post(std::function<void()> call) override;

 private:
  QObject* context_;
};

}  // namespace imageeditor
