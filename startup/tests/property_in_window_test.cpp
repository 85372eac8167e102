// PROPERTY through the real frame: the menu item, the sheet's tab widget, a
// field typed into, OK, and Undo.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <vector>

#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/property_window_fixture.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/edit/edit_commands.h"
#include "commands/edit/property/dimension_pages.h"
#include "commands/edit/property/property_command.h"
#include "commands/edit/property/property_pages.h"
#include "commands/edit/property/qt/property_sheet_widgets.h"
#include "document/dimensions.h"
#include "document/tests/dimension_fixture.h"
#include "commands/edit/property/text_page.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "text/font_list.h"
#include "text/text_string.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"
#include "view/qt/drawing_view_input.h"

// Marks a key event as coming from the window system, as a real key press
// does, so the application takes its modifiers as the keyboard's state.
class QSpontaneKeyEvent {
 public:
  static void SetSpontaneous(QEvent* event) { event->setSpontaneous(); }
};

namespace {

namespace f = geometry::fields;
namespace prop = commands::edit::property;
namespace dim = document::dim;

using PropertyInWindowTest = PropertyWindowTest;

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
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  for (double x : {0.0, 50.0}) {
    const int e = doc.AddEllipse(x, 0, 10 + x / 10, 5, 0, 0, 0);
    doc.SetPrimitiveFlags(e, geometry::kFlagSelected, 1);
  }
  doc.CountSelected();
  ui::DialogWidget* page = OpenSheetAt(frame, 1, "楕円");
  ASSERT_NE(page, nullptr);
  auto* radius = qobject_cast<QLineEdit*>(page->ControlWidget(prop::kRadiusX));
  ASSERT_NE(radius, nullptr);
  EXPECT_TRUE(radius->text().isEmpty());  // the radii differ
  TypeInto(page, prop::kRadiusX, "*2");
  PressDialogButton(sheet, 1);
  EXPECT_EQ(ShownDialog(prop::CEntityPropertySheet::kTemplateId), nullptr);
  EXPECT_EQ(XRadii(doc), (std::vector<double>{20, 30}));

  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_EQ(XRadii(doc), (std::vector<double>{10, 15}));
}


// Two lines selected, the sheet opened, "+10" typed into the start x of the
// "線分" tab, OK: both lines moved their starts.
TEST_F(PropertyInWindowTest, StartsOfTwoLinesMovedThroughTheSheet) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  for (double y : {0.0, 20.0}) {
    const int line = doc.AddLine(0, y, 50, y, 0, 0);
    doc.SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  }
  doc.CountSelected();
  ui::DialogWidget* page = OpenSheetAt(frame, 1, "線分");
  ASSERT_NE(page, nullptr);
  auto* start_x = qobject_cast<QLineEdit*>(page->ControlWidget(prop::kStartX));
  ASSERT_NE(start_x, nullptr);
  EXPECT_EQ(start_x->text().toStdString(), "0");
  TypeInto(page, prop::kStartX, "+10");
  PressDialogButton(sheet, 1);
  int moved = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord* r = doc.records() + p.index;
    if (r->type() != geometry::OBJ_LINE) continue;
    EXPECT_EQ(Get(r, f::line::x1), 10);
    EXPECT_EQ(Get(r, f::line::x2), 50);
    ++moved;
  }
  EXPECT_EQ(moved, 2);
}

// Two lines selected, the "属性" tab: the colour and line-type lists draw
// their pictures; the colour's up arrow, OK: both lines take the next colour.
TEST_F(PropertyInWindowTest, ColourSteppedByTheUpArrow) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  std::vector<int> lines;
  for (double y : {0.0, 20.0}) {
    lines.push_back(doc.AddLine(0, y, 50, y, 0, 0));
    doc.SetPrimitiveFlags(lines.back(), geometry::kFlagSelected, 1);
  }
  doc.CountSelected();
  const int color = doc.records()[lines[0]].color();
  ASSERT_LT(color, 252);
  ui::DialogWidget* page = OpenSheetAt(frame, 0, "属性");
  ASSERT_NE(page, nullptr);
  auto* colors = qobject_cast<ui::AttributeCombo*>(page->ControlWidget(prop::kColorBox));
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(colors->values.size(), 252u);
  EXPECT_NE(qobject_cast<ui::AttributeCombo*>(page->ControlWidget(prop::kLineTypeBox)), nullptr);
  EXPECT_NE(qobject_cast<ui::AttributeCombo*>(page->ControlWidget(prop::kFillBox)), nullptr);
  QWidget* arrows = page->ControlWidget(prop::kColorUpDown);
  ASSERT_NE(arrows, nullptr);
  QToolButton* up = nullptr;
  for (QToolButton* b : arrows->findChildren<QToolButton*>())
    if (b->arrowType() == Qt::UpArrow) up = b;
  ASSERT_NE(up, nullptr);
  up->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(colors->currentIndex(), color);
  PressDialogButton(sheet, 1);
  int stepped = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord* r = doc.records() + p.index;
    if (r->type() != geometry::OBJ_LINE) continue;
    EXPECT_EQ(r->color(), color + 1);
    ++stepped;
  }
  EXPECT_EQ(stepped, 2);
}

// The Ctrl key pressed (or released) on a widget.
void CtrlKey(QWidget* w, bool down) {
  QKeyEvent key(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                down ? Qt::ControlModifier : Qt::NoModifier);
  QSpontaneKeyEvent::SetSpontaneous(&key);
  QApplication::instance()->notify(w, &key);
}

struct DimensionState {
  int dimensions = 0, packages = 0;
  int arrow1 = -1, arrow2 = -1;
  bool linked = false;  // the package carries the dimension's number
};

DimensionState StateOf(const document::COrvaneDoc& doc) {
  DimensionState s;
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
  s.linked = number == package_number && number != 0;
  return s;
}

// A dimension selected, the "寸法線" tab, "●(塗りつぶし丸)" chosen in the start
// arrow list with Ctrl held, OK: both arrow shapes changed and the package
// rebuilt; one Undo restores both.
TEST_F(PropertyInWindowTest, FilledCircleAtBothEndsWithCtrlAndOneUndo) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  geometry::RecordBuffer run;  // arrows "→(矢印)" at both ends
  const int n = document::MakeDimension(doc, document::StraightDimensionValues(), &run);
  ASSERT_GT(n, 0);
  const int index = doc.AddPrimitive(n, run.data());
  ASSERT_GE(doc.ExpandDimension(index), 0);
  doc.SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  doc.CountSelected();
  const DimensionState before = StateOf(doc);
  ASSERT_EQ(before.packages, 1);
  ASSERT_TRUE(before.linked);

  ui::DialogWidget* page = OpenSheetAt(frame, 1, "寸法線");
  ASSERT_NE(page, nullptr);
  auto* start = qobject_cast<QComboBox*>(page->ControlWidget(prop::CDimensionPropPage::kArrowShape1));
  auto* end = qobject_cast<QComboBox*>(page->ControlWidget(prop::CDimensionPropPage::kArrowShape2));
  ASSERT_NE(start, nullptr);
  ASSERT_NE(end, nullptr);
  ASSERT_EQ(start->count(), 13);
  EXPECT_EQ(start->currentIndex(), 4);

  // "●(塗りつぶし丸)" chosen with Ctrl held: the end list follows.
  CtrlKey(start, true);
  ASSERT_TRUE(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
  const int filled = start->findText(QString::fromUtf8("●(塗りつぶし丸)"));
  ASSERT_EQ(filled, 3);
  start->setCurrentIndex(filled);
  QCoreApplication::processEvents();
  CtrlKey(start, false);
  EXPECT_EQ(end->currentIndex(), filled);

  PressDialogButton(sheet, 1);
  EXPECT_EQ(ShownDialog(prop::CEntityPropertySheet::kTemplateId), nullptr);
  const DimensionState changed = StateOf(doc);
  EXPECT_EQ(changed.dimensions, 1);
  EXPECT_EQ(changed.arrow1, 3);
  EXPECT_EQ(changed.arrow2, 3);
  EXPECT_EQ(changed.packages, 1);  // the old package dropped, a new one built
  EXPECT_TRUE(changed.linked);

  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  const DimensionState undone = StateOf(doc);
  EXPECT_EQ(undone.dimensions, 1);
  EXPECT_EQ(undone.arrow1, 4);
  EXPECT_EQ(undone.arrow2, 4);
  EXPECT_EQ(undone.packages, 1);
  EXPECT_TRUE(undone.linked);
}

// A dimension selected, the "寸法文字" tab, one decimal typed, OK: its text
// reads its value with one decimal. The sheet's pages go before their
// widgets, and the font list, hidden with them, leaves its page alone.
TEST_F(PropertyInWindowTest, DecimalsOfADimensionTextThroughTheSheet) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  document::DimensionValues v = document::StraightDimensionValues();
  v.value = 100.25;
  geometry::RecordBuffer run;
  const int n = document::MakeDimension(doc, v, &run);
  ASSERT_GT(n, 0);
  const int index = doc.AddPrimitive(n, run.data());
  doc.SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  doc.CountSelected();
  // The string of the live dimension's value text.
  const auto value_text = [&doc] {
    std::string shown;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
      if (doc.records()[p.index].type() != geometry::OBJ_DIM) continue;
      for (geometry::PrimitiveSpan m : geometry::WalkMembers(doc.records(), p.index, doc.used_count()))
        if (doc.records()[m.index].type() == geometry::OBJ_NUMTEXT)
          text::GetTextStringRaw(doc.records() + m.index, m.count, &shown);
    }
    return shown;
  };

  ui::DialogWidget* page = OpenSheetAt(frame, 2, "寸法文字");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->ControlWidget(prop::CAnnotationTextPage::kFont), nullptr) << "no font list";
  EXPECT_EQ(value_text(), "100.25");
  TypeInto(page, prop::CDimensionTextPropPage::kDecimals, "1");
  const QPointer<QWidget> closing = sheet;
  PressDialogButton(sheet, 1);
  EXPECT_EQ(ShownDialog(prop::CEntityPropertySheet::kTemplateId), nullptr);
  // The sheet's widgets go now, after its pages.
  if (closing) QCoreApplication::sendPostedEvents(closing, QEvent::DeferredDelete);
  EXPECT_TRUE(closing.isNull()) << "the sheet's widgets stay";
  EXPECT_TRUE(doc.IsModified());

  EXPECT_EQ(value_text(), "100.3");
}

// Two texts selected, the "文字" tab: the font field is the font list with
// its faces; "Arial" chosen in it and a string typed, OK: both texts take
// the face and the string.
TEST_F(PropertyInWindowTest, FontAndStringOfTwoTextsThroughTheSheet) {
  text::ScopedFontList fonts({{"Arial", text::kTrueTypeFontType, 0, 2}});
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  for (double y : {0.0, 20.0}) {
    const int text = doc.AddText(y == 0 ? "one" : "two", 0, y, 3);
    doc.SetPrimitiveFlags(text, geometry::kFlagSelected, 1);
  }
  doc.CountSelected();
  ui::DialogWidget* page = OpenSheetAt(frame, 1, "文字");
  ASSERT_NE(page, nullptr);
  auto* faces = qobject_cast<ui::FontCombo*>(page->ControlWidget(prop::kTextFont));
  ASSERT_NE(faces, nullptr);
  ASSERT_EQ(faces->count(), 2);
  EXPECT_EQ(faces->currentText().toStdString(), "VEL-MOR");
  const int arial = faces->findText("Arial");
  ASSERT_GE(arial, 0);
  faces->setCurrentIndex(arial);
  auto* string = qobject_cast<QPlainTextEdit*>(page->ControlWidget(prop::kTextString));
  ASSERT_NE(string, nullptr);
  EXPECT_TRUE(string->toPlainText().isEmpty());  // the strings differ
  string->setPlainText("both\nlines");
  PressDialogButton(sheet, 1);
  int changed = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord* r = doc.records() + p.index;
    if (r->type() != geometry::OBJ_TEXT) continue;
    EXPECT_EQ(geometry::GetText(r, f::text::facename), "Arial");
    std::string stored;
    text::GetTextStringRaw(r, p.count, &stored);
    EXPECT_EQ(stored, "both\r\nlines");
    ++changed;
  }
  EXPECT_EQ(changed, 2);
}

}  // namespace
