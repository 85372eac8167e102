// The synchronous input loop of the program takes its events from Qt.
#include "app/qt/qt_input_events.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>

#include "command/testing/command_harness.h"

namespace {

TEST(QtInputEvents, TheSynchronousLoopWaitsForAnEventOfTheEventLoop) {
  command::testing::CommandHarness h;
  QtInputEventSource source;
  h.app().SetEventSource(&source);
  command::InputRequest request;
  h.app().InitInputRequest(&request);
  // The key arrives a little later, as a view would record it.
  QTimer::singleShot(30, [&h] { h.app().ModalViewEvent(0, 5, 6, 0, command::kKeyEscape); });
  EXPECT_EQ(h.app().RunModalInput(&request), 0);
  EXPECT_EQ(request.key, command::kKeyEscape);
  EXPECT_FALSE(h.app().quit_pending());

  // Polling without events comes back with the state unchanged.
  h.app().ClearModalInput();
  request.poll = 1;
  EXPECT_EQ(h.app().RunModalInput(&request), 0);
  EXPECT_EQ(h.app().modal_button(), 0);
  EXPECT_EQ(h.app().modal_key(), 0);
  h.app().SetEventSource(&h);
}

}  // namespace
