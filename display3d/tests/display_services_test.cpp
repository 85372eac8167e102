#include "display3d/display_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "display3d/hidden_surface_progress.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace display3d {
namespace {

TEST(HiddenSurfaceProgressDlg, CancelAsksAndLeavesTheWindowOpen) {
  CHiddenSurfaceProgressDlg dlg;
  EXPECT_EQ(dlg.template_id(), 30724);
  int shown = 0, closed = 0, pumped = 0;
  dlg.show_window = [&](bool on) { ++(on ? shown : closed); };
  dlg.pump_events = [&] { ++pumped; };
  dlg.Show("３次元データの生成中");
  EXPECT_EQ(dlg.caption(), "３次元データの生成中");
  EXPECT_TRUE(dlg.is_open());
  EXPECT_FALSE(dlg.PumpOne());
  dlg.PressButton(2);  // Escape or the close box
  EXPECT_TRUE(dlg.is_open());
  EXPECT_TRUE(dlg.PumpOne());
  EXPECT_EQ(pumped, 2);
  dlg.Close();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(closed, 1);

  // The kit's bar shows percent: any count fits.
  struct Case {
    long long position, range;
    int percent;
  };
  for (const Case c : {Case{0, 0, 0}, Case{5, 0, 0}, Case{1, 4, 25}, Case{7, 4, 100},
                       Case{-3, 4, 0}, Case{1500000000, 3000000000LL, 50}})
    EXPECT_EQ(ProgressPercent(c.position, c.range), c.percent) << c.position << "/" << c.range;
  dlg.SetRange(200);
  dlg.SetPos(50);
  EXPECT_EQ(dlg.Control(kProgressBarId).position, 25);
  dlg.StepIt();
  EXPECT_EQ(dlg.position(), 51);
}

// A progress window that cancels at its first pump when told to.
class Recorder : public HiddenSurfaceProgress {
 public:
  explicit Recorder(bool cancel) : cancel_(cancel) {}
  void Show(std::string_view) override {}
  void SetRange(int) override {}
  void SetPos(int) override {}
  void StepIt() override {}
  bool PumpOne() override { return cancel_; }
  bool EscapePressed() override { return false; }
  void Close() override {}

 private:
  bool cancel_;
};

// A progress window whose first pump runs what came while the build works.
class Pumping : public Recorder {
 public:
  explicit Pumping(std::function<void()> pump) : Recorder(false), pump_(std::move(pump)) {}
  bool PumpOne() override {
    if (pump_) std::exchange(pump_, nullptr)();
    return false;
  }

 private:
  std::function<void()> pump_;
};

// The polygons of a tree in painter's order from above: each one's layer
// and corners.
std::vector<std::vector<double>> PolygonsOf(const BspTreeNode* tree) {
  const double from[3] = {0, 0, 100}, to[3] = {0, 0, 0};
  std::vector<std::vector<double>> polygons;
  for (const CBspPolygon* polygon : BackToFront(tree, 0, from, to)) {
    std::vector<double> values{static_cast<double>(polygon->layer())};
    for (int i = 0; i < polygon->count(); ++i)
      values.insert(values.end(), {polygon->vertex(i).x, polygon->vertex(i).y, polygon->vertex(i).z});
    polygons.push_back(std::move(values));
  }
  return polygons;
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(), 1);
    AddFace(0);
    AddFace(4);
    services.document = &doc;
    services.settings = &settings;
    CountBuilds();
  }
  // Each build counted in `builds`, cancelled while `cancel` is set.
  void CountBuilds() {
    services.make_progress = [this]() -> std::unique_ptr<HiddenSurfaceProgress> {
      ++builds;
      return std::make_unique<Recorder>(cancel);
    };
  }
  // The polygons of the tree the next repaint paints, which it must build
  // anew.
  std::vector<std::vector<double>> PolygonsOfARebuildingRepaint() {
    CountBuilds();
    const int builds_before = builds;
    const BspTreeNode* tree = services.TreeForPaint();
    EXPECT_NE(tree, nullptr) << "the repaint paints nothing";
    EXPECT_EQ(builds, builds_before + 1) << "the repaint did not build";
    return PolygonsOf(tree);
  }
  // The next builds run `during` at their first look at the events.
  void EditDuringBuilds(std::function<void()> during) {
    services.make_progress = [during]() -> std::unique_ptr<HiddenSurfaceProgress> {
      return std::make_unique<Pumping>(during);
    };
  }
  int AddFace(double z) {
    const double xs[] = {0, 10, 10, 0, 0}, ys[] = {0, 0, 10, 10, 0}, zs[] = {z, z, z, z, z};
    return doc.Add3DPolyline(5, xs, ys, zs, 1);
  }

  document::COrvaneDoc doc;
  AppSettings settings;
  DisplayServices services;
  bool cancel = false;
  int builds = 0;
};

// A repaint builds only when the drawing changed; the references expanded
// for the build do not count as a change.
TEST_F(ServicesTest, RepaintsRebuildOnlyAfterChanges) {
  ASSERT_TRUE(services.BuildHiddenSurfaceTree());
  EXPECT_EQ(builds, 1);
  EXPECT_FALSE(doc.IsReferenceExpansionActive());
  const BspTreeNode* tree = services.TreeForPaint();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(services.TreeForPaint(), tree);
  // Measuring the drawing (every projection change does) is no change.
  doc.CalcExtents(1);
  EXPECT_EQ(services.TreeForPaint(), tree);
  EXPECT_EQ(builds, 1);
  AddFace(8);
  ASSERT_NE(services.TreeForPaint(), nullptr);
  EXPECT_EQ(builds, 2);
  services.FreeHiddenSurfaceTree();
  EXPECT_EQ(services.data(), nullptr);
  EXPECT_EQ(doc.bsp_data(), nullptr);
}

// All views of a drawing share its one tree and stamp: what one built the
// other paints without a build; freed by any of them, or by the drawing's
// FreeBspTree, it is gone for all; the drawing takes it with it.
TEST_F(ServicesTest, ViewsOfADrawingShareItsTree) {
  DisplayServices other;
  other.document = &doc;
  other.settings = &settings;
  int other_builds = 0;
  other.make_progress = [&]() -> std::unique_ptr<HiddenSurfaceProgress> {
    ++other_builds;
    return std::make_unique<Recorder>(false);
  };
  ASSERT_TRUE(services.BuildHiddenSurfaceTree());
  const BspTreeNode* tree = services.TreeForPaint();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(other.data(), services.data());
  EXPECT_EQ(other.TreeForPaint(), tree);
  EXPECT_EQ(other_builds, 0);
  // A change is built once, by whichever view paints first.
  AddFace(8);
  const BspTreeNode* changed = other.TreeForPaint();
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(services.TreeForPaint(), changed);
  EXPECT_EQ(other_builds, 1);
  EXPECT_EQ(builds, 1);
  other.FreeHiddenSurfaceTree();
  EXPECT_EQ(services.data(), nullptr);
  ASSERT_TRUE(services.BuildHiddenSurfaceTree());
  EXPECT_EQ(doc.FreeBspTree(), 1);
  EXPECT_EQ(services.data(), nullptr);
  EXPECT_EQ(other.data(), nullptr);

  // A new drawing in the document has no tree of the old one.
  ASSERT_TRUE(services.BuildHiddenSurfaceTree());
  ASSERT_EQ(doc.InitDrawingData(), 1);
  EXPECT_EQ(doc.bsp_data(), nullptr);

  // Closing the drawing frees it.
  std::weak_ptr<void> held;
  {
    document::COrvaneDoc closing;
    ASSERT_EQ(closing.InitDrawingData(), 1);
    const double xs[] = {0, 1, 1, 0}, ys[] = {0, 0, 1, 1}, zs[] = {0, 0, 0, 0};
    closing.Add3DPolyline(4, xs, ys, zs, 1);
    DisplayServices view;
    view.document = &closing;
    ASSERT_TRUE(view.BuildHiddenSurfaceTree());
    ASSERT_NE(view.data()->tree(), nullptr);
    held = closing.bsp_data();
    EXPECT_FALSE(held.expired());
  }
  EXPECT_TRUE(held.expired());
}

// A build lets events through: another view's repaint meanwhile starts no
// second build and paints nothing; the drawing's tree freed meanwhile does
// not pull the data from under the build.
TEST_F(ServicesTest, RepaintsDuringABuildWait) {
  DisplayServices other;
  other.document = &doc;
  other.settings = &settings;
  int other_builds = 0;
  other.make_progress = [&]() -> std::unique_ptr<HiddenSurfaceProgress> {
    ++other_builds;
    return std::make_unique<Recorder>(false);
  };
  bool pumped = false;
  services.make_progress = [&]() -> std::unique_ptr<HiddenSurfaceProgress> {
    return std::make_unique<Pumping>([&] {
      pumped = true;
      EXPECT_EQ(other.TreeForPaint(), nullptr);
      EXPECT_FALSE(other.BuildHiddenSurfaceTree());
      doc.FreeBspTree();
    });
  };
  EXPECT_TRUE(services.BuildHiddenSurfaceTree());
  EXPECT_TRUE(pumped);
  EXPECT_EQ(other_builds, 0);
  EXPECT_FALSE(doc.IsReferenceExpansionActive());
  // The freed tree stays freed; the next repaint builds it again.
  EXPECT_EQ(services.data(), nullptr);
  EXPECT_NE(other.TreeForPaint(), nullptr);
  EXPECT_EQ(other_builds, 1);
}

// A cancelled build paints nothing and is not started again by repaints
// until the drawing changes or the display is switched on again.
TEST_F(ServicesTest, CancelIsKeptUntilAChangeOrASwitch) {
  cancel = true;
  EXPECT_FALSE(services.BuildHiddenSurfaceTree());
  EXPECT_EQ(services.TreeForPaint(), nullptr);
  EXPECT_EQ(services.TreeForPaint(), nullptr);
  EXPECT_EQ(builds, 1);
  cancel = false;
  ASSERT_TRUE(services.BuildHiddenSurfaceTree());  // switched on again
  EXPECT_EQ(builds, 2);
  cancel = true;
  AddFace(9);
  EXPECT_EQ(services.TreeForPaint(), nullptr);  // the change builds, cancelled again
  EXPECT_EQ(builds, 3);
  cancel = false;
  EXPECT_EQ(services.TreeForPaint(), nullptr);
  EXPECT_EQ(builds, 3);
  AddFace(10);
  EXPECT_NE(services.TreeForPaint(), nullptr);
  EXPECT_EQ(builds, 4);
}

// What reaches the drawing while a build works (a face drawn, an undo, a
// deletion) goes into the drawing itself and stays there; the build's tree
// is the one a build that nothing disturbs gives for the drawing as it was
// when the build began, and the next repaint builds the drawing again.
TEST_F(ServicesTest, AnEditDuringABuildStaysInTheDrawing) {
  const int first_face = AddFace(1.5);
  struct EditRow {
    const char* name;
    std::function<void()> edit;
    std::function<void()> expect;
  };
  int drawn = -1;
  const std::vector<EditRow> rows = {
      {"a face drawn",
       [&] {
         doc.BeginUndoStep();
         drawn = AddFace(8.25);
         doc.MarkPrimitiveCreated(drawn);
       },
       [&] {
         ASSERT_GE(drawn, 0);
         EXPECT_TRUE(geometry::IsLive(*doc.RecordAt(drawn)));
       }},
      {"that face undone", [&] { doc.OnEditUndo(); },
       [&] {
         EXPECT_FALSE(geometry::IsLive(*doc.RecordAt(drawn)));
         EXPECT_TRUE(doc.OnUpdateEditRedo());
       }},
      {"a face deleted",
       [&] {
         doc.BeginUndoStep();
         doc.DeletePrimitive(first_face);
       },
       [&] { EXPECT_FALSE(geometry::IsLive(*doc.RecordAt(first_face))); }},
  };
  for (const EditRow& row : rows) {
    SCOPED_TRACE(row.name);
    CountBuilds();
    ASSERT_TRUE(services.BuildHiddenSurfaceTree());
    const std::vector<std::vector<double>> undisturbed = PolygonsOf(services.data()->tree());
    ASSERT_FALSE(undisturbed.empty());

    EditDuringBuilds(row.edit);
    ASSERT_TRUE(services.BuildHiddenSurfaceTree());
    EXPECT_FALSE(doc.IsReferenceExpansionActive());
    row.expect();
    EXPECT_EQ(PolygonsOf(services.data()->tree()), undisturbed);
    // The tree is out of date: the next repaint builds the drawing with the
    // edit.
    EXPECT_NE(PolygonsOfARebuildingRepaint(), undisturbed);
  }

  // A repaint whose build an edit overtook paints the tree it built, not
  // nothing, and the next repaint builds again.
  AddFace(12.5);
  CountBuilds();
  ASSERT_TRUE(services.BuildHiddenSurfaceTree());
  const std::vector<std::vector<double>> settled = PolygonsOf(services.data()->tree());
  services.FreeHiddenSurfaceTree();
  EditDuringBuilds([&] { AddFace(14.75); });
  const BspTreeNode* overtaken = services.TreeForPaint();
  ASSERT_NE(overtaken, nullptr) << "the repaint paints nothing";
  EXPECT_EQ(PolygonsOf(overtaken), settled);
  EXPECT_NE(PolygonsOfARebuildingRepaint(), settled);
}

}  // namespace
}  // namespace display3d
