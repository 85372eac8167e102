#include "display3d/hidden_surface_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/orvane_doc.h"

namespace display3d {
namespace {

// What the progress window was told, and a cancel or an Escape injected
// at a chosen pump or look.
class FakeProgress : public HiddenSurfaceProgress {
 public:
  void Show(std::string_view caption) override { captions.emplace_back(caption); }
  void SetRange(int maximum) override { ranges.push_back(maximum); }
  void SetPos(int position) override { last_pos = position; }
  void StepIt() override { ++steps; }
  bool PumpOne() override {
    ++pumps;
    return cancel_at_pump > 0 && pumps >= cancel_at_pump;
  }
  bool EscapePressed() override {
    ++escape_looks;
    return escape_at_look > 0 && escape_looks >= escape_at_look;
  }
  void Close() override { ++closes; }

  std::vector<std::string> captions;
  std::vector<int> ranges;
  int last_pos = -1, steps = 0, pumps = 0, escape_looks = 0, closes = 0;
  int cancel_at_pump = 0, escape_at_look = 0;
};

class HiddenSurfaceDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(), 1); }
  int AddFace(double z, bool closed = true) {
    const double xs[] = {0, 10, 10, 0, 0}, ys[] = {0, 0, 10, 10, 0}, zs[] = {z, z, z, z, z};
    return doc.Add3DPolyline(closed ? 5 : 4, xs, ys, zs, closed ? 1 : 0);
  }
  int Count(const BspTreeNode* n) {
    const double up[3] = {0, 0, 1}, o[3] = {0, 0, 0};
    return static_cast<int>(BackToFront(n, 0, up, o).size());
  }

  document::COrvaneDoc doc;
  HiddenSurfaceData data;
};

TEST_F(HiddenSurfaceDataTest, FacesThenLinesOnRequest) {
  // Nothing to show: no tree, but it is current (nothing is built again).
  FakeProgress p;
  EXPECT_EQ(Build3DData(doc, data, 1, &p, 100), 0);
  EXPECT_EQ(data.tree(), nullptr);
  EXPECT_TRUE(data.IsCurrent(doc));

  AddFace(0);
  AddFace(5);
  AddFace(2, false);  // an open 3D polyline
  doc.Add3DLine(0, 0, 1, 10, 10, 1);
  EXPECT_FALSE(data.IsCurrent(doc));
  FakeProgress q;
  EXPECT_EQ(Build3DData(doc, data, 0, &q, 100), 0);
  EXPECT_EQ(Count(data.tree()), 2);
  EXPECT_EQ(q.captions, (std::vector<std::string>{"３次元データの生成中", "隠面除去表示の準備中"}));
  EXPECT_EQ(q.ranges.front(), doc.used_count());  // the collection: by records
  EXPECT_EQ(q.ranges.back(), 2);                  // the build: by polygons
  EXPECT_EQ(q.steps, 2);
  EXPECT_EQ(q.closes, 1);
  EXPECT_TRUE(data.IsCurrent(doc));

  EXPECT_EQ(Build3DData(doc, data, 1, nullptr, 100), 0);
  EXPECT_EQ(Count(data.tree()), 4);
  // Lines come after the sorted faces: a face is the root.
  ASSERT_NE(data.tree(), nullptr);
  EXPECT_TRUE(data.tree()->polygon->closed());

  // Hidden layers and deleted primitives give nothing.
  doc.BeginUndoStep();
  doc.DeletePrimitive(0);
  EXPECT_EQ(Build3DData(doc, data, 1, nullptr, 100), 0);
  EXPECT_EQ(Count(data.tree()), 3);
}

TEST_F(HiddenSurfaceDataTest, CancelLeavesNoTreeUntilTheDrawingChanges) {
  for (int i = 0; i < 30; ++i) AddFace(i);
  ASSERT_EQ(Build3DData(doc, data, 0, nullptr, 100), 0);
  ASSERT_NE(data.tree(), nullptr);
  struct Case {
    const char* when;
    int esc_check, cancel_at_pump;
  };
  // Pump 1 is the window's first; with a check every 2 records the
  // collection pumps next; without, the build pumps once at its start and
  // once per node.
  for (const Case c : {Case{"collection", 2, 3}, Case{"build", 1000, 5}}) {
    SCOPED_TRACE(c.when);
    FakeProgress p;
    p.cancel_at_pump = c.cancel_at_pump;
    EXPECT_EQ(Build3DData(doc, data, 0, &p, c.esc_check), 1);
    EXPECT_EQ(data.tree(), nullptr);
    EXPECT_FALSE(data.IsCurrent(doc));
    EXPECT_TRUE(data.CancelKept(doc));
    EXPECT_EQ(p.closes, 1);
    EXPECT_EQ(p.captions.size(), c.esc_check == 2 ? 1u : 2u);
    if (c.esc_check != 2) EXPECT_EQ(p.steps, 3);
  }
  // A change of the drawing, or switching the display on again, lifts it.
  AddFace(100);
  EXPECT_FALSE(data.CancelKept(doc));
  FakeProgress p;
  p.cancel_at_pump = 2;
  EXPECT_EQ(Build3DData(doc, data, 0, &p, 2), 1);
  EXPECT_TRUE(data.CancelKept(doc));
  data.ForgetCancel();
  EXPECT_FALSE(data.CancelKept(doc));
}

TEST_F(HiddenSurfaceDataTest, EscapeDuringCollectionKeepsThePreviousTree) {
  for (int i = 0; i < 10; ++i) AddFace(i);
  ASSERT_EQ(Build3DData(doc, data, 0, nullptr, 100), 0);
  const BspTreeNode* before = data.tree();
  AddFace(50);
  FakeProgress p;
  p.escape_at_look = 2;  // the first look swallows an Escape held from before
  EXPECT_EQ(Build3DData(doc, data, 0, &p, 2), 0);
  EXPECT_EQ(data.tree(), before);
  EXPECT_EQ(p.closes, 1);
  EXPECT_FALSE(data.CancelKept(doc));
  EXPECT_FALSE(data.IsCurrent(doc));
}

// The stamp follows edits, undo and redo, and also edits made once the
// undo history has stopped counting levels.
TEST_F(HiddenSurfaceDataTest, StampAfterEditsUndoAndRedo) {
  AddFace(0);
  ASSERT_EQ(Build3DData(doc, data, 0, nullptr, 100), 0);
  EXPECT_TRUE(data.IsCurrent(doc));
  doc.BeginUndoStep();
  doc.MarkPrimitiveCreated(AddFace(3));
  EXPECT_FALSE(data.IsCurrent(doc));
  Build3DData(doc, data, 0, nullptr, 100);
  EXPECT_EQ(Count(data.tree()), 2);
  ASSERT_EQ(doc.UndoStep(), 0);
  EXPECT_FALSE(data.IsCurrent(doc));
  Build3DData(doc, data, 0, nullptr, 100);
  EXPECT_EQ(Count(data.tree()), 1);
  ASSERT_EQ(doc.RedoStep(), 0);
  EXPECT_FALSE(data.IsCurrent(doc));
  Build3DData(doc, data, 0, nullptr, 100);
  EXPECT_EQ(Count(data.tree()), 2);
  // Undo level and redo count unchanged, the records changed all the same.
  const BspStamp stamp = StampOf(doc);
  AddFace(7);
  EXPECT_EQ(StampOf(doc).undo_level, stamp.undo_level);
  EXPECT_EQ(StampOf(doc).redo_count, stamp.redo_count);
  EXPECT_FALSE(data.IsCurrent(doc));
  EXPECT_EQ(data.FreeBspTree(), 1);
  EXPECT_EQ(data.tree(), nullptr);
}

}  // namespace
}  // namespace display3d
