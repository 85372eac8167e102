// What activating a drawing view does to the 3D mode and to the flags of
// the kinds that may be edited and are shown.
#include "app/view_activation.h"

#include <gtest/gtest.h>

#include "app/app_settings.h"

namespace view::input {
namespace {

TEST(ViewActivation, ThreeDModeFollowsTheViewAndTheFlagsStartAgain) {
  struct Case {
    int use3d, mode, plan;
    int new_mode;
    bool changed;
  };
  const Case cases[] = {
      {1, 1, 1, 0, true},  {1, 0, 0, 1, true},  {1, 0, 1, 0, false},
      {1, 2, 1, 2, false}, {0, 1, 1, 1, false}, {3, 0, 0, 0, false},
  };
  for (const Case& k : cases) {
    AppSettings s;
    s.nUse3d = k.use3d;
    s.Mode3D = k.mode;
    s.nEdit2DKeep = s.nEdit3DKeep = s.nView2DKeep = s.nView3DKeep = 0;
    s.nEdit2D = s.nEdit3D = 7;
    EXPECT_EQ(FollowActivatedView(s, k.plan != 0), k.changed);
    EXPECT_EQ(s.Mode3D, k.new_mode);
    // The kind of the mode is editable and shown; the other keeps its stored value.
    EXPECT_EQ(s.nEdit2D, k.new_mode == 0 ? 1 : 0);
    EXPECT_EQ(s.nView2D, k.new_mode == 0 ? 1 : 0);
    EXPECT_EQ(s.nEdit3D, k.new_mode == 1 ? 1 : 0);
    EXPECT_EQ(s.nView3D, k.new_mode == 1 ? 1 : 0);
  }
}

}  // namespace
}  // namespace view::input
