// The attribute commands through the real window: the current attributes
// set in the 属性設定 dialog, and the 属性変更 dialog's ticked attributes
// given to the picked figure; キャンセル changes nothing. The reopened
// drawing keeps what the dialogs gave.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <filesystem>
#include <string>

#include "commands/layer/attribute_dialogs.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/cp932.h"

namespace {

using journeys::DrawingPoint;
namespace layer = commands::layer;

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

  // 属性設定: colour 5 becomes the drawing's current colour.
  journey.Menu({QStringLiteral("属性"), QStringLiteral("属性設定")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("属性設定"));
  journeys::ChooseWithKeys(journeys::DialogControl(journey, layer::kAtrColorBox), QStringLiteral("005"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);

  // 属性変更: layer 7 typed and colour 3 chosen tick their boxes; OK, then a
  // click on the first line changes it; the right button at the next
  // selection brings the dialog back, and キャンセル ends the command.
  journey.Menu({QStringLiteral("属性"), QStringLiteral("属性変更")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("属性変更"));
  journeys::TypeOver(journeys::DialogControl(journey, layer::kInsLayerBox), QStringLiteral("7"));
  journeys::ChooseWithKeys(journeys::DialogControl(journey, layer::kInsColorBox), QStringLiteral("003"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);
  EXPECT_EQ(journey.running_command(), QStringLiteral("ACHANGE"));
  journey.Click(kOnFirst);
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("属性変更")) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "ACHANGE runs on after キャンセル";

  // 属性変更 with another colour, closed with キャンセル: nothing changes.
  journey.Menu({QStringLiteral("属性"), QStringLiteral("属性変更")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("属性変更"));
  journeys::ChooseWithKeys(journeys::DialogControl(journey, layer::kInsColorBox), QStringLiteral("004"));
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

// PROPERTY (編集/図形のプロパティ) on a picked line: a colour chosen on the
// attribute page and an end point typed on the line page reach the line
// with OK; the same sheet closed with キャンセル changes nothing.
TEST(AttributeJourney, PropertySheetChangesThePickedLineWithOkOnly) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PROPERTY.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000, 20000, 30000, 20000);
    doc.AddPrimitive(1, &line);
  }));
  struct Row {
    const char *colour, *end_x, *button;
  };
  for (const Row& row : {Row{"4", "40000", "OK"}, Row{"6", "50000", "キャンセル"}}) {
    SCOPED_TRACE(row.button);
    journey.Menu({QStringLiteral("編集"), QStringLiteral("図形のプロパティ")});
    journey.Click(kOnFirst);
    QWidget* sheet = journey.ActiveDialog();
    ASSERT_NE(sheet, nullptr) << "no property sheet after the pick";
    ASSERT_TRUE(journeys::ClickTab(sheet, QStringLiteral("属性"))) << "no attribute page";
    journeys::ChooseWithKeys(journeys::DialogControl(journey, 134), QString::fromLatin1(row.colour));
    ASSERT_TRUE(journeys::ClickTab(sheet, QStringLiteral("線分"))) << "no line page";
    journeys::TypeOver(journeys::DialogControl(journey, 1457), QString::fromLatin1(row.end_x));
    journey.ClickDialogButton(QString::fromUtf8(row.button));
    EXPECT_EQ(journey.ActiveDialog(), nullptr) << "the sheet stays";
    if (!journey.running_command().isEmpty()) journey.RightClick(journey.ViewPoint(0.9, 0.9));
    EXPECT_TRUE(journey.running_command().isEmpty()) << "PROPERTY runs on";
  }
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->color(), 4);
  EXPECT_DOUBLE_EQ(geometry::Get(lines[0], geometry::fields::line::x2), 40000);
  EXPECT_DOUBLE_EQ(geometry::Get(lines[0], geometry::fields::line::x1), 3000);
}

// PROPERTY on a text drawn off the current attributes, ahead of a line and
// an arc: a fractional height, slant and line pitch and a longer string
// typed on the text page reach the text with OK, its string now one record longer; its place,
// angle and attributes stay, and so does every figure after it, although
// their records move.
TEST(AttributeJourney, PropertySheetChangesOnlyWhatTheTextPageGives) {
  constexpr int kTextHeight = 1465, kTextSlant = 1468, kTextLinePitch = 1026, kTextString = 1007;
  const std::string longer(60, 'B');
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("TEXT.MPX", [](document::COrvaneDoc& doc) {
    const int text = doc.AddText(platform::Utf8ToCp932("A 階段"), 5000, 20000, 0);
    geometry::Set(doc.records() + text, geometry::fields::text::kaiten, 20.0);
    journeys::GiveAttributes(doc, text, {6, 5, 4, 3, 2});
    journeys::GiveAttributes(doc, doc.AddLine(3000, 10000, 30000.5, 10000, 0, 0), {5, 3, 3, 2, 2});
    journeys::GiveAttributes(doc, doc.AddArc(20000, 30000, 2500.25, 30, 150, 0, 0), {7, 4, 2, 3, 3});
  }));
  const std::filesystem::path before = journey.folder() / "BEFORE.MPX";
  std::filesystem::copy_file(journey.DrawingPath(), before);

  journey.Menu({QStringLiteral("編集"), QStringLiteral("図形のプロパティ")});
  journey.Click({5300, 20300});
  QWidget* sheet = journey.ActiveDialog();
  ASSERT_NE(sheet, nullptr) << "no property sheet after the pick";
  ASSERT_TRUE(journeys::ClickTab(sheet, QStringLiteral("文字"))) << "no text page";
  journeys::TypeOverControl(journey, kTextHeight, "1234.5");
  // The slant and the pitch of the lines each land in their own field.
  journeys::TypeOverControl(journey, kTextSlant, "12.5");
  journeys::TypeOverControl(journey, kTextLinePitch, "777.25");
  journeys::TypeOverMultiLine(journey, kTextString, longer.c_str());
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "the sheet stays";
  if (!journey.running_command().isEmpty()) journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "PROPERTY runs on";
  journey.Save();
  ASSERT_NE(journey.ReadBack(), nullptr);

  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, journey.DrawingPath(), {"creundo", "delundo"});
  // 60 characters take 60 / 48 + 4 records.
  journeys::ExpectChanged(diff, {{"OBJ_TEXT",
                                  {{"takasa", journeys::Becomes(1234.5)}, {"katamuki", journeys::Becomes(12.5)},
                                   {"pitch", journeys::Becomes(777.25)}, {"nmoji", journeys::Becomes(60)},
                                   {"nrec", journeys::Becomes(5)}},
                                  {{"text", longer}, {"lines[0]", longer}}}});
  EXPECT_TRUE(diff.OnlyBefore().empty() && diff.OnlyAfter().empty()) << diff.Describe();
}

}  // namespace
