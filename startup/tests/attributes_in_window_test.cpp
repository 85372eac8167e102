// The attribute and layer commands and the attribute palette through the
// real frame: the menu, the dialog windows, the mouse in a drawing, undo.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/draw/draw_commands.h"
#include "commands/layer/attribute_commands.h"
#include "commands/layer/attribute_palette.h"
#include "commands/layer/layer_commands.h"
#include "commands/layer/qt/attribute_palette_window.h"
#include "commands/layer/qt/attribute_widgets.h"
#include "commands/layer/qt/layer_list_window.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

using namespace commands::layer;

// Handling one event can post others, so several passes are made; the fixed count keeps the wait
// bounded. Deferred deletions are not carried out here, and a test that needs them sends them
// itself.
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void Press(ui::DialogWidget* dialog, int id) { PressDialogButton(dialog, id); }

void Click(QWidget* w, QPoint at) {
  ClickInWidget(w, at);
  Settle();
}

// The key goes straight to the given widget, whichever widget has the focus. Press and release
// both carry the character 27 as text, as a real key would.
void Escape(QWidget* w) {
  const QString escape(QChar(27));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, escape);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, escape);
  QCoreApplication::sendEvent(w, &release);
  Settle();
}

// The walk ends at the end mark or at the used count, whichever comes first. The pointers lead
// into the document's own records, so the tests ask for a new list after each command instead of
// keeping an old one.
std::vector<const geometry::PrimitiveRecord*> LiveLines(document::COrvaneDoc& doc) {
  std::vector<const geometry::PrimitiveRecord*> lines;
  for (int i = 0; i < doc.used_count(); ++i) {
    const geometry::PrimitiveRecord* r = doc.RecordAt(i);
    if (r->type() == geometry::EMARK) break;
    if (r->type() == geometry::OBJ_LINE && geometry::IsLive(*r)) lines.push_back(r);
  }
  return lines;
}

// Every test gets its own harness, whose settings profile serves as the process-wide one while the
// test runs. A frame made in a test borrows the harness's application and is gone before the
// fixture is destroyed.
class AttributesInWindowTest : public ::testing::Test {
 protected:
  AttributesInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    ui::InstallQtDialogs();
    commands::draw::RegisterDrawCommands();
    RegisterLayerCommands();
    RegisterAttributeDialogWidgets();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
    harness.app().settings.IdleSel = 1;
  }
  // The harness is a member and dies after this body has run, so the global pointer to its profile
  // has to be cleared here.
  ~AttributesInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }

  view::DrawingView* Open(CMainFrame& frame) { return OpenNewDrawingWindow(frame); }
  static void Refocus(CMainFrame& frame, QWidget* view) {
    // The window system gives the focus back to the frame's view when a
    // dialog window goes; offscreen that is done here.
    frame.activateWindow();
    view->setFocus();
    Settle();
  }

  command::testing::CommandHarness harness;
};

// Follows one line through three steps: it takes the colour set in the dialog, keeps that colour
// when its layer changes, and returns to its first layer on undo.
TEST_F(AttributesInWindowTest, SetColourDrawLineChangeLayerAndUndo) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  // "属性(&A)/属性設定(&S)...": colour 5, OK.
  QAction* item = frame.ActionForId(kAtrbSetId);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "属性設定(&S)...");
  bool in_attribute_menu = false;
  for (QMenu* menu : frame.findChildren<QMenu*>())
    if (menu->title().toStdString() == "属性(&A)" && menu->actions().contains(item)) in_attribute_menu = true;
  EXPECT_TRUE(in_attribute_menu);
  item->trigger();
  Settle();
  ui::DialogWidget* set = ShownDialog(kAttribSetTemplate);
  ASSERT_NE(set, nullptr);
  auto* colors = qobject_cast<QComboBox*>(set->ControlWidget(kAtrColorBox));
  ASSERT_NE(colors, nullptr);
  // Rows count from 0 and colours from 1, so row 4 is colour 5.
  colors->setCurrentIndex(4);
  Press(set, 1);
  EXPECT_EQ(ShownDialog(kAttribSetTemplate), nullptr);
  EXPECT_EQ(doc.current_attributes().color, 5);

  // LINE from the menu, two clicks.
  Refocus(frame, view);
  frame.DispatchCommand(32785);
  Settle();
  Click(view, QPoint(100, 100));
  Click(view, QPoint(300, 100));
  ASSERT_EQ(LiveLines(doc).size(), 1u);
  EXPECT_EQ(LiveLines(doc)[0]->color(), 5);
  // Two presses at most, and none once no command is running. A command that refuses to end makes
  // the next check fail instead of hanging the test.
  for (int i = 0; i < 2 && harness.app().CurrentCommand(); ++i) Escape(view);
  EXPECT_EQ(harness.app().CurrentCommand(), nullptr);

  // ACHANGE on the selected line with layer 7 ticked.
  const int line = static_cast<int>(LiveLines(doc)[0] - doc.RecordAt(0));
  // The distance from record 0 is the line's index. The list holds const pointers, so the record
  // is fetched again through the index to mark it as selected.
  doc.RecordAt(line)->set_flag(geometry::kFlagSelected);
  Refocus(frame, view);
  frame.DispatchCommand(kAtrChangeId);
  Settle();
  ui::DialogWidget* change = ShownDialog(kAtrChgTemplate);
  ASSERT_NE(change, nullptr);
  // Set as if the user had typed it, which also ticks the box beside the field; the next check
  // depends on that.
  change->model().UserSetText(kInsLayerBox, "7");
  EXPECT_TRUE(change->model().Checked(kInsLayerCheck));
  Press(change, 1);
  ASSERT_EQ(LiveLines(doc).size(), 1u);
  EXPECT_EQ(LiveLines(doc)[0]->layer(), 7);
  EXPECT_EQ(LiveLines(doc)[0]->color(), 5);
  harness.app().EndAllCommands();
  Settle();

  // Undo (57643) puts it back.
  frame.DispatchCommand(57643);
  Settle();
  ASSERT_EQ(LiveLines(doc).size(), 1u);
  // Undo takes back the layer change alone: the line is still live, on layer 1 where it was drawn.
  EXPECT_EQ(LiveLines(doc)[0]->layer(), 1);
}

TEST_F(AttributesInWindowTest, HideALayerByPickAndShowItAgain) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const QPoint a(100, 200), b(300, 200), middle(200, 200);
  // The ends are worked out from view pixels, so the line is sure to pass under the pixel (200,
  // 200) whatever the view's scale.
  const command::Point2d wa = view->input().ScreenToWorld(a.x(), a.y());
  const command::Point2d wb = view->input().ScreenToWorld(b.x(), b.y());
  // A new line takes the current attributes, so this has to come before AddLine.
  doc.current_attributes().layer = 3;
  doc.AddLine(wa.x, wa.y, wb.x, wb.y, 0, 0);
  view->update();
  Settle();
  // A pick gives a record index, or a negative number for nothing. Without a hit here, the miss
  // expected after hiding would prove nothing.
  ASSERT_GE(view->input().PickEntityAt(middle.x(), middle.y()), 0);

  // "レイヤ(&L)/非表示レイヤ指定(&F)", a click on the line.
  QAction* item = frame.ActionForId(kLayerOffId);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "非表示レイヤ指定(&F)");
  item->trigger();
  Settle();
  Click(view, middle);
  EXPECT_TRUE(doc.IsLayerHidden(3));
  EXPECT_LT(view->input().PickEntityAt(middle.x(), middle.y()), 0);  // gone from the view

  // The right button shows it again.
  ClickInWidget(view, middle, Qt::RightButton);
  Settle();
  EXPECT_FALSE(doc.IsLayerHidden(3));
  EXPECT_GE(view->input().PickEntityAt(middle.x(), middle.y()), 0);
}

// Works the visibility button inside a modal window and checks that just that one layer goes.
TEST_F(AttributesInWindowTest, TheLayerListHidesLayerTwoFromItsCell) {
  InstallLayerListWindow();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = Open(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const QPoint a(100, 100), b(300, 100);
  for (int layer : {1, 2, 3}) {
    // The lines lie at heights 150, 200 and 250 for layers 1, 2 and 3, so the pixel (200, 200)
    // used below is on layer 2's line.
    const command::Point2d wa = view->input().ScreenToWorld(a.x(), a.y() + 50 * layer);
    const command::Point2d wb = view->input().ScreenToWorld(b.x(), b.y() + 50 * layer);
    doc.current_attributes().layer = static_cast<std::uint16_t>(layer);
    doc.AddLine(wa.x, wa.y, wb.x, wb.y, 0, 0);
  }
  doc.current_attributes().layer = 1;
  view->update();
  Settle();
  const QPoint on_two(200, 200);
  ASSERT_GE(view->input().PickEntityAt(on_two.x(), on_two.y()), 0);

  // "レイヤ(&L)/レイヤ一覧(&P)...": layer 2's visibility button, then the close box.
  bool acted = false;
  // Queued before the menu item is triggered, because the list is modal and the trigger does not
  // return until it closes; the timer fires inside the window's own event loop. A failed ASSERT
  // leaves the lambda alone, so acted tells the test whether the click was reached.
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<LayerListWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    LayerCellWidget* cell = window->CellOf(2);
    ASSERT_NE(cell, nullptr);
    // The cell draws its layer through the view's own window.
    const QRect r = cell->PictureRect();
    const QImage picture = window->Picture(2, r.width(), r.height());
    // The background is sampled in the top row, at the middle. The search leaves out the outermost
    // pixels and takes the first different colour as proof that something was drawn.
    const QColor back = picture.pixelColor(r.width() / 2, 1);
    bool inked = false;
    for (int y = 1; y < picture.height() - 1 && !inked; ++y)
      for (int x = 1; x < picture.width() - 1 && !inked; ++x)
        inked = picture.pixelColor(x, y) != back;
    EXPECT_TRUE(inked);
    ClickInWidget(cell, cell->VisibilityButton().center());
    acted = true;
    window->reject();
  });
  QAction* item = frame.ActionForId(33043);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "レイヤ一覧(&P)...");
  item->trigger();
  Settle();
  EXPECT_TRUE(acted);
  // The window was closed by reject, yet the layer stays hidden: the button acts at once and not
  // on closing.
  EXPECT_TRUE(doc.IsLayerHidden(2));
  EXPECT_FALSE(doc.IsLayerHidden(1));
  EXPECT_LT(view->input().PickEntityAt(on_two.x(), on_two.y()), 0);  // gone from the view
  SetLayerPreviewWindowRunner({});
}

// Takes the palette through its whole life: hidden at first, shown by the command, in step with
// the drawing both ways, hidden again, and left without a document once the drawing closes.
TEST_F(AttributesInWindowTest, PaletteShownAndHiddenByItsCommand) {
  // The position is stored before the palette is created, so it is there to be read from the
  // start.
  harness.profile().WriteInt("AtrPalette", "xOrg", 40);
  harness.profile().WriteInt("AtrPalette", "yOrg", 50);
  auto frame = std::make_unique<CMainFrame>(&harness.app());
  CMainFrame* frame_ptr = frame.get();
  frame->SetAttributePalette(
      std::make_unique<AttributePaletteWindow>(frame_ptr, [frame_ptr] { frame_ptr->RefreshAttributes(); }));
  // A borrowed pointer: the frame owns the palette, and the pointer is good only until the frame
  // is reset at the end.
  auto* palette = static_cast<AttributePaletteWindow*>(frame->attribute_palette());
  view::DrawingView* view = Open(*frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  EXPECT_FALSE(palette->IsShown());  // created hidden

  doc.current_attributes().color = 9;
  // The View menu's item starts it and is ticked while it is shown.
  QAction* toggle = frame->ActionForId(kIdToggleAttributePalette);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->text().toStdString(), "属性パレットの表示・非表示");
  // The menus holding the item are told that they are about to open, as on a real click, and the
  // tick is read after that.
  const auto ticked = [&] {
    for (QMenu* menu : frame->findChildren<QMenu*>())
      if (menu->actions().contains(toggle)) emit menu->aboutToShow();
    return toggle->isChecked();
  };
  EXPECT_FALSE(ticked());
  toggle->trigger();
  Settle();
  ASSERT_TRUE(palette->IsShown());
  EXPECT_TRUE(ticked());
  EXPECT_EQ(palette->palette().document(), &doc);
  // Colour 9 is row 8, as rows count from 0; in the same way row 2 below gives colour 3 and line
  // type 4 shows as row 3.
  EXPECT_EQ(palette->palette().Selection(kPalColorBox), 8);

  // A choice on the palette goes straight into the drawing, unmodified.
  auto* colors = qobject_cast<QComboBox*>(palette->window()->ControlWidget(kPalColorBox));
  ASSERT_NE(colors, nullptr);
  colors->setCurrentIndex(2);
  Settle();
  EXPECT_EQ(doc.current_attributes().color, 3);
  // Choosing the attributes for later drawing changes no record, and the drawing must not count as
  // modified for it.
  EXPECT_FALSE(doc.IsModified());

  // A change made elsewhere shows at the frame's attribute refresh.
  doc.current_attributes().ltype = 4;
  frame->RefreshAttributes();
  EXPECT_EQ(palette->palette().Selection(kPalLineTypeBox), 3);

  frame->DispatchCommand(kIdToggleAttributePalette);
  Settle();
  EXPECT_FALSE(palette->IsShown());
  EXPECT_FALSE(ticked());

  // The drawing's window closes: the palette lets it go.
  frame->DispatchCommand(kIdToggleAttributePalette);
  Settle();
  frame->mdi_area()->closeAllSubWindows();
  // Closed windows may be deleted later through a posted event, which processEvents leaves waiting
  // when no event loop is running. Sending those events here lets the view really go before the
  // palette is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Settle();
  EXPECT_EQ(palette->palette().document(), nullptr);
  palette->window()->move(120, 130);
  palette->SavePosition();
  // Compared with the window's actual frame and not with 120, since the window system may place it
  // elsewhere.
  EXPECT_EQ(harness.profile().GetInt("AtrPalette", "xOrg", 0), palette->window()->frameGeometry().left());
  frame.reset();
}

}  // namespace
