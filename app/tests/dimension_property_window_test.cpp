// PROPERTY on a dimension through the real frame: the "寸法線" tab, the start
// arrow list chosen with Ctrl held, OK, and Undo.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTabWidget>

#include <vector>

#include "app/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "app/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/edit/edit_commands.h"
#include "commands/edit/property/dimension_pages.h"
#include "commands/edit/property/property_command.h"
#include "commands/edit/property/qt/property_sheet_widgets.h"
#include "document/dimensions.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view_input.h"

// Marks a key event as coming from the window system, as a real key press
// does, so the application takes its modifiers as the keyboard's state.
class QSpontaneKeyEvent {
 public:
  // setSpontaneous is private to QEvent, which names a global class QSpontaneKeyEvent as its
  // friend. The class therefore has to keep exactly this name and stay outside any namespace.
  static void SetSpontaneous(QEvent* event) { event->setSpontaneous(); }
};

namespace {

namespace f = geometry::fields;
namespace dim = document::dim;
namespace prop = commands::edit::property;

// The Ctrl key pressed (or released) on a widget.
void CtrlKey(QWidget* w, bool down) {
  // The press carries the Ctrl modifier and the release carries none, because the application
  // copies a spontaneous event's modifiers into its keyboard state. Each press needs its release,
  // or Ctrl would still count as held in later steps.
  QKeyEvent key(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                down ? Qt::ControlModifier : Qt::NoModifier);
  QSpontaneKeyEvent::SetSpontaneous(&key);
  // notify is called directly because sendEvent would clear the spontaneous mark set on the line
  // above.
  QApplication::instance()->notify(w, &key);
}

class DimensionPropertyWindowTest : public ::testing::Test {
 protected:
  DimensionPropertyWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    // Both registrations come before CreateCommands, so the commands are known by the time the
    // application creates them.
    commands::edit::RegisterEditCommands();
    prop::RegisterPropertyCommand();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
  }
  ~DimensionPropertyWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  command::testing::CommandHarness harness;
};

// A snapshot of what the test compares before the change, after OK and after Undo. An arrow left
// at -1 means that no dimension was found.
struct DimensionState {
  int dimensions = 0, packages = 0;
  int arrow1 = -1, arrow2 = -1;
  bool linked = false;  // the package carries the dimension's number
};

// Gathers the snapshot in one walk over the live records, so deleted ones do not count. With
// several dimensions the last one's arrows and number would win, so the counts have to be checked
// along with them.
DimensionState StateOf(const document::COrvaneDoc& doc) {
  DimensionState s;
  // The two start values differ on purpose: if neither a dimension nor a package is found, they
  // must not compare equal and pass as linked.
  int number = -1, package_number = -2;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord* r = doc.records() + p.index;
    if (r->type() == geometry::OBJ_DIM) {
      ++s.dimensions;
      s.arrow1 = Get(r, dim::arrowstyle1);
      s.arrow2 = Get(r, dim::arrowstyle2);
      number = Get(r, dim::refno);
    } else if (r->type() == geometry::OBJ_PACKAGE && Get(r, f::package::packageid) == 3) {
      ++s.packages;
      package_number = Get(r, f::package::refno);
    }
  }
  // Two zero numbers would match as well, so a zero is not accepted as a link.
  s.linked = number == package_number && number != 0;
  return s;
}

TEST_F(DimensionPropertyWindowTest, FilledCircleAtBothEndsWithCtrlAndOneUndo) {
  CMainFrame frame(&harness.app());
  ui::InstallQtDialogs();
  prop::InstallPropertySheetWidgets();
  harness.app().settings.IdleSel = 1;
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  document::DimensionValues v;
  v.dimid = 1;
  v.textpos = 51;
  v.x2 = 100, v.ey1 = -20, v.ex2 = 100, v.ey2 = -20;
  // Both ends start at style 4, so the later change to 3 is visible at either end.
  v.arrowstyle1 = v.arrowstyle2 = 4;
  v.s1arr1 = v.s1arr2 = 2, v.s2arr1 = v.s2arr2 = 3;
  v.value = 100;
  geometry::RecordBuffer run;
  const int n = document::MakeDimension(doc, v, &run);
  ASSERT_GT(n, 0);
  const int index = doc.AddPrimitive(n, run.data());
  // Expanding builds the package that goes with the dimension. The baseline below requires exactly
  // one, carrying the dimension's number.
  ASSERT_GE(doc.ExpandDimension(index), 0);
  // The flag is set directly on the record, so CountSelected has to run afterwards to bring the
  // document's selection count into line before the command starts.
  doc.SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  doc.CountSelected();
  const DimensionState before = StateOf(doc);
  ASSERT_EQ(before.packages, 1);
  ASSERT_TRUE(before.linked);

  QAction* item = frame.ActionForId(33022);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* sheet = ShownDialog(prop::CEntityPropertySheet::kTemplateId);
  ASSERT_NE(sheet, nullptr);
  auto* tabs = qobject_cast<QTabWidget*>(sheet->ControlWidget(prop::CEntityPropertySheet::kTabs));
  ASSERT_NE(tabs, nullptr);
  // The tab is looked up by its caption, so the test does not depend on the order of the pages. If
  // the caption is missing, -1 stops the test below.
  int tab = -1;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == QString::fromUtf8("寸法線")) tab = i;
  ASSERT_GE(tab, 0);
  // The page is fetched as the current widget, so its tab has to be made current first.
  tabs->setCurrentIndex(tab);
  QCoreApplication::processEvents();
  auto* page = qobject_cast<ui::DialogWidget*>(tabs->currentWidget());
  ASSERT_NE(page, nullptr);
  auto* start = qobject_cast<QComboBox*>(page->ControlWidget(prop::CDimensionPropPage::kArrowShape1));
  auto* end = qobject_cast<QComboBox*>(page->ControlWidget(prop::CDimensionPropPage::kArrowShape2));
  ASSERT_NE(start, nullptr);
  ASSERT_NE(end, nullptr);
  ASSERT_EQ(start->count(), 13);
  // The list index is the stored style number: the record's 4 shows as entry 4, and choosing entry
  // 3 must later store 3.
  EXPECT_EQ(start->currentIndex(), 4);

  // "●(塗りつぶし丸)" chosen with Ctrl held: the end list follows.
  CtrlKey(start, true);
  ASSERT_TRUE(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
  const int filled = start->findText(QString::fromUtf8("●(塗りつぶし丸)"));
  ASSERT_EQ(filled, 3);
  start->setCurrentIndex(filled);
  // Pending events are handled before Ctrl is released, so a handler that runs late still sees the
  // key as held.
  QCoreApplication::processEvents();
  CtrlKey(start, false);
  // The test never touches the end list itself, so its index can only have moved by following the
  // start list.
  EXPECT_EQ(end->currentIndex(), filled);

  PressDialogButton(sheet, 1);
  EXPECT_EQ(ShownDialog(prop::CEntityPropertySheet::kTemplateId), nullptr);
  const DimensionState changed = StateOf(doc);
  EXPECT_EQ(changed.dimensions, 1);
  EXPECT_EQ(changed.arrow1, 3);
  EXPECT_EQ(changed.arrow2, 3);
  EXPECT_EQ(changed.packages, 1);  // the old package dropped, a new one built
  EXPECT_TRUE(changed.linked);

  // A single Undo has to take back the arrow styles and the rebuilt package together. Two
  // packages, none, or a broken link afterwards would mean that only part of the step was undone.
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  const DimensionState undone = StateOf(doc);
  EXPECT_EQ(undone.dimensions, 1);
  EXPECT_EQ(undone.arrow1, 4);
  EXPECT_EQ(undone.arrow2, 4);
  EXPECT_EQ(undone.packages, 1);
  EXPECT_TRUE(undone.linked);
}

}  // namespace
