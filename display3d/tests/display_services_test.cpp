#include "display3d/display_services.h"

#include <gtest/gtest.h>

#include "app/app_settings.h"
#include "display3d/hidden_surface_progress.h"
#include "document/orvane_doc.h"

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

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(), 1);
    AddFace(0);
    AddFace(4);
    services.document = &doc;
    services.settings = &settings;
    services.make_progress = [this]() -> std::unique_ptr<HiddenSurfaceProgress> {
      ++builds;
      return std::make_unique<Recorder>(cancel);
    };
  }
  void AddFace(double z) {
    const double xs[] = {0, 10, 10, 0, 0}, ys[] = {0, 0, 10, 10, 0}, zs[] = {z, z, z, z, z};
    doc.Add3DPolyline(5, xs, ys, zs, 1);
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
  EXPECT_EQ(services.data().tree(), nullptr);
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

}  // namespace
}  // namespace display3d
