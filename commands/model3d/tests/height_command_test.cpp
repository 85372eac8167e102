// HEIGHT through the command harness, and the walk that sets h and t on
// the selection.
#include <gtest/gtest.h>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/height_command.h"
#include "commands/model3d/model3d_commands.h"
#include "document/orvane_doc.h"

namespace commands::model3d {
namespace {

namespace line = geometry::fields::line;
namespace ellipse = geometry::fields::ellipse;
namespace poly = geometry::fields::polyline;
using H = HeightThicknessRowIds;

constexpr int kHeight = 32953;

class HeightCommandTest : public ::testing::Test {
 protected:
  HeightCommandTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  void Select(int i) {
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  const geometry::PrimitiveRecord* LiveOf(std::uint8_t type) {
    for (const geometry::PrimitiveRecord* r : h.Live())
      if (r->type() == type) return r;
    return nullptr;
  }
  draw::testing::DrawHarness h;
};

TEST_F(HeightCommandTest, SetsBothValuesTimesTheFactorInOneUndoStep) {
  h.doc().page_settings().unit_ratio = 10;
  Select(h.doc().AddLine(0, 0, 100, 0, 1, 2));
  h.profile().WriteInt("Height", "HeightFlag", 1);
  h.profile().WriteInt("Height", "ThicknessFlag", 1);
  h.app().WriteProfileDouble("Height", "Height", 2.5);
  h.app().WriteProfileDouble("Height", "Thickness", 4);
  ASSERT_TRUE(h.StartMenu(kHeight));
  const int steps = h.undo_steps();
  h.DialogOk();
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const geometry::PrimitiveRecord* l = LiveOf(geometry::OBJ_LINE);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Get(l, line::h), 25.0);
  EXPECT_EQ(Get(l, line::t), 40.0);
  EXPECT_EQ(h.doc().selected_count(), 0);
  h.Key(27);
  h.doc().OnEditUndo();
  l = LiveOf(geometry::OBJ_LINE);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Get(l, line::h), 1.0);
  EXPECT_EQ(Get(l, line::t), 2.0);
}

TEST_F(HeightCommandTest, BothFlagsOffChangesNothingButOpensAnUndoStep) {
  h.profile().WriteInt("Height", "HeightFlag", 0);
  h.profile().WriteInt("Height", "ThicknessFlag", 0);
  Select(h.doc().AddLine(0, 0, 100, 0, 1, 2));
  ASSERT_TRUE(h.StartMenu(kHeight));
  const int steps = h.undo_steps();
  h.DialogOk();
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const geometry::PrimitiveRecord* l = LiveOf(geometry::OBJ_LINE);
  EXPECT_EQ(Get(l, line::h), 1.0);
  EXPECT_EQ(Get(l, line::t), 2.0);
}

TEST(SelectionHeight, EllipseKeepsItsValuesPolylineSegmentsFollow) {
  draw::testing::DrawHarness h;
  document::COrvaneDoc& doc = h.doc();
  const int e = doc.AddEllipse(0, 0, 10, 5, 0, 7, 8);
  std::vector<geometry::PrimitiveRecord> pl(3);
  pl[0].set_type(geometry::OBJ_POLYLINE);
  pl[0].set_nrec(3);
  for (int i = 1; i < 3; ++i) {
    pl[i].set_type(geometry::OBJ_LINE);
    pl[i].set_flag(geometry::kFlagMember);
    pl[i].set_nrec(1);
    Set(&pl[i], line::x2, 10.0 * i);
  }
  const int p = doc.AddPrimitive(3, pl.data());
  ASSERT_GE(e, 0);
  ASSERT_GE(p, 0);
  doc.SelectAll(1, 0, 1);
  SetSelectionHeightAndThickness(&doc, 1, 1, 30, 40);
  EXPECT_EQ(Get(doc.RecordAt(e), ellipse::h), 7.0);
  EXPECT_EQ(Get(doc.RecordAt(e), ellipse::t), 8.0);
  EXPECT_EQ(Get(doc.RecordAt(p), poly::h), 30.0);
  EXPECT_EQ(Get(doc.RecordAt(p + 1), line::h), 30.0);
  EXPECT_EQ(Get(doc.RecordAt(p + 2), line::t), 40.0);
}

}  // namespace
}  // namespace commands::model3d
