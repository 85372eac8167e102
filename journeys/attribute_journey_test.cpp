// The attribute commands through the real window: the current attributes
// set in the 属性設定 dialog, and the 属性変更 dialog's ticked attributes
// given to the picked figure; キャンセル changes nothing. The reopened
// drawing keeps what the dialogs gave.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "commands/layer/attribute_dialogs.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "ui/qt/dialog_widget.h"

namespace {

using journeys::DrawingPoint;
namespace layer = commands::layer;

// The box of a control of the shown dialog, found by its id as the
// dialog's template places it.
QComboBox* BoxOf(journeys::Journey& journey, int id) {
  auto* dialog = qobject_cast<ui::DialogWidget*>(journey.ActiveDialog());
  return dialog ? qobject_cast<QComboBox*>(dialog->ControlWidget(id)) : nullptr;
}

// Chooses the entry whose text starts with `number` ("005") in a list box
// as the keyboard does: a click gives it the focus (and opens its list,
// which Escape closes), then the arrow keys step through it.
void ChooseWithKeys(QComboBox* box, const QString& number) {
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
  QTest::keyClick(box, Qt::Key_Home);
  for (int step = 0; step < 300 && !box->currentText().startsWith(number); ++step)
    QTest::keyClick(box, Qt::Key_Down);
  ASSERT_TRUE(box->currentText().startsWith(number)) << "no entry " << number.toStdString() << " in the box";
}

// Types `text` over the text of an editable box.
void TypeInto(QComboBox* box, const QString& text) {
  ASSERT_NE(box, nullptr);
  QLineEdit* edit = box->lineEdit();
  ASSERT_NE(edit, nullptr) << "the box takes no typing";
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

constexpr DrawingPoint kOnFirst{15000, 20000};

TEST(AttributeJourney, DialogsSetAndChangeAttributesAndKeepThemThroughReopen) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("ATTRIB.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord first = journeys::LineRecord(doc, 3000, 20000, 30000, 20000);
    geometry::PrimitiveRecord second = journeys::LineRecord(doc, 3000, 10000, 30000, 10000);
    doc.AddPrimitive(1, &first);
    doc.AddPrimitive(1, &second);
  }));
  journey.Settle(400);

  // 属性設定: colour 5 becomes the drawing's current colour.
  journey.Menu({QStringLiteral("属性"), QStringLiteral("属性設定")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("属性設定"));
  ChooseWithKeys(BoxOf(journey, layer::kAtrColorBox), QStringLiteral("005"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);
  journey.Settle(400);

  // 属性変更: layer 7 typed and colour 3 chosen tick their boxes; OK, then a
  // click on the first line changes it; the right button at the next
  // selection brings the dialog back, and キャンセル ends the command.
  journey.Menu({QStringLiteral("属性"), QStringLiteral("属性変更")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("属性変更"));
  TypeInto(BoxOf(journey, layer::kInsLayerBox), QStringLiteral("7"));
  ChooseWithKeys(BoxOf(journey, layer::kInsColorBox), QStringLiteral("003"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);
  EXPECT_EQ(journey.running_command(), QStringLiteral("ACHANGE"));
  journey.Click(kOnFirst);
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("属性変更")) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "ACHANGE runs on after キャンセル";
  journey.Settle(400);

  // 属性変更 with another colour, closed with キャンセル: nothing changes.
  journey.Menu({QStringLiteral("属性"), QStringLiteral("属性変更")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("属性変更"));
  ChooseWithKeys(BoxOf(journey, layer::kInsColorBox), QStringLiteral("004"));
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "ACHANGE runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->current_attributes().color, 5);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 2u);
  struct Row {
    double y;
    int layer, colour;
  };
  for (const Row& want : {Row{20000, 7, 3}, Row{10000, 1, 1}}) {
    const geometry::PrimitiveRecord* found = nullptr;
    for (const geometry::PrimitiveRecord* line : lines)
      if (geometry::Get(line, geometry::fields::line::y1) == want.y) found = line;
    ASSERT_NE(found, nullptr) << "no line at y " << want.y;
    EXPECT_EQ(found->layer(), want.layer) << "the line at y " << want.y;
    EXPECT_EQ(found->color(), want.colour) << "the line at y " << want.y;
  }
}

}  // namespace
