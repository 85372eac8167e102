// The hidden-line dialogs as windows (offscreen): the option dialog's
// check boxes and the progress window's bar, text and button, and a run of
// HIDE through the real progress window and worker thread.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <thread>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "display3d/hide_line_command.h"
#include "display3d/perspective_command.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/navigation/navigation_target.h"

namespace display3d {
namespace {

// The two options start with opposite values, so a pair of boxes wired the wrong way round would
// fail the first checks, and a click that stays in the widget would fail the last two. The flags
// {0, 1} show as back unchecked and corre checked, and after one click on each the dialog must
// hold the reverse.
TEST(HideLineWindow, TheOptionDialogsBoxesReachTheModel) {
  ui::InstallQtDialogs();
  CHideLineDlg dialog;
  dialog.options = {0, 1};
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  widget.adjustSize();
  // The texts can only be checked for clipping once the window has been laid out, so this follows
  // show() and adjustSize(). The names of any clipped texts go into the failure message.
  EXPECT_TRUE(widget.ClippedTexts().isEmpty()) << widget.ClippedTexts().join(", ").toStdString();
  auto* back = qobject_cast<QAbstractButton*>(widget.ControlWidget(kHideBackFace));
  auto* corre = qobject_cast<QAbstractButton*>(widget.ControlWidget(kHideCorreLine));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(corre, nullptr);
  EXPECT_EQ(back->text().toStdString(), "裏面を考慮する(&B)");
  EXPECT_FALSE(back->isChecked());
  EXPECT_TRUE(corre->isChecked());
  back->click();
  corre->click();
  EXPECT_TRUE(dialog.Checked(kHideBackFace));
  EXPECT_FALSE(dialog.Checked(kHideCorreLine));
}

TEST(HideLineWindow, TheProgressWindowFollowsTheReportsAndItsButtonCancels) {
  ui::InstallQtDialogs();
  CHideLineProgressDlg dialog;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  widget.adjustSize();
  EXPECT_TRUE(widget.ClippedTexts().isEmpty()) << widget.ClippedTexts().join(", ").toStdString();
  // The report is handed straight to the dialog, with no engine or thread behind it. Both the bar
  // and the text must already show 63 when the call returns, since no events are processed in
  // between.
  dialog.OnProgress(63, 1, false);
  auto* bar = qobject_cast<QProgressBar*>(widget.ControlWidget(kHideProgressBar));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 63);
  auto* text = qobject_cast<QLabel*>(widget.ControlWidget(kHideProgressText));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text().toStdString(), "隠線除去処理中...    63%");
  auto* stop = qobject_cast<QAbstractButton*>(widget.ControlWidget(2));
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->text().toStdString(), "計算中止(&Q)");
  // The click does not end anything here; it leaves a request in the dialog, which is read back
  // through cancel_requested().
  stop->click();
  EXPECT_TRUE(dialog.cancel_requested());
}

// Stands in for the navigation side of a view with a real transform and history, held as public
// members so that a test can set up the camera directly. Repaint requests are dropped. The
// accessors return references into this object, so it has to outlive the binding that uses it; the
// tests declare it before the binding for that reason.
class FakeNavigation : public view::navigation::NavigationTarget {
 public:
  view::ViewTransform& Transform() override { return transform; }
  view::ViewHistory& History() override { return history; }
  void InvalidateView() override {}
  view::ViewTransform transform;
  view::ViewHistory history;
};

TEST(HideLineWindow, ABoxThroughTheProgressWindowGivesItsVisibleEdges) {
  ui::InstallQtDialogs();
  RegisterCameraCommands();
  command::testing::CommandHarness h;
  platform::SetAppProfile(&h.profile());
  h.app().CreateCommands();
  h.view().projection = view::kAxonometric;
  FakeNavigation nav;
  view::navigation::ScopedNavigationBinding binding(&h.view(), &nav);
  nav.transform.SetScreenRect(0, 0, 400, 300);
  nav.transform.m_nProjection = view::kAxonometric;
  nav.transform.m_nAxonometricKind = 2;
  const view::Box3 e{0, 0, 0, 5000, 3000, 9000};
  nav.transform.FitCameraToExtents(e);
  nav.transform.SetupProjection(e);
  nav.transform.ZoomExtents3D(e);
  // The lines found by the run land in the harness's second drawing, which keeps them apart from
  // the faces in the first. The lambda refers to h, so the opener is cleared before h goes out of
  // scope.
  SetNewDrawingOpener([&h] { return &h.other_doc(); });
  const double sx = 5000, sy = 3000, z = 9000;
  // The corners of each face run counterclockwise as seen from outside the box. The bottom, for
  // example, goes first along +y and then along +x, which gives a normal pointing to -z.
  const double faces[6][4][3] = {
      {{0, 0, 0}, {0, sy, 0}, {sx, sy, 0}, {sx, 0, 0}},  {{0, 0, z}, {sx, 0, z}, {sx, sy, z}, {0, sy, z}},
      {{0, 0, 0}, {sx, 0, 0}, {sx, 0, z}, {0, 0, z}},    {{0, sy, 0}, {0, sy, z}, {sx, sy, z}, {sx, sy, 0}},
      {{0, 0, 0}, {0, 0, z}, {0, sy, z}, {0, sy, 0}},    {{sx, 0, 0}, {sx, sy, 0}, {sx, sy, z}, {sx, 0, z}}};
  for (const auto& f : faces) {
    double xs[5], ys[5], zs[5];
    // Five points are written for four corners: k = 4 wraps round to corner 0, so the loop ends
    // where it began.
    for (int k = 0; k < 5; ++k) {
      xs[k] = f[k % 4][0];
      ys[k] = f[k % 4][1];
      zs[k] = f[k % 4][2];
    }
    ASSERT_GE(h.doc().Add3DPolyline(5, xs, ys, zs, 1), 0);
  }
  ASSERT_TRUE(h.app().OnMenuCommand(CHideline::kCommandId));
  h.RunUntilIdle();
  ASSERT_NE(dynamic_cast<CHideLineDlg*>(h.app().CurrentOptionDialog()), nullptr);
  h.DialogOk();
  int lines = 0;
  for (int i = 0; i < h.other_doc().used_count(); ++i)
    if (h.other_doc().RecordAt(i)->type() == geometry::OBJ_LINE) ++lines;
  // A box has 12 edges. Seen towards a corner, the 3 that meet at the far corner are hidden, which
  // leaves 9. Neighbouring faces share their edges, so 9 also means that a shared edge is written
  // once, not once per face.
  EXPECT_EQ(lines, 9);
  SetNewDrawingOpener(nullptr);
  platform::SetAppProfile(nullptr);
}

// The progress window on screen, found by its caption.
QWidget* ProgressWindow() {
  // Qt also lists top-level widgets that are hidden, hence the visibility test. A null result is
  // meaningful: the test below uses it to show that the window has gone after the run.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().toStdString() == CHideLineProgressDlg::Template().caption)
      return w;
  return nullptr;
}

// The progress window takes all input while the engine works, and Q or
// Escape typed then stops the run: nothing is written and nothing is said. The engine here only waits to be stopped
// (or gives up after a while, which fails the test).
TEST(HideLineWindow, TheRunHoldsTheProgramAndQOrEscapeStopsIt) {
  ui::InstallQtDialogs();
  command::testing::CommandHarness h;
  platform::SetAppProfile(&h.profile());
  int slot = 0;
  while (slot < kCommandSlots && CommandSlotKeyword(slot) != "HIDE") ++slot;
  // The pointer to the command is kept so that its engine can be replaced for each key. The
  // drawing stays empty, because the replacement never looks at its input.
  auto* cmd = h.Put<CHideline>(slot);
  h.view().projection = view::kAxonometric;
  FakeNavigation nav;
  view::navigation::ScopedNavigationBinding binding(&h.view(), &nav);
  nav.transform.SetScreenRect(0, 0, 400, 300);
  nav.transform.m_nProjection = view::kAxonometric;
  const view::Box3 e{0, 0, 0, 1, 1, 1};
  nav.transform.FitCameraToExtents(e);
  nav.transform.SetupProjection(e);
  nav.transform.ZoomExtents3D(e);
  int opened = 0;
  SetNewDrawingOpener([&] {
    ++opened;
    return &h.other_doc();
  });
  // Both keys go through the same command object, so the second pass also shows that a stopped run
  // leaves the command ready to start again.
  for (Qt::Key key : {Qt::Key_Q, Qt::Key_Escape}) {
    bool stopped = false;
    cmd->engine = [&](const HiddenLineInput&, const HiddenLineControl& control,
                      PerspectiveList* out) {
      // At most 1000 waits of 5 ms, so at least five seconds pass before it gives up. In that case
      // stopped stays false and the check after DialogOk() fails instead of the test hanging.
      for (int i = 0; i < 1000 && !control.cancel->load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      stopped = control.cancel->load();
      out->clear();
      return stopped ? 1 : 0;
    };
    // The timer is set before the command starts because DialogOk() comes back only after the run,
    // so the key has to arrive from the event loop meanwhile. A failed ASSERT in here leaves only
    // the lambda; the run then ends by the engine's time limit.
    QTimer::singleShot(50, [key] {
      QWidget* window = ProgressWindow();
      ASSERT_NE(window, nullptr);
      ASSERT_NE(window->windowHandle(), nullptr);
      // The rest of the program waits for it.
      EXPECT_EQ(QApplication::activeModalWidget(), window);
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // The event goes to the native window rather than to a child widget, so Qt passes it on to
      // the right widget itself, as it does with typed keys. sendEvent() delivers before it
      // returns, so the event can live on the stack.
      QCoreApplication::sendEvent(window->windowHandle(), &press);
    });
    ASSERT_TRUE(h.app().OnMenuCommand(CHideline::kCommandId));
    h.RunUntilIdle();
    ASSERT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
    h.DialogOk();
    EXPECT_TRUE(stopped) << "key " << key;
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(h.user().messages.empty());
    EXPECT_EQ(ProgressWindow(), nullptr);
  }
  SetNewDrawingOpener(nullptr);
  platform::SetAppProfile(nullptr);
}

}  // namespace
}  // namespace display3d
