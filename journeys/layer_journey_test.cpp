// Layer commands through the real window: the views show what the layer
// flags say as soon as a command changes them, picks skip locked layers,
// and the layer dialog edits names where the user types.
#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtTest/QTest>

#include "document/attribute_tables.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"

namespace {

using journeys::DrawingPoint;

// A drawing with a line on layer 1 and one on layer 2 below it, both in
// the part of the paper a new window shows (layer 2 locked when asked);
// a new drawing is A2 at 1:100, so the lines are metres long and apart.
std::filesystem::path TwoLayerDrawing(journeys::Journey& journey, bool lock_layer_2) {
  return journey.WriteDrawing("LAYERS.MPX", [lock_layer_2](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord on_1 = journeys::LineRecord(doc, 3000, 20000, 30000, 20000);
    geometry::PrimitiveRecord on_2 = journeys::LineRecord(doc, 3000, 10000, 30000, 10000);
    on_2.set_attr(static_cast<std::uint16_t>((on_2.attr() & ~geometry::kLayerMask) | 2));
    doc.AddPrimitive(1, &on_2);
    doc.AddPrimitive(1, &on_1);
    if (lock_layer_2) doc.layer_table()[2].bytes[document::layer_entry::kFlags] |= document::layer_entry::kLocked;
  });
}

constexpr DrawingPoint kOnLayer1{15000, 20000}, kOnLayer2{15000, 10000};

// LOFFKEY typed, and the list typed into its dialog's edit and Enter.
void TypeLayersToHide(journeys::Journey& journey, const QString& list) {
  journey.TypeLine(QStringLiteral("LOFFKEY"));
  QWidget* dialog = journey.ActiveDialog();
  ASSERT_NE(dialog, nullptr) << "LOFFKEY shows no layer list dialog";
  auto* edit = dialog->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
  journey.TypeLine(list);
}

// Hiding a typed list of layers (LOFFKEY) and all layers (LALLOFF), and
// showing them all again (LALLON): the view follows at once, without
// REDRAW.
TEST(LayerJourney, ShowingAndHidingRepaintsTheViewAtOnce) {
  journeys::Journey journey;
  journey.Start(TwoLayerDrawing(journey, false));
  ASSERT_TRUE(journey.ShowsFigureAt(kOnLayer1));
  ASSERT_TRUE(journey.ShowsFigureAt(kOnLayer2));

  // Enter closes the dialog as OK, and it comes back for the next list;
  // Escape ends the command.
  ASSERT_NO_FATAL_FAILURE(TypeLayersToHide(journey, QStringLiteral("2")));
  // The view repaints from the event loop.
  journey.WaitUntil([&journey] { return !journey.ShowsFigureAt(kOnLayer2); }, 5000);
  EXPECT_TRUE(journey.ShowsFigureAt(kOnLayer1));
  EXPECT_FALSE(journey.ShowsFigureAt(kOnLayer2)) << "layer 2 still shown after LOFFKEY 2";
  journey.Escape();
  EXPECT_EQ(journey.ActiveDialog(), nullptr);

  journey.TypeLine(QStringLiteral("LALLOFF"));
  journey.WaitUntil([&journey] { return !journey.ShowsFigureAt(kOnLayer1); }, 5000);
  EXPECT_FALSE(journey.ShowsFigureAt(kOnLayer1)) << "layer 1 still shown after LALLOFF";
  journey.TypeLine(QStringLiteral("LALLON"));
  journey.WaitUntil([&journey] { return journey.ShowsFigureAt(kOnLayer1) && journey.ShowsFigureAt(kOnLayer2); }, 5000);
  EXPECT_TRUE(journey.ShowsFigureAt(kOnLayer1)) << "layer 1 not shown after LALLON";
  EXPECT_TRUE(journey.ShowsFigureAt(kOnLayer2)) << "layer 2 not shown after LALLON";
}

// DEL picks figures on unlocked layers only: a click on the figure of a
// locked layer beeps and ends the command, the other figure goes.
TEST(LayerJourney, DeleteSkipsFiguresOnLockedLayers) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(TwoLayerDrawing(journey, true));

  journey.TypeLine(QStringLiteral("DEL"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("DEL"));
  const int beeps = journey.beeps();
  journey.Click(kOnLayer2);
  EXPECT_GT(journey.beeps(), beeps) << "a click on a locked layer's figure did not beep";
  EXPECT_TRUE(journey.running_command().isEmpty());
  journey.TypeLine(QStringLiteral("DEL"));
  journey.Click(kOnLayer1);
  // A click on nothing ends it.
  journey.Click({45000, 35000});
  EXPECT_TRUE(journey.running_command().isEmpty());

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->layer(), 2);
  EXPECT_TRUE(back->IsLayerLocked(2));
}

// LAYER typed, and in its dialog a click into the row of `layer`, `x`
// pixels from the row's left edge.
void ClickLayerDialogRow(journeys::Journey& journey, int layer, int x) {
  journey.TypeLine(QStringLiteral("LAYER"));
  QWidget* dialog = journey.ActiveDialog();
  ASSERT_NE(dialog, nullptr) << "LAYER shows no dialog";
  auto* list = dialog->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  const QRect row = list->visualItemRect(list->item(layer - 1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + x, row.center().y()));
  journey.Settle();
}

// In the layer dialog a click on a row puts the focus into the name box,
// so the name typed next is that layer's; OK gives it to the drawing.
TEST(LayerJourney, LayerDialogRowClickLetsTheNameBeTyped) {
  journeys::Journey journey;
  journey.Start(TwoLayerDrawing(journey, false));

  // Layer 5, clicked on its number.
  ASSERT_NO_FATAL_FAILURE(ClickLayerDialogRow(journey, 5, 8));
  journey.Type(QStringLiteral("WALLS"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->layer_table()[5].name(), "WALLS");
}

// A Japanese name as long as the name box takes, typed into the layer
// dialog: the box takes only what the layer's name holds (30 bytes of
// Shift-JIS, 15 such characters), so the drawing keeps the name the user
// saw, and the dialog shows it again when it comes back.
TEST(LayerJourney, LayerDialogKeepsALongJapaneseNameAsTyped) {
  journeys::Journey journey;
  journey.Start(TwoLayerDrawing(journey, false));

  // Twenty characters of two bytes each: more than the box may take.
  const QString typed = QString::fromUtf8("\u5efa\u5177\u5e73\u9762\u56f3\u4e00\u968e\u58c1\u82af\u7dda"
                                          "\u5efa\u5177\u5e73\u9762\u56f3\u4e8c\u968e\u67f1\u82af\u7dda");
  ASSERT_EQ(typed.size(), 20);
  ASSERT_NO_FATAL_FAILURE(ClickLayerDialogRow(journey, 5, 8));
  QWidget* box = journeys::DialogControl(journey, 119);
  ASSERT_NE(box, nullptr);
  journeys::TypeKeys(box, typed);
  auto* edit = qobject_cast<QLineEdit*>(box);
  ASSERT_NE(edit, nullptr);
  const QString shown = edit->text();
  EXPECT_EQ(shown, typed.left(15)) << "the name box took more than a layer's name holds";
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.layer_names.count(5), 1u) << saved.Describe();
  EXPECT_EQ(QString::fromStdString(saved.layer_names.at(5)), shown) << "the drawing kept another name than the box showed";

  ASSERT_NO_FATAL_FAILURE(ClickLayerDialogRow(journey, 5, 8));
  auto* again = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, 119));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text(), shown);
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
}

// The layer dialog's shown mark, clicked off for layer 2 and taken with OK:
// the view follows at once, as after the typed commands, without REDRAW.
TEST(LayerJourney, LayerDialogHidingRepaintsTheViewAtOnce) {
  journeys::Journey journey;
  journey.Start(TwoLayerDrawing(journey, false));
  ASSERT_TRUE(journey.ShowsFigureAt(kOnLayer2));

  // Layer 2, clicked on its shown mark (20 pixels wide after the number).
  ASSERT_NO_FATAL_FAILURE(ClickLayerDialogRow(journey, 2, 40));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);
  journey.WaitUntil([&journey] { return !journey.ShowsFigureAt(kOnLayer2); }, 5000);
  EXPECT_FALSE(journey.ShowsFigureAt(kOnLayer2)) << "layer 2 still shown after the dialog hid it";
  EXPECT_TRUE(journey.ShowsFigureAt(kOnLayer1));

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->IsLayerHidden(2));
  EXPECT_FALSE(back->IsLayerHidden(1));
}

// Undo and redo bring figures back into the drawing whose layers were
// hidden after they were deleted or drawn: the figures return to the
// drawing but not to the screen, until their layers are shown again.
TEST(LayerJourney, UndoAndRedoDrawNothingOnHiddenLayers) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(TwoLayerDrawing(journey, false));
  const DrawingPoint kOnNewLine{15000, 30000};

  // The line of layer 2 deleted, a line drawn on the current layer 1.
  journey.TypeLine(QStringLiteral("DEL"));
  journey.Click(kOnLayer2);
  journey.Click({45000, 35000});
  ASSERT_TRUE(journey.WaitUntil([&journey] { return !journey.ShowsFigureAt(kOnLayer2); }, 5000));
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click({5000, 30000});
  journey.Click({25000, 30000});
  journey.RightClick({45000, 35000});
  journey.Escape();
  ASSERT_TRUE(journey.WaitUntil([&journey, kOnNewLine] { return journey.ShowsFigureAt(kOnNewLine); }, 5000));
  ASSERT_NO_FATAL_FAILURE(TypeLayersToHide(journey, QStringLiteral("1-2")));
  journey.Escape();
  ASSERT_TRUE(journey.WaitUntil([&journey] { return !journey.ShowsFigureAt(kOnLayer1); }, 5000));

  // Undo of the line and of the deletion: the line of layer 2 is back in
  // the drawing, not on the screen.
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  EXPECT_FALSE(journey.ShowsFigureAt(kOnLayer2)) << "undo drew the line of hidden layer 2";
  journey.Save();
  {
    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
    ASSERT_EQ(lines.size(), 2u) << "the undo did not bring the deleted line back";
    EXPECT_TRUE(back->IsLayerHidden(1) && back->IsLayerHidden(2));
  }

  // Redo (Ctrl+A) of both: the drawn line is back in the drawing, not on
  // the screen.
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Settle();
  EXPECT_FALSE(journey.ShowsFigureAt(kOnNewLine)) << "redo drew the line of hidden layer 1";

  // Shown again, the layers show what the drawing holds.
  journey.TypeLine(QStringLiteral("LALLON"));
  EXPECT_TRUE(journey.WaitUntil([&journey, kOnNewLine] { return journey.ShowsFigureAt(kOnNewLine) && journey.ShowsFigureAt(kOnLayer1); }, 5000));
  EXPECT_FALSE(journey.ShowsFigureAt(kOnLayer2));
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 2u);
  for (const auto* line : lines) EXPECT_EQ(line->layer(), 1);
}

}  // namespace
