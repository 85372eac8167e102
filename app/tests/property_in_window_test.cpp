// PROPERTY through the real frame: the menu item, the sheet's tab widget, a
// field typed into, OK, and Undo.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include <vector>

#include "app/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "app/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/edit/edit_commands.h"
#include "commands/edit/property/property_command.h"
#include "commands/edit/property/property_pages.h"
#include "commands/edit/property/qt/property_sheet_widgets.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view_input.h"

namespace {

namespace f = geometry::fields;
namespace prop = commands::edit::property;

class PropertyInWindowTest : public ::testing::Test {
 protected:
  // The commands are registered before CreateCommands, so that it has them to create. The profile
  // goes in first, ahead of everything that might read settings.
  PropertyInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    commands::edit::RegisterEditCommands();
    prop::RegisterPropertyCommand();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
  }
  // Runs while the harness, a member, is still alive, so the views are removed from an application
  // that exists.
  ~PropertyInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  command::testing::CommandHarness harness;
};

// Walks live primitives only, so a record that an edit or Undo has retired does not add a radius.
// The result is in record order, which lets the tests compare whole vectors.
std::vector<double> XRadii(const document::COrvaneDoc& doc) {
  std::vector<double> radii;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_ELLIPSE)
      radii.push_back(Get(doc.records() + p.index, f::ellipse::xr));
  return radii;
}

// Two ellipses selected, "図形のプロパティ(&I)", the "楕円" tab, "*2" typed into
// the x radius, OK: both x radii doubled; Undo restores them.
TEST_F(PropertyInWindowTest, XRadiiDoubledThroughTheSheetAndUndone) {
  ui::InstallQtDialogs();
  prop::InstallPropertySheetWidgets();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  // The radii come out as 10 + 0 / 10 = 10 and 10 + 50 / 10 = 15. They must differ, or the sheet's
  // field would not be blank.
  for (double x : {0.0, 50.0}) {
    const int e = doc.AddEllipse(x, 0, 10 + x / 10, 5, 0, 0, 0);
    doc.SetPrimitiveFlags(e, geometry::kFlagSelected, 1);
  }
  // The flags were set straight on the records, so the document's count of selected primitives is
  // brought up to date before the command runs.
  doc.CountSelected();

  QAction* item = frame.ActionForId(33022);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "図形のプロパティ(&I)");
  item->trigger();
  // The trigger returns without waiting for the sheet to be closed; a few turns of the event loop
  // let it appear before it is looked up.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* sheet = ShownDialog(prop::CEntityPropertySheet::kTemplateId);
  ASSERT_NE(sheet, nullptr);
  auto* tabs = qobject_cast<QTabWidget*>(sheet->ControlWidget(prop::CEntityPropertySheet::kTabs));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1).toStdString(), "楕円");
  // The page is fetched below as the current widget, so its tab has to be in front first.
  tabs->setCurrentIndex(1);
  QCoreApplication::processEvents();
  auto* page = qobject_cast<ui::DialogWidget*>(tabs->currentWidget());
  ASSERT_NE(page, nullptr);
  auto* radius = qobject_cast<QLineEdit*>(page->ControlWidget(prop::kRadiusX));
  ASSERT_NE(radius, nullptr);
  EXPECT_TRUE(radius->text().isEmpty());  // the radii differ
  radius->setFocus();
  radius->setText("*2");
  // QLineEdit sends textEdited only for a user's typing, not for setText, so the signal is sent by
  // hand to make the page treat the text as input.
  emit radius->textEdited("*2");
  PressDialogButton(sheet, 1);
  EXPECT_EQ(ShownDialog(prop::CEntityPropertySheet::kTemplateId), nullptr);
  // The factor is applied to each ellipse's own radius: 10 becomes 20 and 15 becomes 30, rather
  // than both getting one value.
  EXPECT_EQ(XRadii(doc), (std::vector<double>{20, 30}));

  // One Undo must take back the change to both ellipses, as the sheet's OK is a single step.
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_EQ(XRadii(doc), (std::vector<double>{10, 15}));
}


// Two lines selected, the sheet opened, "+10" typed into the start x of the
// "線分" tab, OK: both lines moved their starts.
TEST_F(PropertyInWindowTest, StartsOfTwoLinesMovedThroughTheSheet) {
  ui::InstallQtDialogs();
  prop::InstallPropertySheetWidgets();
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  // Both lines start at x = 0, so the field shows that common value, unlike the differing radii of
  // the ellipses.
  for (double y : {0.0, 20.0}) {
    const int line = doc.AddLine(0, y, 50, y, 0, 0);
    doc.SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  }
  doc.CountSelected();
  // The same command as the menu item of the ellipse test, sent by its number.
  frame.DispatchCommand(33022);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* sheet = ShownDialog(prop::CEntityPropertySheet::kTemplateId);
  ASSERT_NE(sheet, nullptr);
  auto* tabs = qobject_cast<QTabWidget*>(sheet->ControlWidget(prop::CEntityPropertySheet::kTabs));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0).toStdString(), "属性");
  EXPECT_EQ(tabs->tabText(1).toStdString(), "線分");
  tabs->setCurrentIndex(1);
  QCoreApplication::processEvents();
  auto* page = qobject_cast<ui::DialogWidget*>(tabs->currentWidget());
  ASSERT_NE(page, nullptr);
  auto* start_x = qobject_cast<QLineEdit*>(page->ControlWidget(prop::kStartX));
  ASSERT_NE(start_x, nullptr);
  EXPECT_EQ(start_x->text().toStdString(), "0");
  start_x->setText("+10");
  emit start_x->textEdited("+10");
  // setText does not send this signal either; it stands for the user leaving the field.
  emit start_x->editingFinished();
  PressDialogButton(sheet, 1);
  int moved = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord* r = doc.records() + p.index;
    if (r->type() != geometry::OBJ_LINE) continue;
    // The leading plus adds to each start, 0 + 10 = 10, while the end stays at 50.
    EXPECT_EQ(Get(r, f::line::x1), 10);
    EXPECT_EQ(Get(r, f::line::x2), 50);
    ++moved;
  }
  // Without this count the test would pass if the walk found no line at all.
  EXPECT_EQ(moved, 2);
}

}  // namespace
