/*
 * Runs the sun shadow command inside a scripted application and checks what it leaves in the
 * drawing. The tests prepare geometry, stored conditions or profile keys first, because the dialog
 * is filled when the menu command starts; they then work the dialog and read its state or count
 * the document's records. The fixture's runner calls the calculation directly, so once DialogOk
 * returns the outlines can be counted.
 */
#include "analysis/sunshadow/sun_command.h"

#include <gtest/gtest.h>

#include "analysis/sunshadow/shadow_conditions.h"
#include "command/testing/command_harness.h"
#include "document/property_records.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "text/dialogs/text_size_dialog.h"

namespace analysis::sunshadow {
namespace {

// closed_polys takes in every layer, box faces included. groups has one entry per closed outline
// on layer 7, duplicates kept, so tests can tell shared groups from separate ones.
struct Counts {
  int closed_polys = 0, texts = 0;
  std::vector<int> groups;
};

class SunCommandTest : public ::testing::Test {
 protected:
  SunCommandTest() {
    RegisterSunShadowCommands();
    h.app().CreateCommands();
    // Run calculations in place: no window to wait for.
    CSun::CalculationRunner() = [](int, const std::function<int(const ShadowControl&)>& calc) {
      return calc(ShadowControl{});
    };
  }
  // The runner is reached through a static function and outlives the fixture. The chart window
  // test asserts that none is set, so it must be cleared here.
  ~SunCommandTest() override { CSun::CalculationRunner() = nullptr; }

  // The menu item, as the main frame starts it.
  bool StartMenu(int id) {
    // The result is taken before the idle run, so it tells whether the menu item was accepted, not
    // what followed.
    const bool started = h.app().OnMenuCommand(id);
    h.RunUntilIdle();
    return started;
  }
  // Null when no command is current or the current one is of another type.
  CSun* Command() { return dynamic_cast<CSun*>(h.app().current_command()); }

  // A closed box of six faces, 10 m by 6 m and 9 m high, on layer 2.
  void AddBox() {
    // Layer 2 keeps the faces out of Counts::groups, which collects from layer 7.
    h.doc().current_attributes().layer = 2;
    const double x0 = 0, y0 = 0, x1 = 10000, y1 = 6000, z1 = 9000;
    // A failed ASSERT leaves only this lambda; AddBox goes on with the next face.
    auto face = [&](std::initializer_list<std::array<double, 3>> pts) {
      std::vector<double> xs, ys, zs;
      for (const auto& p : pts) {
        xs.push_back(p[0]);
        ys.push_back(p[1]);
        zs.push_back(p[2]);
      }
      // Repeats the first corner to close the ring: four corners become five points.
      xs.push_back(xs[0]);
      ys.push_back(ys[0]);
      zs.push_back(zs[0]);
      ASSERT_GE(h.doc().Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(),
                                      zs.data(), 1),
                0);
    };
    face({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    face({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}});
    face({{x0, y0, 0}, {x1, y0, 0}, {x1, y0, z1}, {x0, y0, z1}});
    face({{x0, y1, 0}, {x1, y1, 0}, {x1, y1, z1}, {x0, y1, z1}});
    face({{x0, y0, 0}, {x0, y1, 0}, {x0, y1, z1}, {x0, y0, z1}});
    face({{x1, y0, 0}, {x1, y1, 0}, {x1, y1, z1}, {x1, y0, z1}});
  }

  Counts Count() {
    Counts c;
    const document::COrvaneDoc& d = h.doc();
    // Records differ in length, so the index moves by each record's own step, also over those that
    // are not live.
    for (int i = 0; i < d.used_count();) {
      const geometry::PrimitiveRecord& r = *d.RecordAt(i);
      if (geometry::IsLive(r)) {
        // The type is tested first because polyflag is a field of 3D polyline records only.
        if (r.type() == geometry::OBJ_3DPOLY &&
            (geometry::Get(&r, geometry::fields::poly3d::polyflag) & 1)) {
          ++c.closed_polys;
          if (r.layer() == 7) c.groups.push_back(r.group());
        }
        if (r.type() == geometry::OBJ_TEXT) ++c.texts;
      }
      i += geometry::RecordStep(r);
    }
    return c;
  }

  command::testing::CommandHarness h;
};

TEST_F(SunCommandTest, TimeShadowsOfABoxAreAddedInOneUndoStep) {
  AddBox();
  ASSERT_TRUE(StartMenu(CSun::kTimeCommandId));
  CSun* sun = Command();
  ASSERT_NE(sun, nullptr);
  ASSERT_NE(dynamic_cast<CSunTimeDlg*>(h.app().CurrentOptionDialog()), nullptr);
  // Taken after the box is drawn and the dialog is open, so the difference later is the command's
  // alone.
  const int steps = h.undo_steps();
  // Start 8, end 16, pitch 60: nine outlines, drawn on layer 7 and labelled.
  h.app().CurrentOptionDialog()->UserSetText(kLineLayer, "7");
  h.DialogOk();
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  const Counts after = Count();
  // Six box faces plus one outline per hour from 8 to 16, both ends included: 16 - 8 + 1 = 9.
  EXPECT_EQ(after.closed_polys, 6 + 9);
  EXPECT_EQ(after.texts, 9);
  ASSERT_EQ(after.groups.size(), 9u);
  // Each time its own free group.
  std::vector<int> groups = after.groups;
  // std::unique drops only adjacent equals, hence the sort; getting end() back means no group
  // occurred twice.
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(std::unique(groups.begin(), groups.end()), groups.end());
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // The conditions went into the drawing.
  const int kept = h.doc().FindPropertyWithValue(kConditionOwner,
                                                 platform::Utf8ToCp932(kConditionNameUtf8), 0);
  ASSERT_GE(kept, 0);
  document::PropertySetItem item;
  ASSERT_GE(h.doc().ReadProperty(kept, &item), 0);
  EXPECT_EQ(item.value, "1.00\t36.0\t140.0\t0\t0\t" + TodayText() + "\t-23.45\t1.86\t8\t16\t");

  h.doc().OnEditUndo();
  const Counts undone = Count();
  // The six faces remain: the single undo took back the outlines and labels but not the box.
  EXPECT_EQ(undone.closed_polys, 6);
  EXPECT_EQ(undone.texts, 0);
}

TEST_F(SunCommandTest, EqualTimeLinesOfOneDurationShareAGroup) {
  AddBox();
  h.profile().WriteInt("Shadow", "Equal20", 1);
  h.profile().WriteInt("Shadow", "Equal25", 1);
  h.profile().WriteInt("Shadow", "EqualStr", 0);
  ASSERT_TRUE(StartMenu(CSun::kEqualCommandId));
  ASSERT_NE(dynamic_cast<CSunEqualDlg*>(h.app().CurrentOptionDialog()), nullptr);
  h.app().CurrentOptionDialog()->UserSetText(kLineLayer, "7");
  h.DialogOk();
  const Counts c = Count();
  EXPECT_EQ(c.texts, 0);
  // One duration may give several outlines, so only a lower bound holds here. Groups 4, 5, 4 would
  // sort to 4, 4, 5 and shrink to two distinct values.
  ASSERT_GE(c.groups.size(), 2u);
  std::vector<int> groups = c.groups;
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  EXPECT_EQ(groups.size(), 2u);  // 2 hours and 2.5 hours
}

TEST_F(SunCommandTest, DrawingConditionsOverrideTheSettingsAtStart) {
  ConditionTexts kept;
  kept.latitude = "43";
  kept.start_hour = "9";
  ASSERT_GE(StoreSharedConditions(h.doc(), kept), 0);
  // Differs from the 43 stored in the drawing, so the latitude shown reveals which source won.
  h.profile().WriteString("Shadow", "Ido", "30");
  ASSERT_TRUE(StartMenu(CSun::kTimeCommandId));
  EXPECT_EQ(h.app().CurrentOptionDialog()->Text(kLatitude), "43");
  EXPECT_EQ(h.app().CurrentOptionDialog()->Text(kStartHour), "9");
  h.DialogCancel();
}

TEST_F(SunCommandTest, OlderTimeTypeKeyChoosesAnyTimes) {
  h.profile().WriteInt("Shadow", "TimeType", 1);
  ASSERT_TRUE(StartMenu(CSun::kTimeCommandId));
  ui::CCommandDialog* d = h.app().CurrentOptionDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->Checked(kPitchOn));
  EXPECT_TRUE(d->Checked(kAnyValues));
  h.DialogCancel();
}

TEST_F(SunCommandTest, NoBuildingComputesNothingAndEnds) {
  ASSERT_TRUE(StartMenu(CSun::kTimeCommandId));
  const int before = Count().closed_polys;
  h.DialogOk();
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(Count().closed_polys, before);
}

TEST_F(SunCommandTest, TextSizeDialogThenBackWithLabelsOn) {
  // Labels start switched off, so the tick found at the end must come from the trip through the
  // text size dialog.
  h.profile().WriteInt("Shadow", "TimeStr", 0);
  ASSERT_TRUE(StartMenu(CSun::kTimeCommandId));
  auto* time = dynamic_cast<CSunTimeDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(time, nullptr);
  time->PressButton(kTimeTextSize);
  h.RunUntilIdle();
  ASSERT_NE(dynamic_cast<text::CTextSizeDlg*>(h.app().CurrentOptionDialog()), nullptr);
  h.DialogOk();
  ASSERT_NE(dynamic_cast<CSunTimeDlg*>(h.app().CurrentOptionDialog()), nullptr);
  EXPECT_TRUE(h.app().CurrentOptionDialog()->Checked(kWriteTexts));
  h.DialogCancel();
}

// The layer is the one of the figure shown under the click, also on a plan
// whose display the drafter turns (where another figure lies at the
// unturned point) or whose drafter turns only the cursor.
TEST_F(SunCommandTest, LayerPickTakesThePickedPrimitivesLayer) {
  // Each row has its own layer, so a setting kept from an earlier row cannot pass for a fresh
  // pick.
  const struct {
    const char* name;
    bool drafter;
    int mode, layer;
  } rows[] = {
      {"no drafter", false, 0, 33},
      {"the drafter turns the display", true, 0, 34},
      {"the drafter turns only the cursor", true, 1, 35},
  };
  h.doc().current_attributes().layer = 9;
  // The decoy, on layer 9; a pick that finds it fails the layer check below.
  const int other = h.doc().AddLine(-100, -100, -50, -100, 0, 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Set before AddLine so that the new line lands on this row's layer.
    h.doc().current_attributes().layer = row.layer;
    const int line = h.doc().AddLine(0, 0, 100, 0, 0, 0);
    h.view().drafter = row.drafter;
    h.view().drafter_angle = 30.5;
    h.view().drafter_mode = row.mode;
    // The rows click the same point, and the decoy entry of the turned row must not reach the next
    // one.
    h.view().picks_script.entities.clear();
    h.view().picks_script.entities[command::testing::FakePicks::At({50.5, 0.25})] = {line, -1};
    // Needs the drafter fields set above, since the view turns the point by them.
    const command::Point3d drawing = h.view().RotateToWorld({50.5, 0.25, 0});
    if (row.drafter && row.mode == 0)
      h.view().picks_script.entities[command::testing::FakePicks::At({drawing.x, drawing.y})] = {other, -1};
    ASSERT_TRUE(StartMenu(CSun::kTimeCommandId));
    auto* time = dynamic_cast<CSunTimeDlg*>(h.app().CurrentOptionDialog());
    ASSERT_NE(time, nullptr);
    time->PressButton(kLineLayerPick);
    h.RunUntilIdle();
    h.ClickAt(50.5, 0.25);
    ASSERT_NE(dynamic_cast<CSunTimeDlg*>(h.app().CurrentOptionDialog()), nullptr);
    // Read before DialogCancel, while the command is still current.
    EXPECT_EQ(Command()->settings().time_layer, row.layer);
    EXPECT_TRUE(h.app().CurrentOptionDialog()->Checked(kLineLayerOn));
    h.DialogCancel();
  }
}

}  // namespace
}  // namespace analysis::sunshadow
