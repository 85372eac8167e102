// SHADOW 32975 with the Qt dialogs installed (offscreen): the calculation
// runs on its worker thread behind the progress window, and the outlines
// of one closed box arrive in one undo step that Undo takes back.
#include <gtest/gtest.h>

#include "analysis/sunshadow/sun_command.h"
#include "command/testing/command_harness.h"
#include "geometry/record_walk.h"
#include "ui/qt/dialog_widget.h"

namespace analysis::sunshadow {
namespace {

int ClosedPolygons(const document::COrvaneDoc& d) {
  int n = 0;
  for (int i = 0; i < d.used_count();) {
    const geometry::PrimitiveRecord& r = *d.RecordAt(i);
    if (geometry::IsLive(r) && r.type() == geometry::OBJ_3DPOLY &&
        (geometry::Get(&r, geometry::fields::poly3d::polyflag) & 1)) {
      ++n;
    }
    i += geometry::RecordStep(r);
  }
  return n;
}

TEST(SunWindow, TimeShadowsOfABoxThroughTheProgressWindow) {
  ui::InstallQtDialogs();
  RegisterSunShadowCommands();
  command::testing::CommandHarness h;
  h.app().CreateCommands();
  ASSERT_FALSE(CSun::CalculationRunner());  // the real worker and window
  h.doc().current_attributes().layer = 2;
  const double s = 5000, z = 9000;
  const double faces[6][4][3] = {
      {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}}, {{0, 0, z}, {s, 0, z}, {s, s, z}, {0, s, z}},
      {{0, 0, 0}, {s, 0, 0}, {s, 0, z}, {0, 0, z}}, {{0, s, 0}, {s, s, 0}, {s, s, z}, {0, s, z}},
      {{0, 0, 0}, {0, s, 0}, {0, s, z}, {0, 0, z}}, {{s, 0, 0}, {s, s, 0}, {s, s, z}, {s, 0, z}}};
  for (const auto& f : faces) {
    double xs[5], ys[5], zs[5];
    for (int k = 0; k < 5; ++k) {
      xs[k] = f[k % 4][0];
      ys[k] = f[k % 4][1];
      zs[k] = f[k % 4][2];
    }
    ASSERT_GE(h.doc().Add3DPolyline(5, xs, ys, zs, 1), 0);
  }
  ASSERT_TRUE(h.app().OnMenuCommand(CSun::kTimeCommandId));
  h.RunUntilIdle();
  ASSERT_NE(dynamic_cast<CSunTimeDlg*>(h.app().CurrentOptionDialog()), nullptr);
  const int steps = h.undo_steps();
  h.DialogOk();
  EXPECT_EQ(ClosedPolygons(h.doc()), 6 + 9);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(ClosedPolygons(h.doc()), 6);
}

}  // namespace
}  // namespace analysis::sunshadow
