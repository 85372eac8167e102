// C2DTO3D: the 3D form of 2D sources and the command through the harness.
#include <gtest/gtest.h>

#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/change_3d_command.h"
#include "commands/model3d/change_3d_geometry.h"
#include "commands/model3d/model3d_commands.h"
#include "document/orvane_doc.h"

namespace commands::model3d {
namespace {

namespace poly = geometry::fields::polyline;
using geometry::PrimitiveRecord;

constexpr int kChange3D = 33176;

// Copies the head and its members, nrec records with the head included, so the tests work on their
// own run and not on the drawing's records.
std::vector<PrimitiveRecord> RunOf(const document::COrvaneDoc& doc, int index) {
  const PrimitiveRecord* r = doc.RecordAt(index);
  return std::vector<PrimitiveRecord>(r, r + r->nrec());
}

TEST(Change3DGeometry, PackagesAreMarkedClosedOnlyForClosedSources) {
  draw::testing::DrawHarness h;
  struct Case {
    int index;
    int mark;
  } cases[] = {
      {h.doc().AddCircle(0, 0, 100, 0, 50), 3},
      {h.doc().AddArc(0, 0, 100, 0, 90, 0, 50), 1},
  };
  for (const Case& c : cases) {
    const auto src = RunOf(h.doc(), c.index);
    geometry::RecordBuffer out;
    const int n = ConvertTo3DForm(src.data(), static_cast<int>(src.size()), 0, &out);
    ASSERT_GT(n, 0);
    ASSERT_EQ(out[0].type(), geometry::OBJ_PACKAGE);
    // The head's count must cover all records produced, itself included.
    EXPECT_EQ(out[0].nrec(), n);
    EXPECT_EQ(out[0].bytes[17], c.mark);
  }
}

TEST(Change3DGeometry, LineWithoutThicknessIsA3DLineAndCurvePolylinesStay) {
  draw::testing::DrawHarness h;
  // Height 5 and thickness 0: with no thickness there is no surface to build, so a single 3D line
  // record is enough.
  const auto line = RunOf(h.doc(), h.doc().AddLine(0, 0, 10, 0, 5, 0));
  geometry::RecordBuffer out;
  ASSERT_EQ(ConvertTo3DForm(line.data(), 1, 0, &out), 1);
  EXPECT_EQ(out[0].type(), geometry::OBJ_3DLINE);

  // The smallest polyline that still has a segment: a head and one member line.
  std::vector<PrimitiveRecord> curve(2);
  curve[0].set_type(geometry::OBJ_POLYLINE);
  curve[0].set_nrec(2);
  curve[1] = line[0];
  curve[1].set_flag(geometry::kFlagMember);
  for (int kind = 0; kind <= 4; ++kind) {
    Set(curve.data(), poly::polyid, kind);
    // Kinds 0 and 1 are converted; 2, 3 and 4 are not.
    EXPECT_EQ(IsConvertedTo3D(curve[0]), kind <= 1) << "polyline kind " << kind;
  }
  Set(curve.data(), poly::polyid, 2);
  // Inside a plain package it is copied unless the source stays.
  std::vector<PrimitiveRecord> pkg(1);
  // The package counts 4 records: its head, the curve's two and the plain line.
  pkg[0].set_type(geometry::OBJ_PACKAGE);
  pkg[0].set_nrec(4);
  pkg.insert(pkg.end(), curve.begin(), curve.end());
  pkg.push_back(line[0]);
  geometry::RecordBuffer kept, left;
  // Without leaving the source, the curve is copied as it is and the count stays 4, with the line
  // at index 3 converted. With it, the curve's two records are left out, and the head and the 3D
  // line remain.
  ASSERT_EQ(ConvertTo3DForm(pkg.data(), 4, 0, &kept), 4);
  EXPECT_EQ(kept[0].nrec(), 4);
  EXPECT_EQ(kept[1].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(kept[3].type(), geometry::OBJ_3DLINE);
  ASSERT_EQ(ConvertTo3DForm(pkg.data(), 4, 1, &left), 2);
  EXPECT_EQ(left[0].nrec(), 2);
}

class Change3DCommandTest : public ::testing::Test {
 protected:
  Change3DCommandTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  // Counts the live records of one type, so sources that were replaced do not count.
  int CountLive(std::uint8_t type) {
    int n = 0;
    for (const PrimitiveRecord* r : h.Live()) n += r->type() == type;
    return n;
  }
  draw::testing::DrawHarness h;
};

TEST_F(Change3DCommandTest, SelectedLineBecomesA3DLineAndUndoGivesItBack) {
  const int i = h.doc().AddLine(0, 0, 100, 0, 20, 0);
  h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
  // Setting the flag alone does not update the number of selected figures, so it is counted before
  // the command starts.
  h.doc().CountSelected();
  ASSERT_TRUE(h.StartMenu(kChange3D));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "３次元データに変換してよろしいですか？");
  h.ClickAt(500, 500);
  EXPECT_EQ(CountLive(geometry::OBJ_LINE), 0);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
  h.Key(27);
  h.doc().OnEditUndo();
  EXPECT_EQ(CountLive(geometry::OBJ_LINE), 1);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 0);
}

TEST_F(Change3DCommandTest, FullDrawingEndsWithItsMessage) {
  // The two source lines take up the whole limit, which leaves no room for a converted record.
  h.LimitStore(2);
  for (int k = 0; k < 2; ++k) {
    const int i = h.doc().AddLine(0, k, 100, k, 0, 0);
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
  }
  h.doc().CountSelected();
  ASSERT_TRUE(h.StartMenu(kChange3D));
  h.DialogOk();
  h.ClickAt(500, 500);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。３次元変換コマンドを中断します。");
  // The command ends here instead of asking for another selection.
  EXPECT_EQ(h.app().current_command(), nullptr);
}

// A figure without a 3D form (a polyline that has lost its segments) stops
// the pass as a full drawing does: the user is told, what was converted
// before it stays, and the figure itself is kept.
TEST_F(Change3DCommandTest, FigureWithoutA3DFormEndsWithTheMessage) {
  // The line is added before the bare polyline so that it is converted first. That lets the test
  // see that work done before the stop is kept.
  const int line = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  PrimitiveRecord bare{};
  bare.set_type(geometry::OBJ_POLYLINE);
  // A count of 1 means the head alone, with no segment behind it.
  bare.set_nrec(1);
  const int polyline = h.doc().AddPrimitive(1, &bare);
  ASSERT_GE(polyline, 0);
  for (int i : {line, polyline}) h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
  h.doc().CountSelected();
  ASSERT_TRUE(h.StartMenu(kChange3D));
  h.DialogOk();
  h.ClickAt(500, 500);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。３次元変換コマンドを中断します。");
  EXPECT_EQ(h.app().current_command(), nullptr);
  // One 3D line from the first figure and the untouched polyline: the stop neither takes back the
  // finished conversion nor deletes the figure that failed.
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
  EXPECT_EQ(CountLive(geometry::OBJ_POLYLINE), 1);
}

}  // namespace
}  // namespace commands::model3d
