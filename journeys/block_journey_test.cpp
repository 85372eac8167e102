// The block commands of the figure menu through the real window: a square
// of lines registered as a block by its dialog, a window and a base point;
// the block placed twice from the placement dialog's list; one placement
// exploded back into lines; the block list opened and closed. The drawing is
// saved and read back after each command.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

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
  journey.TypeLine(QStringLiteral("BLOCK"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ブロックの登録"));
  journeys::TypeOver(journeys::DialogControl(journey, kBlockNameBox), QStringLiteral("SQUARE"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Drag({9000, 9000}, {14000, 14000});
  EXPECT_EQ(journey.prompt(), QStringLiteral("ブロックの基点を指示")) << "the window selected nothing";
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.Click({10000, 10000});
  EXPECT_TRUE(journey.answers_used()) << "the dialog did not come back for the next block";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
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
