// What the attribute commands leave in the saved drawing, read back by the
// independent reader:
// - 寸法属性変更 links a line and a text picked by hand: the text becomes a
//   numeric text showing the line's length and shares its link number; a
//   change shows it again in the dialog's number format; a release makes
//   both plain again. The right button and Escape step back
//   to the first pick, and from there back to the dialog, whose キャンセル
//   ends the command.
// - 属性リスト: the row chosen on OK gives the current attributes the next
//   line is drawn with; a line type stepped in the list stays in the table;
//   キャンセル keeps the current attributes.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtTest/QTest>
#include <QtWidgets/QTableWidget>
#include <string>
#include <vector>

#include "commands/layer/attribute_list.h"
#include "journeys/drawn_figures.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "platform/numbers.h"

namespace {

using journeys::At;
using journeys::Answer;
using journeys::Esc;
using journeys::IndependentDrawing;
using journeys::Journey;
using journeys::MenuItem;
using journeys::Nowhere;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

constexpr const char* kFirstPick = "寸法属性を設定する線または文字を指示";

// The line of 10000 and its text above its middle.
const std::array<double, 4> kPart = {10000, 10000, 20000, 10000};
constexpr double kTextX = 14000, kTextY = 11000;

IndependentDrawing SavedNow(Journey& journey) {
  EXPECT_TRUE(journeys::CommandEnds(journey, 5000))
      << journey.running_command().toStdString() << " still runs; prompt \"" << journey.prompt().toStdString() << "\"";
  EXPECT_TRUE(journey.answers_used()) << "a dialog to answer did not come up";
  EXPECT_TRUE(journeys::DialogsClosed(journey, 5000)) << journey.ActiveDialogTitle().toStdString();
  journey.Save();
  IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

const journeys::SavedLine* PartOf(const IndependentDrawing& saved) {
  for (const journeys::SavedLine& line : saved.lines) {
    const bool ahead = line.x1 == kPart[0] && line.y1 == kPart[1] && line.x2 == kPart[2] && line.y2 == kPart[3];
    const bool back = line.x1 == kPart[2] && line.y1 == kPart[3] && line.x2 == kPart[0] && line.y2 == kPart[1];
    if (ahead || back) return &line;
  }
  ADD_FAILURE() << "the line is gone:\n" << saved.Describe();
  return nullptr;
}

const journeys::SavedText* OnlyText(const IndependentDrawing& saved) {
  EXPECT_EQ(saved.texts.size(), 1u) << saved.Describe();
  return saved.texts.size() == 1 ? &saved.texts[0] : nullptr;
}

// A number as a numeric text shows it, its digits grouped or not.
double ShownNumber(std::string text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  double value = 0;
  if (!platform::ParseDoubleExact(digits, &value)) ADD_FAILURE() << "\"" << text << "\" shows no number";
  return value;
}

TEST(DimensionAttributeJourney, LinkChangeAndReleaseShowInTheSavedTextAndItsLine) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("AtrDim", "Type", 0u);
  journey.Start(journey.WriteDrawing("DIMLINK.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, kPart[0], kPart[1], kPart[2], kPart[3]);
    doc.AddPrimitive(1, &r);
    doc.AddText("abc", kTextX, kTextY, 0);
  }));
  const double pick_text_x = kTextX + 100, pick_text_y = kTextY + 100;

  {
    SCOPED_TRACE("link by hand");
    journeys::RunSteps(journey, {Answer("OK"), MenuItem("属性/寸法属性変更"), Prompt(kFirstPick),
                                 // Escape at the second pick steps back to the first.
                                 At(15000, 10000), Prompt("寸法属性を設定する文字を指示"), Esc(), Prompt(kFirstPick),
                                 At(15000, 10000), At(pick_text_x, pick_text_y),
                                 Prompt("寸法属性を設定してよろしいですか？"),
                                 // The right button at the question steps back too.
                                 Right(), Prompt(kFirstPick), At(15000, 10000), At(pick_text_x, pick_text_y),
                                 Nowhere(), Prompt(kFirstPick), Running(),
                                 // The right button at the first pick: the dialog again.
                                 Answer("キャンセル"), Right()});
    const IndependentDrawing saved = SavedNow(journey);
    const journeys::SavedText* text = OnlyText(saved);
    const journeys::SavedLine* line = PartOf(saved);
    ASSERT_TRUE(text && line);
    EXPECT_TRUE(text->numeric) << "the text stayed plain";
    EXPECT_DOUBLE_EQ(ShownNumber(text->string), 10000) << text->string;
    EXPECT_DOUBLE_EQ(text->x, kTextX);
    EXPECT_DOUBLE_EQ(text->y, kTextY);
    EXPECT_NE(line->link, 0) << "the line has no link";
    EXPECT_EQ(text->link, line->link);
  }
  {
    SCOPED_TRACE("change with no decimals, the text picked");
    journey.AnswerNextDialog([&journey](QWidget*) {
      journeys::ClickControl(journey, 1043);  // 変更
      journeys::TypeOverControl(journey, 1000, "0");
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journeys::RunSteps(journey, {MenuItem("属性/寸法属性変更")});
    ASSERT_TRUE(journey.answers_used()) << "no dialog";
    journeys::RunSteps(journey, {At(pick_text_x, pick_text_y), Prompt("寸法属性を変更してよろしいですか？"), Nowhere(),
                                 Running(), Answer("キャンセル"), Right()});
    const IndependentDrawing saved = SavedNow(journey);
    const journeys::SavedText* text = OnlyText(saved);
    const journeys::SavedLine* line = PartOf(saved);
    ASSERT_TRUE(text && line);
    EXPECT_TRUE(text->numeric);
    EXPECT_EQ(text->string, "10,000");
    EXPECT_NE(line->link, 0);
    EXPECT_EQ(text->link, line->link);
  }
  {
    SCOPED_TRACE("release, the text picked");
    journey.AnswerNextDialog([&journey](QWidget*) {
      journeys::ClickControl(journey, 1039);  // 解除
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journeys::RunSteps(journey, {MenuItem("属性/寸法属性変更")});
    ASSERT_TRUE(journey.answers_used()) << "no dialog";
    journeys::RunSteps(journey, {At(pick_text_x, pick_text_y), Prompt("寸法属性を解除してよろしいですか？"), Nowhere(),
                                 Running(), Answer("キャンセル"), Right()});
    const IndependentDrawing saved = SavedNow(journey);
    const journeys::SavedText* text = OnlyText(saved);
    const journeys::SavedLine* line = PartOf(saved);
    ASSERT_TRUE(text && line);
    EXPECT_FALSE(text->numeric);
    EXPECT_EQ(text->link, 0);
    EXPECT_EQ(line->link, 0) << "the partner kept its link";
    EXPECT_EQ(text->string, "10,000");
  }
}

// The cell of the list of 属性リスト at (row, column) clicked as a user
// clicks it.
void ClickListCell(Journey& journey, int row, int column) {
  auto* table = qobject_cast<QTableWidget*>(journeys::DialogControl(journey, commands::layer::kAttributeListCtrl));
  ASSERT_NE(table, nullptr) << "no attribute list shows";
  const QModelIndex index = table->model()->index(row, column);
  // The list lays its rows out once the dialog has shown.
  journey.WaitUntil([table, index] { return !table->visualRect(index).isEmpty(); }, 3000);
  const QRect cell = table->visualRect(index);
  ASSERT_FALSE(cell.isEmpty()) << "the cell does not show";
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// The attributes of the line drawn at height y, as saved.
journeys::SavedAttributes LineAt(Journey& journey, double y) {
  const journeys::SavedLine line = journeys::LineDrawnAndSavedAt(journey, y);
  return line;
}

TEST(AttributeListJourney, TheChosenRowGivesTheNextLineItsAttributes) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  // Row 1: layer 7, colour 3, line type 2, width 4; row 2: layer 9, colour 5.
  journey.SetSetting("AttribSet", "0", "WALL,7,3,2,4,1,0");
  journey.SetSetting("AttribSet", "1", "DOOR,9,5,1,2,1,0");
  journey.Start(journey.WriteDrawing("ALIST.MPX"));
  const journeys::SavedAttributes first = LineAt(journey, 5000);
  ASSERT_NE(first.layer, 7);

  {
    SCOPED_TRACE("row 1 chosen, OK");
    journey.AnswerNextDialog([&journey](QWidget*) {
      ClickListCell(journey, 0, commands::layer::kColNumber);
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journeys::RunSteps(journey, {MenuItem("属性/属性リスト")});
    ASSERT_TRUE(journey.answers_used());
    const journeys::SavedAttributes a = LineAt(journey, 10000);
    EXPECT_EQ(a.layer, 7);
    EXPECT_EQ(a.color, 3);
    EXPECT_EQ(a.ltype, 2);
    EXPECT_EQ(a.width, 4);
  }
  {
    SCOPED_TRACE("row 2 chosen, キャンセル: the attributes stay row 1's");
    journey.AnswerNextDialog([&journey](QWidget*) {
      ClickListCell(journey, 1, commands::layer::kColNumber);
      journey.ClickDialogButton(QStringLiteral("キャンセル"));
    });
    journeys::RunSteps(journey, {MenuItem("属性/属性リスト")});
    ASSERT_TRUE(journey.answers_used());
    const journeys::SavedAttributes a = LineAt(journey, 15000);
    EXPECT_EQ(a.layer, 7);
    EXPECT_EQ(a.color, 3);
  }
  {
    SCOPED_TRACE("row 1's line type stepped by a click, row 2 chosen, OK; then row 1 chosen again");
    journey.AnswerNextDialog([&journey](QWidget*) {
      ClickListCell(journey, 0, commands::layer::kColLineType);
      ClickListCell(journey, 1, commands::layer::kColNumber);
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journeys::RunSteps(journey, {MenuItem("属性/属性リスト")});
    ASSERT_TRUE(journey.answers_used());
    const journeys::SavedAttributes two = LineAt(journey, 20000);
    EXPECT_EQ(two.layer, 9);
    EXPECT_EQ(two.color, 5);
    EXPECT_EQ(two.ltype, 1);
    EXPECT_EQ(two.width, 2);
    journey.AnswerNextDialog([&journey](QWidget*) {
      ClickListCell(journey, 0, commands::layer::kColNumber);
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journeys::RunSteps(journey, {MenuItem("属性/属性リスト")});
    ASSERT_TRUE(journey.answers_used());
    const journeys::SavedAttributes one = LineAt(journey, 25000);
    EXPECT_EQ(one.layer, 7);
    EXPECT_EQ(one.ltype, 3) << "the stepped line type was not kept in the table";
  }
}

}  // namespace
