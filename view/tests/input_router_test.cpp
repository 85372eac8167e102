/*
 * Feeds mouse, key, focus and activation events straight into the router and reads back what
 * reached the fakes around it. A test first sets fields of the fake application or window, such as
 * the view mode, a pending request or the wheel settings, then calls the handlers and compares
 * logs, counters and the shared view transform. Because the logs grow through a test, later counts
 * include earlier events unless the test resets them. Handler results matter too: true means the
 * event was used, false leaves it to further processing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/user_services.h"
#include "view/tests/input_test_support.h"

namespace view::input {
namespace {

// The scope is handed the address of the recorder, so the recorder must be declared first: it is
// then built before the scope and destroyed after it. Beeps are read back from it.
class RouterTest : public InputFixture {
 protected:
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
};

TEST_F(RouterTest, LeftPressActsByTheViewMode) {
  struct Case {
    int mode;
    const char* call;  // what the press reaches
    bool used;
  };
  const Case cases[] = {
      {kModeIdle, "select-input", true},
      {kModeRequest, "view-input", true},
      {kModeOptionDialog, "dialog-ok", true},
      {kModeItemTracker, "", true},
      {32765, "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    // Assigning in place empties the logs while the router's pointer to the application stays
    // valid.
    app = FakeApp{};
    CommandRequest();
    // Must follow CommandRequest(), which itself sets the view mode to kModeRequest and would
    // overwrite the mode of the row.
    app.view_mode = k.mode;
    EXPECT_EQ(router->OnLButtonDown(0, 5, 6), k.used);
    if (*k.call) EXPECT_EQ(app.Count(k.call), 1);
    // The sum catches a press that reaches a second receiver besides the expected one, which the
    // single count above would miss.
    EXPECT_EQ(app.Count("view-input") + app.Count("select-input") + app.Count("dialog-ok"),
              *k.call ? 1 : 0);
  }
  // Idle: the application's own request becomes current for the press.
  app = FakeApp{};
  // A fresh FakeApp is idle and has a null request, so the press itself has to make the own
  // request current. The router also remembers it as the request of this press.
  router->OnLButtonDown(0, 5, 6);
  EXPECT_EQ(app.request, &app.own_request);
  EXPECT_EQ(router->press_request(), &app.own_request);
}

// A command is offered mouse and key events under two separate flags, and a nonzero answer stops
// the event there. The one view-input count is carried through the test: 1 after the unflagged
// press, still 1 while the command uses events up, 2 once it answers 0.
TEST_F(RouterTest, CommandGetsEveryEventFirstUnderItsForwardingFlags) {
  OfferedCommand command;
  app.command = &command;
  CommandRequest();
  // Without flags nothing is offered.
  router->OnLButtonDown(0, 1, 1);
  router->OnKeyDown('A', 1, 0);
  EXPECT_TRUE(command.offered.empty());
  EXPECT_EQ(app.Count("view-input"), 1);

  command.forward_mouse = 1;
  command.answer = 1;  // used up
  EXPECT_TRUE(router->OnLButtonDown(0, 1, 1));
  EXPECT_TRUE(router->OnMouseMove(0, 1, 1));
  EXPECT_TRUE(router->OnRButtonDown(0, 1, 1));
  EXPECT_EQ(app.Count("view-input"), 1);
  // The log keeps the order of arrival and holds only these three events, so the press and key
  // sent before the flag was set were not offered.
  EXPECT_EQ(command.offered, (std::vector<std::string>{"LButtonDown", "MouseMove", "RButtonDown"}));
  // Keys need their own flag.
  router->OnKeyDown('A', 1, 0);
  EXPECT_EQ(command.offered.size(), 3u);
  command.forward_keys = 1;
  router->OnChar('a', 1, 0);
  // The character was offered and used up, so it must not also arrive at the command line.
  EXPECT_TRUE(frame.chars.empty());
  // Not used up: the event goes on.
  command.answer = 0;
  router->OnLButtonDown(0, 1, 1);
  EXPECT_EQ(app.Count("view-input"), 2);
}

// The reversal is applied before the command is asked: a raw delta of 120 is recorded as -120.
TEST_F(RouterTest, WheelCommandSeesTheReversedDelta) {
  OfferedCommand command;
  command.forward_mouse = 1;
  command.answer = 1;
  app.command = &command;
  app.settings.bWheelReverse = 1;
  app.settings.nWheelRotate = 2;
  // Compared exactly later on, since a wheel turn used up by the command must not touch the
  // transform at all.
  const double width = transform.m_WinWidth;
  router->OnMouseWheel(0, 120, 0, 0);
  EXPECT_EQ(command.wheel_deltas, std::vector<int>{-120});
  EXPECT_EQ(transform.m_WinWidth, width);  // used up by the command
}

// While the application is in modal input, events are written into the current request and
// reported as modal records. Nothing goes on to the view input, and no rubber band is drawn.
TEST_F(RouterTest, ModalInputOnlyRecords) {
  InputRequest& r = CommandRequest();
  r.drag = 1;
  app.modal = true;
  router->OnLButtonDown(kMkLButton, 10, 20);
  EXPECT_EQ(r.button, 1);
  router->OnLButtonUp(0, 11, 21);
  // With drag set, the release is recorded as button 0, overwriting the 1 of the press.
  EXPECT_EQ(r.button, 0);  // the request asks for releases
  router->OnRButtonDblClk(0, 12, 22);
  EXPECT_EQ(r.button, 2);
  router->OnMouseMove(kMkShift, 13, 23);
  EXPECT_EQ(r.cursor.x, 13);
  EXPECT_EQ(r.flags, kMkShift);
  // A character event has no position of its own, so the request takes the cursor position from
  // the window: x becomes 40, not the 13 of the last move.
  window.cursor = {40, 50};
  router->OnChar(27, 1, 0);
  EXPECT_EQ(r.key, 27);
  EXPECT_EQ(r.cursor.x, 40);
  router->OnChar('x', 1, 0);  // other characters go to the command line
  EXPECT_EQ(frame.chars, std::vector<unsigned>{'x'});
  // The left press and the right double click both count as presses, which makes 2. The later
  // count of one modal key shows that 'x' was not recorded.
  EXPECT_EQ(app.Count("modal-press"), 2);
  EXPECT_EQ(app.Count("modal-release"), 1);
  EXPECT_EQ(app.Count("modal-move"), 1);
  EXPECT_EQ(app.Count("modal-key"), 1);
  EXPECT_EQ(app.Count("view-input"), 0);
  EXPECT_FALSE(tracker().xor_shown());
}

// A press on a dragging request takes the mouse capture and starts the drag; the release ends
// both. The router compares the request current at the release with the one remembered from the
// press, so a command that changed requests in between does not receive a stray end of drag.
TEST_F(RouterTest, PressDragReleaseHoldsTheCaptureForTheSameRequest) {
  InputRequest& r = CommandRequest();
  r.drag = 1;
  router->OnLButtonDown(kMkShift, 10, 10);
  EXPECT_EQ(app.Count("begin-drag"), 1);
  EXPECT_TRUE(tracker().input_flag());
  EXPECT_TRUE(tracker().shift_constraint());
  EXPECT_EQ(window.captures, std::vector<bool>{true});
  router->OnLButtonUp(0, 50, 50);
  EXPECT_EQ(app.Count("end-drag"), 1);
  EXPECT_FALSE(tracker().input_flag());
  EXPECT_EQ(window.captures, (std::vector<bool>{true, false}));

  // A release after another request became current is ignored.
  router->OnLButtonDown(0, 10, 10);
  InputRequest other;
  app.request = &other;
  router->OnLButtonUp(0, 50, 50);
  // Still 1 from the first release: the second press began a drag for the fixture's request, but
  // another one was current when the button came up.
  EXPECT_EQ(app.Count("end-drag"), 1);
}

TEST_F(RouterTest, RestrictedRequestRefusesOnlyTheLeftButtonOfOtherDrawings) {
  // An invented address that is only compared, never dereferenced. The fake window's document is
  // null, so this value differs from it.
  document::COrvaneDoc* other = reinterpret_cast<document::COrvaneDoc*>(0x10);
  CommandRequest().document = other;
  EXPECT_FALSE(router->OnLButtonDown(0, 1, 1));
  EXPECT_EQ(app.Count("view-input"), 0);
  router->OnRButtonDown(0, 1, 1);
  ASSERT_EQ(app.Count("view-input"), 1);
  // The right button passes although the left was refused, and it arrives as button 2.
  EXPECT_EQ(app.inputs[0].button, 2);
  router->OnMouseMove(0, 1, 1);
  // The fake window starts with the cross shape, so the arrow proves that the move changed it.
  EXPECT_EQ(window.shape, CursorShape::kArrow);
  EXPECT_FALSE(tracker().xor_shown());
}

TEST_F(RouterTest, RightButtonByViewMode) {
  app.view_mode = kModeOptionDialog;
  router->OnRButtonDown(0, 1, 1);
  EXPECT_EQ(app.Count("dialog-cancel"), 1);
  app.view_mode = kModeIdle;
  router->OnRButtonDown(0, 1, 1);
  EXPECT_EQ(app.request, &app.own_request);
  ASSERT_EQ(app.Count("select-input"), 1);
  EXPECT_EQ(app.inputs.back().button, 2);
  // The release of the right button is left to further processing even after an idle press.
  EXPECT_FALSE(router->OnRButtonUp(0, 1, 1));
}

// Both releases happen with a grip drag on, as the fake clears that flag only in EndGripDrag().
// The count of 1 after the first release is the press alone; turning IdleSel on lets the second
// release add another select input.
TEST_F(RouterTest, IdleReleaseEndsAGripDragOnlyWithIdleSelection) {
  router->OnLButtonDown(0, 1, 1);
  app.grip = true;
  router->OnLButtonUp(0, 2, 2);
  EXPECT_EQ(app.Count("select-input"), 1);
  app.settings.IdleSel = 1;
  router->OnLButtonUp(0, 2, 2);
  EXPECT_EQ(app.Count("select-input"), 2);
}

TEST_F(RouterTest, IdleReleaseGivesTheSecondCornerOfADraggedSelectionRectangle) {
  struct Case {
    int idle_sel;
    bool rectangle;
    int select_inputs;  // press and release
  };
  const Case cases[] = {{1, true, 2}, {1, false, 1}, {0, true, 1}};
  for (const Case& k : cases) {
    // Clearing this log is enough, because select inputs are recorded here and not in the list of
    // plain calls.
    app.inputs.clear();
    app.settings.IdleSel = k.idle_sel;
    router->OnLButtonDown(0, 1, 1);
    // Set between press and release, as if the press had started the rectangle. It is cleared
    // after the release so that the next row's press begins without one.
    app.idle_rectangle = k.rectangle;
    router->OnLButtonUp(0, 5, 6);
    app.idle_rectangle = false;
    EXPECT_EQ(app.Count("select-input"), k.select_inputs) << k.idle_sel << k.rectangle;
    if (k.select_inputs == 2) {
      EXPECT_EQ(app.inputs.back().button, 1);
      EXPECT_EQ(app.inputs.back().x, 5);
    }
  }
}

// Reaching five pixels on one axis is enough to zoom: (105, 100) moves 5 by 0 and zooms, while
// (104, 104) moves 4 by 4 and pans.
TEST_F(RouterTest, MiddleZoomBoxPansBelowFivePixelsAndZoomsFromFive) {
  struct Case {
    Point2i release;
    bool zooms;
  };
  const Case cases[] = {{{104, 104}, false}, {{105, 100}, true}, {{100, 95}, true},
                        {{96, 96}, false}};
  for (const Case& k : cases) {
    // The previous row changed the window, so each row starts again from one world unit per pixel.
    transform.SetWorldWindow(0, 0, 640, 400, 0);
    const double width = transform.m_WinWidth;
    router->OnMButtonDown(0, 100, 100);
    EXPECT_TRUE(tracker().overlay().zoom_box);
    router->OnMouseMove(0, k.release.x, k.release.y);
    // The corners are kept in drag order and not sorted: releasing at (100, 95) gives a bottom of
    // 95 above a top of 100.
    EXPECT_EQ(tracker().overlay().zoom_rect, (PixelRect{100, 100, k.release.x, k.release.y}));
    router->OnMButtonUp(0, k.release.x, k.release.y);
    EXPECT_FALSE(tracker().overlay().zoom_box);
    if (k.zooms) {
      EXPECT_LT(transform.m_WinWidth, width);
    } else {
      EXPECT_DOUBLE_EQ(transform.m_WinWidth, width);
      // The view is centred on the press, not the release: pixel (100, 100) is world (100, 300),
      // while a release at (104, 104) would give (104, 296), outside the tolerance of 1.
      EXPECT_NEAR(transform.m_WinCenterX, 100, 1);
      EXPECT_NEAR(transform.m_WinCenterY, 300, 1);
    }
  }
  // One repaint and one pair of capture on and off for each of the four rows, whether it pans or
  // zooms.
  EXPECT_EQ(window.invalidations, 4);
  EXPECT_EQ(window.captures, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(RouterTest, MiddleDragMovesThePictureAndThenTheWindow) {
  app.settings.nWheelClick = 2;
  const double cx = transform.m_WinCenterX, cy = transform.m_WinCenterY;
  router->OnMButtonDown(0, 100, 100);
  router->OnMouseMove(0, 130, 90);
  EXPECT_EQ(window.picture_begun, 1);
  ASSERT_EQ(window.picture_moves.size(), 1u);
  // The picture offset is measured from the press: 130 - 100 = 30 and 90 - 100 = -10.
  EXPECT_EQ(window.picture_moves[0].x, 30);
  EXPECT_EQ(window.picture_moves[0].y, -10);
  router->OnMButtonUp(0, 130, 90);
  EXPECT_EQ(window.picture_ended, 1);
  // The centre moves against the picture: 30 pixels right lowers x by 30. Pixel y grows downwards
  // and world y upwards, so 10 pixels up lowers the centre's y by 10.
  EXPECT_NEAR(transform.m_WinCenterX, cx - 30, 1e-9);
  EXPECT_NEAR(transform.m_WinCenterY, cy - 10, 1e-9);
  EXPECT_EQ(history.next, 1);
}

TEST_F(RouterTest, MiddleClickPicksForTheAttributeCommand) {
  app.settings.nWheelClick = 3;
  router->OnMButtonDown(0, 10, 10);
  router->OnMButtonUp(0, 10, 10);
  // The fake window answers -1 until told otherwise, and a click that hits nothing must not start
  // the command.
  EXPECT_TRUE(app.attribute_picks.empty());  // nothing there
  window.pick_answer = 7;
  window.pick_member = 9;
  router->OnMButtonDown(0, 10, 10);
  router->OnMButtonUp(0, 10, 10);
  ASSERT_EQ(app.attribute_picks.size(), 1u);
  EXPECT_EQ(app.attribute_picks[0].picked, 7);
  EXPECT_EQ(app.attribute_picks[0].member, 9);
  EXPECT_EQ(window.invalidations, 0);
}

// With the option dialog shown, neither a middle press nor a zooming wheel turn may act on the
// view behind it.
TEST_F(RouterTest, MiddleButtonWaitsWhileTheOptionDialogIsShown) {
  app.option_dialog = true;
  router->OnMButtonDown(0, 10, 10);
  EXPECT_FALSE(router->middle_drag());
  router->OnMouseWheel(kMkControl, 120, 0, 0);
  EXPECT_EQ(window.invalidations, 0);
}

TEST_F(RouterTest, CtrlMiddleDragPansThePlanInRealTime) {
  const double cx = transform.m_WinCenterX, cy = transform.m_WinCenterY;
  router->OnMButtonDown(kMkControl, 100, 100);
  router->OnMouseMove(kMkControl, 90, 120);
  // Going from x 100 to 90 pulls the plan 10 left, so the centre gains 10; going from y 100 to 120
  // pulls it 20 down, so the centre gains 20. The move draws at once, and the release adds the
  // repaint and the history entry.
  EXPECT_NEAR(transform.m_WinCenterX, cx + 10, 1e-9);
  EXPECT_NEAR(transform.m_WinCenterY, cy + 20, 1e-9);
  EXPECT_EQ(window.draw_all, 1);
  EXPECT_EQ(router->middle_last().x, 90);
  router->OnMButtonUp(kMkControl, 90, 120);
  EXPECT_EQ(window.invalidations, 1);
  EXPECT_EQ(history.next, 1);
}

// Whatever projection the orbit starts from, it ends axonometric. The drag of (+10, -4) pixels
// turns the camera by -5 and -2 degrees.
TEST_F(RouterTest, CtrlMiddleDragOrbitsByHalfDegreesPerPixel) {
  for (int kind : {1, 5, 8, 6}) {
    SCOPED_TRACE(kind);
    transform.m_nProjection = kind;
    transform.SetupProjection(window.extent);
    // Copied after the setup, so it starts from the same camera as the router, whatever the
    // previous round left. The expected values come from the same transform class, so this tests
    // the angles and steps chosen by the router, not the rotation arithmetic.
    ViewTransform expected = transform;
    expected.m_nProjection = kAxonometric;
    expected.RotateCamera(0, (100 - 110) * 0.5, (96 - 100) * 0.5);
    expected.SetupProjection(window.extent);
    router->OnMButtonDown(kMkControl, 100, 100);
    router->OnMouseMove(kMkControl, 110, 96);
    router->OnMButtonUp(kMkControl, 110, 96);
    EXPECT_EQ(transform.m_nProjection, kAxonometric);
    EXPECT_NEAR(transform.m_EyeX, expected.m_EyeX, 1e-6);
    EXPECT_NEAR(transform.m_EyeY, expected.m_EyeY, 1e-6);
    EXPECT_NEAR(transform.m_EyeZ, expected.m_EyeZ, 1e-6);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(transform.m_ViewMatrix[i], expected.m_ViewMatrix[i], 1e-9);
  }
}

TEST_F(RouterTest, WheelStepsTheSelectionTypeAroundZeroToTen) {
  app.settings.nWheelRotate = 4;
  struct Case {
    int from, delta, to;
  };
  // The wheel runs through 11 types, wrapping from 10 to 0 and back. Type 11 lies outside the ring
  // and enters it at 0 going forward or at 10 going back. A delta of 0 counts as a backward step,
  // so 3 becomes 2.
  const Case cases[] = {{10, 120, 0}, {0, -120, 10}, {11, 120, 0}, {11, -120, 10},
                        {3, 120, 4},  {3, 0, 2}};
  for (const Case& k : cases) {
    app.select_type = k.from;
    router->OnMouseWheel(0, k.delta, 0, 0);
    EXPECT_EQ(app.select_type, k.to) << k.from << " " << k.delta;
  }
  EXPECT_EQ(frame.select_changed, 6);
}

TEST_F(RouterTest, WheelStepsTheSnapModeAroundZeroToNine) {
  app.settings.nWheelRotate = 3;
  const int cases[][3] = {{9, 120, 0}, {0, -120, 9}, {4, 120, 5}};
  for (const auto& k : cases) {
    app.snap_mode = k[0];
    router->OnMouseWheel(0, k[1], 0, 0);
    EXPECT_EQ(app.snap_mode, k[2]);
  }
  // One notification for each of the three steps, wrapped ones included.
  EXPECT_EQ(frame.snap_changed, 3);
}

// The view shown is the entry just before the new index, and the index wraps at 16. Only entries
// 15 and 0 are filled, so the third forward step meets entry 1 and has to leave the index at 1.
TEST_F(RouterTest, WheelStepsTheRingOfPreviousViews) {
  ViewTransform wide = transform;
  wide.SetWorldWindow(-1000, -1000, 1000, 1000, 0);
  ViewTransform narrow = transform;
  narrow.SetWorldWindow(10, 10, 74, 50, 0);
  SaveViewState(wide, &history.ring[15]);
  SaveViewState(narrow, &history.ring[0]);
  history.next = 15;
  router->OnMouseWheel(0, 120, 0, 0);  // forward from 15: index 0, entry 15
  EXPECT_EQ(history.next, 0);
  EXPECT_NEAR(transform.m_WinWidth, wide.m_WinWidth, 1e-6);
  router->OnMouseWheel(kMkShift, 120, 0, 0);  // entry 0
  EXPECT_EQ(history.next, 1);
  EXPECT_NEAR(transform.m_WinWidth, narrow.m_WinWidth, 1e-6);
  // An empty entry beeps and changes nothing.
  router->OnMouseWheel(0, 120, 0, 0);
  EXPECT_EQ(history.next, 1);
  EXPECT_EQ(user.beeps.size(), 1u);
  router->OnMouseWheel(0, -120, 0, 0);  // back to index 0: entry 15
  EXPECT_EQ(history.next, 0);
  EXPECT_NEAR(transform.m_WinWidth, wide.m_WinWidth, 1e-6);
}

// A ratio that is zero, negative or not a number falls back to 1.5, so 640 becomes 960. Turning
// back divides by the same ratio and restores 640.
TEST_F(RouterTest, WheelZoomUsesASaneRatio) {
  struct Case {
    double ratio;
    double factor;
  };
  const Case cases[] = {{2.0, 2.0}, {0.0, 1.5}, {-3.0, 1.5},
                        {std::numeric_limits<double>::quiet_NaN(), 1.5}};
  for (const Case& k : cases) {
    app.settings.ZoomRatio = k.ratio;
    transform.SetWorldWindow(0, 0, 640, 400, 0);
    router->OnMouseWheel(kMkControl, 120, 0, 0);
    EXPECT_NEAR(transform.m_WinWidth, 640 * k.factor, 1e-6);
    // The wheel event is at pixel (0, 0), yet the middle of the view stays put.
    EXPECT_NEAR(transform.m_WinCenterX, 320, 1e-6);
    router->OnMouseWheel(kMkControl, -120, 0, 0);
    EXPECT_NEAR(transform.m_WinWidth, 640, 1e-6);
  }
}

// While text is typed, keys serve the command line and the key assignment is never consulted,
// which the empty lookup list confirms twice. The return values say only whether the router used
// the key up.
TEST_F(RouterTest, TypedTextDecidesWhatKeysDo) {
  app.typed = "12";
  struct Case {
    unsigned key;
    bool used;
  };
  const Case cases[] = {{33, true}, {34, false}, {27, true}, {32, true}, {46, true},
                        {96, true}, {112, true}, {65, false}, {20, false}};
  for (const Case& k : cases) EXPECT_EQ(router->OnKeyDown(k.key, 1, 0), k.used) << k.key;
  EXPECT_TRUE(app.keys_looked_up.empty());
  EXPECT_TRUE(router->OnKeyDown(37, 1, 0));
  EXPECT_EQ(frame.line_keys, std::vector<int>{37});
  EXPECT_EQ(app.Count("keep-typed"), 1);
  EXPECT_TRUE(router->OnSysKeyDown(121, 1, 0));  // F10 swallowed
  EXPECT_FALSE(router->OnSysKeyDown(115, 1, 0));
  EXPECT_TRUE(app.keys_looked_up.empty());
  // This ends the typed-text state, so it has to be the last key of the test.
  EXPECT_TRUE(router->OnKeyDown(36, 1, 0));  // Home empties the line
  EXPECT_EQ(app.Count("clear-typed"), 1);
  EXPECT_TRUE(app.typed.empty());
}

TEST_F(RouterTest, KeysWithoutTypedTextGoToTheKeyAssignment) {
  EXPECT_FALSE(router->OnKeyDown(27, 1, 0));  // left to the character
  EXPECT_FALSE(router->OnKeyDown(20, 1, 0));   // not assignable
  EXPECT_FALSE(router->OnKeyDown(300, 1, 0));  // unknown: default processing
  EXPECT_FALSE(router->OnKeyDown(65, 1, 0));   // assignable, but not assigned
  EXPECT_FALSE(router->OnKeyDown(112, 1, 0));
  // Keys 27, 20 and 300 are turned away before the lookup, so just the two assignable ones were
  // asked for.
  EXPECT_EQ(app.keys_looked_up, (std::vector<int>{65, 112}));
  app.assigned_key = true;
  EXPECT_TRUE(router->OnKeyDown(33, 1, 0));
  EXPECT_TRUE(router->key_handled());
  // The character of a handled key is dropped; the next one is sent.
  router->OnChar('!', 1, 0);
  EXPECT_TRUE(frame.chars.empty());
  app.assigned_key = false;
  // An unassigned key resets the handled flag, otherwise its character would be dropped like the
  // one before.
  router->OnKeyDown(66, 1, 0);
  router->OnChar('b', 1, 0);
  EXPECT_EQ(frame.chars, std::vector<unsigned>{'b'});
  EXPECT_FALSE(router->OnSysKeyDown(115, 1, 0));
  EXPECT_TRUE(router->OnKeyDown(48, 1, 0) == false);
}

TEST_F(RouterTest, EscapeEndsAGripDragFirst) {
  app.grip = true;
  router->OnChar(27, 1, 0);
  EXPECT_EQ(app.Count("grip-end"), 1);
  EXPECT_EQ(app.Count("restart"), 1);
  EXPECT_TRUE(frame.chars.empty());
  // The fake cleared its grip flag on the first Escape, so this one finds no drag and goes to the
  // command line.
  router->OnChar(27, 1, 0);
  EXPECT_EQ(frame.chars, std::vector<unsigned>{27});
}

TEST_F(RouterTest, ActivatingClicks) {
  app.view_mode = kModeIdle;
  EXPECT_EQ(router->OnMouseActivate(false, true, {300, 200}, false), ActivateAnswer::kActivateAndEat);
  ASSERT_EQ(frame.command_window_moves.size(), 1u);
  EXPECT_EQ(frame.command_window_moves[0].x, 300);
  app.settings.RButtonPMenu = 1;
  router->OnMouseActivate(false, true, {300, 200}, false);
  // Still 1: with RButtonPMenu set, the same click no longer moves the command window.
  EXPECT_EQ(frame.command_window_moves.size(), 1u);
  app.view_mode = kModeOptionDialog;
  EXPECT_EQ(router->OnMouseActivate(false, false, {0, 0}, false), ActivateAnswer::kDefault);
  router->OnActivateView(true);
  EXPECT_EQ(router->OnMouseActivate(true, false, {0, 0}, false), ActivateAnswer::kActivateAndEat);
  // The click before was eaten and took the activation flag with it, so the same click is now
  // ordinary input.
  EXPECT_EQ(router->OnMouseActivate(true, false, {0, 0}, false), ActivateAnswer::kDefault);
  // A move clears the flag.
  router->OnActivateView(true);
  router->OnMouseMove(0, 1, 1);
  EXPECT_FALSE(router->just_activated());
  // An activation given back when a dialog of the program closed came
  // without a click: the next click is input, moved to or not.
  router->OnActivateView(true);
  router->OnActivatedWithoutClick();
  EXPECT_FALSE(router->just_activated());
  EXPECT_EQ(router->OnMouseActivate(true, true, {0, 0}, false), ActivateAnswer::kDefault);
}

TEST_F(RouterTest, MovesWithoutFocusOrRequestChangeNothing) {
  window.focus = false;
  CommandRequest();
  router->OnMouseMove(0, 10, 10);
  EXPECT_EQ(window.shape, CursorShape::kArrow);
  EXPECT_FALSE(tracker().xor_shown());
  window.focus = true;
  // The view mode is still kModeRequest, so the router has to cope with a null request there and
  // neither draw nor prompt.
  app.request = nullptr;  // the command ended
  router->OnMouseMove(0, 10, 10);
  EXPECT_FALSE(tracker().xor_shown());
  EXPECT_TRUE(frame.prompts.empty());
  // Idle moves make the application's own request current with its pens.
  app.view_mode = kModeIdle;
  router->OnMouseMove(0, 10, 10);
  EXPECT_EQ(app.Count("pens"), 1);
  EXPECT_TRUE(tracker().xor_shown());
  // Losing the focus erases the rubber band that the idle move has just drawn.
  router->OnKillFocus();
  EXPECT_FALSE(tracker().xor_shown());
}

}  // namespace
}  // namespace view::input
