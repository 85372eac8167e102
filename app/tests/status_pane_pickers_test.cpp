/*
 * Exercises the status bar panes with real Qt widgets and synthesized mouse and key events. The
 * fixture connects the panes to a document and a few plain variables through StatusPaneLinks, so a
 * click can be followed from the pane to its picker or popup and back into the document or
 * variable. The last two tests build their own window, one to watch the coordinate pane change
 * width and one to check the wiring inside the main frame.
 */
#include <gtest/gtest.h>

#include <QtGui/QScreen>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <cstdlib>

#include "app/attribute_pickers.h"
#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "app/qt/attribute_picker_windows.h"
#include "app/qt/tool_pictures.h"
#include "app/qt/status_panes_bar.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/picker_windows.h"

namespace {

// Minimal dialog host: it remembers the current dialog and the view mode, and passes a close
// request on to ui::CloseCommandDialog. It reports no running command, and floating windows are
// ignored.
class FakeDialogApp : public ui::CommandDialogApp {
 public:
  ui::CCommandDialog* CurrentOptionDialog() const override { return current; }
  void SetCurrentOptionDialog(ui::CCommandDialog* dialog) override { current = dialog; }
  ui::OptionDialogOwner* CurrentCommand() const override { return nullptr; }
  void CloseOptionDialog(int result) override { ui::CloseCommandDialog(*this, result); }
  void AddFloatingWindow(const void*) override {}
  void RemoveFloatingWindow(const void*) override {}
  int ViewMode() const override { return view_mode; }
  void SetViewMode(int mode) override { view_mode = mode; }
  bool DialogModal() const override { return false; }
  ui::CCommandDialog* current = nullptr;
  int view_mode = 0;
};

// sendEvent delivers before it returns, so the caller can check the effect at once. No release
// follows, which means the panes have to react to the press itself.
void Press(QWidget* widget, Qt::MouseButton button) {
  const QPointF at(2, 2);
  QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// The key goes straight to the given widget, whichever widget has the focus.
void Key(QWidget* widget, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  // Returning false lets the event go on to the widget, so counting does not suppress the
  // painting.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class StatusPanePickersTest : public ::testing::Test {
 protected:
  // The view factories and the dialog host are installed before any pane can be clicked. The
  // drawing scale of 0.01 is the 1:100 that later tests expect to read in pane 4.
  void SetUp() override {
    ui::InstallQtDialogs();
    InstallAttributePickerViews();
    ui::SetCommandDialogHost(&dialog_app, nullptr);
    doc.InitDrawingData(100);
    doc.page_settings().drawing_scale = 0.01;
    panes = new CStatusPanes(window.statusBar());
    StatusPaneLinks links;
    // The lambdas read the fixture's members at each call, so a test can change active, snap_mode
    // or select_type later without setting the links again.
    links.active_document = [this] { return active; };
    links.is_document_open = [this](const document::COrvaneDoc* d) { return d == &doc; };
    // Commands are only recorded here, not run.
    links.send_command = [this](int id) { commands.push_back(id); };
    links.snap_mode = [this] { return snap_mode; };
    links.set_snap_mode = [this](int mode) { snap_mode = mode; };
    links.select_type = [this] { return select_type; };
    links.set_select_type = [this](int type) { select_type = type; };
    panes->SetLinks(links);
    window.resize(760, 300);
    window.move(0, 0);
    window.show();
    Settle();
  }
  // The panes go while the window and the variables behind their links still exist. The global
  // host, view factory and modal runner are then reset, since the host points into this fixture,
  // which is destroyed next.
  void TearDown() override {
    delete panes;
    ui::SetCommandDialogHost(nullptr, nullptr);
    ui::SetDialogViewFactory(nullptr);
    ui::SetModalRunner(nullptr);
  }

  // Lets the bar finish its layout before anything is measured.
  static void Settle() {
    // Handling one event can post another, as a resize leads to a layout and then a paint, so a
    // single pass might stop too early.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // Gives null when the picker has no window or its window holds no list, as a picker with an edit
  // field may not.
  QListWidget* ListOf(app::CAttributePickerDlg* picker) {
    QWidget* window = AttributePickerWindow(*picker);
    return window ? window->findChild<QListWidget*>() : nullptr;
  }

  FakeDialogApp dialog_app;
  QMainWindow window;
  CStatusPanes* panes = nullptr;
  document::COrvaneDoc doc;
  document::COrvaneDoc* active = &doc;
  std::vector<int> commands;
  int snap_mode = 0;
  int select_type = 0;
};

// Each case starts with no picker open, presses one pane and checks both outcomes: the commands
// sent and the pickers opened.
TEST_F(StatusPanePickersTest, PaneClicksOpenPickersOrSendCommands) {
  struct Case {
    int pane;
    Qt::MouseButton button;
    int command;            // 0: none sent
    int picker_kind;        // -1: no picker opens
  };
  const Case cases[] = {
      {4, Qt::LeftButton, 0, static_cast<int>(app::PickerKind::EntryScaleList)},
      {4, Qt::RightButton, 0, static_cast<int>(app::PickerKind::EntryScaleEntry)},
      {8, Qt::LeftButton, 0, static_cast<int>(app::PickerKind::Layer)},
      {8, Qt::RightButton, kLayerSetCommand, -1},
      {9, Qt::LeftButton, 0, static_cast<int>(app::PickerKind::Color)},
      {9, Qt::RightButton, kColorSetCommand, -1},
      {10, Qt::LeftButton, 0, static_cast<int>(app::PickerKind::LineType)},
      {10, Qt::RightButton, kLineTypeSetCommand, -1},
      {11, Qt::LeftButton, 0, static_cast<int>(app::PickerKind::Width)},
      {11, Qt::RightButton, kWidthSetCommand, -1},
      {12, Qt::RightButton, 0, static_cast<int>(app::PickerKind::GroupEntry)},
      {13, Qt::LeftButton, 0, static_cast<int>(app::PickerKind::Material)},
      {13, Qt::RightButton, 0, -1},
      {2, Qt::LeftButton, 0, -1},
  };
  for (const Case& c : cases) {
    // The trace number is the pane times ten, plus one for the right button: 81 is a right click
    // on pane 8.
    SCOPED_TRACE(c.pane * 10 + (c.button == Qt::RightButton));
    commands.clear();
    QWidget* pane = panes->PaneWidget(c.pane);
    ASSERT_TRUE(pane);
    Press(pane, c.button);
    EXPECT_EQ(commands, c.command ? std::vector<int>{c.command} : std::vector<int>{});
    // Looking at every kind also catches a wrong or a second picker. A picker_kind of -1 equals no
    // index, so then all of them must be null.
    for (int kind = 0; kind < app::kPickerKindCount; ++kind) {
      app::CAttributePickerDlg* picker = panes->pickers().picker(static_cast<app::PickerKind>(kind));
      EXPECT_EQ(picker != nullptr, kind == c.picker_kind) << kind;
      if (!picker) continue;
      QWidget* shown = AttributePickerWindow(*picker);
      ASSERT_TRUE(shown);
      // The picker's bottom-right corner lies on the pane's top-right
      // corner, as far as the picker stays on the screen with its frame (a
      // pane near the screen's left edge has it pushed right).
      const QPoint corner = pane->mapToGlobal(QPoint(pane->width(), 0));
      // QRect::right() and bottom() are the last pixel inside, hence the + 1 to get the edge. The
      // smallest right edge that keeps the whole frame on the screen is work.left() plus the frame
      // width: with the screen at 0, a frame 200 wide and a pane ending at 150, the expected edge
      // is 200.
      const QRect frame = shown->frameGeometry();
      const QRect work = shown->screen()->availableGeometry();
      EXPECT_EQ(frame.right() + 1, std::max(corner.x(), work.left() + frame.width()));
      EXPECT_EQ(frame.bottom() + 1, std::max(corner.y(), work.top() + frame.height()));
      // Closed here so that the next case does not find it still open.
      panes->pickers().Close(static_cast<app::PickerKind>(kind));
    }
  }

  // Without a drawing no picker opens.
  active = nullptr;
  Press(panes->PaneWidget(8), Qt::LeftButton);
  EXPECT_EQ(panes->pickers().picker(app::PickerKind::Layer), nullptr);
}

// Each picker is answered in a different way, and the document's current attributes show whether
// the choice was taken. In the lists used here the value is the row plus one, so layer 3 starts on
// row 2 and row 9 gives layer 10.
TEST_F(StatusPanePickersTest, KeysDoubleClicksAndTheCloseBoxAnswerAPicker) {
  doc.current_attributes().layer = 3;
  Press(panes->PaneWidget(8), Qt::LeftButton);
  app::CAttributePickerDlg* picker = panes->pickers().picker(app::PickerKind::Layer);
  ASSERT_TRUE(picker);
  QListWidget* list = ListOf(picker);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->count(), 255);
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(AttributePickerWindow(*picker)->windowTitle(), QStringLiteral("ﾚｲﾔ"));
  // A double click takes the item like Enter.
  list->setCurrentRow(9);
  // The signal is emitted directly, which takes the place of two real clicks on the item.
  emit list->itemDoubleClicked(list->item(9));
  EXPECT_EQ(panes->pickers().picker(app::PickerKind::Layer), nullptr);
  EXPECT_EQ(doc.current_attributes().layer, 10);
  EXPECT_EQ(panes->PaneText(8), QStringLiteral("10"));

  Press(panes->PaneWidget(11), Qt::LeftButton);
  picker = panes->pickers().picker(app::PickerKind::Width);
  list = ListOf(picker);
  list->setCurrentRow(6);
  Key(list, Qt::Key_Return);
  EXPECT_EQ(doc.current_attributes().width, 7);

  Press(panes->PaneWidget(10), Qt::LeftButton);
  picker = panes->pickers().picker(app::PickerKind::LineType);
  list = ListOf(picker);
  list->setCurrentRow(5);
  // Row 5 would have given line type 6; after Escape the document must still hold 1.
  Key(list, Qt::Key_Escape);
  EXPECT_EQ(panes->pickers().picker(app::PickerKind::LineType), nullptr);
  EXPECT_EQ(doc.current_attributes().ltype, 1);

  Press(panes->PaneWidget(9), Qt::LeftButton);
  picker = panes->pickers().picker(app::PickerKind::Color);
  ListOf(picker)->setCurrentRow(5);
  AttributePickerWindow(*picker)->close();  // the close box cancels
  EXPECT_EQ(panes->pickers().picker(app::PickerKind::Color), nullptr);
  EXPECT_EQ(doc.current_attributes().color, 1);
  // The pickers opened and closed so far must have left the host's view mode alone.
  EXPECT_EQ(dialog_app.view_mode, 0);

  // The group entry: "*100" takes the first free group from 100.
  Press(panes->PaneWidget(12), Qt::RightButton);
  picker = panes->pickers().picker(app::PickerKind::GroupEntry);
  auto* edit = AttributePickerWindow(*picker)->findChild<QLineEdit*>();
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->text(), QStringLiteral("1"));
  edit->setText(QStringLiteral("*100"));
  // QLineEdit sends textEdited only for typing, not for setText, so the test emits it to make the
  // new text count as user input.
  emit edit->textEdited(edit->text());
  Key(edit, Qt::Key_Return);
  // The expected number is asked for after the pick, so this also relies on the current group not
  // counting as used merely because it was selected.
  EXPECT_EQ(doc.current_attributes().group, doc.GetFreeGroup(100));

  // The entry scale at 1:100 shows "100."; letters leave the factor.
  Press(panes->PaneWidget(4), Qt::RightButton);
  picker = panes->pickers().picker(app::PickerKind::EntryScaleEntry);
  edit = AttributePickerWindow(*picker)->findChild<QLineEdit*>();
  EXPECT_EQ(edit->text(), QStringLiteral("100."));
  edit->setText(QStringLiteral("abc"));
  emit edit->textEdited(edit->text());
  Key(edit, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(doc.page_settings().annotation_ratio, 1.0);

  // Pane 3 right: the entry scale back to the drawing scale.
  doc.page_settings().annotation_ratio = 0.5;
  // The ratio was moved to 0.5 first, otherwise a click that did nothing would pass as well.
  Press(panes->PaneWidget(3), Qt::RightButton);
  EXPECT_DOUBLE_EQ(doc.page_settings().annotation_ratio, 1.0);
  EXPECT_EQ(panes->PaneText(4), QStringLiteral("1:100"));
}

// Covers both halves of a strip pane: painting the cell for the current value, and handing the
// popup's choice back through the links.
TEST_F(StatusPanePickersTest, StripWindowsShowTheirCellAndTakeThePopupsChoice) {
  QWidget* snap = panes->PaneWidget(14);
  ASSERT_TRUE(snap);
  const QColor face = snap->palette().button().color();
  struct Case {
    int mode;
    bool picture;
  };
  // Modes 99 and -1 have no cell in the strip, so the pane must show its bare face and not a
  // neighbouring picture.
  for (const Case& c : {Case{12, true}, Case{99, false}, Case{-1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.mode);
    snap_mode = c.mode;
    // grab() paints the widget now, which makes it read the new snap_mode without a refresh call.
    const QImage shown = snap->grab().toImage();
    const QImage cell = StripPicture(kSnapModeStrip, c.mode).toImage();
    EXPECT_EQ(cell.isNull(), !c.picture);
    // Stays true only if each pixel checked in the top-left 16 by 16 area has the button colour.
    // One differing pixel is enough to prove a picture was drawn.
    bool only_face = true;
    for (int y = 0; y < std::min(16, shown.height()); ++y) {
      for (int x = 0; x < 16; ++x) only_face &= shown.pixelColor(x, y) == face;
    }
    EXPECT_EQ(only_face, !c.picture);
  }

  snap_mode = 12;
  Press(snap, Qt::RightButton);
  // static_cast checks nothing, so this holds only as long as pane 14 really is a CStripPaneWnd.
  auto* strip_pane = static_cast<CStripPaneWnd*>(snap);
  ui::BitmapPickerWindow* popup = strip_pane->popup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->logic.current, 12);
  // Thirteen pictures are modes 0 to 12, so the current mode 12 is the last cell.
  EXPECT_EQ(popup->logic.picture_count, 13);
  EXPECT_EQ(popup->windowTitle(), QStringLiteral("スナップ"));
  // Anchor code 8: the popup's bottom-right corner at the pane's top-right
  // (the offscreen platform may shift a popup by its frame margin).
  EXPECT_EQ(popup->anchor, 8);
  const QPoint corner = snap->mapToGlobal(QPoint(snap->width(), 0));
  EXPECT_LE(std::abs(popup->geometry().right() + 1 - corner.x()), 2);
  EXPECT_LE(std::abs(popup->geometry().bottom() + 1 - corner.y()), 2);
  // Setting the index stands in for moving the selection; Return then has to pass 4 on to
  // set_snap_mode.
  popup->logic.current = 4;
  Key(popup, Qt::Key_Return);
  EXPECT_EQ(snap_mode, 4);

  select_type = 11;
  QWidget* select = panes->PaneWidget(15);
  Press(select, Qt::LeftButton);
  popup = static_cast<CStripPaneWnd*>(select)->popup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->logic.current, 11);
  EXPECT_EQ(popup->logic.picture_count, 12);
  EXPECT_EQ(popup->windowTitle(), QStringLiteral("選択"));
  // A second click replaces the open popup.
  Press(select, Qt::LeftButton);
  // Lets events queued by the replacement run first, so a late cleanup of the old popup that also
  // cleared the pane's pointer to the new one would show up.
  QApplication::processEvents();
  ASSERT_TRUE(static_cast<CStripPaneWnd*>(select)->popup());
  EXPECT_NE(static_cast<CStripPaneWnd*>(select)->popup(), nullptr);
  // The popup is fetched from the pane again, because the local variable still points to the first
  // one, which has been replaced.
  static_cast<CStripPaneWnd*>(select)->popup()->logic.current = 2;
  Key(static_cast<CStripPaneWnd*>(select)->popup(), Qt::Key_Return);
  EXPECT_EQ(select_type, 2);
}

// Cursor moves are frequent, so a change of coordinates must not cause the neighbouring panes to
// be painted again.
TEST_F(StatusPanePickersTest, ACursorMoveRepaintsOnlyTheCoordinatePane) {
  panes->Refresh(&doc, 3, false);
  // The paints from showing and refreshing must be over before the filters go in, or they would be
  // counted as caused by the move.
  Settle();
  PaintCounter coordinate, layer, colour;
  panes->PaneWidget(6)->installEventFilter(&coordinate);
  panes->PaneWidget(8)->installEventFilter(&layer);
  panes->PaneWidget(9)->installEventFilter(&colour);
  panes->SetCoordinate(1, 10.5, 3, false);
  panes->SetCoordinate(2, 20.25, 3, false);
  QApplication::processEvents();
  // Two updates may be merged into one paint, so the exact count is left open.
  EXPECT_GT(coordinate.paints, 0);
  EXPECT_EQ(layer.paints, 0);
  EXPECT_EQ(colour.paints, 0);
  EXPECT_EQ(panes->PaneText(6), QStringLiteral("10.500,20.250"));

  // The same coordinates again repaint nothing.
  coordinate.paints = 0;
  panes->SetCoordinate(1, 10.5, 3, false);
  QApplication::processEvents();
  EXPECT_EQ(coordinate.paints, 0);
}

}  // namespace

namespace {

// Follows the coordinate pane's automatic width through a narrow window and back, then checks that
// a fixed width overrides it.
TEST(StatusCoordinatePane, CollapsesWhenNarrowAndComesBackWhenWide) {
  QMainWindow window;
  auto* message = new QLabel(QStringLiteral("レディ"));
  window.statusBar()->addWidget(message, 1);
  // Declared after the window, so it is destroyed before the status bar it works on.
  CStatusPanes panes(window.statusBar());
  panes.SetMessagePane(message);
  // With -1 the pane chooses its own width; the 90 set further down is taken as it is.
  panes.SetCoordinateWidthSetting(-1);
  window.move(0, 0);
  window.resize(1100, 200);
  window.show();
  auto settle = [] {
    // Collapsing a pane changes the layout that led to it, so several passes are run until nothing
    // more moves.
    for (int i = 0; i < 8; ++i) QApplication::processEvents();
  };
  settle();
  // Kept as the reference for the narrower of the two modes.
  const int width_2d = panes.coordinate_pane_width();
  ASSERT_GT(width_2d, 0);

  // Narrow: the message pane and the coordinate pane together are less
  // than the coordinate width + 50, so the coordinate pane collapses.
  window.resize(420, 200);
  settle();
  EXPECT_EQ(panes.coordinate_pane_width(), 0);
  // A menu switch leaves it collapsed.
  panes.UpdateCoordPaneWidth(true);
  settle();
  EXPECT_EQ(panes.coordinate_pane_width(), 0);
  // Wider again: it comes back with the width of the mode.
  window.resize(1100, 200);
  settle();
  EXPECT_GT(panes.coordinate_pane_width(), width_2d);
  panes.UpdateCoordPaneWidth(false);
  // No settling is needed, as the width has to be right as soon as the call returns.
  EXPECT_EQ(panes.coordinate_pane_width(), width_2d);

  // A configured width holds at any size.
  panes.SetCoordinateWidthSetting(90);
  EXPECT_EQ(panes.coordinate_pane_width(), 90);
  // This is narrower than the 420 that collapsed the automatic width, so a fixed width is shown to
  // be exempt from that rule.
  window.resize(300, 200);
  settle();
  EXPECT_EQ(panes.coordinate_pane_width(), 90);
}

}  // namespace

namespace {

// Uses the real main frame in place of the fixture's links, so the values must come from and go to
// the app's own settings.
TEST(MainFrameStatusPanes, CoordinatesAndSettingsReachTheFrame) {
  command::testing::CommandHarness harness;
  // The profile belongs to the harness and is only lent to the platform. It is set before the
  // frame is built and withdrawn after the inner block has destroyed the frame.
  platform::SetAppProfile(&harness.profile());
  COrvaneApp& app = harness.app();
  {
    CMainFrame frame(&app);
    struct Case {
      int digits;
      double x;
      const char* shown;
    };
    // Zero digits still leave the decimal point, and negative digits round to the left of it: with
    // -2, 1234.5 is rounded to hundreds and shows 1200.
    const Case cases[] = {{3, 12.34567, "12.346,0.000"}, {0, 12.34567, "12.,0."},
                          {-2, 1234.5, "1200,0"}};
    for (const Case& c : cases) {
      // The setting is changed with no notice to the frame, so ShowCoordinate has to work with the
      // current value.
      app.settings.nDigit = c.digits;
      frame.ShowCoordinate(1, c.x);
      // y is sent again for each digit count, since both halves of the text are compared.
      frame.ShowCoordinate(2, 0);
      EXPECT_EQ(frame.status_panes()->PaneText(6), QString::fromUtf8(c.shown)) << c.digits;
    }

    // The snap-mode window shows and sets "General"/"SnapMode".
    app.settings.SnapMode = 12;
    auto* snap = static_cast<CStripPaneWnd*>(frame.status_panes()->PaneWidget(14));
    Press(snap, Qt::LeftButton);
    ASSERT_TRUE(snap->popup());
    EXPECT_EQ(snap->popup()->logic.current, 12);
    snap->popup()->logic.current = 3;
    Key(snap->popup(), Qt::Key_Return);
    EXPECT_EQ(app.settings.SnapMode, 3);
  }
  platform::SetAppProfile(nullptr);
}

}  // namespace
