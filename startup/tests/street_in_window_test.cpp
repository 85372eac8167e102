// The grid-line command through the real window: its menu item, its tabbed
// dialog, one click placing the default net, and undo.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>

#include <vector>

#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/annotation/qt/annotation_widgets.h"
#include "commands/arch/arch_commands.h"
#include "commands/arch/qt/arch_dialog_widgets.h"
#include "commands/arch/street_dialogs.h"
#include "commands/draw/draw_commands.h"
#include "commands/draw/option_dialog.h"
#include "commands/draw/qt/draw_dialog_widgets.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "ui/page_switcher.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view_input.h"

namespace {

namespace f = geometry::fields;

// Places a grid net through the real window, from the menu item through the dialog to a click in
// the view, and takes it back with one undo. The fixture registers the commands before they are
// created and points the global profile at the harness. The test installs the dialog widgets
// before it triggers the item, accepts the defaults, clicks, and reads the result from the
// document's live lines.
class StreetInWindowTest : public ::testing::Test {
 protected:
  StreetInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    commands::draw::RegisterDrawCommands();
    commands::arch::RegisterArchCommands();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
  }
  ~StreetInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }

  // The pointers refer to the document's own records, so they are to be read before the next
  // command changes the drawing.
  static std::vector<const geometry::PrimitiveRecord*> LiveLines(document::COrvaneDoc& doc) {
    std::vector<const geometry::PrimitiveRecord*> found;
    for (int i = 0; i < doc.used_count();) {
      const geometry::PrimitiveRecord* r = doc.RecordAt(i);
      if (r->type() == geometry::EMARK) break;
      if (r->type() == geometry::OBJ_LINE && geometry::IsLive(*r)) found.push_back(r);
      // A primitive may span several records: one at index 4 with nrec 3 leads on to 7. A count of
      // zero or less still moves by 1, so the loop ends. Deleted primitives are stepped over in
      // the same way.
      i += r->nrec() > 0 ? r->nrec() : 1;
    }
    return found;
  }

  command::testing::CommandHarness harness;
};

TEST_F(StreetInWindowTest, MenuItemDialogOkAndOneClickPlaceTheDefaultNet) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  commands::annotation::InstallQtAnnotationDialogs();
  commands::arch::InstallArchDialogWidgets();
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();

  // The item of the draw menu.
  QAction* item = nullptr;
  // The action is found by the start of its text, so whatever follows the name does not matter;
  // with several matches the last one is kept.
  for (QAction* a : frame.findChildren<QAction*>())
    if (a->text().startsWith(QString::fromUtf8("通り心"))) item = a;
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::arch::kStreetDialog);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("通り心"));
  auto* paged = dynamic_cast<ui::PagedDialog*>(&dialog->model());
  ASSERT_NE(paged, nullptr);
  ASSERT_NE(paged->ShownPage(), nullptr);
  PressDialogButton(dialog, 1);
  EXPECT_EQ(ShownDialog(commands::arch::kStreetDialog), nullptr);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  const QPoint at(200, 150);
  // The view's own conversion supplies the expected centre, so the test does not depend on the
  // zoom the window opens with.
  const command::Point2d p = view->input().ScreenToWorld(at.x(), at.y());
  ClickInWidget(view, at);
  const auto lines = LiveLines(doc);
  ASSERT_EQ(lines.size(), 4u);
  // The net reaches 4000 times the unit ratio to each side of the click. With a ratio of 1 and a
  // click at x = 5000, the first line starts at x = 1000.
  const double half = 4000 * commands::draw::UnitRatio(&doc);
  EXPECT_NEAR(Get(lines[0], f::line::x1), p.x - half, 1e-6);
  EXPECT_NEAR(Get(lines[3], f::line::y1), p.y + half, 1e-6);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  // One undo has to remove all four lines, so the net counts as a single step.
  EXPECT_TRUE(LiveLines(doc).empty());
}

}  // namespace
