// The block commands of the figure menu through the real window: a square
// of lines registered as a block by its dialog, a window and a base point;
// the block placed twice from the placement dialog's list; one placement
// exploded back into lines; the block list opened and closed. The drawing is
// saved and read back after each command.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"
#include "platform/cp932.h"

namespace {

using journeys::DrawingPoint;

// The controls of the two dialogs that a user fills in.
constexpr int kBlockNameBox = 1036;
constexpr int kPlaceNameList = 1038;

std::map<int, int> Change(const document::COrvaneDoc& before, const document::COrvaneDoc& after) {
  std::map<int, int> change;
  for (const auto& [type, count] : journeys::CountByType(after)) change[type] += count;
  for (const auto& [type, count] : journeys::CountByType(before)) change[type] -= count;
  for (auto it = change.begin(); it != change.end();) it = it->second == 0 ? change.erase(it) : std::next(it);
  return change;
}

// BLOCK: the name typed into its dialog, OK, a window from `from` to `to`,
// the base point clicked; the dialog comes back for the next block and its
// Cancel ends the command.
void RegisterThroughTheDialog(journeys::Journey& journey, const QString& name, DrawingPoint from,
                              DrawingPoint to, DrawingPoint base) {
  journey.TypeLine(QStringLiteral("BLOCK"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ブロックの登録"));
  journeys::TypeOver(journeys::DialogControl(journey, kBlockNameBox), name);
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Drag(from, to);
  EXPECT_EQ(journey.prompt(), QStringLiteral("ブロックの基点を指示")) << "the window selected nothing";
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.Click(base);
  EXPECT_TRUE(journey.answers_used()) << "the dialog did not come back for the next block";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
}

TEST(BlockJourney, RegisteredPlacedExplodedAndListed) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("BLOCKS.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {10000, 10000, 13000, 10000}, {13000, 10000, 13000, 13000},
             {13000, 13000, 10000, 13000}, {10000, 13000, 10000, 10000}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  }));
  auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);

  // BLOCK: the name, OK, a window over the square, its lower left corner as
  // the base point; the dialog comes back for the next block and its
  // Cancel ends. The square leaves the drawing for the block.
  RegisterThroughTheDialog(journey, QStringLiteral("SQUARE"), {9000, 9000}, {14000, 14000},
                           {10000, 10000});
  if (HasFatalFailure()) return;
  journey.Save();
  auto registered = journey.ReadBack();
  ASSERT_NE(registered, nullptr);
  EXPECT_TRUE(registered->HasBlock("SQUARE")) << "no block SQUARE in the saved drawing";
  EXPECT_EQ(Change(*before, *registered), (std::map<int, int>{{geometry::OBJ_LINE, -4}}));

  // BINSERT: the block chosen in the list, OK, two insertion points; the
  // right button brings the dialog back and its Cancel ends.
  journey.TypeLine(QStringLiteral("BINSERT"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ブロックの配置"));
  journeys::ClickListRow(journeys::DialogControl(journey, kPlaceNameList), QStringLiteral("SQUARE"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);
  journey.Click({30000, 20000});
  journey.Click({40000, 20000});
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.RightClick({57000, 40000});
  EXPECT_TRUE(journey.answers_used()) << "the right button did not bring the dialog back";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  auto placed = journey.ReadBack();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(Change(*registered, *placed)[geometry::OBJ_BLOCK], 2);
  {
    // Where a reference places the block's base point: its second record.
    constexpr geometry::fields::f64 kPlacedX{1, 16}, kPlacedY{1, 24};
    std::vector<DrawingPoint> at;
    for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(*placed, geometry::OBJ_BLOCK))
      at.push_back({geometry::Get(r, kPlacedX), geometry::Get(r, kPlacedY)});
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0].x, 30000, journeys::kClickTolerance);
    EXPECT_NEAR(at[1].x, 40000, journeys::kClickTolerance);
  }

  // BEXPLODE: a click on the first placement's edge; it becomes four
  // lines; the right button at the next selection ends.
  journey.TypeLine(QStringLiteral("BEXPLODE"));
  journey.Click({31500, 20000});
  journey.RightClick({57000, 40000});
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  auto exploded = journey.ReadBack();
  ASSERT_NE(exploded, nullptr);
  auto change = Change(*placed, *exploded);
  EXPECT_EQ(change[geometry::OBJ_BLOCK], -1);
  EXPECT_EQ(change[geometry::OBJ_LINE], 4);

  // BLIST: the list shows the block; Cancel ends.
  journey.TypeLine(QStringLiteral("BLIST"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ブロックリスト"));
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";
}

}  // namespace

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Right;
using journeys::Typed;

// SINSERT and SEXPLODE: the symbol drawing of the dialog's folder and file
// name (a cross of two lines, 1 m each way) placed at two clicks, the right
// button bringing the dialog back and its Cancel ending; then one placement
// picked and exploded into the cross's lines.
TEST(BlockJourney, SymbolPlacedTwiceAndOneExploded) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.WriteDrawing("CROSS.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] :
         std::vector<std::array<double, 4>>{{-500, 0, 500, 0}, {0, -500, 0, 500}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  });
  journey.SetSetting("SymbolInsert", "Directory", journey.folder().string());
  journey.SetSetting("SymbolInsert", "FileName", std::string("CROSS.MPX"));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journeys::RunRows(journey,
                    {{"SINSERT",
                      {Answer("OK"), Typed("SINSERT"), journeys::Prompt("シンボルの挿入位置を指示"), At(20000, 20000),
                       At(30000, 20000), Answer("キャンセル"), Right()},
                      {{geometry::OBJ_SYMBOL, 2}}},
                     {"SEXPLODE",
                      {Typed("SEXPLODE"), At(20300, 20000), Right()},
                      {{geometry::OBJ_SYMBOL, -1}, {geometry::OBJ_LINE, 2}},
                      journeys::ExpectLines({{{{19500, 20000}, {20500, 20000}}}, {{{20000, 19500}, {20000, 20500}}}})}});
}

}  // namespace

namespace {

constexpr int kPlaceList = 1038, kPlaceRotateOn = 1087, kPlaceRotate = 1085, kPlaceScaleOn = 1088,
              kPlaceScale = 1086, kPlaceInsertLine = 1443;

const journeys::DiffValue* Value(const journeys::DrawingDifference& figure, const char* field) {
  const auto it = figure.values.find(field);
  return it == figure.values.end() ? nullptr : &it->second;
}

// BINSERT with "線分に分解して配置" ticked, the scale 2.5 and the turn 33.3
// degrees: a block with its Japanese name, of a line on layer 2 in colour
// 5 and a text sized on paper on layer 3 in colour 6, comes in as those two
// figures, placed by the scale and the turn about the click; the text
// keeps its character sizes as it does in a reference's figures, and the
// drawing's own figures stay as they were.
TEST(BlockJourney, PlacedAsFiguresAtAScaleAPaperTextKeepsItsSize) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::string name = platform::Utf8ToCp932("表札");
  journey.Start(journey.WriteDrawing("PLATE.MPX", [&](document::COrvaneDoc& doc) {
    const int first = doc.used_count();
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, 5000, 5000, 6000.5, 5000);
    doc.AddPrimitive(1, &line);
    journeys::GiveAttributes(doc, first, {2, 5, 7, 3, 1});
    const int text = doc.AddText(platform::Utf8ToCp932("日本"), 5200, 5300, 0);
    doc.RecordAt(text)->Set<double>(40, 300.5);  // width
    doc.RecordAt(text)->Set<double>(48, 350.25);  // height
    doc.RecordAt(text)[1].bytes[12] = 1;  // sized on paper
    journeys::GiveAttributes(doc, text, {3, 6, 7, 1, 1});
    doc.SetPrimitiveFlags(first, geometry::kFlagSelected, 1);
    doc.DefineBlock(first, name, 5000, 5000, 0, 0);
    doc.SetPrimitiveFlags(first, geometry::kFlagSelected, 0);
    // A reference keeps the block from being purged when the drawing opens.
    doc.ExpandBlockReference(doc.AddBlockReference(name, 10000, 40000, 0, 1, 1, 0));
  }));
  const std::filesystem::path opened = journeys::KeepSavedDrawing(journey, "opened.mpx");

  journey.TypeLine(QStringLiteral("BINSERT"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ブロックの配置"));
  journeys::ClickListRow(journeys::DialogControl(journey, kPlaceList), QStringLiteral("表札"));
  for (const int box : {kPlaceScaleOn, kPlaceRotateOn, kPlaceInsertLine}) {
    if (!journeys::BoxTicked(journey, box)) journeys::ClickControl(journey, box);
    EXPECT_TRUE(journeys::BoxTicked(journey, box)) << "box " << box;
  }
  journeys::TypeOverControl(journey, kPlaceScale, "2.5");
  journeys::TypeOverControl(journey, kPlaceRotate, "33.3");
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);
  journey.Click({30000.5, 20000.25});
  const journeys::DrawingPoint at = journey.Landed({30000.5, 20000.25});
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.RightClick({57000, 40000});
  EXPECT_TRUE(journey.answers_used()) << "the right button did not bring the dialog back";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();

  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, opened);
  ASSERT_TRUE(diff.read) << diff.error;
  EXPECT_TRUE(diff.OnlyBefore().empty() && diff.FigureChanges().empty()) << diff.Describe();
  const double c = 2.5 * std::cos(33.3 * M_PI / 180), s = 2.5 * std::sin(33.3 * M_PI / 180);
  int lines = 0, texts = 0;
  for (const journeys::DrawingDifference* added : diff.OnlyAfter()) {
    if (!added->block.empty()) continue;
    const auto number = [&](const char* field) {
      const journeys::DiffValue* v = Value(*added, field);
      EXPECT_NE(v, nullptr) << added->figure << " has no " << field;
      return v ? v->number : -1e300;
    };
    if (added->figure == "OBJ_LINE") {
      ++lines;
      EXPECT_EQ(number("layer"), 2);
      EXPECT_EQ(number("color"), 5);
      EXPECT_NEAR(number("x1"), at.x, 1e-6);
      EXPECT_NEAR(number("y1"), at.y, 1e-6);
      EXPECT_NEAR(number("x2"), at.x + 1000.5 * c, 1e-6);
      EXPECT_NEAR(number("y2"), at.y + 1000.5 * s, 1e-6);
    } else if (added->figure == "OBJ_TEXT") {
      ++texts;
      EXPECT_EQ(number("layer"), 3);
      EXPECT_EQ(number("color"), 6);
      EXPECT_NEAR(number("x"), at.x + 200 * c - 300 * s, 1e-6);
      EXPECT_NEAR(number("y"), at.y + 200 * s + 300 * c, 1e-6);
      EXPECT_NEAR(number("kaiten"), 33.3, 1e-9);
      EXPECT_NEAR(number("takasa"), 350.25, 1e-9) << "the paper text's height followed the scale";
      EXPECT_NEAR(number("haba"), 300.5, 1e-9) << "the paper text's width followed the scale";
    } else {
      ADD_FAILURE() << "added " << added->figure << "\n" << diff.Describe();
    }
  }
  EXPECT_EQ(lines, 1) << diff.Describe();
  EXPECT_EQ(texts, 1) << diff.Describe();
}

}  // namespace

namespace {

// BLOCK over a window that holds a placed reference and a line: the line
// goes into the new block with the reference's figures frozen beside it,
// and the reference stays in the drawing, still showing its figures, so a
// click on one of them explodes it into lines where it stood.
TEST(BlockJourney, AReferenceInTheWindowStaysAndShows) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("KEPT.MPX", [](document::COrvaneDoc& doc) {
    const int first = doc.used_count();
    for (const auto& [x1, y1, x2, y2] :
         std::vector<std::array<double, 4>>{{0, 0, 3000, 0}, {0, 0, 0, 2000}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      journeys::GiveAttributes(doc, doc.AddPrimitive(1, &r), {2, 6, 0, 1, 1});
    }
    doc.SetPrimitiveFlags(first, geometry::kFlagSelected, 1);
    doc.DefineBlock(first, "A", 0, 0, 0, 0);
    // The block's own figures leave the drawing; a reference on layer 3
    // and a line on layer 2 are what the window takes.
    for (int i = first; i < doc.used_count(); ++i) doc.RecordAt(i)->set_type(geometry::OBJ_FREE);
    doc.Compact();
    const int ref = doc.AddBlockReference("A", 30000.5, 20000.25, 0, 1.5, 1.5, 0);
    journeys::GiveAttributes(doc, ref, {3, 4, 0, 1, 1});
    doc.ExpandBlockReference(ref);
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, 10000, 10000, 13000.5, 10000);
    journeys::GiveAttributes(doc, doc.AddPrimitive(1, &line), {2, 5, 0, 1, 1});
  }));
  auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(journeys::LivePrimitives(*before, geometry::OBJ_BLOCK).size(), 1u);

  RegisterThroughTheDialog(journey, QStringLiteral("B"), {9000, 9000}, {40000, 30000},
                           {10000, 10000});
  if (HasFatalFailure()) return;

  // BEXPLODE: a click on the reference's long edge, the right button ends.
  journey.TypeLine(QStringLiteral("BEXPLODE"));
  journey.Click({32000, 20000.25});
  journey.RightClick({57000, 40000});
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  auto after = journey.ReadBack();
  ASSERT_NE(after, nullptr);
  const int index = after->FindBlockIndex("B");
  ASSERT_GE(index, 0) << "no block B in the saved drawing";
  // The line, and the reference's figures as a package of two lines.
  EXPECT_EQ(document::BlockRecordCount(*after->block_table().entry(index)), 4);
  EXPECT_TRUE(journeys::LivePrimitives(*after, geometry::OBJ_BLOCK).empty())
      << "the reference left in the drawing showed nothing to explode";
  std::vector<std::array<double, 4>> ends;
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(*after, geometry::OBJ_LINE)) {
    // The block's figures keep their own layer and colour.
    EXPECT_EQ(r->layer(), 2);
    EXPECT_EQ(r->color(), 6);
    ends.push_back({r->Get<double>(16), r->Get<double>(24), r->Get<double>(32), r->Get<double>(40)});
  }
  std::sort(ends.begin(), ends.end());
  const std::vector<std::array<double, 4>> expected = {{30000.5, 20000.25, 30000.5, 23000.25},
                                                       {30000.5, 20000.25, 34500.5, 20000.25}};
  ASSERT_EQ(ends.size(), expected.size()) << "not the reference's two lines";
  for (std::size_t i = 0; i < ends.size(); ++i)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(ends[i][k], expected[i][k], 1e-9) << i << " " << k;
}

}  // namespace
