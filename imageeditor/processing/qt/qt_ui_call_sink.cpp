/*
 * Hands each posted call on to the UI-thread queue, moved rather than copied.
 */
#include "imageeditor/processing/qt/qt_ui_call_sink.h"

namespace imageeditor {

void QtUiCallSink::Post(std::function<void()> call) {
  calls_->Post(std::move(call));
}

}  // namespace imageeditor
