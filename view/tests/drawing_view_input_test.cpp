#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QVBoxLayout>

#include "app/command_line.h"
#include "app/view_input_adapters.h"
#include "command/command_picks.h"
#include "document/clip_view.h"
#include "document/orvane_doc.h"
#include "platform/qt/process_until.h"
#include "command/pick_types.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/tests/app_view_fixture.h"

namespace view {
namespace {

// The view reads the application around it.
using ViewFixture = AppViewFixture;

class DrawingViewInputTest : public AppViewFixture {
 protected:
  void SetUp() override {
    view = std::make_unique<DrawingView>(app, doc);
    view->resize(400, 300);
    view->show();
    QApplication::setActiveWindow(view.get());
    view->setFocus();
    Drain();
    view->transform().SetScreenRect(0, 0, 400, 300);
    view->transform().SetWorldWindow(0, 0, 400, 300, 0);
  }
  void TearDown() override { view.reset(); }
  void Drain() {
    for (int i = 0; i < 10000 && view->IsPassRunning(); ++i) QCoreApplication::processEvents();
  }
  void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(view.get(), &event);
  }
  std::unique_ptr<DrawingView> view;
};

TEST_F(DrawingViewInputTest, CrossHairIsAnOverlayOverTheUntouchedPicture) {
  if (!view->hasFocus()) GTEST_SKIP() << "the platform gives no focus";
  Send(QEvent::MouseMove, {50, 60}, Qt::NoButton, Qt::NoButton);
  // Idle input shows the full cross-hair of the application's own request.
  const input::Overlay& overlay = view->input().tracker().overlay();
  ASSERT_EQ(overlay.lines.size(), 2u);
  EXPECT_EQ(overlay.lines[0].a.y, 60);
  const QImage shown = view->grab().toImage();
  EXPECT_LT(qRed(shown.pixel(200, 60)), 128);
  EXPECT_LT(qRed(shown.pixel(50, 200)), 128);
  EXPECT_GT(qRed(shown.pixel(200, 100)), 128);
  // The backing image never holds the feedback.
  EXPECT_GT(qRed(view->backing_image().pixel(200, 60)), 128);
  // A move elsewhere takes the old hairs away.
  Send(QEvent::MouseMove, {70, 90}, Qt::NoButton, Qt::NoButton);
  const QImage moved = view->grab().toImage();
  EXPECT_GT(qRed(moved.pixel(200, 60)), 128);
  EXPECT_LT(qRed(moved.pixel(200, 90)), 128);
}

TEST_F(DrawingViewInputTest, CtrlWheelZoomsAndMiddleClickCentres) {
  const double width = view->transform().m_WinWidth;
  QWheelEvent wheel({200, 150}, view->mapToGlobal(QPointF(200, 150)), {}, {0, 120},
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view.get(), &wheel);
  EXPECT_NEAR(view->transform().m_WinWidth, width * 1.5, 1e-6);
  Drain();
  // A middle click without movement centres the window on its point (a
  // move first: the click right after activation is eaten).
  Send(QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
  double x, y;
  view->transform().ScreenToWorld(100, 100, &x, &y, 0);
  Send(QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_TRUE(view->input().router().middle_drag());
  Send(QEvent::MouseButtonRelease, {100, 100}, Qt::MiddleButton, Qt::NoButton);
  Drain();
  EXPECT_FALSE(view->input().router().middle_drag());
  EXPECT_NEAR(view->transform().m_WinWidth, width * 1.5, 1e-6);
  EXPECT_NEAR(view->transform().m_WinCenterX, x, 1e-6);
  EXPECT_NEAR(view->transform().m_WinCenterY, y, 1e-6);
}

TEST_F(DrawingViewInputTest, QtKeysReachTheCommandLineRulesAsVirtualKeys) {
  AppCommandLineHost host(app, nullptr, nullptr);
  CommandLineController line(host);
  line.SetText("12");
  view->input().SetInputPartners(std::make_unique<input::AppInputAdapter>(app, &line),
                                 std::make_unique<input::FrameInputAdapter>(app.Frame(), &line));
  QKeyEvent page_up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &page_up);
  EXPECT_TRUE(page_up.isAccepted());
  QKeyEvent page_down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &page_down);
  EXPECT_FALSE(page_down.isAccepted());
  // Characters reach the command line.
  QKeyEvent three(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
  QCoreApplication::sendEvent(view.get(), &three);
  EXPECT_EQ(line.text(), "123");
  view->input().SetInputPartners(app.MakeInputApp(), app.MakeInputFrame());
}

// Keys typed while a redraw runs are not lost: they reach the command line
// in their order once the redraw has ended, whether it ends by itself or is
// stopped with Space (which the stop uses up); nothing reaches the line in
// the middle of the redraw.
TEST_F(DrawingViewInputTest, KeysTypedDuringARedrawReachTheCommandLineAfterIt) {
  AppCommandLineHost host(app, nullptr, nullptr);
  CommandLineController line(host);
  view->input().SetInputPartners(std::make_unique<input::AppInputAdapter>(app, &line),
                                 std::make_unique<input::FrameInputAdapter>(app.Frame(), &line));
  for (int k = 0; k < 200; ++k) doc.AddLine(0, k, 400, k, 0, 0);
  view->slice_records = 5;
  view->slice_milliseconds = 0;
  auto type = [&](Qt::Key key, const char* text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
    QCoreApplication::sendEvent(view.get(), &press);
    EXPECT_TRUE(press.isAccepted()) << text;
  };
  struct Row {
    const char* name;
    bool stop_with_space;
  };
  for (const Row row : {Row{"the redraw ends", false}, Row{"Space stops it", true}}) {
    SCOPED_TRACE(row.name);
    line.SetText("");
    view->InvalidateView();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->IsPassRunning());
    type(Qt::Key_L, "L");
    type(Qt::Key_I, "I");
    type(Qt::Key_N, "N");
    EXPECT_EQ(line.text(), "");
    ASSERT_TRUE(view->IsPassRunning());
    if (row.stop_with_space) {
      type(Qt::Key_Space, " ");
      EXPECT_FALSE(view->IsPassRunning());
    }
    EXPECT_TRUE(platform::ProcessUntil([&] { return line.text() == "LIN"; }, 5000)) << line.text();
    type(Qt::Key_E, "E");
    EXPECT_EQ(line.text(), "LINE");
  }
  view->input().SetInputPartners(app.MakeInputApp(), app.MakeInputFrame());
}

TEST_F(DrawingViewInputTest, CommandViewConvertsThroughTheTransform) {
  command::CommandView& cv = view->input();
  const command::Point2d p = cv.ScreenToWorld(100, 100);
  EXPECT_NEAR(p.x, 100, 1);
  EXPECT_NEAR(p.y, 200, 1);
  EXPECT_EQ(cv.Document(), &doc);
  cv.SetLastPoint({1, 2, 3});
  EXPECT_EQ(cv.LastPoint().z, 3);
  const command::Point3d c = cv.Constrain45({0, 0, 0}, {10, -3, 0});
  EXPECT_DOUBLE_EQ(c.y, -10);
}


// What clips and the editing commands ask of the drawing view, answered by
// its own picking and layout.
TEST_F(DrawingViewInputTest, ServesClipsAndTheEditingCommands) {
  const int line = doc.AddLine(10, 10, 50, 10, 0, 0);
  const int other = doc.AddLine(10, 100, 50, 100, 0, 0);
  doc.RecordAt(other)->set_attr(7);
  const int text = doc.AddText("ABC", 100, 100, 10);
  ASSERT_GE(text, 0);
  DrawingViewInput& input = view->input();
  document::ClipView* clip = dynamic_cast<document::ClipView*>(static_cast<command::CommandView*>(&input));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->GetDocument(), &doc);
  EXPECT_EQ(clip->RectHitTest(line, 0, 0, 0, 60, 20), 1);
  EXPECT_EQ(clip->RectHitTest(line, 0, 0, 0, 30, 20), 0);
  EXPECT_EQ(clip->RectHitTest(line, 1, 0, 0, 30, 20), 1);
  // The text's outline as the view lays it out: from its position, as high
  // as the text and wider than it is high for three characters.
  double xs[5], ys[5];
  ASSERT_TRUE(clip->GetTextOutline(text, xs, ys));
  EXPECT_NEAR(xs[0], 100, 1e-6);
  EXPECT_NEAR(ys[0], 100, 1e-6);
  EXPECT_EQ(xs[4], xs[0]);
  EXPECT_EQ(ys[4], ys[0]);
  EXPECT_GT(std::max({xs[0], xs[1], xs[2], xs[3]}) - xs[0], 10.0);
  EXPECT_FALSE(clip->GetTextOutline(line, xs, ys));

  command::CommandPicks* picks = input.Picks();
  ASSERT_NE(picks, nullptr);
  command::CommandPicks::Filter filter;
  filter.typeMask = pick::kPickLine;
  filter.x = 30, filter.y = 10.5;
  EXPECT_EQ(picks->PickEntityEx(filter), line);
  ASSERT_FALSE(picks->NearestHits().empty());
  EXPECT_EQ(picks->NearestHits().front().index, line);
  EXPECT_GT(picks->PickTolerance(), 0.0);
  picks->ResetPickCache();
  EXPECT_TRUE(picks->NearestHits().empty());
  command::Point3d foot;
  ASSERT_TRUE(picks->NearestPointOnEntity(doc.records() + line, doc.used_count() - line, 0,
                                          {30, 12}, &foot));
  EXPECT_NEAR(foot.x, 30, 1e-9);
  EXPECT_NEAR(foot.y, 10, 1e-9);
  picks->SelectByAttribute(3, 7, true, false);
  EXPECT_EQ(doc.selected_count(), 1);
  EXPECT_TRUE(doc.records()[other].flag() & geometry::kFlagSelected);

  // The drafter turns the clip's frame as it turns the rectangle tests.
  EXPECT_FALSE(clip->IsDrafterRotationOn());
  view->transform().m_bDrafter = 1;
  view->transform().SetDraftAngle(90);
  EXPECT_TRUE(clip->IsDrafterRotationOn());
  double x = 3, y = 4;
  clip->RotateToView(&x, &y);
  EXPECT_NEAR(x, 4, 1e-12);
  EXPECT_NEAR(y, -3, 1e-12);
  clip->RotateToWorld(&x, &y);
  EXPECT_NEAR(x, 3, 1e-12);
  EXPECT_NEAR(y, 4, 1e-12);
  // The line lies in x 10-50, y 10: turned, in x 10, y -50..-10.
  EXPECT_EQ(clip->RectHitTest(line, 0, 5, -55, 15, -5), 1);
}

TEST_F(DrawingViewInputTest, EscapeProbeSeesEscapeAndKeepsOtherInput) {
  DrawingViewInput& input = view->input();
  EXPECT_FALSE(input.CheckCancel());
  QCoreApplication::postEvent(view.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape,
                                                        Qt::NoModifier));
  QCoreApplication::postEvent(view.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A,
                                                        Qt::NoModifier, "a"));
  // A filter behind the probe sees what reaches the view.
  struct Seen : QObject {
    std::vector<int> keys;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(e)->key());
      return false;
    }
  } seen;
  view->installEventFilter(&seen);
  EXPECT_TRUE(input.CheckCancel());
  EXPECT_TRUE(seen.keys.empty());  // held back while the loop runs
  EXPECT_FALSE(input.CheckCancel());
  QCoreApplication::processEvents();
  view->removeEventFilter(&seen);
  // The other key arrives after the loop; Escape was used up by the probe.
  ASSERT_EQ(seen.keys.size(), 1u);
  EXPECT_EQ(seen.keys[0], Qt::Key_A);
}

// Two windows of one drawing count from the drawing's last point and last
// reference point, wherever they were given: a relative point typed, the
// tangent and the perpendicular foot snapped in the second window start at
// the point clicked in the first, and a reference point set in the second
// is the first's.
TEST_F(ViewFixture, WindowsOfOneDrawingShareItsLastPoints) {
  doc.AddCircle(5000.5, 3000.25, 1000, 0, 0);
  DrawingView first(app, doc), second(app, doc);
  for (DrawingView* v : {&first, &second}) {
    v->resize(400, 300);
    v->transform().SetScreenRect(0, 0, 400, 300);
    v->transform().SetWorldWindow(0, 0, 8000, 6000, 0);
  }
  const command::Point3d clicked{7000.75, 3000.25, 0};
  first.input().SetLastPoint(clicked);
  const command::Point3d last = second.input().LastPoint();
  EXPECT_EQ(last.x, clicked.x);
  EXPECT_EQ(last.y, clicked.y);
  EXPECT_EQ(second.picking().LastReferencePoint().x, clicked.x);

  // The tangent from the clicked point: 60 degrees off the line to the
  // centre (cos = 1000 / 2000.25).
  app.settings.SnapMode = 7;
  command::Point3d out;
  int kind = -1;
  const double a = std::acos(1000 / 2000.25);
  const command::Point3d touch{5000.5 + 1000 * std::cos(a), 3000.25 + 1000 * std::sin(a), 0};
  ASSERT_TRUE(second.picking().SnapPoint({touch.x - 40, touch.y + 30, 0}, &out, &kind));
  EXPECT_NEAR(out.x, touch.x, 1e-6);
  EXPECT_NEAR(out.y, touch.y, 1e-6);

  // A reference point set in the second window, as CHANGELP sets it: the
  // foot of the perpendicular in the first drops from it.
  second.picking().SetLastReferencePoint({5000.5, 6000.5, 0});
  app.settings.SnapMode = 2;
  ASSERT_TRUE(first.picking().SnapPoint({4990, 3990, 0}, &out, &kind));
  EXPECT_NEAR(out.x, 5000.5, 1e-6);
  EXPECT_NEAR(out.y, 4000.25, 1e-6);
}

// A click that brings the focus to a drawing view activates it, and is
// eaten, only when it activates the view's window (another drawing window
// was active) or comes back from the bars' combo box. Coming back from the
// frame's other controls (its menu bar, command line, bar buttons) the view
// was the active view all along: the click is input.
TEST_F(ViewFixture, OnlyAClickThatActivatesTheDrawingWindowIsEaten) {
  QWidget frame;
  auto* layout = new QVBoxLayout(&frame);
  auto* command_line = new QLineEdit;  // stands for any of the frame's controls
  auto* combo = new QComboBox;
  combo->addItem("標準");
  auto* area = new QMdiArea;
  layout->addWidget(command_line);
  layout->addWidget(combo);
  layout->addWidget(area);
  auto* view = new DrawingView(app, doc);
  auto* other = new QWidget;
  other->setFocusPolicy(Qt::StrongFocus);
  QMdiSubWindow* drawing = area->addSubWindow(view);
  QMdiSubWindow* second = area->addSubWindow(other);
  frame.resize(900, 700);
  frame.show();
  QApplication::setActiveWindow(&frame);
  drawing->setGeometry(0, 0, 420, 320);
  second->setGeometry(440, 0, 200, 200);
  if (!platform::ProcessUntil([&] { return frame.isActiveWindow(); })) GTEST_SKIP() << "the platform activates no window";
  view->transform().SetScreenRect(0, 0, view->width(), view->height());
  // Through the frame's window, as the system delivers a click: a press
  // there gives the focus to the widget under it first.
  auto send = [&frame](QWidget* to, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF at = to->mapTo(&frame, QPointF(60, 60));
    QMouseEvent event(type, at, frame.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.windowHandle(), &event);
    QCoreApplication::processEvents();
  };

  const struct {
    const char* where;
    std::function<void()> move_focus;
    bool eaten;
  } cases[] = {
      {"from the command line", [&] { command_line->setFocus(Qt::MouseFocusReason); }, false},
      {"from a closed menu", [&] { command_line->setFocus(Qt::PopupFocusReason); }, false},
      {"from the bars' combo box", [&] { combo->setFocus(Qt::MouseFocusReason); }, true},
      {"from another drawing window",
       [&] {
         send(other, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
         send(other, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // The view is the active one, its activation seen (a move clears it).
    area->setActiveSubWindow(drawing);
    view->setFocus(Qt::MouseFocusReason);
    send(view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    c.move_focus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(view->hasFocus());
    // A middle press that is not eaten starts the middle drag.
    send(view, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(view->input().router().middle_drag(), !c.eaten);
    send(view, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton);
    for (int i = 0; i < 2000 && view->IsPassRunning(); ++i) QCoreApplication::processEvents();
  }

  // The window system takes the activation away and hands it back with no
  // button held (a window manager settling after a dialog closed, a key):
  // the window is active again when the click comes, unmoved, and the click
  // is input.
  area->setActiveSubWindow(drawing);
  view->setFocus(Qt::MouseFocusReason);
  send(view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  QApplication::setActiveWindow(nullptr);
  ASSERT_TRUE(platform::ProcessUntil([&] { return !view->hasFocus(); }));
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(platform::ProcessUntil([&] { return view->hasFocus(); }));
  send(view, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_TRUE(view->input().router().middle_drag()) << "the click after the activation came back was eaten";
  send(view, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton);
  for (int i = 0; i < 2000 && view->IsPassRunning(); ++i) QCoreApplication::processEvents();
}

}  // namespace
}  // namespace view
