#include "imageeditor/processing/qt/qt_ui_call_sink.h"

#include <QMetaObject>

namespace imageeditor {

void QtUiCallSink::Post(std::function<void()> call) {
  QMetaObject::invokeMethod(context_, std::move(call), Qt::QueuedConnection);
}

}  // namespace imageeditor
