// The colour and line-type boxes of the attribute palette (表示 →
// 属性パレットの表示・非表示, "現在の属性"), the floating bar that sets the
// drawing's current attributes: a colour picked in its list with the
// mouse and a line type chosen with the keys reach the next figure drawn,
// through Ctrl+S and a reopen; and the closed boxes show the swatch of the
// drawing's colour and the pattern of its line type beside the number.
#include <gtest/gtest.h>

#include <QtCore/QDeadlineTimer>
#include <QtGui/QColor>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

#include <cstdint>
#include <string>

#include "commands/layer/attribute_palette.h"
#include "document/attribute_tables.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"
#include "ui/qt/dialog_widget.h"

namespace {

namespace layer = commands::layer;
using journeys::At;

constexpr char kPaletteTitle[] = "現在の属性";

ui::DialogWidget* ShownPalette() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<ui::DialogWidget*>(w);
        dialog && dialog->isVisible() && dialog->windowTitle() == QString::fromUtf8(kPaletteTitle))
      return dialog;
  return nullptr;
}

QComboBox* PaletteBox(ui::DialogWidget* palette, int id) {
  return palette ? qobject_cast<QComboBox*>(palette->ControlWidget(id)) : nullptr;
}

// A click on the closed box opens its list; the list is given back once it
// shows (null when it does not).
QAbstractItemView* OpenList(QComboBox* box) {
  if (!box) return nullptr;
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  QAbstractItemView* list = box->view();
  for (QDeadlineTimer open(2000); !list->isVisible() && !open.hasExpired();) QTest::qWait(10);
  return list->isVisible() ? list : nullptr;
}

void WaitUntilClosed(QAbstractItemView* list) {
  for (QDeadlineTimer closed(2000); list->isVisible() && !closed.hasExpired();) QTest::qWait(10);
  EXPECT_FALSE(list->isVisible()) << "the box's list stays open";
}

// As a hand does it: the list opened, scrolled to the entry and the entry
// clicked.
void PickWithMouse(QComboBox* box, int index) {
  QAbstractItemView* list = OpenList(box);
  ASSERT_NE(list, nullptr) << "the box's list did not open";
  const QModelIndex entry = list->model()->index(index, box->modelColumn(), box->rootModelIndex());
  list->scrollTo(entry);
  // The hand takes its time to the entry: a release as quick as a double
  // click belongs to the click that opened the list.
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  const QPoint centre = list->visualRect(entry).center();
  QTest::mouseMove(list->viewport(), centre);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  WaitUntilClosed(list);
}

// The keys in the opened list: Home goes to its first entry, Down to the
// entry wanted, Return takes it and closes the list.
void ChooseInListWithKeys(QComboBox* box, int index) {
  QAbstractItemView* list = OpenList(box);
  ASSERT_NE(list, nullptr) << "the box's list did not open";
  QTest::keyClick(list, Qt::Key_Home);
  for (int step = 0; step < index; ++step) QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  WaitUntilClosed(list);
}

QColor EntryColour(const document::COrvaneDoc& doc, int number) {
  const auto rgb = doc.color_table()[number].Get<std::uint32_t>(document::color_entry::kColor);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Pixels of the closed box, right of its number (the swatch's place, 30
// pixels in), that have exactly this colour.
int PixelsOfColour(QComboBox* box, const QColor& colour) {
  const QImage picture = box->grab().toImage();
  const double ratio = picture.devicePixelRatio();
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = static_cast<int>(32 * ratio); x < picture.width(); ++x)
      if (QColor(picture.pixel(x, y)).rgb() == colour.rgb()) ++count;
  return count;
}

// How often a row of the closed box's pattern area goes from the box's
// background to ink and back: a solid line once, a dotted one many times.
int InkRunsAlongThePattern(QComboBox* box) {
  const QImage picture = box->grab().toImage();
  const double ratio = picture.devicePixelRatio();
  const QRgb background = box->palette().base().color().rgb();
  int most = 0;
  for (int y = 0; y < picture.height(); ++y) {
    int runs = 0;
    bool ink = false;
    for (int x = static_cast<int>(34 * ratio); x < picture.width() - static_cast<int>(24 * ratio); ++x) {
      const bool here = QColor(picture.pixel(x, y)).lightness() < 100 && picture.pixel(x, y) != background;
      if (here && !ink) ++runs;
      ink = here;
    }
    most = std::max(most, runs);
  }
  return most;
}

TEST(AttributeBoxJourney, ColourAndLineTypeChosenInThePaletteReachTheLineDrawnNext) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "PolylineMode", 0u);  // two clicks, one line
  journey.Start(journey.WriteDrawing("BOXES.MPX"));
  const auto start = journey.ReadBack();
  ASSERT_NE(start, nullptr);

  journey.Menu({QStringLiteral("表示"), QStringLiteral("属性パレットの表示・非表示")});
  ui::DialogWidget* palette = ShownPalette();
  ASSERT_NE(palette, nullptr) << "the View menu's item shows no palette \"" << kPaletteTitle << "\"";
  QComboBox* colours = PaletteBox(palette, layer::kPalColorBox);
  QComboBox* line_types = PaletteBox(palette, layer::kPalLineTypeBox);
  ASSERT_NE(colours, nullptr);
  ASSERT_NE(line_types, nullptr);

  // The closed boxes show the drawing's current colour 1 and line type 1.
  EXPECT_GT(PixelsOfColour(colours, EntryColour(*start, 1)), 40) << "no swatch of colour 1 in the closed box";
  EXPECT_EQ(InkRunsAlongThePattern(line_types), 1) << "line type 1 is not shown solid";

  // Colour 4 from the list with the mouse, line type 3 with the keys.
  PickWithMouse(colours, 3);
  EXPECT_EQ(colours->currentText().left(4), QStringLiteral("004:"));
  ChooseInListWithKeys(line_types, 2);
  EXPECT_EQ(line_types->currentText().left(4), QStringLiteral("003:"));
  journey.Settle();

  // The closed boxes show what was chosen: colour 4's swatch, the dotted
  // pattern of line type 3.
  const QColor colour4 = EntryColour(*start, 4);
  ASSERT_NE(colour4, EntryColour(*start, 1));
  EXPECT_GT(PixelsOfColour(colours, colour4), 40) << "no swatch of colour 4 in the closed box";
  EXPECT_EQ(PixelsOfColour(colours, EntryColour(*start, 1)), 0) << "the closed box still shows colour 1";
  EXPECT_GT(InkRunsAlongThePattern(line_types), 3) << "line type 3 (dotted) is not shown as a pattern";

  // A line drawn by two clicks with no command running takes them.
  const journeys::DrawingPoint p1{10000, 10000}, p2{30000, 10000};
  // The click on the main window's title gives the drawing back the
  // activation the palette had; two clicks with no command running draw a
  // line, which takes the chosen colour and line type.
  journeys::GiveActivationBack(journey);
  journeys::RunSteps(journey, {At(p1.x, p1.y), At(p2.x, p2.y)});
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u) << "two clicks drew no single line";
  EXPECT_EQ(lines[0]->color(), 4);
  EXPECT_EQ(lines[0]->ltype(), 3);
  EXPECT_NEAR(geometry::Get(lines[0], geometry::fields::line::x1), p1.x, journeys::kClickTolerance);
  EXPECT_NEAR(geometry::Get(lines[0], geometry::fields::line::x2), p2.x, journeys::kClickTolerance);
  EXPECT_EQ(back->current_attributes().color, 4);
  EXPECT_EQ(back->current_attributes().ltype, 3);
}

}  // namespace
