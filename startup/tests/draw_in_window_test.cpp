// The first drawing commands through the real window: the command line,
// the menu, the drawing view's mouse input, the document and undo.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "app/qt/status_panes_bar.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/annotation/arrow_command.h"
#include "commands/annotation/dimension_command.h"
#include "commands/annotation/leader_command.h"
#include "document/dimensions.h"
#include "commands/annotation/qt/annotation_widgets.h"
#include "commands/arch/arch_commands.h"
#include "commands/model3d/change_2d_command.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/divide_command.h"
#include "commands/edit/duplicate_dialog.h"
#include "commands/model3d/copy3d_command.h"
#include "commands/model3d/cube_command.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/move3d_command.h"
#include "commands/arch/door_dialog.h"
#include "commands/arch/floor_command.h"
#include "commands/arch/qt/arch_dialog_widgets.h"
#include "commands/arch/slide_door_dialog.h"
#include "commands/arch/stair_dialog.h"
#include "commands/arch/wall_dialog.h"
#include "commands/draw/bezier_command.h"
#include "commands/draw/bezier_dialog.h"
#include "commands/draw/box_dialogs.h"
#include "commands/draw/option_dialog.h"
#include "commands/draw/polygonal_dialogs.h"
#include "commands/draw/break_line_dialog.h"
#include "commands/draw/circle_dialogs.h"
#include "commands/draw/draw_commands.h"
#include "commands/draw/qt/draw_dialog_widgets.h"
#include "commands/edit/chamfer_dialog.h"
#include "commands/edit/trim_command.h"
#include "commands/edit/change_arc_command.h"
#include "commands/edit/copy_dialog.h"
#include "commands/edit/edit_commands.h"
#include "commands/edit/make_polyline_dialog.h"
#include "commands/edit/offset_dialog.h"
#include "commands/edit/pedit_command.h"
#include "commands/edit/duplicate_dialog.h"
#include "commands/edit/qt/edit_dialog_widgets.h"
#include "commands/edit/rotate_command.h"
#include "commands/edit/scale_command.h"
#include "commands/edit/stretch_command.h"
#include "commands/edit/tweezers_command.h"
#include "commands/text/numeric_text_command.h"
#include "commands/text/numeric_text_dialog.h"
#include "commands/text/qt/text_command_widgets.h"
#include "commands/text/style_commands.h"
#include "commands/text/text_change_command.h"
#include "commands/text/text_command.h"
#include "commands/text/text_edit_command.h"
#include "commands/text/text_count_command.h"
#include "commands/text/text_replace_command.h"
#include "commands/text/text_to_lines_command.h"
#include "text/text_string.h"
#include "commands/text/text_entry_dialog.h"
#include "geometry/vector_font/vector_font.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "geometry/primitive_record.h"
#include "geometry/curve_polyline.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/dialogs/qt/text_dialog_widgets.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/style_record.h"
#include "ui/qt/dialog_widget.h"
#include "view/input/input_tracker.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

namespace f = geometry::fields;

// Base fixture for tests that drive commands through a real main frame, and the parent of the edit
// and text fixtures further down. Tests send keys, clicks and menu commands to the windows, then
// read the records back from the document. Expected coordinates come from ScreenToWorld of the
// clicked pixels, so a test does not depend on the scale the view opened with.
class DrawInWindowTest : public ::testing::Test {
 protected:
  // The draw, arch and model3d commands are registered before CreateCommands runs. Derived
  // fixtures register more commands after this constructor has finished, so they have to call
  // CreateCommands again. SnapMode is set to 0 because the tests compare clicked points with
  // ScreenToWorld to within 1e-6; a point pulled to a neighbouring object would fail them.
  DrawInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    commands::draw::RegisterDrawCommands();
    commands::arch::RegisterArchCommands();
    commands::model3d::RegisterModel3dCommands();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
  }
  // This body runs before the harness member is destroyed, so the views and the global profile
  // pointer, which both refer to the harness, are withdrawn while it still exists.
  ~DrawInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }

  // A new drawing in a shown frame; its view is the active command view.
  view::DrawingView* Open(CMainFrame& frame) { return OpenNewDrawingWindow(frame); }

  // `text` is the character that goes with the key code. Callers pass "\r" for Return and
  // character 27 for Escape, while Tab is sent without one.
  static void Key(QWidget* w, int key, const QString& text = QString()) { KeyInWidget(w, key, text); }
  static void Type(QWidget* w, const std::string& text) { TypeInWidget(w, text); }
  // A hover and not a drag: both button arguments are NoButton. sendEvent delivers the event
  // before it returns, and processEvents then runs what the handler posted, such as repaints.
  static void Move(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QCoreApplication::processEvents();
  }
  static void Click(QWidget* w, QPoint at) { ClickInWidget(w, at); }
  // The window of a tabbed dialog's page, or null when it is not shown.
  static ui::DialogWidget* PageWidget(ui::DialogWidget* dialog, const ui::DialogModel* page) {
    // A page's window is a descendant of the dialog's window, and one dialog can have several.
    // They are told apart by the address of the model they show, so `page` has to be the very
    // object the dialog owns and not a copy.
    for (ui::DialogWidget* w : dialog->findChildren<ui::DialogWidget*>())
      if (&w->model() == page) return w;
    return nullptr;
  }

  // The live lines of the drawing, as (x1, y1, x2, y2).
  static std::vector<std::vector<double>> Lines(document::COrvaneDoc& doc) {
    std::vector<std::vector<double>> lines;
    // A primitive can take several records, so the walk goes from head to head by nrec: a polyline
    // of 5 records at index 2 sends i to 7. Stepping by one would read its segments as separate
    // lines. For the same reason lines inside a package or polyline are not in the result. A count
    // of 0 or less is taken as 1, or the loop would stand still, and EMARK ends the walk early.
    for (int i = 0; i < doc.used_count();) {
      const geometry::PrimitiveRecord* r = doc.RecordAt(i);
      if (r->type() == geometry::EMARK) break;
      if (r->type() == geometry::OBJ_LINE && geometry::IsLive(*r))
        lines.push_back({Get(r, f::line::x1), Get(r, f::line::y1), Get(r, f::line::x2),
                         Get(r, f::line::y2)});
      i += r->nrec() > 0 ? r->nrec() : 1;
    }
    return lines;
  }
  // The live primitives of one type in the drawing, in record order.
  static std::vector<const geometry::PrimitiveRecord*> Live(document::COrvaneDoc& doc, int type) {
    // Uses the same head-to-head walk as Lines, but returns pointers into the document's own
    // records. They are good for reading until the drawing changes; after a command or an Undo the
    // tests call this again instead of keeping the old pointers.
    std::vector<const geometry::PrimitiveRecord*> found;
    for (int i = 0; i < doc.used_count();) {
      const geometry::PrimitiveRecord* r = doc.RecordAt(i);
      if (r->type() == geometry::EMARK) break;
      if (r->type() == type && geometry::IsLive(*r)) found.push_back(r);
      i += r->nrec() > 0 ? r->nrec() : 1;
    }
    return found;
  }
  static std::vector<const geometry::PrimitiveRecord*> Texts(document::COrvaneDoc& doc) {
    return Live(doc, geometry::OBJ_TEXT);
  }

  // A second drawing in a window of its own, its first picture drawn; the
  // first drawing's window is the active one again. Null when it failed.
  static view::DrawingView* OpenSecondDrawing(CMainFrame& frame) {
    frame.NewDocument();
    // NewDocument may leave work for later passes of the event loop, so the window list is read
    // after twenty of them.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const QList<QMdiSubWindow*> windows = frame.mdi_area()->subWindowList();
    if (windows.size() != 2) return nullptr;
    // subWindowList gives creation order by default, so back() is the newest window and front()
    // the first drawing's. The size check above makes sure that these are two different windows.
    auto* second = qobject_cast<view::DrawingView*>(windows.back()->widget());
    if (!second) return nullptr;
    // Waits for the new view's drawing pass to end. The count bounds the wait: a pass that does
    // not end lets the test go on after 2000 rounds and does not hang it.
    for (int i = 0; i < 2000 && second->IsPassRunning(); ++i) QCoreApplication::processEvents();
    frame.mdi_area()->setActiveSubWindow(windows.front());
    QCoreApplication::processEvents();
    // The timer handler is called directly, so the test need not wait for a timer to fire after
    // the switch of windows. The copy and text tests then assert that the first view is the active
    // command view.
    frame.OnTimer();
    return second;
  }
  // The second drawing's window comes to the front with the focus in its
  // view, which becomes the active view.
  static void ActivateSecondDrawing(CMainFrame& frame, view::DrawingView* second) {
    // back() is the second drawing's window as long as no third one has been opened. The window is
    // activated before its view gets the focus, and the timer handler runs last, when both changes
    // have been processed.
    frame.mdi_area()->setActiveSubWindow(frame.mdi_area()->subWindowList().back());
    second->setFocus();
    QCoreApplication::processEvents();
    frame.OnTimer();
  }

  command::testing::CommandHarness harness;
};

// Follows LINE through its whole life: started by its typed name, fed with two clicks and one
// typed point, left with Escape, then undone and redone. Each segment is expected to be an undo
// step of its own, so one Undo leaves the first line standing.
TEST_F(DrawInWindowTest, LineFromTheCommandLineWithClicksTypedPointsEscapeAndUndo) {
  // With IdleSel 0 the idle state draws lines itself, as the next test shows, so this test sets 1
  // before the command is started.
  harness.app().settings.IdleSel = 1;
  harness.app().settings.PolylineMode = 1;  // continuous lines
  // The command popup window, over the main window, would lie over the
  // points the band is followed to.
  harness.profile().WriteInt("ToolBar", "NoPopup", 1);
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(harness.app().ActiveCommandView(), &view->input());
  document::COrvaneDoc& doc = *view->input().Document();

  Type(view, "LINE");
  Key(view, Qt::Key_Return, QStringLiteral("\r"));
  const QPoint a(100, 120), b(300, 220);
  Click(view, a);
  // After a move the band runs from the first point to the cursor.
  Move(view, b);
  // The band lives in the tracker's overlay, not in the document. It has to be there after the
  // move and before the second click, when the drawing does not yet hold the line.
  EXPECT_FALSE(view->input().tracker().overlay().lines.empty());
  Click(view, b);
  // The expected ends go through the view's own conversion from pixels. Fixed world numbers would
  // tie the test to one window size and scale.
  const command::Point2d wa = view->input().ScreenToWorld(a.x(), a.y());
  const command::Point2d wb = view->input().ScreenToWorld(b.x(), b.y());
  auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][0], wa.x, 1e-6);
  EXPECT_NEAR(lines[0][1], wa.y, 1e-6);
  EXPECT_NEAR(lines[0][2], wb.x, 1e-6);
  EXPECT_NEAR(lines[0][3], wb.y, 1e-6);

  // A point typed on the command line answers the step like a click: a
  // distance from the last point, in entered units times the coordinate
  // divisor.
  Type(view, "100,0");
  Key(view, Qt::Key_Return, QStringLiteral("\r"));
  lines = Lines(doc);
  ASSERT_EQ(lines.size(), 2u);
  const double scale = document::CoordinateDivisor(doc);
  EXPECT_NEAR(lines[1][0], wb.x, 1e-6);
  // The end of the first segment is the start of the second. With a divisor of 1 and b at (50,
  // 20), typing "100,0" has to give a line from (50, 20) to (150, 20); with a divisor of 10 it
  // would end at (1050, 20).
  EXPECT_NEAR(lines[1][2], wb.x + 100 * scale, 1e-6);
  EXPECT_NEAR(lines[1][3], wb.y, 1e-6);

  // Escape steps back, a second one ends the command.
  const QString escape(QChar(27));
  Key(view, Qt::Key_Escape, escape);
  // Checked between the two Escapes, so that a command which ended at the first one is told apart
  // from one that stepped back.
  EXPECT_NE(harness.app().CurrentCommand(), nullptr);
  Key(view, Qt::Key_Escape, escape);
  EXPECT_EQ(harness.app().CurrentCommand(), nullptr);

  // Undo and Redo from the Edit menu take the last segment away and back.
  frame.DispatchCommand(57643);
  QCoreApplication::processEvents();
  EXPECT_EQ(Lines(doc).size(), 1u);
  frame.DispatchCommand(57644);
  QCoreApplication::processEvents();
  EXPECT_EQ(Lines(doc).size(), 2u);
}

// Starts the same menu item twice under the two values of IdleSel. The setting is changed on the
// running application, so the item has to look at it when it is dispatched and not when the menu
// is built.
TEST_F(DrawInWindowTest, LineFromTheMenuWaitsForIdleSelection) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  // The recorder is declared before the scope object that refers to it. Locals are destroyed in
  // reverse order, so the scope ends while the recorder still exists.
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  // With "IdleSel" 0 the idle state draws lines itself: the menu item beeps.
  harness.app().settings.IdleSel = 0;
  frame.DispatchCommand(32785);
  QCoreApplication::processEvents();
  EXPECT_FALSE(user.beeps.empty());
  // The beep alone would not show that the item was refused; there must also be no command left
  // running.
  EXPECT_EQ(harness.app().CurrentCommand(), nullptr);
  // With 1 the menu item starts the command, and two clicks draw a line.
  harness.app().settings.IdleSel = 1;
  frame.DispatchCommand(32785);
  QCoreApplication::processEvents();
  Click(view, QPoint(50, 50));
  Click(view, QPoint(150, 60));
  EXPECT_EQ(Lines(doc).size(), 1u);
}

// Ids are the dialog's control numbers. In these tests 1 confirms a dialog and 2 cancels it.
void Press(ui::DialogWidget* dialog, int id) { PressDialogButton(dialog, id); }

// Goes through two dialogs in a row: the chooser of the circle type, then the dialog for a fixed
// radius, and at last a click for the centre. The Qt dialogs and the draw widgets are installed
// before the item is dispatched, because ShownDialog looks for real windows.
TEST_F(DrawInWindowTest, CircleThroughTheChooserTheFixedRadiusDialogAndAClick) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  frame.DispatchCommand(32786);
  // The dialog is looked up after a few passes of the event loop, which gives posted show and
  // layout events time to be handled. The same loop follows the start of most commands in this
  // file.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* chooser = ShownDialog(commands::draw::CCircleTypeDlg::kTemplateId);
  ASSERT_NE(chooser, nullptr);
  Press(chooser, commands::draw::CCircleTypeDlg::kFixed);
  // Choosing a type closes the chooser by itself; no OK is pressed between the two dialogs.
  EXPECT_EQ(ShownDialog(commands::draw::CCircleTypeDlg::kTemplateId), nullptr);

  ui::DialogWidget* fixed = ShownDialog(commands::draw::CCircleDlg::kTemplateId);
  ASSERT_NE(fixed, nullptr);
  EXPECT_NE(fixed->ControlWidget(commands::draw::CCircleDlg::kOrigin), nullptr);
  // The radius is set on the dialog's model and not typed into the widget, so this step does not
  // depend on which control has the focus.
  fixed->model().UserSetText(commands::draw::CCircleDlg::kRadius, "10");
  Press(fixed, 1);
  EXPECT_EQ(ShownDialog(commands::draw::CCircleDlg::kTemplateId), nullptr);

  const QPoint at(200, 150);
  // The window system gives the focus back to the frame's view when the
  // dialog window goes; offscreen that is done here.
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, at);
  const command::Point2d w = view->input().ScreenToWorld(at.x(), at.y());
  // Counts the circles and does not stop at the first, so a click that placed two would fail. The
  // radius is held to 1e-9 because it is the typed 10 as it stands, while the centre went through
  // the pixel conversion and gets 1e-6.
  int circles = 0;
  for (int i = 0; i < doc.used_count();) {
    const geometry::PrimitiveRecord* r = doc.RecordAt(i);
    if (r->type() == geometry::EMARK) break;
    if (r->type() == geometry::OBJ_CIRCLE && geometry::IsLive(*r)) {
      ++circles;
      EXPECT_NEAR(Get(r, f::circle::x), w.x, 1e-6);
      EXPECT_NEAR(Get(r, f::circle::y), w.y, 1e-6);
      EXPECT_NEAR(Get(r, f::circle::r), 10, 1e-9);
    }
    i += r->nrec() > 0 ? r->nrec() : 1;
  }
  EXPECT_EQ(circles, 1);
}

// Checks that one dialog window follows its two layouts: figure buttons that appear and vanish, a
// height that grows and comes back, and a picked figure that the model, the button and its picture
// agree on.
TEST_F(DrawInWindowTest, BoxDialogFigureButtonsAndTheShortLayoutsHeight) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  CMainFrame frame(&harness.app());
  ASSERT_NE(Open(frame), nullptr);
  // Written before the item is dispatched, so the value is in the profile when the dialog opens.
  harness.profile().WriteInt("Box", "bSpecial", 1);

  using commands::draw::CBoxTwoPointDlg;
  frame.DispatchCommand(32791);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(CBoxTwoPointDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  auto& model = static_cast<CBoxTwoPointDlg&>(dialog->model());
  auto* figure3 = qobject_cast<QAbstractButton*>(dialog->ControlWidget(model.figure_button(3)));
  ASSERT_NE(figure3, nullptr);
  // isVisibleTo asks whether the button would show if the dialog did, so the answer does not
  // depend on the state of the dialog's own window. isVisible would mix the two.
  EXPECT_FALSE(figure3->isVisibleTo(dialog));
  // Kept as the reference for both changes below: the full layout has to be higher than this, and
  // the way back has to end on the same number of pixels, with no rest of the larger layout.
  const int short_height = dialog->height();

  // The full layout shows the figures and makes room for them.
  Press(dialog, CBoxTwoPointDlg::kLayout);
  EXPECT_TRUE(figure3->isVisibleTo(dialog));
  EXPECT_GT(dialog->height(), short_height);
  figure3->click();
  QCoreApplication::processEvents();
  // The click went to the Qt button, so the three checks cover the way inwards and back: the model
  // has stored figure 3, the button stays down, and the picture that the model draws is in its
  // pressed state.
  EXPECT_EQ(model.pushed_figure(), 3);
  EXPECT_TRUE(figure3->isChecked());
  EXPECT_EQ(model.figure_picture(3).m_bDown, 1);

  // The short layout again: the window is cut back to its height.
  Press(dialog, CBoxTwoPointDlg::kLayout);
  EXPECT_FALSE(figure3->isVisibleTo(dialog));
  EXPECT_EQ(dialog->height(), short_height);
  Press(dialog, 2);
}

// Confirms the wall dialog without changing its values and draws one wall with two clicks. Both
// edges have to come and go together, so a single Undo leaves an empty drawing.
TEST_F(DrawInWindowTest, WallFromTheMenuDrawsTwoEdgesAsOneUndoStep) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  frame.DispatchCommand(32796);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::arch::CWLineDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(commands::arch::CWLineDlg::kTemplateId), nullptr);

  // A closed dialog does not hand the focus back by itself offscreen. Without these two calls the
  // next click could be used up on activating the window and not reach the command as a point.
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  const QPoint a(100, 150), b(300, 150);
  Click(view, a);
  Click(view, b);
  const auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 2u);
  // Two edges along the centre line, 200 apart in entered units.
  const double apart = 200 * commands::draw::UnitRatio(&doc);
  // The sign of the difference depends on which edge is stored first, so just the distance is
  // compared. With a unit ratio of 1 and the centre line at y = 500, edges at 400 and 600 give
  // 200.
  EXPECT_NEAR(std::fabs(lines[1][1] - lines[0][1]), apart, 1e-6);
  EXPECT_NEAR(lines[0][1], lines[0][3], 1e-6);
  frame.DispatchCommand(57643);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Lines(doc).empty());
}

// Starts a wall in the middle of an existing line with the envelope option ticked. The line has to
// open between the wall's two edges, and one Undo has to take the wall away and close the line
// again.
TEST_F(DrawInWindowTest, WallWithTheEnvelopeOpensTheLineItStartsOn) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const QPoint middle(200, 150), outwards(200, 50);
  const command::Point2d m = view->input().ScreenToWorld(middle.x(), middle.y());
  // Half of the wall's width of 200. The line reaches ten such halves to either side of the start
  // point, so both cuts fall well inside it and leave two real pieces.
  const double half = 100 * commands::draw::UnitRatio(&doc);
  doc.AddLine(m.x - 10 * half, m.y, m.x + 10 * half, m.y, 0, 0);

  frame.DispatchCommand(32796);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::arch::CWLineDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  dialog->model().UserSetChecked(commands::arch::CWLineDlg::kEnvelope, true);
  Press(dialog, 1);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, middle);
  Click(view, outwards);
  auto lines = Lines(doc);
  // Two pieces of the old line come first in record order, followed by the wall's two edges. The
  // indices used below depend on that order.
  ASSERT_EQ(lines.size(), 4u);
  // The line's two pieces end on the edges.
  EXPECT_NEAR(lines[0][2], m.x - half, 1e-6);
  // With a unit ratio of 1 and m.x = 0 the line from -1000 to 1000 becomes one piece from -1000 to
  // -100 and one from 100 to 1000; the gap is as wide as the wall.
  EXPECT_NEAR(lines[1][0], m.x + half, 1e-6);
  frame.DispatchCommand(57643);
  QCoreApplication::processEvents();
  lines = Lines(doc);
  // Undo must give back one line with its old ends. Two pieces that merely touched would also look
  // right on the screen but fail the count.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][0], m.x - 10 * half, 1e-6);
  EXPECT_NEAR(lines[0][2], m.x + 10 * half, 1e-6);
}

// Places a door in a wall made of two parallel face lines. The dialog is a paged one, so the test
// goes through the shown page, then clicks the first face, the second face and the side, and
// checks the cut faces, the added lines and the Undo.
TEST_F(DrawInWindowTest, DoorFromTheMenuCutsTheWallBetweenItsJambs) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  commands::arch::InstallArchDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  // Two face lines through the points of rows 150 and 120.
  const QPoint face1(200, 150), face2(200, 120), side(230, 90);
  const command::Point2d a = view->input().ScreenToWorld(face1.x(), face1.y());
  const command::Point2d b = view->input().ScreenToWorld(face2.x(), face2.y());
  // Twenty door widths to either side, so that the opening lies inside both faces at the click and
  // each face leaves two pieces.
  const double reach = 20 * 800 * commands::draw::UnitRatio(&doc);
  doc.AddLine(a.x - reach, a.y, a.x + reach, a.y, 0, 0);
  doc.AddLine(b.x - reach, b.y, b.x + reach, b.y, 0, 0);

  frame.DispatchCommand(32803);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::arch::CDoorDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  // The dialog's model is asked for its paged interface first. The page's own model is then used
  // for the settings, and PageWidget finds the window that belongs to it.
  auto* paged = dynamic_cast<ui::PagedDialog*>(&dialog->model());
  ASSERT_NE(paged, nullptr);
  ASSERT_NE(paged->ShownPage(), nullptr);
  // The page shows in the window, with the kind's picture buttons.
  ui::DialogWidget* page_widget = PageWidget(dialog, paged->ShownPage());
  ASSERT_NE(page_widget, nullptr);
  EXPECT_NE(qobject_cast<QAbstractButton*>(
                page_widget->ControlWidget(commands::arch::CDoorSizePage::kKindFirst)),
            nullptr);
  // The close option adds the two jamb lines that are part of the expected count below, so it is
  // ticked here and not left to what the profile holds.
  paged->ShownPage()->UserSetChecked(commands::arch::CDoorSizePage::kClose, true);
  Press(dialog, 1);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, face1);
  Click(view, face2);
  Click(view, side);
  // Four face pieces, the leaf and the two jamb lines; the swing arc.
  const auto lines = Lines(doc);
  // 4 + 1 + 2 lines. The swing arc is a primitive of another type, which Lines does not collect.
  ASSERT_EQ(lines.size(), 7u);
  const double r = 400 * commands::draw::UnitRatio(&doc);
  EXPECT_NEAR(lines[0][2], a.x - r, 1e-6);
  // The opening is centred on the first click. With a unit ratio of 1 and a.x = 0 the first face
  // ends at -400 and starts again at 400, a gap of 800.
  EXPECT_NEAR(lines[1][0], a.x + r, 1e-6);
  frame.DispatchCommand(57643);
  QCoreApplication::processEvents();
  EXPECT_EQ(Lines(doc).size(), 2u);
}

// The sliding counterpart of the door test. The kind is chosen with the picture button on the
// page's window, so the click has to travel from the Qt button to the page's model before OK is
// pressed.
TEST_F(DrawInWindowTest, SlidingDoorFromTheMenuCutsTheWallAroundItsPanels) {
  using commands::arch::CSlideDoorSizePage;
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  commands::arch::InstallArchDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const QPoint face1(200, 150), face2(200, 120), side(230, 90);
  const command::Point2d a = view->input().ScreenToWorld(face1.x(), face1.y());
  const command::Point2d b = view->input().ScreenToWorld(face2.x(), face2.y());
  const double reach = 20 * 900 * commands::draw::UnitRatio(&doc);
  doc.AddLine(a.x - reach, a.y, a.x + reach, a.y, 0, 0);
  doc.AddLine(b.x - reach, b.y, b.x + reach, b.y, 0, 0);

  frame.DispatchCommand(32804);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::arch::CSlideDoorDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  auto* paged = dynamic_cast<ui::PagedDialog*>(&dialog->model());
  ASSERT_NE(paged, nullptr);
  // The page is cast to its own class, because its kind and its figure buttons are not part of the
  // general page interface.
  auto* page = dynamic_cast<CSlideDoorSizePage*>(paged->ShownPage());
  ASSERT_NE(page, nullptr);
  // The kind's picture button on the page: two panels.
  ui::DialogWidget* page_widget = PageWidget(dialog, page);
  ASSERT_NE(page_widget, nullptr);
  auto* two = qobject_cast<QAbstractButton*>(
      page_widget->ControlWidget(page->figure_button(commands::arch::kSlideTwo)));
  ASSERT_NE(two, nullptr);
  two->click();
  QCoreApplication::processEvents();
  // The model's kind and the pressed picture are both checked before OK, so that a lost button
  // click shows up here and not as a wrong count of lines later.
  EXPECT_EQ(page->kind(), commands::arch::kSlideTwo);
  EXPECT_TRUE(page->figure_picture(commands::arch::kSlideTwo).m_bDown);
  page->UserSetChecked(CSlideDoorSizePage::kClose, true);
  Press(dialog, 1);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, face1);
  Click(view, face2);
  Click(view, side);
  // Four face pieces, the two panels and the two rebuilt jamb lines.
  const auto lines = Lines(doc);
  // 4 + 2 + 2 lines, one more than for the swing door, since there are two panels in place of one
  // leaf and no arc.
  ASSERT_EQ(lines.size(), 8u);
  const double r = 450 * commands::draw::UnitRatio(&doc);
  EXPECT_NEAR(lines[0][2], a.x - r, 1e-6);
  // Half of the width of 900 lies to either side of the clicked point: with a ratio of 1 and a.x =
  // 0 the face is open from -450 to 450.
  EXPECT_NEAR(lines[1][0], a.x + r, 1e-6);
  // Indices 4 and 5 are the panels, stored after the four face pieces. Equal y at both ends means
  // that they run along the wall and not across it.
  for (int i : {4, 5}) EXPECT_NEAR(lines[i][1], lines[i][3], 1e-6) << "a panel along the wall";
  frame.DispatchCommand(57643);
  QCoreApplication::processEvents();
  // One Undo takes the panels and jambs away and also joins the four face pieces into the two
  // lines of before.
  EXPECT_EQ(Lines(doc).size(), 2u);
}

// CUBE from "作図(&D)/直方体(&R)..." with the 3D menus on: OK and one click
// add one solid package of 31 records; Undo takes it back.
TEST_F(DrawInWindowTest, CubeFromTheMenuAddsOneSolidAndUndoRemovesIt) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  // The 3D setting is made before the frame is constructed, so it is in force when the frame
  // builds its menus and the item is looked up.
  harness.app().settings.nUse3d = 2;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  QAction* item = frame.ActionForId(33088);
  ASSERT_NE(item, nullptr);
  // The text ties the number to the item a user sees. If the ids and the menu drift apart, the
  // test stops matching here, before another command is started by mistake.
  EXPECT_EQ(item->text().toStdString(), "直方体(&R)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::model3d::CCube::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, QPoint(200, 200));
  // Live steps over the package by its record count, so the solid's faces and edges are not met on
  // the way and one cube gives one entry.
  const auto solids = Live(doc, geometry::OBJ_PACKAGE);
  ASSERT_EQ(solids.size(), 1u);
  EXPECT_EQ(solids[0]->nrec(), 31);
  EXPECT_EQ(solids[0]->bytes[17], 3);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Live(doc, geometry::OBJ_PACKAGE).empty());
}

// C3DTO2D from "線分操作(&M)/２次元変換(&2)..." with a 3D line selected: OK
// and a confirming click give one 2D line at the line's start z; Undo gives
// the 3D line back.
TEST_F(DrawInWindowTest, Change2DFromTheMenuFlattensTheSelectedLine) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  harness.app().settings.nUse3d = 2;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const int source = doc.Add3DLine(0, 0, 120, 1000, 500, 300);
  // The line is selected directly in the document instead of with a click, because the command
  // works on a selection made before it starts. CountSelected follows the change of the flag.
  doc.SetPrimitiveFlags(source, geometry::kFlagSelected, 1);
  doc.CountSelected();

  QAction* item = frame.ActionForId(33175);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "２次元変換(&2)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::model3d::Change2DDialog::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  // The position of this click does not matter to the result: the test expects the line at its own
  // place, and the click just confirms.
  Click(view, QPoint(200, 200));
  const auto lines = Live(doc, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  // The two ends lie at z 120 and 300. The flat line keeps the first of them as its height, not
  // the second and not the mean of 210.
  EXPECT_EQ(Get(lines[0], geometry::fields::line::h), 120.0);
  // The 3D line is replaced and not copied. After the Undo both directions are checked: the flat
  // line is gone and the 3D line is there again.
  EXPECT_TRUE(Live(doc, geometry::OBJ_3DLINE).empty());
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Live(doc, geometry::OBJ_LINE).empty());
  EXPECT_EQ(Live(doc, geometry::OBJ_3DLINE).size(), 1u);
}

// Runs the stair wizard from its first page to the end with the given values, then places the
// stair with two clicks. The result is judged by the layers it uses, not by the number of its
// lines.
TEST_F(DrawInWindowTest, StairFromTheMenuDrawsOnItsThreeLayers) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  commands::arch::InstallArchDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  frame.DispatchCommand(33042);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::arch::CStairWizDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  auto& wizard = static_cast<commands::arch::CStairWizDlg&>(dialog->model());
  // The wizard opens on page 1, so two presses lead to page 3. On that last page the same button
  // id finishes the wizard, which is why it is pressed a third time below.
  Press(dialog, commands::arch::CStairWizDlg::kNext);
  Press(dialog, commands::arch::CStairWizDlg::kNext);
  ASSERT_EQ(wizard.page(), 3);
  Press(dialog, commands::arch::CStairWizDlg::kNext);  // "完了"
  QCoreApplication::processEvents();

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, QPoint(100, 200));
  Click(view, QPoint(300, 100));
  // A set drops repeated layers, so the comparison says two things: something lies on layers 1, 2
  // and 3, and nothing lies on another layer.
  std::set<int> layers;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    layers.insert(doc.records()[p.index].layer());
  EXPECT_EQ(layers, (std::set<int>{1, 2, 3}));
  frame.DispatchCommand(57643);  // one undo takes the whole stair back
  QCoreApplication::processEvents();
  EXPECT_TRUE(Lines(doc).empty());
}

// FLOOR from the command line: its dialog, three clicks in the plan
// view, "作図終了" from the popup menu of the right button; the slab is one
// package of 1 + 15 + 8 records, and one undo takes it back.
TEST_F(DrawInWindowTest, FloorFromTheCommandLineThreeClicksAndThePopupMenu) {
  using commands::arch::CFloor;
  using commands::arch::CFloorDlg;
  harness.app().settings.Mode3D = 1;  // the 3D items are live
  ui::InstallQtDialogs();
  commands::arch::InstallArchDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  // The command line knows the item by its typed name "FLOOR3".
  Type(view, "FLOOR3");
  Key(view, Qt::Key_Return, QStringLiteral("\r"));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(CFloorDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  // The slab is described by the dialog's given values; the test adds just the corners.
  Press(dialog, 1);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  // Three corners are enough for a closed outline. The fourth side of the input, the end of the
  // outline, comes from the popup menu and not from a click on the first corner.
  for (QPoint at : {QPoint(100, 300), QPoint(300, 300), QPoint(200, 150)}) Click(view, at);
  EXPECT_EQ(doc.used_count(), 0) << "nothing is stored while the corners come";
  // The answer is set before the right click, because that click opens the menu at once and the
  // test cannot pick an entry while the menu waits. The same order is needed in the Bezier test.
  frame.set_list_menu_answer(CFloor::kMenuFinish);
  ClickInWidget(view, QPoint(400, 400), Qt::RightButton);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

  const auto slabs = Live(doc, geometry::OBJ_PACKAGE);
  ASSERT_EQ(slabs.size(), 1u);
  // 1 + 15 + 8 = 24 records, and all of them belong to one primitive, so they count as one package
  // and go with one Undo.
  EXPECT_EQ(slabs[0]->nrec(), 24);
  EXPECT_EQ(slabs[0]->bytes[17], 3);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Live(doc, geometry::OBJ_PACKAGE).empty());
}

// The stair wizard's window moves the focus on Tab by its map: from the
// colour of page 1 to Next (Back is disabled there).
TEST_F(DrawInWindowTest, StairWizardTabFollowsItsMap) {
  using commands::arch::CStairWizDlg;
  ui::InstallQtDialogs();
  commands::arch::InstallArchDialogWidgets();
  CMainFrame frame(&harness.app());
  ASSERT_NE(Open(frame), nullptr);
  frame.DispatchCommand(33042);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(CStairWizDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  // The focus can move between controls just in the active window, so the dialog is activated
  // before the first setFocus.
  dialog->activateWindow();
  QWidget* colour = dialog->ControlWidget(CStairWizDlg::kColor[0]);
  QWidget* next = dialog->ControlWidget(CStairWizDlg::kNext);
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(next, nullptr);
  // The focus is placed by code and the events are processed before Tab is sent, so that the key
  // really starts from this control.
  colour->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents();
  Key(colour, Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus());
  // A control the map does not name keeps the usual order.
  QWidget* rise = dialog->ControlWidget(CStairWizDlg::kChkRise);
  rise->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents();
  Key(rise, Qt::Key_Tab);
  // Just the map's target is excluded here. Which control Qt's own order picks next is left open,
  // so the test does not break when the layout changes.
  EXPECT_FALSE(next->hasFocus());
  Press(dialog, 2);
}

// Picks a figure in the break line dialog with a real button click, then checks that the number is
// stored and that the controls follow: with figure 3 the length tick box is greyed and the ratio
// field is usable. The dialog is cancelled, so nothing is drawn.
TEST_F(DrawInWindowTest, BreakLineDialogChoosesItsFigureByPictureButtons) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  CMainFrame frame(&harness.app());
  ASSERT_NE(Open(frame), nullptr);

  using commands::draw::CHadanDlg;
  frame.DispatchCommand(32800);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(CHadanDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  auto& model = static_cast<CHadanDlg&>(dialog->model());
  // The id of the picture button is asked from the model, so the test does not repeat how figures
  // are mapped to controls.
  auto* arcs = qobject_cast<QAbstractButton*>(dialog->ControlWidget(model.figure_button(3)));
  ASSERT_NE(arcs, nullptr);
  arcs->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(model.figure, 3);
  EXPECT_TRUE(arcs->isChecked());
  EXPECT_FALSE(dialog->ControlWidget(CHadanDlg::kLengthCheck)->isEnabled());
  EXPECT_TRUE(dialog->ControlWidget(CHadanDlg::kRatio)->isEnabled());
  Press(dialog, 2);
}

// Draws a rectangle from a typed width and height with a single click for its first corner, and
// reads the four sides back as separate lines.
TEST_F(DrawInWindowTest, BoxBySizeThroughItsDialogAndAClick) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  using commands::draw::CBoxFigureDlg;
  frame.DispatchCommand(32795);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(CBoxFigureDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(dialog->ControlWidget(CBoxFigureDlg::kOrigin), nullptr);
  // Width and height differ on purpose: with two equal numbers a swap of x and y would not be
  // noticed.
  dialog->model().UserSetText(CBoxFigureDlg::kSizeX, "20");
  dialog->model().UserSetText(CBoxFigureDlg::kSizeY, "10");
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(CBoxFigureDlg::kTemplateId), nullptr);

  const QPoint at(200, 150);
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, at);
  const command::Point2d w = view->input().ScreenToWorld(at.x(), at.y());
  std::vector<const geometry::PrimitiveRecord*> lines;
  // The head-to-head walk again, kept as record pointers, since the fields are read by name below.
  for (int i = 0; i < doc.used_count();) {
    const geometry::PrimitiveRecord* r = doc.RecordAt(i);
    if (r->type() == geometry::EMARK) break;
    if (r->type() == geometry::OBJ_LINE && geometry::IsLive(*r)) lines.push_back(r);
    i += r->nrec() > 0 ? r->nrec() : 1;
  }
  ASSERT_EQ(lines.size(), 4u);
  // A page without a positive unit ratio is taken as ratio 1. The expected size would otherwise be
  // 0 or negative.
  const double ratio = doc.page_settings().unit_ratio > 0 ? doc.page_settings().unit_ratio : 1;
  EXPECT_NEAR(Get(lines[0], f::line::x1), w.x, 1e-6);
  EXPECT_NEAR(Get(lines[0], f::line::y1), w.y, 1e-6);
  // The first line starts at the clicked corner and the second ends at the opposite one. With the
  // click at (5, 5) and a ratio of 1 that corner is (25, 15).
  EXPECT_NEAR(Get(lines[1], f::line::x2), w.x + 20 * ratio, 1e-6);
  EXPECT_NEAR(Get(lines[1], f::line::y2), w.y + 10 * ratio, 1e-6);
}

// BEZIER from its menu item: the division count in its dialog, two points
// each clicked with its handle, "作図終了" from the popup menu of the right
// button; the curve and its generated polyline go as one undo step.
TEST_F(DrawInWindowTest, BezierFromTheMenuWithHandlesThePopupMenuAndUndo) {
  using commands::draw::CBezier;
  using commands::draw::CBezierDlg;
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  QAction* item = frame.ActionForId(CBezier::kCommandId);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(CBezierDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  // Four divisions give the generated polyline four segments, and the middle of the span falls on
  // a joint between two of them, where the curve can be checked exactly.
  dialog->model().UserSetText(CBezierDlg::kDivide, "4");
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(CBezierDlg::kTemplateId), nullptr);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  const QPoint p0(100, 300), h0(100, 250), p1(300, 300), h1(350, 300);
  // The order of the clicks is point, handle, point, handle; the handle belongs to the point
  // clicked before it.
  for (QPoint at : {p0, h0, p1, h1}) Click(view, at);
  // Nothing is in the drawing while the curve grows.
  EXPECT_EQ(doc.used_count(), 0);
  frame.set_list_menu_answer(CBezier::kMenuFinish);
  ClickInWidget(view, QPoint(400, 400), Qt::RightButton);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

  const auto found = Live(doc, geometry::OBJ_POLYLINE);
  // The curve's defining polyline is stored first and the drawn one after it. Both have the same
  // record type and are told apart by polyid; the shared refno links them.
  ASSERT_EQ(found.size(), 2u);
  const geometry::PrimitiveRecord* curve = found[0];
  const geometry::PrimitiveRecord* generated = found[1];
  EXPECT_EQ(Get(curve, f::polyline::polyid), geometry::kPolyBezier);
  EXPECT_EQ(Get(generated, f::polyline::polyid), geometry::kPolyGenerated);
  EXPECT_EQ(Get(generated, f::polyline::refno), Get(curve, f::polyline::refno));
  // One head record and one record for each of the four segments, so the segments are at generated
  // + 1 to generated + 4, which the reads below depend on.
  ASSERT_EQ(generated->nrec(), 5);  // four divisions of the one span

  auto world = [&](QPoint at) { return view->input().ScreenToWorld(at.x(), at.y()); };
  const command::Point2d a = world(p0), c1 = world(h0), b = world(p1), h = world(h1);
  // The handle clicked at the second point shows the way out of it, while the span before it needs
  // the way in. In pixels, the point (300, 300) with the handle (350, 300) gives the control point
  // (250, 300).
  const command::Point2d c2{2 * b.x - h.x, 2 * b.y - h.y};  // the mirrored handle
  EXPECT_NEAR(Get(generated + 1, f::line::x1), a.x, 1e-6);
  EXPECT_NEAR(Get(generated + 1, f::line::y1), a.y, 1e-6);
  EXPECT_NEAR(Get(generated + 4, f::line::x2), b.x, 1e-6);
  EXPECT_NEAR(Get(generated + 4, f::line::y2), b.y, 1e-6);
  // The middle of the span: (P0 + 3 C1 + 3 C2 + P1) / 8.
  EXPECT_NEAR(Get(generated + 2, f::line::x2), (a.x + 3 * c1.x + 3 * c2.x + b.x) / 8, 1e-6);
  // At half of the span the four cubic weights are 1/8, 3/8, 3/8 and 1/8. Worked in pixels with
  // (100, 300), (100, 250), (250, 300) and (300, 300): x = 1450 / 8 = 181.25 and y = 2250 / 8 =
  // 281.25. The second of four segments ends there.
  EXPECT_NEAR(Get(generated + 2, f::line::y2), (a.y + 3 * c1.y + 3 * c2.y + b.y) / 8, 1e-6);
  EXPECT_NE(harness.app().CurrentCommand(), nullptr);  // a new curve can start

  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Live(doc, geometry::OBJ_POLYLINE).empty());
}

// CIRCLEP with the fixed radius: its dialog's detail part grows and
// shrinks the window, six sides by count, one click, one undo. With the
// radius by a point the radius row is not shown and takes no room.
TEST_F(DrawInWindowTest, PolygonalCircleDialogLayoutsAClickAndUndo) {
  using commands::draw::CPCircleOptionDlg;
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  frame.DispatchCommand(32926);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(CPCircleOptionDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  QWidget* ratio = dialog->ControlWidget(CPCircleOptionDlg::kRatio);
  ASSERT_NE(ratio, nullptr);
  EXPECT_FALSE(ratio->isVisibleTo(dialog));
  // Reference height for the detail part, which has to make the window higher and then bring it
  // back to the same number of pixels.
  const int short_height = dialog->height();
  Press(dialog, CPCircleOptionDlg::kDetail);
  EXPECT_TRUE(ratio->isVisibleTo(dialog));
  EXPECT_GT(dialog->height(), short_height);
  Press(dialog, CPCircleOptionDlg::kDetail);
  EXPECT_EQ(dialog->height(), short_height);
  QWidget* radius = dialog->ControlWidget(CPCircleOptionDlg::kRadius);
  ASSERT_NE(radius, nullptr);
  EXPECT_TRUE(radius->isVisibleTo(dialog));

  // The two ways of giving the sides exclude each other, so the angle choice is cleared before the
  // count is set; the 6 is then read as a number of sides.
  dialog->model().UserSetChecked(CPCircleOptionDlg::kByAngle, false);
  dialog->model().UserSetChecked(CPCircleOptionDlg::kByCount, true);
  dialog->model().UserSetText(CPCircleOptionDlg::kCount, "6");
  dialog->model().UserSetText(CPCircleOptionDlg::kRadius, "10");
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(CPCircleOptionDlg::kTemplateId), nullptr);
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  const QPoint at(200, 150);
  Click(view, at);
  const command::Point2d w = view->input().ScreenToWorld(at.x(), at.y());
  const double ratio_of_units =
      doc.page_settings().unit_ratio > 0 ? doc.page_settings().unit_ratio : 1;
  auto lines = Lines(doc);
  // Six sides, and the first one starts straight to the right of the centre: with the click at (0,
  // 0) and a ratio of 1 at (10, 0). The typed radius therefore reaches the corners of the hexagon,
  // not the middles of its sides.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NEAR(lines[0][0], w.x + 10 * ratio_of_units, 1e-6);
  EXPECT_NEAR(lines[0][1], w.y, 1e-6);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Lines(doc).empty());

  // The radius by a point: no radius row, a lower window.
  const QString escape(QChar(27));
  // After the figure the command still runs, and Escape leads it back to its dialog, whose height
  // with the radius row is measured for the comparison below.
  Key(view, Qt::Key_Escape, escape);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  dialog = ShownDialog(CPCircleOptionDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  const int fixed_height = dialog->height();
  // Both commands show a dialog with the same template id. The first has to be cancelled before
  // the second starts, or ShownDialog could return the old window.
  Press(dialog, 2);
  frame.DispatchCommand(32929);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  dialog = ShownDialog(CPCircleOptionDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->ControlWidget(CPCircleOptionDlg::kRadius)->isVisibleTo(dialog));
  // It is not enough that the radius row is hidden: the rows below have to move up, which makes
  // this window lower than the one with the row.
  EXPECT_LT(dialog->height(), fixed_height);
  Press(dialog, 2);
}

// ARROW in the command table with its dialogs on screen, opening by points.
void InstallArrow(command::testing::CommandHarness& harness) {
  // The annotation commands are not among those the fixture registers, so they are added here and
  // CreateCommands runs again after them. The profile value is in place before a test opens the
  // arrow dialog.
  commands::annotation::RegisterAnnotationCommands();
  harness.app().CreateCommands();
  ui::InstallQtDialogs();
  commands::annotation::InstallQtAnnotationDialogs();
  harness.profile().WriteInt("Arrow", "Opl", 1);
}

// Starts ARROW from its menu item, clicks the figure's button (and the
// primitive option), types a head of 10 at 90 degrees, presses OK and gives
// the view the focus. False when the dialog did not show or stayed.
bool ConfirmArrowDialog(CMainFrame& frame, view::DrawingView* view, int figure, bool on_data) {
  using commands::annotation::CArrowDlg;
  frame.DispatchCommand(commands::annotation::CArrow::kCommandId);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(CArrowDlg::kTemplateId);
  // A missing dialog or button is reported to the caller as false. The caller asserts on it,
  // because a helper that returns bool cannot stop the test itself.
  if (!dialog || !dialog->ControlWidget(CArrowDlg::kFigureButtons[figure])) return false;
  qobject_cast<QAbstractButton*>(dialog->ControlWidget(CArrowDlg::kFigureButtons[figure]))->click();
  if (on_data) dialog->model().UserSetChecked(CArrowDlg::kPrimitive, true);
  dialog->model().UserSetText(CArrowDlg::kLength, "10");
  dialog->model().UserSetText(CArrowDlg::kAngle, "90");
  Press(dialog, 1);
  // A dialog that is still shown after OK has not accepted its input. The view would not get the
  // following clicks, so the caller is told at once.
  if (ShownDialog(CArrowDlg::kTemplateId)) return false;
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  return true;
}

// Draws a free arrow between two clicked points with figure 7, an open head. Head and shaft are
// three separate lines but one undo step.
TEST_F(DrawInWindowTest, ArrowFromTheMenuThroughItsDialogTwoClicksAndUndo) {
  CMainFrame frame(&harness.app());
  // Called after the frame exists but before the document is opened and the item is dispatched;
  // the new commands just have to be in place by then.
  InstallArrow(harness);
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  ASSERT_TRUE(ConfirmArrowDialog(frame, view, 7, false));
  const QPoint a(100, 200), b(400, 200);
  Click(view, a);
  Click(view, b);
  const command::Point2d wa = view->input().ScreenToWorld(a.x(), a.y());
  const command::Point2d wb = view->input().ScreenToWorld(b.x(), b.y());
  // Figure 7: two barbs and the shaft.
  auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NEAR(lines[0][2], wa.x, 1e-6);
  EXPECT_NEAR(lines[0][3], wa.y, 1e-6);
  // The length of 10 is measured along the shaft. Half of the 90 degree head is 45 degrees and its
  // tangent is 1, so a barb also starts 10 to the side. Measured along the barb, the length would
  // put it at about 7.07.
  EXPECT_NEAR(std::abs(lines[0][1] - wa.y), 10, 1e-6);
  EXPECT_NEAR(lines[2][2], wb.x, 1e-6);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Lines(doc).empty());
}

// Enters a dimension through the classic dialog with fixed lengths, so the place of its lines
// follows from the two measured points alone. It also checks that the scale lock is held while
// points are being entered and is free at the end.
TEST_F(DrawInWindowTest, DimensionFromTheMenuClickedInTheViewAndUndoneWhole) {
  CMainFrame frame(&harness.app());
  InstallArrow(harness);
  // The profile is filled before the item is triggered, so the dialog opens with these values and
  // OK can be pressed without touching a control.
  harness.profile().WriteInt("Dimension", "Mode", 0);
  harness.profile().WriteInt("Dimension", "Type1", 1);
  harness.profile().WriteInt("Dimension", "LFlag1", 1);
  harness.profile().WriteInt("Dimension", "LFlag3", 1);
  harness.app().WriteProfileDouble("Dimension", "Length1", 20);
  harness.app().WriteProfileDouble("Dimension", "Length3", 5);
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  QAction* item = frame.ActionForId(commands::annotation::CDimension::kCommandId);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::annotation::kClassicDimensionDialog);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(commands::annotation::kClassicDimensionDialog), nullptr);
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();

  const QPoint a(100, 300), b(400, 300), direction(250, 200);
  Click(view, a);
  // While the dimension is entered the status bar leaves the scales alone.
  EXPECT_EQ(harness.app().ScaleLock, 1);
  ASSERT_NE(frame.status_panes(), nullptr);
  EXPECT_TRUE(frame.status_panes()->EntryScaleLocked());
  Click(view, b);
  Click(view, direction);
  const command::Point2d wa = view->input().ScreenToWorld(a.x(), a.y());
  const command::Point2d wb = view->input().ScreenToWorld(b.x(), b.y());
  const command::Point2d wd = view->input().ScreenToWorld(direction.x(), direction.y());
  // Lengths 1 and 3 on: the direction point only gives the side. The
  // dimension line stands 20 + 5 above the points, the extension lines run
  // from it down to 5 above them; a point mark at each end.
  ASSERT_GT(wd.y, wa.y);
  bool dimension_line = false;
  int extension_lines = 0;
  // The lines are recognised by position and not by index. Ends are compared through min and max,
  // so a line counts whichever way round it was stored.
  for (const auto& l : Lines(doc)) {
    if (std::abs(l[1] - (wa.y + 25)) < 1e-6 && std::abs(l[3] - (wa.y + 25)) < 1e-6 &&
        std::abs(std::min(l[0], l[2]) - std::min(wa.x, wb.x)) < 1e-6 &&
        std::abs(std::max(l[0], l[2]) - std::max(wa.x, wb.x)) < 1e-6)
      dimension_line = true;
    // A vertical line over one of the measured points. With the points at y = 0 it has to run from
    // 5 to 25, where it meets the dimension line.
    if (std::abs(l[0] - l[2]) < 1e-6 &&
        (std::abs(l[0] - wa.x) < 1e-6 || std::abs(l[0] - wb.x) < 1e-6) &&
        std::abs(std::max(l[1], l[3]) - (wa.y + 25)) < 1e-6 &&
        std::abs(std::min(l[1], l[3]) - (wa.y + 5)) < 1e-6)
      ++extension_lines;
  }
  EXPECT_TRUE(dimension_line);
  EXPECT_EQ(extension_lines, 2);
  // One dimension line and two extension lines account for the whole count, so there is no stray
  // line that the loop would have passed over.
  EXPECT_EQ(Lines(doc).size(), 3u);
  EXPECT_EQ(Live(doc, geometry::OBJ_POINT).size(), 2u);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Lines(doc).empty());
  EXPECT_TRUE(Live(doc, geometry::OBJ_POINT).empty());
  // The lock is read from the application and from the status bar, because the bar is what keeps a
  // user from changing the scale during the entry.
  EXPECT_EQ(harness.app().ScaleLock, 0);
  EXPECT_FALSE(frame.status_panes()->EntryScaleLocked());
}

// Enters the same kind of dimension through the figure dialog. This one is stored as a single
// dimension primitive with a package that goes with it, and both have to appear and vanish
// together.
TEST_F(DrawInWindowTest, DimensionFigureClickedInTheViewWithItsPackageAndUndone) {
  CMainFrame frame(&harness.app());
  InstallArrow(harness);
  harness.profile().WriteInt("Dimension", "Mode", 1);
  harness.profile().WriteInt("Dimension", "Type1_O", 2);
  harness.profile().WriteInt("Dimension", "LFlag1", 0);
  harness.profile().WriteInt("Dimension", "LFlag3", 0);
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  QAction* item = frame.ActionForId(commands::annotation::CDimension::kCommandId);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::annotation::kFigureDimensionDialog);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1);
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();

  // The number of undo steps is taken before the first click, so the check further down holds
  // whatever the drawing's history was when the command started.
  const int steps = doc.undo_count();
  Click(view, QPoint(100, 300));
  Click(view, QPoint(400, 300));
  Click(view, QPoint(250, 200));
  // A value longer than the line asks for its position.
  if (Live(doc, geometry::OBJ_DIM).empty()) Click(view, QPoint(250, 180));
  // This list is read after the optional fourth click. The number of clicks depends on whether the
  // value fits, but the result is one figure in both cases.
  const auto figures = Live(doc, geometry::OBJ_DIM);
  ASSERT_EQ(figures.size(), 1u);
  const auto packages = Live(doc, geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  // The figure and its package are separate primitives. The reference number stored in the figure
  // has to lead to a live entry; a negative result would mean that the link is broken.
  EXPECT_EQ(doc.FindDimensionPackage(geometry::Get(figures[0], document::dim::refno), 0) >= 0,
            true);
  // The figure and its package share one step. With two, the Undo below would leave one of them
  // behind.
  EXPECT_EQ(doc.undo_count(), steps + 1);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Live(doc, geometry::OBJ_DIM).empty());
  EXPECT_TRUE(Live(doc, geometry::OBJ_PACKAGE).empty());
}

// Draws a leader at a fixed angle with two clicks. The first segment's length is not entered: it
// follows from the angle and from the height of the second point.
TEST_F(DrawInWindowTest, LeaderFromTheMenuTwoClicksAndUndoneWhole) {
  CMainFrame frame(&harness.app());
  InstallArrow(harness);
  // A fixed 45 degrees, the shelf to the cursor, an open arrowhead, no text.
  harness.profile().WriteInt("Leader", "Mode", 0);
  harness.profile().WriteInt("Leader", "AngleFlag", 1);
  harness.app().WriteProfileDouble("Leader", "Angle", 45);
  harness.profile().WriteInt("Leader", "LengthFlag", 0);
  harness.profile().WriteInt("Leader", "TextFlag", 0);
  harness.profile().WriteInt("Leader", "ArrowFlag", 1);
  harness.profile().WriteInt("Leader", "MarkType", 8);
  harness.app().WriteProfileDouble("Leader", "ArrowLength", 5);
  harness.app().WriteProfileDouble("Leader", "ArrowAngle", 60);
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  QAction* item = frame.ActionForId(commands::annotation::CLeader::kCommandId);
  ASSERT_NE(item, nullptr);
  // The text is searched and not compared as a whole, so an addition to the item's text, such as a
  // shortcut, does not matter.
  EXPECT_NE(item->text().toStdString().find("引出線(&H)..."), std::string::npos);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::annotation::kLeaderDialog);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(commands::annotation::kLeaderDialog), nullptr);
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();

  const int steps = doc.undo_count();
  const QPoint start(100, 300), end(400, 200);
  Click(view, start);
  // A move between the clicks makes the command update its preview for a point that is not the
  // final one; none of that may end up in the drawing.
  Move(view, QPoint(300, 250));
  Click(view, end);
  const command::Point2d ws = view->input().ScreenToWorld(start.x(), start.y());
  const command::Point2d we = view->input().ScreenToWorld(end.x(), end.y());
  // The first segment at 45 degrees up to the level of the end, the shelf
  // on to the end, and the two barbs of the head at the start.
  const auto lines = Lines(doc);
  // Two segments and two barbs. They are stored segments first, which the indices below use.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NEAR(lines[0][0], ws.x, 1e-6);
  EXPECT_NEAR(lines[0][1], ws.y, 1e-6);
  EXPECT_NEAR(lines[0][3], we.y, 1e-6);
  // At 45 degrees the first segment goes as far sideways as it goes up. In pixels it rises 100
  // from (100, 300) and bends at (200, 200); the shelf then runs on to (400, 200).
  EXPECT_NEAR(lines[0][2] - ws.x, we.y - ws.y, 1e-6);
  EXPECT_NEAR(lines[1][2], we.x, 1e-6);
  EXPECT_NEAR(lines[1][3], we.y, 1e-6);
  EXPECT_EQ(doc.undo_count(), steps + 1);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Lines(doc).empty());
}

// Puts an arrowhead on a line that is already in the drawing. The picked line is shortened to make
// room for a closed head, so Undo has to restore its length as well as remove the head.
TEST_F(DrawInWindowTest, ArrowOnAPickedLineReplacesItAndUndoBringsItBack) {
  CMainFrame frame(&harness.app());
  InstallArrow(harness);
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const QPoint a(100, 200), b(400, 200);
  const command::Point2d wa = view->input().ScreenToWorld(a.x(), a.y());
  const command::Point2d wb = view->input().ScreenToWorld(b.x(), b.y());
  ASSERT_GE(doc.AddLine(wa.x, wa.y, wb.x, wb.y, 0, 0), 0);
  // The line was added behind the view's back, directly in the document. The view is asked to
  // repaint so that what it shows matches before the line is picked.
  view->update();
  QCoreApplication::processEvents();

  // Figure 1 on data: the picked line is cut back to the head.
  ASSERT_TRUE(ConfirmArrowDialog(frame, view, 1, true));
  Click(view, QPoint(150, 200));
  // The cut-back line, then the head's two barbs and its base.
  auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 4u);
  // The line now starts 10 from its old end, the length of the head, while its far end stays. With
  // the old end at (0, 0) it begins at (10, 0), and the tip of the head takes the old place.
  EXPECT_NEAR(std::hypot(lines[0][0] - wa.x, lines[0][1] - wa.y), 10, 1e-6);
  EXPECT_NEAR(lines[0][2], wb.x, 1e-6);
  // The tip of the head lies on the end nearer to the pick: the click at x = 150 is 50 pixels from
  // the left end and 250 from the right one.
  EXPECT_NEAR(lines[1][2], wa.x, 1e-6);
  EXPECT_NEAR(lines[1][3], wa.y, 1e-6);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  lines = Lines(doc);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][0], wa.x, 1e-6);
  EXPECT_NEAR(lines[0][2], wb.x, 1e-6);
}

}  // namespace

namespace {

// Fixture for the edit commands, which reaches from copying, rotating and trimming to polyline
// editing. The base constructor has already run CreateCommands, so the newly registered commands
// need a second call.
class DeleteInWindowTest : public DrawInWindowTest {
 protected:
  DeleteInWindowTest() {
    commands::edit::RegisterEditCommands();
    harness.app().CreateCommands();
  }
};

// COPY from "複写(図面から)": its tabbed dialog, a base point in one drawing
// and a click in the window of a second drawing, which takes the copy in
// an undo step of its own.
TEST_F(DeleteInWindowTest, CopyFromTheMenuIntoASecondWindowAndUndo) {
  ui::InstallQtDialogs();
  commands::edit::InstallEditDialogWidgets();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* first = Open(frame);
  ASSERT_NE(first, nullptr);
  document::COrvaneDoc& source = *first->input().Document();
  auto world = [&](int x, int y) { return first->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(150, 150), b = world(200, 170);
  // Entered directly in the document and flagged as selected, so that the command finds a
  // selection and starts with its dialog.
  const int line = source.AddLine(a.x, a.y, b.x, b.y, 0, 0);
  source.SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  source.CountSelected();
  view::DrawingView* second = OpenSecondDrawing(frame);
  ASSERT_NE(second, nullptr);
  document::COrvaneDoc& target = *second->input().Document();
  // Both views could show the same document; the test would then prove nothing about copying
  // between drawings.
  ASSERT_NE(&target, &source);
  ASSERT_EQ(harness.app().ActiveCommandView(), &first->input());

  QAction* item = frame.ActionForId(32917);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "複写(図面から)(&C)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::edit::CCopyDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, 1);
  EXPECT_EQ(ShownDialog(commands::edit::CCopyDlg::kTemplateId), nullptr);

  frame.activateWindow();
  first->setFocus();
  QCoreApplication::processEvents();
  Click(first, QPoint(150, 150));  // the base point, on the line's start
  // The second window is brought to the front (a click into a window that
  // is not active only activates it), then the click places the copy.
  ActivateSecondDrawing(frame, second);
  const QPoint drop(300, 250);
  Click(second, drop);
  // The conversion uses the second view, since the click landed there; its scale and origin need
  // not be those of the first.
  const command::Point2d d = second->input().ScreenToWorld(drop.x(), drop.y());
  const auto copies = Lines(target);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NEAR(copies[0][0], d.x, 1e-6);
  EXPECT_NEAR(copies[0][1], d.y, 1e-6);
  // The base point was the line's start, so the copy starts at the click and keeps the old
  // direction: a line from (10, 10) to (60, 30) dropped at (200, 100) ends at (250, 130).
  EXPECT_NEAR(copies[0][2] - copies[0][0], b.x - a.x, 1e-6);
  EXPECT_EQ(Lines(source).size(), 1u);
  // The step belongs to the drawing that took the copy. The source keeps its line.
  EXPECT_EQ(target.undo_count(), 1);

  // Escape ends the run; Undo in the second window takes the copy back.
  const QString escape(QChar(27));
  // One Escape may just step back inside the command, so it is repeated until no command is
  // running. The limit keeps a command that does not end from hanging the test.
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(second, Qt::Key_Escape, escape);
  // Undo acts on the active drawing, so the second window is made active once more and the timer
  // handler is run before the menu command is sent.
  frame.mdi_area()->setActiveSubWindow(frame.mdi_area()->subWindowList().back());
  QCoreApplication::processEvents();
  frame.OnTimer();
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Lines(target).empty());
  EXPECT_EQ(Lines(source).size(), 1u);
}

// Divides the space between two parallel lines into two parts, which takes one new line. The
// sources are flat lines, but the 3D variant of the command stores its result as a 3D line, so old
// and new can be counted apart.
TEST_F(DrawInWindowTest, Divide3DFromTheMenuPutsALineMidwayBetweenTwoLines) {
  ui::InstallQtDialogs();
  harness.app().settings.nUse3d = 2;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d a1 = world(150, 150), a2 = world(300, 150);
  const command::Point2d b1 = world(150, 250), b2 = world(300, 250);
  doc.AddLine(a1.x, a1.y, a2.x, a2.y, 0, 0);
  doc.AddLine(b1.x, b1.y, b2.x, b2.y, 0, 0);

  QAction* item = frame.ActionForId(33210);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "等分割：3D(&D)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  using commands::edit::CDivideDlg;
  ui::DialogWidget* dialog = ShownDialog(CDivideDlg::kTemplate3DId);
  ASSERT_NE(dialog, nullptr);
  dialog->model().UserSetChecked(CDivideDlg::kMethods[0], true);  // "距離(&D)"
  dialog->model().UserSetText(CDivideDlg::kCount, "2");
  PressDialogButton(dialog, 1);
  EXPECT_EQ(ShownDialog(CDivideDlg::kTemplate3DId), nullptr);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, QPoint(220, 150));
  Click(view, QPoint(220, 250));
  const auto made = Live(doc, geometry::OBJ_3DLINE);
  ASSERT_EQ(made.size(), 1u);
  // The sources lie at pixel rows 150 and 250, so the new line belongs on row 200, half way
  // between them.
  const double mid_y = (a1.y + b1.y) / 2;
  EXPECT_NEAR(Get(made[0], f::line3d::y1), mid_y, 1e-6);
  EXPECT_NEAR(Get(made[0], f::line3d::y2), mid_y, 1e-6);
  // The direction of the new line is left open; just its length has to be that of the sources.
  EXPECT_NEAR(std::fabs(Get(made[0], f::line3d::x2) - Get(made[0], f::line3d::x1)), a2.x - a1.x, 1e-6);
  EXPECT_EQ(doc.undo_count(), 1);

  const QString escape(QChar(27));
  for (int i = 0; i < 4 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
  // Leaving the command can bring its dialog up again. It is cancelled if it is there, so that
  // Undo is sent with no dialog open.
  if (ui::DialogWidget* again = ShownDialog(CDivideDlg::kTemplate3DId)) PressDialogButton(again, 2);
  frame.OnTimer();
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Live(doc, geometry::OBJ_3DLINE).empty());
  // Both source lines are still there, before and after the Undo; the command adds and does not
  // replace.
  EXPECT_EQ(Lines(doc).size(), 2u);
}

// PARALLEL3D from "平行複写：3D(&L)...": OK with the single distance 1000,
// the line picked and a side clicked give one parallel line 1000 away;
// Undo takes it back.
TEST_F(DrawInWindowTest, Parallel3DFromTheMenuCopiesALineByTheDistance) {
  ui::InstallQtDialogs();
  harness.app().settings.nUse3d = 2;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(150, 200), b = world(300, 200);
  doc.AddLine(a.x, a.y, b.x, b.y, 0, 0);

  QAction* item = frame.ActionForId(33209);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "平行複写：3D(&L)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  using commands::edit::CDuplicateDlg;
  ui::DialogWidget* dialog = ShownDialog(CDuplicateDlg::kTemplate3DId);
  ASSERT_NE(dialog, nullptr);
  dialog->model().UserSetChecked(CDuplicateDlg::kCopy, true);
  // The button swaps between a single distance and a list of distances. Which of the two shows
  // first depends on the stored settings, so it is pressed just when the single field is hidden;
  // an unconditional press could hide it.
  if (!dialog->model().Visible(CDuplicateDlg::kSingle))
    PressDialogButton(dialog, CDuplicateDlg::kPlanToggle);  // the single distance
  dialog->model().UserSetText(CDuplicateDlg::kSingle, "1000");
  dialog->model().UserSetText(CDuplicateDlg::kCount, "1");
  PressDialogButton(dialog, 1);
  EXPECT_EQ(ShownDialog(CDuplicateDlg::kTemplate3DId), nullptr);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  // The first click is on the line itself and the second 50 pixels above it. The second gives the
  // side and not the distance, which comes from the dialog.
  Click(view, QPoint(220, 200));
  Click(view, QPoint(220, 150));
  const auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 2u);
  // The typed distance is in entered units and is scaled by the drawing's ratio before it is
  // compared.
  const double distance = 1000 * commands::draw::UnitRatio(&doc);
  EXPECT_NEAR(std::fabs(lines[1][1] - lines[0][1]), distance, 1e-6);
  EXPECT_NEAR(lines[1][3], lines[1][1], 1e-6);  // parallel
  // Compares signs and not values: the copy has to be on the same side of the source as the
  // clicked point, whichever way the y axis runs.
  EXPECT_EQ((lines[1][1] - a.y > 0), (world(220, 150).y - a.y > 0));  // on the clicked side
  EXPECT_EQ(doc.undo_count(), 1);

  const QString escape(QChar(27));
  for (int i = 0; i < 4 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
  if (ui::DialogWidget* again = ShownDialog(CDuplicateDlg::kTemplate3DId))
    PressDialogButton(again, 2);
  frame.OnTimer();
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_EQ(Lines(doc).size(), 1u);
}

// MOVE3D from "移動：3D(&M)...": dialog 30806 with OK, a base point in one
// drawing and a click in the window of a second drawing, which takes the
// 3D line in an undo step of its own while the first loses it in one.
TEST_F(DeleteInWindowTest, Move3DFromTheMenuIntoASecondWindow) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  harness.app().settings.nUse3d = 2;
  // The offset setting is fixed in the profile before the dialog opens, because the expected end
  // point below leaves no room for an added distance.
  harness.profile().WriteInt("Move3D", "Offset", 0);
  CMainFrame frame(&harness.app());
  view::DrawingView* first = Open(frame);
  ASSERT_NE(first, nullptr);
  document::COrvaneDoc& source = *first->input().Document();
  auto world = [&](int x, int y) { return first->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(150, 150), b = world(200, 170);
  const int line = source.Add3DLine(a.x, a.y, 0, b.x, b.y, 0);
  source.SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  source.CountSelected();
  view::DrawingView* second = OpenSecondDrawing(frame);
  ASSERT_NE(second, nullptr);
  document::COrvaneDoc& target = *second->input().Document();
  ASSERT_NE(&target, &source);

  QAction* item = frame.ActionForId(33146);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "移動：3D(&M)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::model3d::CMove3DDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, 1);

  frame.activateWindow();
  first->setFocus();
  QCoreApplication::processEvents();
  Click(first, QPoint(150, 150));  // the base point, on the line's start
  ActivateSecondDrawing(frame, second);
  const QPoint drop(300, 250);
  Click(second, drop);
  const command::Point2d d = second->input().ScreenToWorld(drop.x(), drop.y());
  // The target is read through Live with the 3D line type, so a line that was flattened on the way
  // would not be found.
  const auto moved = Live(target, geometry::OBJ_3DLINE);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_NEAR(Get(moved[0], f::line3d::x1), d.x, 1e-6);
  EXPECT_NEAR(Get(moved[0], f::line3d::y1), d.y, 1e-6);
  // As with the copy, the moved line starts at the click and keeps its extent in x.
  EXPECT_NEAR(Get(moved[0], f::line3d::x2) - d.x, b.x - a.x, 1e-6);
  // This is the difference from a copy: the source has lost the line, and Live no longer lists it
  // there.
  EXPECT_TRUE(Live(source, geometry::OBJ_3DLINE).empty());
  EXPECT_EQ(target.undo_count(), 1);
  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(second, Qt::Key_Escape, escape);
}

// ROTATE from "回転(&R)...": a selected line, 90 typed in dialog 107 with
// "回転角(&A)" ticked, OK, a click on the centre; Undo restores the line.
TEST_F(DeleteInWindowTest, RotateFromTheMenuByATypedAngleAndUndo) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  // The centre c is away from the line, so a turn about a wrong point, such as the line's own
  // middle, gives other coordinates.
  const command::Point2d a = world(200, 150), b = world(300, 150), c = world(150, 300);
  const int line = doc.AddLine(a.x, a.y, b.x, b.y, 0, 0);
  doc.SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  doc.CountSelected();

  QAction* item = frame.ActionForId(32816);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "回転(&R)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::edit::CRotateOptionDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  // Set through the model, which the window mirrors.
  dialog->model().SetChecked(commands::edit::CRotateOptionDlg::kRotation, true);
  dialog->model().SetText(commands::edit::CRotateOptionDlg::kAngle, "90");
  PressDialogButton(dialog, 1);
  EXPECT_EQ(ShownDialog(commands::edit::CRotateOptionDlg::kTemplateId), nullptr);
  frame.activateWindow();
  view->setFocus();
  // Several passes here, because the frame must have the focus back before the click; a click used
  // up on activation would leave the command waiting for its centre.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  Click(view, QPoint(150, 300));  // the centre, off the line
  auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 1u);
  // Each end turned by 90 degrees about the centre.
  EXPECT_NEAR(lines[0][0], c.x - (a.y - c.y), 1e-6);
  // A quarter turn sends an offset (dx, dy) from the centre to (-dy, dx). With the centre at (0,
  // 0) the end (50, 150) goes to (-150, 50) and the end (150, 150) to (-150, 150), so a horizontal
  // line becomes vertical.
  EXPECT_NEAR(lines[0][1], c.y + (a.x - c.x), 1e-6);
  EXPECT_NEAR(lines[0][2], c.x - (b.y - c.y), 1e-6);
  EXPECT_NEAR(lines[0][3], c.y + (b.x - c.x), 1e-6);

  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  lines = Lines(doc);
  ASSERT_EQ(lines.size(), 1u);
  // Undo brings back stored values and does not turn the line back, so the tolerance is tighter
  // than for the rotated ends.
  EXPECT_NEAR(lines[0][0], a.x, 1e-9);
  EXPECT_NEAR(lines[0][1], a.y, 1e-9);
  EXPECT_NEAR(lines[0][2], b.x, 1e-9);
  EXPECT_NEAR(lines[0][3], b.y, 1e-9);
}

// SCALE from "拡大･縮小(&S)...": a selected circle, "拡大率(&B)" ticked with
// 2, OK, a click on the base point: the radius doubled; Undo restores it.
TEST_F(DeleteInWindowTest, ScaleFromTheMenuByATypedFactorAndUndo) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const command::Point2d c = view->input().ScreenToWorld(250, 200);
  const int circle = doc.AddCircle(c.x, c.y, 20, 0, 0);
  doc.SetPrimitiveFlags(circle, geometry::kFlagSelected, 1);
  doc.CountSelected();
  // Finds the live circle anew at each call, since the command may store the result in another
  // record. It returns -1 when there is none, which fails the comparison with a clear number.
  auto radius = [&] {
    for (int i = 0; i < doc.used_count(); i += geometry::RecordStep(doc.records()[i]))
      if (doc.records()[i].type() == geometry::OBJ_CIRCLE && geometry::IsLive(doc.records()[i]))
        return Get(doc.records() + i, f::circle::r);
    return -1.0;
  };

  QAction* item = frame.ActionForId(32817);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "拡大･縮小(&S)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::edit::CScaleOptionDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  dialog->model().SetChecked(commands::edit::CScaleOptionDlg::kScale, true);
  // The same factor is given for x and y. That way the circle stays a circle and has one radius to
  // compare.
  dialog->model().SetText(commands::edit::CScaleOptionDlg::kScaleX, "2");
  dialog->model().SetText(commands::edit::CScaleOptionDlg::kScaleY, "2");
  PressDialogButton(dialog, 1);
  EXPECT_EQ(ShownDialog(commands::edit::CScaleOptionDlg::kTemplateId), nullptr);
  frame.activateWindow();
  view->setFocus();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  // The base point is far from the centre. It moves the circle, but the radius depends on the
  // factor alone: 20 becomes 40.
  Click(view, QPoint(100, 350));  // the base point

  EXPECT_NEAR(radius(), 40, 1e-9);
  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_NEAR(radius(), 20, 1e-9);
}

// OFFSET from "作図(&D)/内外法線(&F)": its dialog, a line picked in the view
// and a side clicked give a parallel line at the distance.
TEST_F(DeleteInWindowTest, OffsetFromTheMenuGivesAParallelLine) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(100, 200), b = world(400, 200);
  ASSERT_GE(doc.AddLine(a.x, a.y, b.x, b.y, 0, 0), 0);
  // Forty pixels, entered in the drawing's own unit.
  const command::Point2d c = world(100, 160);
  // The distance is derived from two pixel rows, so the side click at row 120 is clear of the line
  // in the view at whatever scale it opened with.
  const double distance = std::fabs(c.y - a.y);
  // The stored value is in entered units, so the drawing distance is divided by the coordinate
  // divisor first. With a divisor of 10, a distance of 400 is stored as 40 and has to come out as
  // 400 again.
  harness.app().WriteProfileDouble("Offset", "Offset", distance / document::CoordinateDivisor(doc));
  view->update();
  QCoreApplication::processEvents();

  QAction* item = frame.ActionForId(32797);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "内外法線(&F)");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::edit::COffsetDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, 1);
  EXPECT_EQ(ShownDialog(commands::edit::COffsetDlg::kTemplateId), nullptr);
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, QPoint(250, 200));  // the line
  Click(view, QPoint(250, 120));  // above it
  const auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 2u);
  // The parallel line has to pass through row 160, not through the clicked row 120: the click
  // chooses the side and the dialog's value sets the distance.
  EXPECT_NEAR(lines[1][1], c.y, 1e-6);
  EXPECT_NEAR(lines[1][3], c.y, 1e-6);
  EXPECT_NEAR(std::fabs(lines[1][2] - lines[1][0]), std::fabs(b.x - a.x), 1e-6);
  EXPECT_EQ(doc.undo_count(), 1);
}

// PARALLEL's dialog: with "Auto FEP Activate" the distance list is typed
// without the input method, which comes back when the field is left.
TEST_F(DeleteInWindowTest, DistanceListOfParallelCopyClosesTheInputMethod) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  // Set before the frame and the dialog exist, so the field finds the option on when it gets the
  // focus.
  harness.app().settings.AutoFEPActivate = 1;
  CMainFrame frame(&harness.app());
  ASSERT_NE(Open(frame), nullptr);
  QAction* item = frame.ActionForId(32829);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::edit::CDuplicateDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  // The dialog is switched to its list of distances, the field that this test is about.
  PressDialogButton(dialog, commands::edit::CDuplicateDlg::kPlanToggle);
  QWidget* list = dialog->ControlWidget(commands::edit::CDuplicateDlg::kPlural);
  ASSERT_NE(list, nullptr);
  // The focus event is sent to the field directly, so the test does not depend on whether the
  // platform really gives this window the focus.
  QFocusEvent in(QEvent::FocusIn);
  QCoreApplication::sendEvent(list, &in);
  EXPECT_FALSE(list->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(list->inputMethodHints() & Qt::ImhPreferNumbers);
  // Emits the field's own signal by name through Qt's meta-object, which stands for leaving the
  // field; the class of the widget need not be known here.
  QMetaObject::invokeMethod(list, "editingFinished");
  // Switching the input method off must not last: other use of the widget after the field is left
  // gets it back.
  EXPECT_TRUE(list->testAttribute(Qt::WA_InputMethodEnabled));
  PressDialogButton(dialog, 2);
}

// Deletes what lies inside a rectangle given by two clicks. One line is wholly inside and one
// wholly outside, so the result does not depend on how a line across the border is treated.
TEST_F(DeleteInWindowTest, RectangleClipFromTheMenuAndUndo) {
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(150, 150), b = world(170, 160), c = world(400, 400),
                         d = world(450, 420);
  doc.AddLine(a.x, a.y, b.x, b.y, 0, 0);  // inside the rectangle
  doc.AddLine(c.x, c.y, d.x, d.y, 0, 0);  // outside
  ASSERT_EQ(Lines(doc).size(), 2u);

  QAction* item = frame.ActionForId(33283);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "削除(矩形クリップ内)(&I)");
  item->trigger();
  QCoreApplication::processEvents();
  // The corners (100, 100) and (250, 250) enclose the line from (150, 150) to (170, 160); the
  // other one starts at (400, 400).
  Click(view, QPoint(100, 100));
  Click(view, QPoint(250, 250));
  const auto kept = Lines(doc);
  ASSERT_EQ(kept.size(), 1u);
  // The line outside must be untouched, so its start is compared without a tolerance of the test's
  // own and not to 1e-6.
  EXPECT_DOUBLE_EQ(kept[0][0], c.x);

  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_EQ(Lines(doc).size(), 2u);
}

// CUT from "線分操作(&M)/延長･カット(&C)": a line picked, a position and a
// direction clicked; the part beyond the position on the direction's side
// goes, and Undo brings the line back.
TEST_F(DeleteInWindowTest, CutFromTheMenuShortensALine) {
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  // All points lie on one pixel row, so the expected change is in x alone: the line from 100 to
  // 400 has to end at 300.
  const command::Point2d a = world(100, 200), b = world(400, 200), p = world(300, 200);
  doc.AddLine(a.x, a.y, b.x, b.y, 0, 0);

  QAction* item = frame.ActionForId(32820);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "延長･カット(&C)");
  item->trigger();
  QCoreApplication::processEvents();
  Click(view, QPoint(250, 200));  // the line
  Click(view, QPoint(300, 200));  // the position
  Click(view, QPoint(380, 200));  // the direction: towards the end
  // The third click, at 380, lies beyond the cut position and names the part that goes. A click on
  // the other side would keep the piece from 300 to 400.
  auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][0], a.x, 1e-6);
  EXPECT_NEAR(lines[0][2], p.x, 1e-6);
  EXPECT_NEAR(lines[0][3], p.y, 1e-6);

  const QString escape(QChar(27));
  // A single Escape is enough to end the command after a cut, and the check after it makes sure of
  // that before Undo is sent.
  Key(view, Qt::Key_Escape, escape);
  EXPECT_EQ(harness.app().CurrentCommand(), nullptr);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  lines = Lines(doc);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][2], b.x, 1e-6);
}

// BREAK from "線分操作(&M)/中抜き(&B)": a line picked, "from" and "to"
// clicked; the middle goes, and Undo brings the line back whole.
TEST_F(DeleteInWindowTest, BreakFromTheMenuTakesOutTheMiddle) {
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(100, 200), b = world(400, 200);
  const command::Point2d from = world(200, 200), to = world(300, 200);
  doc.AddLine(a.x, a.y, b.x, b.y, 0, 0);

  QAction* item = frame.ActionForId(32822);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "中抜き(&B)");
  item->trigger();
  QCoreApplication::processEvents();
  // The first click picks the line in its middle; the next two give the start and the end of the
  // gap on that line.
  Click(view, QPoint(250, 200));
  Click(view, QPoint(200, 200));
  Click(view, QPoint(300, 200));
  auto lines = Lines(doc);
  // The line from 100 to 400 leaves the pieces 100 to 200 and 300 to 400, stored in that order.
  // The gap has the width between the two clicks.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0][2], from.x, 1e-6);
  EXPECT_NEAR(lines[1][0], to.x, 1e-6);

  const QString escape(QChar(27));
  Key(view, Qt::Key_Escape, escape);
  EXPECT_EQ(harness.app().CurrentCommand(), nullptr);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  lines = Lines(doc);
  // One line again, not two pieces side by side; its end is back at the old place.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][2], b.x, 1e-6);
}

// C2ARC from "線分操作(&M)/線分の円弧化(&A)": a line picked and a point
// clicked off it give the arc through both ends and that point.
TEST_F(DeleteInWindowTest, LineToArcFromTheMenuThroughAPickAndAClick) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  QAction* item = frame.ActionForId(33045);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "線分の円弧化(&A)");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::edit::CChangeArcDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, 1);
  // The line, where the view shows it once the dialog is gone.
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(100, 200), b = world(400, 200), c = world(250, 120);
  doc.AddLine(a.x, a.y, b.x, b.y, 0, 0);
  view->update();
  QCoreApplication::processEvents();
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  // The pick is well away from the line's middle at 250, so picking and shaping are told apart by
  // different x positions.
  Click(view, QPoint(180, 200));  // picks the line
  Click(view, QPoint(250, 120));  // places the arc
  ASSERT_TRUE(Lines(doc).empty());
  const geometry::PrimitiveRecord* arc = nullptr;
  for (int i = 0; i < doc.used_count(); ++i) {
    const geometry::PrimitiveRecord* r = doc.RecordAt(i);
    if (r->type() == geometry::EMARK) break;
    if (r->type() == geometry::OBJ_ARC && geometry::IsLive(*r)) arc = r;
  }
  ASSERT_NE(arc, nullptr);
  const double cx = Get(arc, f::circle::x), cy = Get(arc, f::circle::y),
               r = Get(arc, f::circle::r);
  // The arc is right when both ends of the line and the clicked point are equally far from its
  // centre. In pixels the chord is 300 and the rise 80, so the radius is (150 * 150 + 80 * 80) /
  // (2 * 80) = 180.625. The tolerance grows with the radius.
  for (const command::Point2d& p : {a, b, c})
    EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), r, 1e-6 * r);
  EXPECT_EQ(doc.undo_count(), 1);

  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  // Taking the arc away is not enough; the replaced line has to be in the drawing again.
  EXPECT_EQ(Lines(doc).size(), 1u);
}

// STRETCH from "ストレッチ(&T)...": dialog 142 confirmed, a window over one
// end of a line, a base point and a second point: the line gets longer,
// and Undo gives it its length back.
TEST_F(DeleteInWindowTest, StretchFromTheMenuLengthensALine) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  QAction* item = frame.ActionForId(32819);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "ストレッチ(&T)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::edit::CStretchDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, 1);
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  // The line is added after the dialog has closed, so the pixels used for it are those of the view
  // as it is when the clicks come.
  const command::Point2d a = world(100, 200), b = world(400, 200);
  doc.AddLine(a.x, a.y, b.x, b.y, 0, 0);
  view->update();
  QCoreApplication::processEvents();
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, QPoint(380, 180));  // the window's corners
  // The window from (380, 180) to (420, 220) holds the right end at (400, 200) and not the left
  // one at (100, 200), so the left end stays put.
  Click(view, QPoint(420, 220));
  Click(view, QPoint(400, 200));  // base point
  Click(view, QPoint(450, 200));  // second point
  auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][0], a.x, 1e-6);
  // Just a longer line is asked for, and not an exact end; the small margin keeps rounding from
  // passing as a stretch. Base and second point are 50 pixels apart.
  EXPECT_GT(std::fabs(lines[0][2] - a.x), std::fabs(b.x - a.x) + 1e-6);
  EXPECT_EQ(doc.undo_count(), 1);

  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  lines = Lines(doc);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][2], b.x, 1e-6);
}


// TWEEZERS from "線分操作(&M)/ピンセット(&P)..." in stretch mode: dialog 138
// confirmed, the end of a line grabbed and dropped further on: the line
// gets longer, and Undo gives it its length back.
TEST_F(DeleteInWindowTest, TweezersFromTheMenuStretchesALineEnd) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  // The mode is written to the profile before the command starts, because the dialog is confirmed
  // as it opens.
  harness.profile().WriteInt("Tweezers", "Type", commands::edit::kTweezersStretch);
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  QAction* item = frame.ActionForId(32828);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "ピンセット(&P)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::edit::CTweezersDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, 1);
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(100, 200), b = world(400, 200);
  doc.AddLine(a.x, a.y, b.x, b.y, 0, 0);
  view->update();
  QCoreApplication::processEvents();
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  // Five pixels from the end and 295 from the other one, so it is clear which end is grabbed
  // although the click does not hit it exactly.
  Click(view, QPoint(395, 200));  // near the right end
  Click(view, QPoint(450, 200));  // the destination
  auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 1u);
  // The end that was not grabbed has to stay where it is; the line is stretched and not moved as a
  // whole.
  EXPECT_NEAR(lines[0][0], a.x, 1e-6);
  EXPECT_GT(std::fabs(lines[0][2] - a.x), std::fabs(b.x - a.x) + 1e-6);
  EXPECT_EQ(doc.undo_count(), 1);

  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  lines = Lines(doc);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][2], b.x, 1e-6);
}

// CHAMFER from "線分操作(&M)/面取り(&F)...": OK, then the two lines of an L
// picked; the corner becomes a chamfer line.
TEST_F(DeleteInWindowTest, ChamferFromTheMenuCutsTheCornerOfAnL) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(100, 200), corner = world(400, 200), b = world(400, 50);
  // A tenth of the horizontal line, in entered lengths.
  const double cut = std::fabs(corner.x - a.x) / 10;
  harness.app().WriteProfileDouble("Chamfer", "Distance1", cut);
  // The remaining settings are fixed too, so that stored values do not change the shape of the
  // corner or the course of the command.
  harness.profile().WriteInt("Chamfer", "Figure", 0);
  harness.profile().WriteInt("Chamfer", "Continue", 0);
  QAction* item = frame.ActionForId(32826);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "面取り(&F)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::edit::CChamferDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, 1);
  doc.AddLine(a.x, a.y, corner.x, corner.y, 0, 0);
  doc.AddLine(corner.x, corner.y, b.x, b.y, 0, 0);
  view->update();
  QCoreApplication::processEvents();
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  // Both picks are in the middle part of their lines, away from the corner they share, so there is
  // no doubt which line is meant.
  Click(view, QPoint(250, 200));
  Click(view, QPoint(400, 120));
  const auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 3u);
  int chamfers = 0;
  // Both legs are cut back by the same length at a right angle, so the new line is that length
  // times the root of 2. With a horizontal leg of 300 the cut is 30, and at a ratio of 1 the
  // chamfer measures about 42.43.
  const double drawn = cut * commands::draw::UnitRatio(&doc) * std::sqrt(2.0);
  // The chamfer is found by its length and not by its index, so the order of the three lines does
  // not matter. The shortened legs are much longer and cannot be mistaken for it.
  for (const auto& l : lines)
    if (std::fabs(std::hypot(l[2] - l[0], l[3] - l[1]) - drawn) < 1e-6 * drawn) ++chamfers;
  EXPECT_EQ(chamfers, 1);
  EXPECT_EQ(doc.undo_count(), 1);
  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
}

// TRIM from "線分操作(&M)/包絡(&T)": two walls of two lines each crossing,
// a rectangle around the crossing; the inner square opens.
TEST_F(DeleteInWindowTest, EnvelopeFromTheMenuOpensACrossing) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  // Takes the ends in pixels, so the crossing can be laid out in the same numbers as the clicks.
  auto add = [&](int x1, int y1, int x2, int y2) {
    const command::Point2d a = world(x1, y1), b = world(x2, y2);
    doc.AddLine(a.x, a.y, b.x, b.y, 0, 0);
  };
  // Two horizontal lines at rows 180 and 220 cross two vertical ones at columns 380 and 420. The
  // inner square is therefore 40 pixels wide.
  add(250, 180, 550, 180);
  add(250, 220, 550, 220);
  add(380, 50, 380, 350);
  add(420, 50, 420, 350);
  QAction* item = frame.ActionForId(32827);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "包絡(&T)");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::edit::CTrimDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, 1);
  view->update();
  QCoreApplication::processEvents();
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  // The rectangle from (340, 140) to (460, 260) holds the whole inner square with 40 pixels to
  // spare, while the outer ends of the lines stay outside it.
  Click(view, QPoint(340, 140));
  Click(view, QPoint(460, 260));
  const auto lines = Lines(doc);
  // Each of the four lines loses its part inside the crossing and becomes two: the top line turns
  // into 250 to 380 and 420 to 550.
  ASSERT_EQ(lines.size(), 8u);
  // No piece runs along a side of the inner square.
  const command::Point2d inner = world(400, 180);
  for (const auto& l : lines) {
    const bool horizontal = std::fabs(l[1] - l[3]) < 1e-6;
    // The probe at (400, 180) is the middle of a side of the square. A horizontal piece on that
    // row may lie to its left or right, but may not reach across it.
    if (horizontal && std::fabs(l[1] - inner.y) < 1e-6) {
      EXPECT_FALSE(std::min(l[0], l[2]) < inner.x && inner.x < std::max(l[0], l[2]));
    }
  }
  EXPECT_EQ(doc.undo_count(), 1);
  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
}

}  // namespace

namespace {

// Adds the style registration command and one known style, so that the list which the command
// opens has an entry with a size and a vector font to work on.
class TextStyleInWindowTest : public DrawInWindowTest {
 protected:
  TextStyleInWindowTest() {
    commands::text::RegisterTextStyleCommands();
    harness.app().CreateCommands();
    harness.app().settings.bUseSysTextStyle = 1;
    // Value-initialised, so the fields that are not set here hold zeros and not chance bytes.
    document::TextStyle style{};
    style.set_name("Plan");
    text::SetStyleDouble(&style, text::style_field::kHeight, 5);
    text::SetStyleFaceName(&style, text::kVectorFontFace);
    harness.app().AddTextStyle(style);
  }
};

// TSTORE from its menu item: the style list, the size dialog of a style
// without picks, Cancel back to the list, and the list closed.
TEST_F(TextStyleInWindowTest, StyleRegistrationFromTheMenu) {
  ui::InstallQtDialogs();
  text::InstallQtTextDialogs();
  CMainFrame frame(&harness.app());
  ASSERT_NE(Open(frame), nullptr);
  QAction* item = frame.ActionForId(32807);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* list = ShownDialog(text::kStyleListDialog);
  ASSERT_NE(list, nullptr);
  // The settings button works on the selected row, so the first row is selected before it is
  // pressed.
  list->model().UserSelect(text::kSlList, 0);
  Press(list, text::kSlSettings);
  ui::DialogWidget* size = ShownDialog(text::kTextSizeDialog);
  ASSERT_NE(size, nullptr);
  // Opened from the style list, the size dialog offers neither the pick from the drawing nor a
  // further way to the style list.
  EXPECT_FALSE(size->ControlWidget(text::kTsFromDrawing)->isVisible());
  EXPECT_FALSE(size->ControlWidget(text::kTsStyleList)->isEnabled());
  Press(size, 2);
  // The list is looked up again after Cancel. The old pointer is not reused, since the window
  // behind it may have been closed and made anew.
  list = ShownDialog(text::kStyleListDialog);
  ASSERT_NE(list, nullptr);
  Press(list, 1);
  EXPECT_EQ(ShownDialog(text::kStyleListDialog), nullptr);
  // Closing the list ends the command; without this check a command still waiting in the
  // background would go unnoticed.
  EXPECT_EQ(harness.app().current_command(), nullptr);
}

}  // namespace

namespace {

// Adds TEXT and makes a style with height 5 and the vector font the current one. Tests read the
// stored text back, so they do not depend on what fonts the machine has.
class TextInWindowTest : public DrawInWindowTest {
 protected:
  TextInWindowTest() {
    commands::text::RegisterTextCommand();
    harness.app().CreateCommands();
    document::TextStyle style{};
    // Starts from the application's default style and changes two fields, so the rest of the
    // record stays a complete style.
    harness.app().GetDefaultTextStyle(&style);
    text::SetStyleDouble(&style, text::style_field::kHeight, 5);
    text::SetStyleFaceName(&style, text::kVectorFontFace);
    harness.app().current_text_setting.style = style;
  }
  // TEXT typed on the command line of a view; its entry dialog, or null.
  ui::DialogWidget* StartText(view::DrawingView* view) {
    // The name is typed into the view itself, so the command goes the same way as LINE in the
    // first test. The caller has to check for null, since nothing here asserts that the dialog
    // came up.
    Type(view, "TEXT");
    Key(view, Qt::Key_Return, QStringLiteral("\r"));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return ShownDialog(commands::text::CTextEntryDlg::kTemplateId);
  }
};

// TEXT typed on the command line, a text typed in its dialog, OK, a click:
// the text stands at the clicked point; Undo takes it away.
TEST_F(TextInWindowTest, TextTypedInTheDialogAndPlacedWithAClick) {
  ui::InstallQtDialogs();
  text::InstallQtTextDialogs();
  commands::text::InstallQtTextCommandDialogs();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  using commands::text::CTextEntryDlg;
  ui::DialogWidget* dialog = StartText(view);
  ASSERT_NE(dialog, nullptr);
  // The font sample stands where the template keeps its place: the style
  // drawn on white.
  QWidget* sample = dialog->ControlWidget(text::kTsSample);
  ASSERT_NE(sample, nullptr);
  // A pixel near the corner is inside the sample's area but should be clear of the lettering, so
  // its colour is that of the ground.
  EXPECT_EQ(sample->grab().toImage().pixelColor(1, 1), QColor(Qt::white));
  dialog->model().UserSetText(CTextEntryDlg::kText, "PLAN A");
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(CTextEntryDlg::kTemplateId), nullptr);

  const QPoint at(220, 180);
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, at);
  const command::Point2d w = view->input().ScreenToWorld(at.x(), at.y());
  // A lambda and not a stored list: the records are read again at each use, so no pointer from
  // before the Undo is used after it.
  auto texts = [&] { return Texts(doc); };
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_NEAR(Get(texts()[0], f::text::x), w.x, 1e-6);
  EXPECT_NEAR(Get(texts()[0], f::text::y), w.y, 1e-6);
  std::string shown;
  // The string is got through the document, as a view would show it. The count test below reads
  // the raw string instead, because there a tab matters.
  doc.GetTextString(texts()[0], &shown, nullptr);
  EXPECT_EQ(shown, "PLAN A");

  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(texts().empty());
}

// Three texts selected, COUNT from its menu item, OK: TEXT's dialog shows
// the count; OK and a click place it.
TEST_F(TextInWindowTest, CountOfTheSelectedTextsIsPlacedWithAClick) {
  ui::InstallQtDialogs();
  text::InstallQtTextDialogs();
  commands::text::InstallQtTextCommandDialogs();
  commands::text::RegisterTextCountCommand();
  // A further command was registered in this test, after the fixture had built its table, so the
  // table is built again.
  harness.app().CreateCommands();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  for (double x : {10.0, 40.0, 70.0}) {
    const int t = doc.AddTextInBoxWithStyle("ROOM", x, 20, 0, 0, 0, 0,
                                            harness.app().current_text_setting.style);
    ASSERT_GE(t, 0);
    // The texts are flagged as selected in the document; the command counts among the selected
    // ones.
    doc.SetPrimitiveFlags(t, 1, 1);
  }
  QAction* item = frame.ActionForId(commands::text::CTextCount::kCommandId);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* count = ShownDialog(commands::text::CTextCountDlg::kTemplateId);
  ASSERT_NE(count, nullptr);
  count->model().UserSetText(commands::text::CTextCountDlg::kSearchText, "ROOM");
  Press(count, 1);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

  using commands::text::CTextEntryDlg;
  ui::DialogWidget* entry = ShownDialog(CTextEntryDlg::kTemplateId);
  ASSERT_NE(entry, nullptr);
  // The count dialog hands its result on to the text entry dialog as a ready string: the text
  // searched for, a tab and the number found, which is 3 here.
  EXPECT_EQ(entry->model().Text(CTextEntryDlg::kText), "ROOM\t3");
  Press(entry, 1);
  const QPoint at(220, 180);
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, at);
  // The stored string keeps the tab (a view shows it as a blank).
  std::vector<std::string> stored;
  for (const geometry::PrimitiveRecord* t : Texts(doc)) {
    std::string s;
    text::GetTextStringRaw(t, t->nrec(), &s);
    stored.push_back(s);
  }
  // The three texts from before and the new one, which is stored last. The search must not have
  // changed or removed the ones it counted.
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored.back(), "ROOM\t3");
}

// TEXT started in one drawing window: in the window of a second drawing the
// preview follows the cursor with that drawing's current colour, and a
// click there writes the text into the second drawing.
TEST_F(TextInWindowTest, PreviewFollowsTheCursorIntoTheWindowOfAnotherDrawing) {
  ui::InstallQtDialogs();
  text::InstallQtTextDialogs();
  CMainFrame frame(&harness.app());
  view::DrawingView* first = Open(frame);
  ASSERT_NE(first, nullptr);
  document::COrvaneDoc& source = *first->input().Document();
  view::DrawingView* second = OpenSecondDrawing(frame);
  ASSERT_NE(second, nullptr);
  document::COrvaneDoc& target = *second->input().Document();
  ASSERT_NE(&target, &source);
  // The two drawings get different current colours, so the colour of the preview tells which
  // drawing it was made for.
  source.current_attributes().color = 2;
  target.current_attributes().color = 5;
  ASSERT_EQ(harness.app().ActiveCommandView(), &first->input());

  frame.activateWindow();
  first->setFocus();
  QCoreApplication::processEvents();
  using commands::text::CTextEntryDlg;
  ui::DialogWidget* dialog = StartText(first);
  ASSERT_NE(dialog, nullptr);
  dialog->model().UserSetText(CTextEntryDlg::kText, "NORTH");
  Press(dialog, 1);

  frame.activateWindow();
  first->setFocus();
  QCoreApplication::processEvents();
  Move(first, QPoint(100, 100));
  // The request describes what the command is waiting for, with the records that follow the cursor
  // as a preview. It is fetched again after the next move, because a move can replace it.
  const command::InputRequest* request = harness.app().current_request();
  ASSERT_NE(request, nullptr);
  ASSERT_NE(request->rubber_records, nullptr);
  EXPECT_EQ(request->rubber_records[0].color(), 2);

  ActivateSecondDrawing(frame, second);
  const QPoint at(260, 200);
  Move(second, at);
  request = harness.app().current_request();
  ASSERT_NE(request, nullptr);
  ASSERT_NE(request->rubber_records, nullptr);
  const command::Point2d w = second->input().ScreenToWorld(at.x(), at.y());
  // The same text, now in the second drawing's colour: the preview was rebuilt for the drawing
  // under the cursor and not just moved there.
  EXPECT_EQ(request->rubber_records[0].color(), 5);
  EXPECT_NEAR(Get(&request->rubber_records[0], f::text::x), w.x, 1e-6);
  EXPECT_NEAR(Get(&request->rubber_records[0], f::text::y), w.y, 1e-6);

  Click(second, at);
  ASSERT_EQ(Texts(target).size(), 1u);
  // The command was started in the first window, yet the text belongs to the drawing that was
  // clicked.
  EXPECT_TRUE(Texts(source).empty());
  EXPECT_EQ(Texts(target)[0]->color(), 5);
  EXPECT_NEAR(Get(Texts(target)[0], f::text::x), w.x, 1e-6);
  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(second, Qt::Key_Escape, escape);
}

}  // namespace

namespace {

// Adds the command that changes the attributes of existing texts. The texts are made by the test
// itself with a known style, so this fixture sets none.
class TextChangeInWindowTest : public DrawInWindowTest {
 protected:
  TextChangeInWindowTest() {
    commands::text::RegisterTextChangeCommand();
    harness.app().CreateCommands();
  }
};

// Two texts selected, TMODIFY from its menu item, a height typed on the font
// page, OK: both texts are rebuilt with the new height, the rest kept.
TEST_F(TextChangeInWindowTest, TwoSelectedTextsGetTheHeightTyped) {
  ui::InstallQtDialogs();
  text::InstallQtTextDialogs();
  commands::text::InstallQtTextCommandDialogs();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  document::TextStyle style{};
  harness.app().GetDefaultTextStyle(&style);
  // Height and width differ from each other and from the height typed later, so that a mix-up of
  // the fields or an unchanged text would show.
  text::SetStyleDouble(&style, text::style_field::kHeight, 3);
  text::SetStyleDouble(&style, text::style_field::kWidth, 2);
  text::SetStyleFaceName(&style, text::kVectorFontFace);
  for (double x : {10.0, 60.0}) {
    const int t = doc.AddTextInBoxWithStyle("ROOM", x, 20, 0, 0, 0, 0, style);
    ASSERT_GE(t, 0);
    doc.SetPrimitiveFlags(t, 1, 1);
  }

  QAction* item = frame.ActionForId(commands::text::CTextAtr::kCommandId);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  using commands::text::CTextAtrDlg;
  ui::DialogWidget* dialog = ShownDialog(CTextAtrDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  auto& model = static_cast<CTextAtrDlg&>(dialog->model());
  // The dialog has several pages; the font page has to be the one on show, since the height is set
  // on it.
  ASSERT_EQ(model.page_switcher().current(), 0);
  model.font_page()->UserSetText(text::kTsHeight, "7.5");
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(CTextAtrDlg::kTemplateId), nullptr);

  // The texts are collected after OK. They were rebuilt, so record indices taken before the change
  // might point to the old ones.
  std::vector<const geometry::PrimitiveRecord*> texts;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.RecordAt(p.index)->type() == geometry::OBJ_TEXT) texts.push_back(doc.RecordAt(p.index));
  ASSERT_EQ(texts.size(), 2u);
  for (const geometry::PrimitiveRecord* t : texts) {
    // The height follows the dialog while the width stays at 2: a field that was not touched must
    // not be written to the texts.
    EXPECT_DOUBLE_EQ(Get(t, f::text::takasa), 7.5);
    EXPECT_DOUBLE_EQ(Get(t, f::text::haba), 2);
  }
  EXPECT_NEAR(Get(texts[0], f::text::x), 10, 1e-9);
  EXPECT_NEAR(Get(texts[1], f::text::x), 60, 1e-9);
}

}  // namespace

namespace {

// Loads the vector font before the tests run, since the strokes that become lines come from it,
// and adds the converting command.
class TextToLinesInWindowTest : public DrawInWindowTest {
 protected:
  TextToLinesInWindowTest() {
    geometry::LoadVectorFontResource();
    commands::text::RegisterTextToLinesCommand();
    harness.app().CreateCommands();
  }
};

// The view painted before and after converting a large vector text: the
// lines cover the pixels the text's strokes covered.
TEST_F(TextToLinesInWindowTest, TheLinesCoverThePixelsTheTextCovered) {
  ui::InstallQtDialogs();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const command::Point2d a = view->input().ScreenToWorld(100, 200);
  const command::Point2d b = view->input().ScreenToWorld(160, 200);
  // The size of a character is derived from 60 pixels in the view, so the strokes are big enough
  // to compare pixel by pixel at whatever scale the view has.
  const double size = std::fabs(b.x - a.x);
  document::TextStyle style{};
  harness.app().GetDefaultTextStyle(&style);
  text::SetStyleDouble(&style, text::style_field::kHeight, size);
  text::SetStyleDouble(&style, text::style_field::kWidth, size);
  // A slant, together with the non-zero argument in the call below, keeps the strokes from being
  // simply upright, so errors in placing the lines show up.
  text::SetStyleDouble(&style, text::style_field::kSlant, 15);
  text::SetStyleFaceName(&style, text::kVectorFontFace);
  const int t = doc.AddTextInBoxWithStyle("\x82\x60\x82\x61", a.x, a.y, 0, 0, 20, 0, style);
  ASSERT_GE(t, 0);
  // Redraws the view and reduces the picture to one flag per pixel: true where the colour differs
  // from the ground at (2, 2). Colours are dropped on purpose, so that lines in another colour
  // than the text still compare as equal.
  auto ink = [&] {
    view->RedrawNow();
    QCoreApplication::processEvents();
    const QImage image = view->grab().toImage();
    const QColor background = image.pixelColor(2, 2);
    std::vector<bool> mask(static_cast<std::size_t>(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        mask[static_cast<std::size_t>(y * image.width() + x)] = image.pixelColor(x, y) != background;
    return mask;
  };
  // Taken before the text is flagged as selected, so the marking of a selection cannot be part of
  // the first picture.
  const std::vector<bool> before = ink();
  doc.SetPrimitiveFlags(t, 1, 1);
  harness.app().profile().WriteInt("Text", "Text2LineSelectedAtr", 1);
  frame.ActionForId(commands::text::CText2Line::kCommandId)->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::text::CText2LineDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  const std::vector<bool> after = ink();
  // The masks are compared index by index, which makes sense just for pictures of the same size.
  ASSERT_EQ(before.size(), after.size());
  int inked = 0, differing = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    inked += before[i];
    differing += before[i] != after[i];
  }
  // Without this an empty view would pass: no ink before and none after gives no difference at
  // all.
  EXPECT_GT(inked, 100);
  // A twentieth of the inked pixels may differ, which allows for rounding at the edges of strokes:
  // with 1000 inked pixels up to 50.
  EXPECT_LE(differing, inked / 20) << inked;
}

// A text selected, T2LINE from its menu item, OK: the text is gone and its
// strokes are lines where it stood.
TEST_F(TextToLinesInWindowTest, TheSelectedTextBecomesLinesWhereItStood) {
  ui::InstallQtDialogs();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  document::TextStyle style{};
  harness.app().GetDefaultTextStyle(&style);
  text::SetStyleDouble(&style, text::style_field::kHeight, 10);
  text::SetStyleDouble(&style, text::style_field::kWidth, 10);
  text::SetStyleFaceName(&style, text::kVectorFontFace);
  const int t = doc.AddTextInBoxWithStyle("\x82\x60\x82\x61", 10, 20, 0, 0, 0, 0, style);  // ＡＢ
  ASSERT_GE(t, 0);
  doc.SetPrimitiveFlags(t, 1, 1);

  QAction* item = frame.ActionForId(commands::text::CText2Line::kCommandId);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  using commands::text::CText2LineDlg;
  ui::DialogWidget* dialog = ShownDialog(CText2LineDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(CText2LineDlg::kTemplateId), nullptr);

  int lines = 0, texts = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord* r = doc.RecordAt(p.index);
    if (r->type() == geometry::OBJ_TEXT) ++texts;
    if (r->type() != geometry::OBJ_LINE) continue;
    ++lines;
    // Two characters, 10 wide and 10 high, starting at (10, 20), take up x from 10 to 30 and y
    // from 20 to 30. Both ends of each line have to lie in that box, apart from a tiny allowance
    // for rounding.
    for (double x : {Get(r, f::line::x1), Get(r, f::line::x2)}) {
      EXPECT_GE(x, 10 - 1e-9);
      EXPECT_LE(x, 30 + 1e-9);
    }
    for (double y : {Get(r, f::line::y1), Get(r, f::line::y2)}) {
      EXPECT_GE(y, 20 - 1e-9);
      EXPECT_LE(y, 30 + 1e-9);
    }
  }
  // Two letters cannot come out as a handful of lines less than this; the exact number depends on
  // the font's strokes and is left open.
  EXPECT_GT(lines, 4);
  EXPECT_EQ(texts, 0);
}

}  // namespace

namespace {

// Adds the commands that change and split a text. The profile value keeps them from starting with
// a selection, so a text has to be picked with a click.
class TextEditInWindowTest : public DrawInWindowTest {
 protected:
  TextEditInWindowTest() {
    commands::text::RegisterTextEditCommand();
    harness.app().CreateCommands();
    harness.app().profile().WriteInt("Text", "EditUseSelect", 0);
  }

  // A large vector-font text whose first character lies under `at`.
  int AddTextAt(view::DrawingView* view, QPoint at, const char* s) {
    document::COrvaneDoc& doc = *view->input().Document();
    document::TextStyle style{};
    harness.app().GetDefaultTextStyle(&style);
    const command::Point2d w = view->input().ScreenToWorld(at.x(), at.y());
    const command::Point2d w2 = view->input().ScreenToWorld(at.x() + 40, at.y());
    // A character is 40 pixels wide in the view. The text then starts a tenth of that, 4 pixels,
    // to the left of `at` and four tenths, 16 pixels, below it, so a click on `at` falls inside
    // the first cell.
    const double size = std::fabs(w2.x - w.x);
    text::SetStyleDouble(&style, text::style_field::kHeight, size);
    text::SetStyleDouble(&style, text::style_field::kWidth, size);
    text::SetStyleDouble(&style, text::style_field::kSpacing, 0);
    text::SetStyleFaceName(&style, text::kVectorFontFace);
    // The click lies in the left part of the first character's cell.
    return doc.AddTextInBoxWithStyle(s, w.x - size * 0.1, w.y - size * 0.4, 0, 0, 0, 0, style);
  }
};

// "修正(&M)...": a text picked, a new string, OK; Undo brings the old one back.
TEST_F(TextEditInWindowTest, APickedTextGetsANewStringAndUndoRestoresIt) {
  ui::InstallQtDialogs();
  text::InstallQtTextDialogs();
  commands::text::InstallQtTextCommandDialogs();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const QPoint at(200, 160);
  ASSERT_GE(AddTextAt(view, at, "OLD"), 0);
  QAction* item = frame.ActionForId(33279);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  // The pick opens the dialog, so the event loop runs again before it is looked up.
  Click(view, at);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  using commands::text::CTextModifyDlg;
  ui::DialogWidget* dialog = ShownDialog(CTextModifyDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  // The dialog must open with the string of the picked text, which also shows that the right text
  // was found.
  EXPECT_EQ(dialog->model().Text(CTextModifyDlg::kEdit), "OLD");
  dialog->model().UserSetText(CTextModifyDlg::kEdit, "NEW");
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(CTextModifyDlg::kTemplateId), nullptr);
  std::string shown;
  // The text is read from the document again, because the change may have stored it in another
  // record.
  ASSERT_EQ(Texts(doc).size(), 1u);
  doc.GetTextString(Texts(doc)[0], &shown, nullptr);
  EXPECT_EQ(shown, "NEW");
  // Undo is the drawing's again once the command is back at its pick.
  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  // Undo must bring the old text back in place of the new one; both being live at once would give
  // two.
  ASSERT_EQ(Texts(doc).size(), 1u);
  doc.GetTextString(Texts(doc)[0], &shown, nullptr);
  EXPECT_EQ(shown, "OLD");
}

// "分割(&D)": a click on a character boundary, a click giving the direction
// and a click placing the piece after.
TEST_F(TextEditInWindowTest, ATextSplitByTwoClicksAndThePiecePlaced) {
  ui::InstallQtDialogs();
  text::InstallQtTextDialogs();
  commands::text::InstallQtTextCommandDialogs();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  // With spacing 0 the cells are 40 pixels wide from 196 on: the first ends at 236, the second at
  // 276. A click at 228 is in the right half of the first cell, so the nearest boundary is the one
  // between the characters.
  const QPoint at(200, 160);
  ASSERT_GE(AddTextAt(view, at, "\x95\xC7\x92\x8C"), 0);  // two double-byte characters
  QAction* item = frame.ActionForId(33280);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  // The right half of the first character: between the two.
  Click(view, at + QPoint(28, 0));
  Click(view, at + QPoint(150, 0));
  // The place for the second piece is free to choose; this one is well away from the first, so the
  // two starting points cannot be confused.
  Click(view, QPoint(240, 260));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ASSERT_EQ(Texts(doc).size(), 2u);
  std::string first, second;
  doc.GetTextString(Texts(doc)[0], &first, nullptr);
  doc.GetTextString(Texts(doc)[1], &second, nullptr);
  // The split has to fall between whole characters. A cut after one or three bytes would leave
  // half of a double-byte character in each piece.
  EXPECT_EQ(first, "\x95\xC7");
  EXPECT_EQ(second, "\x92\x8C");
  const command::Point2d placed = view->input().ScreenToWorld(240, 260);
  EXPECT_NEAR(Get(Texts(doc)[1], f::text::x), placed.x, 1e-6);
  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
}

}  // namespace

namespace {

// Adds the numeric text command and a style that fixes how a number is written, so that the shown
// string can be foretold from the value.
class NumericTextInWindowTest : public DrawInWindowTest {
 protected:
  NumericTextInWindowTest() {
    commands::text::RegisterNumericTextCommand();
    harness.app().CreateCommands();
    document::TextStyle style{};
    harness.app().GetDefaultTextStyle(&style);
    text::SetStyleDouble(&style, text::style_field::kHeight, 5);
    text::SetStyleFaceName(&style, text::kVectorFontFace);
    style.bytes[text::style_field::kUnit] = 19;
    // One decimal place with a point: the value 12.34 has to show as "12.3".
    style.bytes[text::style_field::kDecimalCount] = 1;
    style.bytes[text::style_field::kDecimalSymbol] = '.';
    harness.app().current_text_setting.style = style;
  }
};

// numtext from its command id (the typed keywords' table has no row for
// it), a number typed in its dialog, OK, a click: the numeric text stands
// there with its value and its text.
TEST_F(NumericTextInWindowTest, ANumberTypedAndPlacedWithAClick) {
  ui::InstallQtDialogs();
  text::InstallQtTextDialogs();
  commands::text::InstallQtTextCommandDialogs();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  // Sent by its id, as the menu would do; from here on the steps are those of TEXT.
  frame.DispatchCommand(commands::text::CTextNum::kCommandId);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  using commands::text::CTextNumDlg;
  ui::DialogWidget* dialog = ShownDialog(CTextNumDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  dialog->model().UserSetText(CTextNumDlg::kNumber, "12.34");
  Press(dialog, 1);
  EXPECT_EQ(ShownDialog(CTextNumDlg::kTemplateId), nullptr);

  const QPoint at(200, 160);
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, at);
  const command::Point2d w = view->input().ScreenToWorld(at.x(), at.y());
  std::vector<const geometry::PrimitiveRecord*> numbers;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.RecordAt(p.index)->type() == geometry::OBJ_NUMTEXT)
      numbers.push_back(doc.RecordAt(p.index));
  ASSERT_EQ(numbers.size(), 1u);
  // The record keeps the full number while the shown string is cut to the style's one decimal.
  // Both are checked, since a value stored after rounding would be lost for later use.
  EXPECT_DOUBLE_EQ(Get(numbers[0], f::text::value), 12.34);
  EXPECT_NEAR(Get(numbers[0], f::text::x), w.x, 1e-6);
  EXPECT_NEAR(Get(numbers[0], f::text::y), w.y, 1e-6);
  std::string shown;
  doc.GetTextString(numbers[0], &shown, nullptr);
  EXPECT_EQ(shown, "12.3");
}

// PEDIT from "線分操作(&M)/ポリライン編集(&E)": "頂点移動(&M)" in its
// palette, a vertex picked, its base point and the destination the cursor
// is dragged to; Undo puts the vertex back.
TEST_F(DeleteInWindowTest, VertexMovedThroughThePolylinePaletteAndUndo) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(100, 250), b = world(250, 250), c = world(250, 100);
  const double xs[3] = {a.x, b.x, c.x}, ys[3] = {a.y, b.y, c.y};
  geometry::PrimitiveRecord run[4]{};
  // Three points make two segments, and with the head record that is 3, the number of records the
  // call returns and the next line stores.
  ASSERT_EQ(doc.MakePolyline(run, 3, xs, ys, 0, 0, 0, 0, 0), 3);
  ASSERT_GE(doc.AddPrimitive(3, run), 0);
  // The corner is the end of the first segment, which is the record after the head. Without a
  // polyline the result is (0, 0), so a lost polyline fails the comparison.
  auto middle = [&] {
    for (const geometry::PrimitiveRecord* r : Live(doc, geometry::OBJ_POLYLINE))
      return command::Point2d{Get(r + 1, f::line::x2), Get(r + 1, f::line::y2)};
    return command::Point2d{};
  };
  view->update();
  QCoreApplication::processEvents();

  QAction* item = frame.ActionForId(33154);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "ポリライン編集(&E)");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* palette = ShownDialog(commands::edit::CPEditDlg::kTemplateId);
  ASSERT_NE(palette, nullptr);
  // The label is checked before the button is pressed by its number, so that another tool of the
  // palette is not started unnoticed.
  EXPECT_EQ(palette->model().Text(1610), "頂点移動(&M)");
  PressDialogButton(palette, 1610);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, QPoint(240, 250));  // near the corner vertex
  // The base point is the corner itself, at (250, 250). The vertex moves by destination minus
  // base, so it lands on the destination; another base would leave an offset.
  Click(view, QPoint(250, 250));  // the base point
  // Two moves before the last click let the command follow the cursor as in a real drag. Neither
  // may leave a change or an undo step of its own.
  Move(view, QPoint(280, 270));
  Move(view, QPoint(300, 300));
  Click(view, QPoint(300, 300));  // the destination
  const command::Point2d moved = world(300, 300);
  EXPECT_NEAR(middle().x, moved.x, 1e-6);
  EXPECT_NEAR(middle().y, moved.y, 1e-6);
  EXPECT_EQ(doc.undo_count(), 1);

  const QString escape(QChar(27));
  // Escape can lead back to the palette, which has to be cancelled as well, so both are tried in
  // each round until no command is left.
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i) {
    Key(view, Qt::Key_Escape, escape);
    if (ui::DialogWidget* shown = ShownDialog(commands::edit::CPEditDlg::kTemplateId))
      PressDialogButton(shown, 2);
    QCoreApplication::processEvents();
  }
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_NEAR(middle().x, b.x, 1e-6);
  EXPECT_NEAR(middle().y, b.y, 1e-6);
}

// PEDIT's "線分延長(&S)": the polyline picked, its end chosen and the target
// clicked beyond it; the last segment reaches the target, and Undo takes it
// back.
TEST_F(DeleteInWindowTest, EndSegmentExtendedThroughThePolylinePalette) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(100, 250), b = world(250, 250), c = world(250, 100);
  const double xs[3] = {a.x, b.x, c.x}, ys[3] = {a.y, b.y, c.y};
  geometry::PrimitiveRecord run[4]{};
  ASSERT_EQ(doc.MakePolyline(run, 3, xs, ys, 0, 0, 0, 0, 0), 3);
  ASSERT_GE(doc.AddPrimitive(3, run), 0);
  // The end of the polyline is the end of its second segment, two records after the head.
  auto last = [&] {
    for (const geometry::PrimitiveRecord* r : Live(doc, geometry::OBJ_POLYLINE))
      return command::Point2d{Get(r + 2, f::line::x2), Get(r + 2, f::line::y2)};
    return command::Point2d{};
  };
  view->update();
  QCoreApplication::processEvents();

  QAction* item = frame.ActionForId(33154);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* palette = ShownDialog(commands::edit::CPEditDlg::kTemplateId);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->model().Text(1013), "線分延長(&S)");
  PressDialogButton(palette, 1013);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  // The last segment runs from row 250 up to row 100. The first click picks the polyline on it,
  // and the second, 20 pixels from its end, says which end is meant.
  Click(view, QPoint(250, 150));  // on the last segment
  Click(view, QPoint(250, 120));  // near its end
  Click(view, QPoint(250, 60));   // the target beyond it
  const command::Point2d target = world(250, 60);
  // The target is straight beyond the end, so x stays and y goes from row 100 to row 60.
  EXPECT_NEAR(last().x, c.x, 1e-6);
  EXPECT_NEAR(last().y, target.y, 1e-6);
  EXPECT_EQ(doc.undo_count(), 1);

  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i) {
    Key(view, Qt::Key_Escape, escape);
    if (ui::DialogWidget* shown = ShownDialog(commands::edit::CPEditDlg::kTemplateId))
      PressDialogButton(shown, 2);
    QCoreApplication::processEvents();
  }
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_NEAR(last().y, c.y, 1e-6);
}

// "ポリライン化(&P)..." with four selected lines of a rectangle: OK in its
// dialog, the base line clicked, one closed polyline replaces them; Undo
// brings the lines back.
TEST_F(DeleteInWindowTest, FourLinesMadeIntoOnePolylineAndUndo) {
  ui::InstallQtDialogs();
  harness.app().settings.IdleSel = 1;
  // The original lines are to be deleted and the outline closed. Both are set in the profile
  // before the dialog opens and is confirmed.
  harness.app().profile().WriteInt("PolyPack", "Delete", 1);
  harness.app().profile().WriteInt("PolyPack", "Close", 1);
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  auto world = [&](int x, int y) { return view->input().ScreenToWorld(x, y); };
  const command::Point2d p[4] = {world(100, 250), world(250, 250), world(250, 100), world(100, 100)};
  for (int i = 0; i < 4; ++i) {
    // The index wraps round: the line for i = 3 runs from the fourth corner to the first, so the
    // four lines close the rectangle.
    const int index = doc.AddLine(p[i].x, p[i].y, p[(i + 1) % 4].x, p[(i + 1) % 4].y, 0, 0);
    ASSERT_GE(index, 0);
    doc.SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  }
  doc.CountSelected();
  view->update();
  QCoreApplication::processEvents();

  QAction* item = frame.ActionForId(32972);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "ポリライン化(&P)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* options = ShownDialog(commands::edit::CPolypackDlg::kTemplateId);
  ASSERT_NE(options, nullptr);
  PressDialogButton(options, 1);  // OK
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  Click(view, QPoint(180, 250));  // the base line
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  // The four lines are gone and one polyline stands in their place. Its segments are not counted
  // as lines, since Live steps over the whole polyline.
  EXPECT_EQ(Live(doc, geometry::OBJ_POLYLINE).size(), 1u);
  EXPECT_EQ(Live(doc, geometry::OBJ_LINE).size(), 0u);
  for (int i = 0; i < 6 && harness.app().CurrentCommand() != nullptr; ++i) {
    // The right button cancels the next selection, which brings the
    // options back: cancelled too.
    if (ui::DialogWidget* shown = ShownDialog(commands::edit::CPolypackDlg::kTemplateId))
      PressDialogButton(shown, 2);
    else
      ClickInWidget(view, QPoint(400, 400), Qt::RightButton);
    // The next round asks which of the two states the command is in, so the dialog must have had
    // time to appear or vanish.
    for (int j = 0; j < 5; ++j) QCoreApplication::processEvents();
  }
  EXPECT_EQ(harness.app().CurrentCommand(), nullptr);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_EQ(Live(doc, geometry::OBJ_POLYLINE).size(), 0u);
  // One Undo reverses both halves of the change, the added polyline and the four deleted lines.
  EXPECT_EQ(Live(doc, geometry::OBJ_LINE).size(), 4u);
}

}  // namespace

// Two drawings open, REPLACE from its menu item with "すべての図面から検索" and
// "一括置換": the texts of both drawings change and the count is shown.
TEST_F(TextInWindowTest, ReplaceAllChangesEveryOpenDrawing) {
  ui::InstallQtDialogs();
  text::InstallQtTextDialogs();
  commands::text::InstallQtTextCommandDialogs();
  commands::text::RegisterTextReplaceCommand();
  // REPLACE is registered in this test and not by the fixture, so the command table has to be
  // built again before the frame is made.
  harness.app().CreateCommands();
  CMainFrame frame(&harness.app());
  view::DrawingView* first = Open(frame);
  ASSERT_NE(first, nullptr);
  view::DrawingView* second = OpenSecondDrawing(frame);
  ASSERT_NE(second, nullptr);
  document::COrvaneDoc* docs[] = {first->input().Document(), second->input().Document()};
  // Both drawings get the same text, so the first drawing alone changing would be seen in the
  // second.
  for (document::COrvaneDoc* doc : docs)
    ASSERT_GE(doc->AddTextInBoxWithStyle("ROOM", 10, 20, 0, 0, 0, 0,
                                         harness.app().current_text_setting.style),
              0);
  using commands::text::CTextReplaceDlg;
  QAction* item = frame.ActionForId(commands::text::CTextReplace::kCommandId);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(CTextReplaceDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  dialog->model().UserSetText(CTextReplaceDlg::kSearchText, "ROOM");
  dialog->model().UserSetText(CTextReplaceDlg::kReplaceText, "HALL");
  // The scope and the kind of replacement are choices in two groups, and both are set here so that
  // stored settings do not decide them.
  dialog->model().UserSetChecked(CTextReplaceDlg::kTargets[2], true);
  dialog->model().UserSetChecked(CTextReplaceDlg::kTypes[2], true);
  Press(dialog, 1);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  for (document::COrvaneDoc* doc : docs) {
    std::vector<std::string> live;
    for (const geometry::PrimitiveRecord* t : Texts(*doc)) {
      if (t->delundo() > 0) continue;
      std::string s;
      text::GetTextStringRaw(t, t->nrec(), &s);
      live.push_back(s);
    }
    // Exactly one live text with the new string in each drawing: the old one must not stay beside
    // it.
    EXPECT_EQ(live, std::vector<std::string>{"HALL"});
  }
  // The message gives the sum over both drawings, one text from each.
  EXPECT_EQ(harness.last_message(), "2個の文字を置換しました.");
}

namespace {

// COPY3D from "図形操作(&O)/複写：3D(&C)..." with the 3D menus on: OK on
// "マウス", a base point in the first drawing and a click in the second
// drawing's view: the copy lands there in one undo step of that drawing.
TEST_F(DrawInWindowTest, Copy3DFromTheMenuIntoASecondWindowInOneUndoStep) {
  ui::InstallQtDialogs();
  harness.app().settings.nUse3d = 2;
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* first = Open(frame);
  ASSERT_NE(first, nullptr);
  // Source and target are taken from the views' own documents, so the checks below look at what
  // the two windows really edit.
  document::COrvaneDoc& source = *first->input().Document();
  auto world = [&](int x, int y) { return first->input().ScreenToWorld(x, y); };
  const command::Point2d a = world(150, 150), b = world(200, 170);
  const int line = source.AddLine(a.x, a.y, b.x, b.y, 0, 0);
  source.SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  source.CountSelected();
  view::DrawingView* second = OpenSecondDrawing(frame);
  ASSERT_NE(second, nullptr);
  document::COrvaneDoc& target = *second->input().Document();
  ASSERT_NE(&target, &source);

  QAction* item = frame.ActionForId(commands::model3d::CCopy3D::kCommandId);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "複写：3D(&C)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  using commands::model3d::CCopy3DDlg;
  ui::DialogWidget* dialog = ShownDialog(CCopy3DDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  // The pages are shown in the tab control, "マウス" first.
  auto* paged = dynamic_cast<ui::PagedDialog*>(&dialog->model());
  ASSERT_NE(paged, nullptr);
  // The page for placing with the mouse has to be the current one; the steps after OK, a base
  // point and a destination click, belong to it.
  EXPECT_EQ(paged->page_switcher().current(), 0);
  EXPECT_NE(PageWidget(dialog, paged->PageModel(0)), nullptr);
  PressDialogButton(dialog, 1);
  EXPECT_EQ(ShownDialog(CCopy3DDlg::kTemplateId), nullptr);

  frame.activateWindow();
  first->setFocus();
  QCoreApplication::processEvents();
  Click(first, QPoint(150, 150));  // the base point, on the line's start
  ActivateSecondDrawing(frame, second);
  const QPoint drop(300, 250);
  Click(second, drop);
  const command::Point2d d = second->input().ScreenToWorld(drop.x(), drop.y());
  const auto copies = Lines(target);
  ASSERT_EQ(copies.size(), 1u);
  // The source is a flat line, and the copy is found by Lines again: the 3D command keeps the type
  // of what it copies.
  EXPECT_NEAR(copies[0][0], d.x, 1e-6);
  EXPECT_NEAR(copies[0][1], d.y, 1e-6);
  EXPECT_NEAR(copies[0][2] - copies[0][0], b.x - a.x, 1e-6);
  EXPECT_EQ(Lines(source).size(), 1u);
  EXPECT_EQ(target.undo_count(), 1);

  const QString escape(QChar(27));
  for (int i = 0; i < 4 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(second, Qt::Key_Escape, escape);
  // The command may fall back to its dialog on the way out. An open dialog is cancelled before the
  // second window is activated for the Undo.
  if (ui::DialogWidget* again = ShownDialog(CCopy3DDlg::kTemplateId)) PressDialogButton(again, 2);
  frame.mdi_area()->setActiveSubWindow(frame.mdi_area()->subWindowList().back());
  QCoreApplication::processEvents();
  frame.OnTimer();
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  // The copy is gone from the second drawing, and the first one still has its line: an Undo in one
  // drawing does not reach into the other.
  EXPECT_TRUE(Lines(target).empty());
  EXPECT_EQ(Lines(source).size(), 1u);
}

}  // namespace
