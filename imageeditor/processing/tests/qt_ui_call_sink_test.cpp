// Calls posted from a worker run later on the UI thread's event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <thread>

#include "imageeditor/processing/qt/qt_ui_call_sink.h"

namespace imageeditor {
namespace {

TEST(QtUiCallSinkTest, WorkerCallsRunOnTheUiThreadLater) {
  QObject context;
  QtUiCallSink sink(&context);
  const std::thread::id ui = std::this_thread::get_id();
  std::thread::id ran_on;
  int calls = 0;
  std::thread worker([&] {
    sink.Post([&] {
      ran_on = std::this_thread::get_id();
      ++calls;
    });
  });
  worker.join();
  EXPECT_EQ(calls, 0);  // nothing runs until the event loop turns
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ran_on, ui);
}

}  // namespace
}  // namespace imageeditor
