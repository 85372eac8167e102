/*
 * Drives the drawing tools by sending synthetic mouse and key events to the viewport of a real
 * image view, then checks the document, the shared application state and the cursor. An event goes
 * from the view to the hooked-in dispatch, which acts for the current tool; tools read their
 * options from the profile and their colours from the application state, so the tests write those
 * first. The tool palette is tested on the same dispatch, since choosing a button must change what
 * a drag in the view does. The last test checks the cursor lookup by itself, without a view.
 */
#include "imageeditor/tools/qt/qt_tool_dispatch.h"

#include <QtGui/QAction>
#include <QtWidgets/QToolButton>

#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include "imageeditor/qrx_doc.h"
#include "imageeditor/tools/qt/tool_palette.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

// Keeps the event loop turning for the full time and has no early exit, so use it where there is
// no condition to wait for. Each round handles events for at most about 20 ms.
void Wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A real image view with the dispatch hooked in, at zoom 1 and no scroll,
// so client points are image points.
class QtToolDispatchTest : public ::testing::Test {
 protected:
  // The profile entries are written before the view is constructed, so they are in force from its
  // start. The image is filled in and its state updated before the view is shown and the dispatch
  // attached; the closing wait lets the resize and show events take effect.
  QtToolDispatchTest()
      : profile_(store_, "Software\\TARQ\\Pixmere"), app_(profile_), hook_(app_, nullptr) {
    profile_.WriteInt("Window", "FitOnZoomIn", 0);
    profile_.WriteInt("Window", "FitOnZoomOut", 0);
    view_ = std::make_unique<CQRXView>(app_);
    CQRXDoc& doc = view_->document();
    EXPECT_EQ(CreateDIB(&doc.image, 60, 40, 24, false, 255, 255, 255), kOk);
    doc.UpdateImageState();
    view_->UpdateAllViews(nullptr);
    view_->resize(320, 240);
    view_->show();
    view_->SetToolDispatch(&hook_);
    Wait(30);
  }
  // Delivers the event synchronously, so a test can check the outcome on the next line. A move
  // reports the left button as held whatever happened before, while presses and releases report no
  // held buttons; a tool that has finished its drag therefore still sees moves with the button
  // down.
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    const QPointF local(at);
    QWidget* to = view_->viewport();
    QMouseEvent event(type, local, to->mapToGlobal(local), button,
                      type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton, keys);
    QApplication::sendEvent(to, &event);
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
    Send(QEvent::MouseMove, to, Qt::NoButton, keys);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, keys);
  }
  CQRXDoc& doc() { return view_->document(); }

  // The order matters: the dispatch and the view are built on app_, which is built on the profile
  // and the store. Destruction runs backwards, so the view goes first, while the dispatch it
  // points to still exists.
  platform::SettingsStore store_;
  platform::Profile profile_;
  QrxAppState app_;
  platform::RecordingUserServices messages_;
  platform::ScopedUserServices scoped_{&messages_};
  QtToolDispatch hook_;
  std::unique_ptr<CQRXView> view_;
};

TEST_F(QtToolDispatchTest, SelectionDragsReplaceAddAndSubtractThroughTheView) {
  hook_.dispatch().SetCurrentTool(kToolSelect);
  const ViewPoint origin = view_->Geometry().ClientToImage({0, 0});
  // The coordinates below are used both as client and as image points, which holds only while the
  // origin maps to itself.
  ASSERT_EQ(origin, (ViewPoint{0, 0}));
  Drag({2, 2}, {10, 10});
  EXPECT_EQ(doc().selection_rect, (DibRect{2, 2, 10, 10}));
  Drag({20, 2}, {30, 10}, Qt::ShiftModifier);
  // The rectangle bounds both shapes, but the mask keeps them apart: x = 15 lies between 10 and 20
  // and stays unselected.
  EXPECT_EQ(doc().selection_rect, (DibRect{2, 2, 30, 10}));
  EXPECT_EQ(doc().GetSelectionMaskAt(15, 5), 0);
  EXPECT_GT(doc().GetSelectionMaskAt(25, 5), 0);
  // The Ctrl drag covers the whole second shape (20 to 30 across, 2 to 10 down), so subtracting it
  // must also shrink the bounding rectangle back to the first shape.
  Drag({18, 0}, {40, 20}, Qt::ControlModifier);
  EXPECT_EQ(doc().selection_rect, (DibRect{2, 2, 10, 10}));
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  // The right button removes it.
  Send(QEvent::MouseButtonPress, {50, 30}, Qt::RightButton, Qt::NoModifier);
  EXPECT_FALSE(doc().selection_mask);
  EXPECT_TRUE(IsEmptyRect(doc().selection_rect));
}

TEST_F(QtToolDispatchTest, TheFillToolFillsInsideTheSelectionWithALinearGradientAndUndoes) {
  hook_.dispatch().SetCurrentTool(kToolSelect);
  Drag({10, 10}, {30, 20});
  // Leaves a gap from x = 30 to 40 that the fill must not touch.
  Drag({40, 10}, {50, 20}, Qt::ShiftModifier);
  profile_.WriteInt("FloodFill", "Style", 2);
  profile_.WriteInt("FloodFill", "Direction", 90);
  app_.colours.foreground = {0, 0, 0};
  app_.colours.background = {0, 0, 250};
  int recounts = 0;
  // Counts the calls: a press and release together must ask for one recount, not one each.
  hook_.recount_histogram = [&] { ++recounts; };
  hook_.dispatch().SetCurrentTool(kToolFill);
  Send(QEvent::MouseButtonPress, {12, 12}, Qt::LeftButton, Qt::NoModifier);
  Send(QEvent::MouseButtonRelease, {12, 12}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(recounts, 1);
  // The gradient runs across the bounds of the whole selection, x = 10 to 49, not across the
  // clicked shape alone. Pixel values hold red in the lowest byte, so blue 250 reads as 0xFA0000.
  EXPECT_EQ(GetDIBPixelColor(10, 15, doc().image), 0u);          // first colour on the left
  EXPECT_EQ(GetDIBPixelColor(49, 15, doc().image), 0xFA0000u);   // second on the right
  EXPECT_EQ(GetDIBPixelColor(35, 15, doc().image), 0xFFFFFFu);   // between the two shapes
  EXPECT_EQ(GetDIBPixelColor(20, 30, doc().image), 0xFFFFFFu);   // outside the selection
  EXPECT_TRUE(messages_.messages.empty());
  doc().OnEditUndo();
  EXPECT_EQ(GetDIBPixelColor(10, 15, doc().image), 0xFFFFFFu);
}

TEST_F(QtToolDispatchTest, ThePaintbrushPaintsWithThePreparedTipAndCtrlPicks) {
  profile_.WriteInt("Brushes", "PaintbrushSize", 3);
  hook_.dispatch().SetCurrentTool(kToolPaintbrush);
  app_.colours.foreground = {0, 0, 0};
  int recounts = 0;
  hook_.recount_histogram = [&] { ++recounts; };
  // The drag has a single move, from x = 10 straight to 30, so a painted pixel at x = 20 shows
  // that the stroke joins the points it is given.
  Drag({10, 10}, {30, 10});
  EXPECT_EQ(recounts, 1);
  EXPECT_NE(GetDIBPixelColor(20, 10, doc().image), 0xFFFFFFu);
  EXPECT_EQ(GetDIBPixelColor(20, 30, doc().image), 0xFFFFFFu);
  // Ctrl+right picks the background colour from the image.
  app_.colours.background = {1, 2, 3};
  // The background was set to a colour the image does not contain, so white can only have come
  // from the pixel under the click.
  Send(QEvent::MouseButtonPress, {50, 30}, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(app_.colours.background, (RgbColour{255, 255, 255}));
}

TEST_F(QtToolDispatchTest, ThePickerShowsTheColourUnderTheCursorAndTheCursorFollowsTheTool) {
  doc().image.reset();
  ASSERT_EQ(CreateDIB(&doc().image, 60, 40, 24, false, 10, 20, 30), kOk);
  doc().UpdateImageState();
  std::vector<std::pair<bool, RgbColour>> shown;
  hook_.colour_under_cursor = [&](bool on, RgbColour c, int) { shown.push_back({on, c}); };
  hook_.dispatch().SetCurrentTool(kToolPicker);
  Send(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoModifier);
  // This point is beyond the 60 x 40 image, so the callback must still come, with its flag false,
  // to let a display of the colour be cleared.
  Send(QEvent::MouseMove, {200, 200}, Qt::NoButton, Qt::NoModifier);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].first);
  EXPECT_EQ(shown[0].second, (RgbColour{10, 20, 30}));
  EXPECT_FALSE(shown[1].first);
  // The picker's own picture, its hot spot at the dropper's tip.
  EXPECT_EQ(view_->viewport()->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(view_->viewport()->cursor().hotSpot(), QPoint(1, 20));
  hook_.dispatch().SetCurrentTool(kToolText);
  Send(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(view_->viewport()->cursor().shape(), Qt::IBeamCursor);
  // Ctrl pressed over the image with a painting tool: the picker's cursor
  // and the colour under it at once, without a move; let go, the brush again.
  hook_.dispatch().SetCurrentTool(kToolPaintbrush);
  // A key event carries no position, so the real cursor has to be over the image before Ctrl is
  // pressed.
  QCursor::setPos(view_->viewport()->mapToGlobal(QPoint(6, 6)));
  Send(QEvent::MouseMove, {6, 6}, Qt::NoButton, Qt::NoModifier);
  const QPoint brush = view_->viewport()->cursor().hotSpot();
  // (A modifier key's event is made with the state before it, as the
  // window system reports it; Qt turns it into the state after.)
  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
  QApplication::sendEvent(view_.get(), &ctrl);
  EXPECT_EQ(view_->viewport()->cursor().hotSpot(), QPoint(1, 20));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(view_.get(), &release);
  EXPECT_EQ(view_->viewport()->cursor().hotSpot(), brush);
}

TEST_F(QtToolDispatchTest, TheCloneSourceIsLetGoWhenItsViewCloses) {
  hook_.dispatch().SetCurrentTool(kToolClone);
  Send(QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::NoModifier);
  EXPECT_EQ(app_.paint.clone_view, view_.get());
  EXPECT_EQ(app_.paint.clone_document, &doc());
  // app_ outlives the view, so its two clone pointers would dangle if closing the view did not
  // clear them.
  view_.reset();
  EXPECT_EQ(app_.paint.clone_view, nullptr);
  EXPECT_EQ(app_.paint.clone_document, nullptr);
}

TEST_F(QtToolDispatchTest, ThePanToolScrollsAgainstTheMouseWhileTheButtonIsHeld) {
  ASSERT_TRUE(view_->SetZoom(8));
  Wait(30);
  QScrollBar* h = view_->horizontalScrollBar();
  h->setValue(h->minimum());
  // At 8 x the image is 480 client pixels wide in a 320 pixel window. The range has to exceed the
  // expected scroll of 10, or the end stop could hide a tool that scrolls too far.
  ASSERT_GT(h->maximum(), 20);
  hook_.dispatch().SetCurrentTool(kToolPan);
  Send(QEvent::MouseButtonPress, {200, 100}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(QWidget::mouseGrabber(), view_->viewport());
  Send(QEvent::MouseMove, {120, 100}, Qt::NoButton, Qt::NoModifier);
  const int scrolled = h->value() - h->minimum();
  Send(QEvent::MouseButtonRelease, {120, 100}, Qt::LeftButton, Qt::NoModifier);
  // Send still reports the left button as held here, so the tool has to remember the release
  // itself and cannot go by the event's buttons.
  Send(QEvent::MouseMove, {40, 100}, Qt::NoButton, Qt::NoModifier);  // after the release
  // The mouse went from 200 to 120, and 80 / 8 = 10: the scroll bar counts image pixels.
  EXPECT_EQ(scrolled, 10);  // 80 client pixels at 8 x
  EXPECT_EQ(h->value() - h->minimum(), 10);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  EXPECT_TRUE(IsEmptyRect(doc().selection_rect));  // the press did not select
}

TEST_F(QtToolDispatchTest, ZoomToolDoubleClickMovesTwoSteps) {
  hook_.dispatch().SetCurrentTool(kToolZoom);
  Send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::NoModifier);
  Send(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoModifier);
  // Qt sends a double click in place of the second press, so it has to count as a click of its
  // own: the first press goes from 1 to 2, this one from 2 to 3.
  Send(QEvent::MouseButtonDblClick, {10, 10}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(view_->zoom_step(), 3);
  // Beyond 16 the view refuses the step.
  ASSERT_TRUE(view_->SetZoom(16));
  Send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(view_->zoom_step(), 16);
}

TEST_F(QtToolDispatchTest, ThePaletteSetsTheToolAndChecksOneButton) {
  CToolPalette palette(hook_.dispatch());
  std::vector<int> changes;
  QObject::connect(&palette, &CToolPalette::toolChanged, [&](int id) { changes.push_back(id); });
  ASSERT_EQ(palette.actions().size(), 16);
  // An id without a button gives null, so callers have to check the result.
  EXPECT_EQ(palette.action(10006), nullptr);
  EXPECT_EQ(palette.action(kToolClone)->toolTip(), QString::fromUtf8("ｸﾛｰﾝ ﾌﾞﾗｼ"));
  EXPECT_TRUE(palette.action(kToolZoom)->isChecked());
  palette.action(kToolSelect)->trigger();
  // The change signal is for real changes only; a repeat that got through would add a second entry
  // to the list checked below.
  palette.SetCurrentTool(kToolSelect);  // already current: nothing
  EXPECT_EQ(hook_.dispatch().current_tool(), kToolSelect);
  EXPECT_EQ(changes, (std::vector<int>{kToolSelect}));
  EXPECT_FALSE(palette.action(kToolZoom)->isChecked());
  // The chosen tool acts in the view.
  Drag({2, 2}, {10, 10});
  EXPECT_EQ(doc().selection_rect, (DibRect{2, 2, 10, 10}));
}

}  // namespace
}  // namespace imageeditor

#include "imageeditor/tools/qt/tool_cursors.h"

namespace imageeditor {
namespace {

// Walks the palette's own button table, so a tool added there is checked here too. Pan and text
// use one of Qt's standard shapes; the other tools need a picture whose hot spot lies inside 32 x
// 32, as a point outside it would make clicks land away from the drawn cursor.
TEST(ToolCursors, ToolsHaveTheirOwnPicturesWithHotSpotsInside) {
  for (const ToolButtonInfo& button : kToolButtons) {
    const QCursor cursor = ToolCursor(button.id);
    if (button.id == kToolPan || button.id == kToolText) {
      EXPECT_NE(cursor.shape(), Qt::BitmapCursor) << button.id;
      continue;
    }
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << button.id;
    EXPECT_FALSE(cursor.pixmap().isNull()) << button.id;
    EXPECT_TRUE(QRect(0, 0, 32, 32).contains(cursor.hotSpot())) << button.id;
  }
  EXPECT_EQ(ToolCursor(kToolZoom).hotSpot(), QPoint(7, 7));
  EXPECT_EQ(ToolCursor(kToolFill).hotSpot(), QPoint(2, 19));
  EXPECT_EQ(ToolCursor(kCursorRectangleSelect).hotSpot(), QPoint(8, 8));
  EXPECT_EQ(ToolCursor(kCursorBusy).shape(), Qt::BusyCursor);
  EXPECT_EQ(ToolCursor(kCursorSizeAll).shape(), Qt::SizeAllCursor);
  EXPECT_EQ(ToolCursor(kCursorHidden).shape(), Qt::BlankCursor);
}

}  // namespace
}  // namespace imageeditor
