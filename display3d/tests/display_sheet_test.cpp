#include "display3d/display_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_menu.h"

namespace display3d {
namespace {

constexpr view::Box3 kExtents{0, 0, 0, 10000, 8000, 3000};

// A drawing view over a drawing of extents (0, 0, 0) to (10000, 8000, 3000)
// and the sheet's requests of it.
class FakeSheetHost : public DisplaySheetHost, public view::navigation::NavigationTarget {
 public:
  FakeSheetHost() { transform.SetScreenRect(0, 0, 400, 300); }

  view::navigation::NavigationTarget* Navigation() override { return this; }
  void SendViewCommand(int id) override { commands.push_back(id); }
  void RequestCameraPick(int which, const Point3& other) override {
    picks.emplace_back(which, other);
  }

  view::ViewTransform& Transform() override { return transform; }
  view::ViewHistory& History() override { return history; }
  void InvalidateView() override { ++invalidations; }
  void PushViewHistory() override {
    ++pushes;
    NavigationTarget::PushViewHistory();
  }
  view::Box3 DrawingExtent() override { return kExtents; }
  void ProjectionChanged(int old_kind) override { old_kinds.push_back(old_kind); }

  // The view in a 3D projection of the drawing.
  void Show(int kind) {
    transform.m_nProjection = kind;
    transform.FitCameraToExtents(kExtents);
    transform.SetupProjection(kExtents);
    transform.ZoomExtents3D(kExtents);
  }

  view::ViewTransform transform;
  view::ViewHistory history;
  int invalidations = 0, pushes = 0;
  std::vector<int> old_kinds, commands;
  std::vector<std::pair<int, Point3>> picks;
};

class DisplaySheetTest : public ::testing::Test {
 protected:
  DisplaySheetTest() {
    platform::SetAppProfile(&profile);
    host.Show(view::kPerspective);
  }
  ~DisplaySheetTest() override { platform::SetAppProfile(nullptr); }

  // Opened as the view opens it: with the view's camera.
  void Open() {
    sheet.SetCamera(SheetCameraOf(host.transform));
    sheet.Open();
  }
  double Value(int id) { return std::stod(sheet.position_page().Text(id)); }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices user_scope{&user};
  FakeSheetHost host;
  C3DDisplaySheet sheet{host};
};

TEST_F(DisplaySheetTest, OpensOnTheSavedPageWithTheViewsCameraAndWritesItsKeysAtClosing) {
  EXPECT_EQ(DisplaySheetCaption("plan.orv"), "３次元表示 : plan.orv");
  Open();
  // No key saved: the position page, with the view's camera.
  EXPECT_EQ(sheet.current_page(), 1);
  EXPECT_EQ(sheet.Selection(kSheetTabs), 1);
  EXPECT_EQ(sheet.Control(kSheetTabs).items,
            (std::vector<std::string>{" ﾅﾋﾞｹﾞｰｼｮﾝ ", "  位置  "}));
  EXPECT_FALSE(sheet.Visible(2));  // "&２D表示" answers Escape only
  EXPECT_EQ(Value(kPosEyeX), host.transform.m_EyeX);
  EXPECT_EQ(Value(kPosTargetX + 2), host.transform.m_TargetZ);
  EXPECT_EQ(Value(kPosLens), host.transform.m_FocalLength);

  sheet.UserSelect(kSheetTabs, 0);
  EXPECT_EQ(sheet.current_page(), 0);
  sheet.Close();
  EXPECT_EQ(profile.GetInt("General", "View3DDialogPage", -1), 0);
  EXPECT_EQ(profile.GetInt("General", "View3DNaviDefMove", -1), 1000);
  EXPECT_EQ(profile.GetInt("General", "View3DNaviDefRotate", -1), 10);
  EXPECT_EQ(profile.GetInt("General", "View3DNaviDefFocus", -1), 10);

  // The next opening reads them: the navigation page and its steps.
  profile.WriteInt("General", "View3DNaviDefFocus", 20);
  C3DDisplaySheet again(host);
  again.SetCamera(SheetCameraOf(host.transform));
  again.Open();
  EXPECT_EQ(again.current_page(), 0);
  EXPECT_EQ(again.settings().focus_step, 20);
}

TEST_F(DisplaySheetTest, NavigationButtonsMoveTheViewsCameraAndTheSheetFollows) {
  profile.WriteInt("General", "View3DDialogPage", 0);
  Open();
  host.transform.m_FocalLength = 995;
  host.transform.SetupProjection(kExtents);
  sheet.TakeCameraFromView();

  struct Case {
    int button;
    double lens;
  } lens_cases[] = {{kNaviTele, 1000}, {kNaviTele, 1000}, {kNaviWide, 990}};
  for (const Case& c : lens_cases) {
    const int pushes = host.pushes, invalidations = host.invalidations;
    sheet.navi_page().PressButton(c.button);
    EXPECT_EQ(host.transform.m_FocalLength, c.lens);
    EXPECT_EQ(sheet.camera().lens, c.lens);  // the sheet shows the new camera
    EXPECT_EQ(host.pushes, pushes + 1);
    EXPECT_EQ(host.invalidations, invalidations + 1);
  }

  // Forward moves eye and target together by the move step.
  const double eye_y = host.transform.m_EyeY, target_y = host.transform.m_TargetY;
  const double dx = host.transform.m_TargetX - host.transform.m_EyeX,
               dy = host.transform.m_TargetY - host.transform.m_EyeY,
               dz = host.transform.m_TargetZ - host.transform.m_EyeZ;
  const double along_y = dy / std::sqrt(dx * dx + dy * dy + dz * dz);
  sheet.navi_page().PressButton(kNaviForward);
  EXPECT_NEAR(host.transform.m_EyeY - eye_y, 1000 * along_y, 1e-6);
  EXPECT_NEAR(host.transform.m_TargetY - target_y, 1000 * along_y, 1e-6);

  // Ctrl in perspective turns the target about the eye.
  const Point3 eye{host.transform.m_EyeX, host.transform.m_EyeY, host.transform.m_EyeZ};
  const Point3 target = sheet.camera().target;
  sheet.navi_page().PressButton(kNaviTurnRight, /*ctrl_held=*/true);
  EXPECT_EQ(sheet.camera().eye, eye);
  EXPECT_NE(sheet.camera().target, target);
  EXPECT_EQ(host.transform.m_nProjection, view::kPerspective);

  // The pans go to the view as its menu commands, unchanged here.
  host.commands.clear();
  for (int id : {kNaviPanUp, kNaviPanDown, kNaviPanLeft, kNaviPanRight})
    sheet.navi_page().PressButton(id);
  EXPECT_EQ(host.commands, (std::vector<int>{33025, 33026, 33031, 33032}));
}

TEST_F(DisplaySheetTest, TurningAnElevationMakesItAxonometric) {
  host.Show(view::kEast);
  Open();
  sheet.UserSelect(kSheetTabs, 0);
  sheet.navi_page().PressButton(kNaviTurnUp);
  EXPECT_EQ(host.transform.m_nProjection, view::kAxonometric);
  EXPECT_EQ(host.old_kinds, (std::vector<int>{view::kEast}));
  EXPECT_EQ(host.pushes, 1);
}

TEST_F(DisplaySheetTest, PositionPageCopiesAppliesAndRefusesWhatIsNoNumber) {
  Open();
  C3DPositionPage& page = sheet.position_page();
  page.UserSetText(kPosTargetX, "100");
  page.UserSetText(kPosTargetX + 1, "200");
  page.UserSetText(kPosTargetX + 2, "300");
  // "=" beside the eye edits: the eye takes the target's values.
  for (int k = 0; k < 3; ++k) page.PressButton(kPosEyeFromTargetX + k);
  EXPECT_EQ(page.Text(kPosEyeX + 1), "200");
  page.UserSetText(kPosLens, "0");
  page.PressButton(kPosApply);
  // Eye on the target: the eye moves away by (1000, 1000, 1000); lens 0 is 60.
  EXPECT_EQ(host.transform.m_EyeX, 1100);
  EXPECT_EQ(host.transform.m_EyeZ, 1300);
  EXPECT_EQ(host.transform.m_FocalLength, 60);
  EXPECT_EQ(Value(kPosEyeX + 1), 1200);
  EXPECT_EQ(Value(kPosLens), 60);
  EXPECT_EQ(host.pushes, 1);

  // "=" beside the target edits copies the other way.
  page.PressButton(kPosTargetFromEyeX);
  EXPECT_EQ(page.Text(kPosTargetX), page.Text(kPosEyeX));

  // Not a number: refused with its message, the view unchanged, and the
  // page stays on show.
  page.UserSetText(kPosEyeX, "abc");
  page.PressButton(kPosApply);
  EXPECT_EQ(host.transform.m_EyeX, 1100);
  EXPECT_EQ(host.pushes, 1);
  EXPECT_FALSE(user.messages.empty());
  sheet.UserSelect(kSheetTabs, 0);
  EXPECT_EQ(sheet.current_page(), 1);
  EXPECT_EQ(sheet.Selection(kSheetTabs), 1);
}

TEST_F(DisplaySheetTest, PicksAskTheApplicationAndKeepWhatTheViewCannotShow) {
  host.Show(view::kPlanCamera);
  Open();
  C3DPositionPage& page = sheet.position_page();
  page.UserSetText(kPosEyeX + 2, "1500");
  page.PressButton(kPosPickEye);
  ASSERT_EQ(host.picks.size(), 1u);
  EXPECT_EQ(host.picks[0].first, 0);
  EXPECT_EQ(host.picks[0].second, sheet.camera().target);  // the rubber line's anchor
  // In the plan of the model the picked eye keeps the typed z.
  sheet.SetPickedEye({10, 20, 0});
  EXPECT_EQ(Value(kPosEyeX), 10);
  EXPECT_EQ(Value(kPosEyeX + 1), 20);
  EXPECT_EQ(Value(kPosEyeX + 2), 1500);

  page.PressButton(kPosPickTarget);
  ASSERT_EQ(host.picks.size(), 2u);
  EXPECT_EQ(host.picks[1].first, 1);
  EXPECT_EQ(host.picks[1].second, (Point3{10, 20, 1500}));

  // A pick arriving while the navigation page is on show is shown when the
  // position page comes back.
  sheet.UserSelect(kSheetTabs, 0);
  sheet.SetPickedTarget({7, 8, 9});
  sheet.UserSelect(kSheetTabs, 1);
  EXPECT_EQ(Value(kPosTargetX), 7);
  EXPECT_EQ(Value(kPosTargetX + 1), 8);
}

TEST_F(DisplaySheetTest, CloseKeepsTheProjectionAndEscapeReturnsToThePlan) {
  Open();
  sheet.PressButton(1);
  EXPECT_FALSE(sheet.is_open());
  EXPECT_EQ(host.commands, (std::vector<int>{view::navigation::kView3DDialog}));

  C3DDisplaySheet other(host);
  other.SetCamera(SheetCameraOf(host.transform));
  other.Open();
  other.position_page().PressButton(2);  // Escape on a page is the sheet's
  EXPECT_FALSE(other.is_open());
  EXPECT_EQ(host.commands.back(), view::navigation::kView3D);
}

}  // namespace
}  // namespace display3d
