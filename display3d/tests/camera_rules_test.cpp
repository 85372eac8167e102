/*
 * Checks the rules that turn camera settings into views, markers and lens steps, mostly as plain
 * calls with hand-worked results. View builds a fresh transform for a projection kind, and a rule
 * under test then reads it or changes it in place. Expected points follow from kExtents, whose
 * centre is (5000, 4000, 1500). The command rules and the sheet rules replace an unusable lens
 * differently, with 35 and 60.
 */
#include "display3d/camera_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/settings_store.h"

namespace display3d {
namespace {

constexpr double kPi = 3.14159265358979323846;
const view::Box3 kExtents{0, 0, 0, 10000, 8000, 3000};

// Makes a view of the given kind in a 400 by 300 window. A 3D kind also gets its camera fitted to
// the extents, then its projection set up and the whole model zoomed in; a 2D plan has no use for
// these steps.
view::ViewTransform View(int kind) {
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 400, 300);
  v.m_nProjection = kind;
  if (kind != view::kPlan2D) {
    v.FitCameraToExtents(kExtents);
    v.SetupProjection(kExtents);
    v.ZoomExtents3D(kExtents);
  }
  return v;
}

TEST(PerspectiveCommandRules, DefaultCameraOfAPlainPlanView) {
  view::ViewTransform v = View(view::kPlan2D);
  v.m_FocalLength = 0;  // a lens of 0 is taken as 35
  // The target is the centre of the extents, and the eye stands 15000 south of it at the same
  // height.
  const CameraSetting c = StartCamera(v, kExtents);
  EXPECT_EQ(c.eye, (Point3{5000, -11000, 1500}));
  EXPECT_EQ(c.target, (Point3{5000, 4000, 1500}));
  EXPECT_EQ(c.lens, 35);
  // In a 3D projection the view's own camera.
  view::ViewTransform p = View(view::kAxonometric);
  p.m_FocalLength = 50;
  const CameraSetting d = StartCamera(p, kExtents);
  EXPECT_EQ(d.eye, (Point3{p.m_EyeX, p.m_EyeY, p.m_EyeZ}));
  EXPECT_EQ(d.lens, 50);
  for (double lens : {0.0, -5.0, std::nan("")}) EXPECT_EQ(UsableLens(lens), 35);
  EXPECT_EQ(UsableLens(24), 24);
}

Point3 Start(const geometry::PrimitiveRecord& r) {
  namespace f = geometry::fields::line3d;
  return {geometry::Get(&r, f::x1), geometry::Get(&r, f::y1), geometry::Get(&r, f::z1)};
}
Point3 End(const geometry::PrimitiveRecord& r) {
  namespace f = geometry::fields::line3d;
  return {geometry::Get(&r, f::x2), geometry::Get(&r, f::y2), geometry::Get(&r, f::z2)};
}
// Compares by coordinate with a small tolerance, since turned and scaled points are rarely exact;
// a failure prints the axis index.
void ExpectPoint(const Point3& got, const Point3& want) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-6) << k;
}

TEST(PerspectiveCommandRules, MarkerInThePlanIsTheFilmWidthTriangle) {
  geometry::PrimitiveRecord a{};
  a.set_color(5);
  CameraSetting c;
  c.eye = {0, 0, 1500};
  c.target = {0, 3500, 1500};  // 100 lens lengths north
  c.lens = 35;
  const auto m = CameraMarker(view::kPlanCamera, c, a);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].type(), geometry::OBJ_3DLINE);
  EXPECT_EQ(m[0].color(), 5);
  // (L, −18, 0)–(L, 18, 0) scaled by 100, turned north: across at the target.
  ExpectPoint(Start(m[0]), {1800, 3500, 1500});
  // The turn north takes (35, -18) to (18, 35) and (35, 18) to (-18, 35). Scaled by 100 these are
  // the ends at x 1800 and -1800, both at y 3500.
  ExpectPoint(End(m[0]), {-1800, 3500, 1500});
  ExpectPoint(Start(m[1]), c.eye);
  // Eye and target at one x and y: no lines.
  c.target = {0, 0, 3000};
  // With eye above or below target the plan shows no direction to turn the triangle to.
  EXPECT_TRUE(CameraMarker(view::kPlanCamera, c, a).empty());
}

TEST(PerspectiveCommandRules, MarkerElsewhereIsTheFilmFrameAtTheTarget) {
  CameraSetting c;
  c.eye = {100, 200, 300};
  c.target = {100 + 700, 200, 300 + 700};  // 45 degrees up, eastwards
  c.lens = 0;                              // taken as 35: no division by 0
  const auto m = CameraMarker(view::kAxonometric, c, geometry::PrimitiveRecord{});
  // Four edges of the frame come first, then four lines from the eye, and the checks below rely on
  // that order.
  ASSERT_EQ(m.size(), 8u);
  // The frame's corners lie at the target's distance, centred on it.
  Point3 centre{0, 0, 0};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) centre[k] += Start(m[i])[k] / 4;
  // Each of the four edges starts at another corner, so the mean of their starts is the middle of
  // the frame.
  ExpectPoint(centre, c.target);
  for (int i = 4; i < 8; ++i) ExpectPoint(Start(m[i]), c.eye);
  // Without bank the frame's long side is level.
  EXPECT_NEAR(Start(m[0])[2], End(m[0])[2], 1e-9);
  // A quarter turn about the line of sight stands the long side up, so its ends now differ in
  // height.
  c.bank_deg = 90;
  const auto banked = CameraMarker(view::kAxonometric, c, geometry::PrimitiveRecord{});
  EXPECT_GT(std::fabs(Start(banked[0])[2] - End(banked[0])[2]), 1);
}

// The last argument asks for the coordinate along the line of sight to be kept in the elevations:
// x for east and west, y for south and north. The plan keeps the old z even without it.
TEST(PerspectiveCommandRules, PickedPointsKeepWhatTheViewCannotShow) {
  const Point3 old{1, 2, 3}, picked{10, 20, 30};
  EXPECT_EQ(PickedCameraPoint(view::kPlanCamera, old, picked, false), (Point3{10, 20, 3}));
  EXPECT_EQ(PickedCameraPoint(view::kAxonometric, old, picked, false), picked);
  EXPECT_EQ(PickedCameraPoint(view::kEast, old, picked, false), picked);
  EXPECT_EQ(PickedCameraPoint(view::kEast, old, picked, true), (Point3{1, 20, 30}));
  EXPECT_EQ(PickedCameraPoint(view::kWest, old, picked, true), (Point3{1, 20, 30}));
  EXPECT_EQ(PickedCameraPoint(view::kSouth, old, picked, true), (Point3{10, 2, 30}));
  EXPECT_EQ(PickedCameraPoint(view::kNorth, old, picked, true), (Point3{10, 2, 30}));
}

TEST(PerspectiveCommandRules, ApplyingMakesAPerspectiveViewOfTheCamera) {
  view::ViewTransform v = View(view::kPlanCamera);
  // The fields are eye, target, lens and bank. The bank is given in degrees, while the view holds
  // it in radians.
  CameraSetting c{{5000, -11000, 1500}, {5000, 4000, 1500}, -3, 30};
  ApplyPerspectiveCamera(&v, c, kExtents);
  EXPECT_EQ(v.m_nProjection, view::kPerspective);
  EXPECT_EQ(v.m_FocalLength, 35);  // a lens below 0 never reaches the view
  EXPECT_NEAR(v.m_CameraExtra[2], 30 * kPi / 180, 1e-12);
  EXPECT_NEAR(v.m_CameraExtra[0], 0, 1e-12);  // looking north
  EXPECT_EQ(v.m_EyeY, -11000);
}

TEST(DisplaySheetRules, LensStepsStopAtTheirLimits) {
  // 995 + 10 would be 1005 and is cut to the upper limit of 1000; below, 12 - 10 would be 2 and is
  // raised to the lower limit of 5.
  EXPECT_EQ(ZoomLens(995, 10, true), 1000);
  EXPECT_EQ(ZoomLens(500, 10, true), 510);
  EXPECT_EQ(ZoomLens(12, 10, false), 5);
  EXPECT_EQ(ZoomLens(50, 10, false), 40);
}

TEST(DisplaySheetRules, SettingsReadAndWrittenUnderGeneral) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test");
  SheetSettings s = LoadSheetSettings(profile);
  EXPECT_EQ(s.page, 1);
  EXPECT_EQ(s.move_step, 1000);
  EXPECT_EQ(s.rotate_step, 10);
  EXPECT_EQ(s.focus_step, 10);
  s.page = 0;
  s.rotate_step = 15;
  SaveSheetSettings(profile, s);
  // Reading with a fallback of -1 proves that the 0 was really written, as a missing entry would
  // give -1.
  EXPECT_EQ(profile.GetInt("General", "View3DDialogPage", -1), 0);
  EXPECT_EQ(LoadSheetSettings(profile).rotate_step, 15);
}

// The angle in degrees at which the eye stands above the target. The horizontal distance is taken
// by hypot, so turning about the vertical does not change it.
double Elevation(const view::ViewTransform& v) {
  const double dx = v.m_EyeX - v.m_TargetX, dy = v.m_EyeY - v.m_TargetY, dz = v.m_EyeZ - v.m_TargetZ;
  return std::atan2(dz, std::hypot(dx, dy)) * 180 / kPi;
}

TEST(DisplaySheetRules, TurningByTheButtonsSteps) {
  view::ViewTransform v = View(view::kAxonometric);
  const double before = Elevation(v);
  ASSERT_TRUE(TurnCamera(&v, kExtents, TurnButton::kUp, 15, false));
  // The upward turn uses half the step, rounded down: 15 gives 7 and not 7.5.
  EXPECT_NEAR(Elevation(v) - before, 7, 1e-9);  // half of 15 in whole degrees

  const double head = std::atan2(v.m_EyeY - v.m_TargetY, v.m_EyeX - v.m_TargetX);
  ASSERT_TRUE(TurnCamera(&v, kExtents, TurnButton::kLeft, 15, false));
  const double after = std::atan2(v.m_EyeY - v.m_TargetY, v.m_EyeX - v.m_TargetX);
  // The remainder takes out a full turn when the heading crosses 180 degrees. From -170 a turn of
  // -15 is read back as 175; the plain difference of 345 becomes -15.
  EXPECT_NEAR(std::remainder(after - head, 2 * kPi), -15 * kPi / 180, 1e-9);

  // An elevation view becomes axonometric, its pivot staying at the window
  // centre.
  // Panned off the middle first, so that the pivot is not the extents'
  // centre itself.
  view::ViewTransform e = View(view::kEast);
  // Moves the window 1500 to the left and 400 up without changing its size.
  e.SetWorldWindow(e.m_WinCenterX - 1500 - e.m_WinWidth / 2, e.m_WinCenterY + 400 - e.m_WinHeight / 2,
                   e.m_WinCenterX - 1500 + e.m_WinWidth / 2, e.m_WinCenterY + 400 + e.m_WinHeight / 2,
                   0);
  const double width = e.m_WinWidth, height = e.m_WinHeight;
  double u, w, depth, px, py, pz;
  // Only the depth of the model's centre is wanted here. The window centre taken back to the model
  // at that depth is the pivot.
  e.ProjectToView(5000, 4000, 1500, &u, &w, &depth);
  e.UnprojectFromView(e.m_WinCenterX, e.m_WinCenterY, depth, &px, &py, &pz);
  ASSERT_TRUE(TurnCamera(&e, kExtents, TurnButton::kRight, 10, false));
  EXPECT_EQ(e.m_nProjection, view::kAxonometric);
  e.ProjectToView(px, py, pz, &u, &w, &depth);
  EXPECT_NEAR(u, e.m_WinCenterX, 1e-6);
  EXPECT_NEAR(w, e.m_WinCenterY, 1e-6);
  // An unchanged window size means that the turn did not alter the scale.
  EXPECT_NEAR(e.m_WinWidth, width, 1e-6);
  EXPECT_NEAR(e.m_WinHeight, height, 1e-6);
  view::ViewTransform plan = View(view::kPlan2D);
  // A 2D plan has no camera to turn, so the call reports false.
  EXPECT_FALSE(TurnCamera(&plan, kExtents, TurnButton::kUp, 10, false));

  // In perspective with Ctrl the target turns about the eye.
  view::ViewTransform p = View(view::kPlanCamera);
  ApplyPerspectiveCamera(&p, {{5000, -11000, 1500}, {5000, 4000, 1500}, 35, 0}, kExtents);
  ASSERT_TRUE(TurnCamera(&p, kExtents, TurnButton::kRight, 10, true));
  // The eye is compared exactly because it must not be moved at all, not even by rounding.
  EXPECT_EQ(p.m_EyeX, 5000);
  EXPECT_EQ(p.m_EyeY, -11000);
  EXPECT_GT(p.m_TargetX, 5000);  // turned right, eastwards
}

TEST(DisplaySheetRules, ApplyingThePositionPage) {
  view::ViewTransform v = View(view::kPlanCamera);
  SheetCamera c = SheetCameraOf(v);
  c.lens = 0;
  // Eye and target in one point give no direction to look in. The rule moves the eye by 1000 on
  // each axis, from (100, 200, 300) to (1100, 1200, 1300), and writes the corrected values back
  // into c as well as into the view.
  c.eye = c.target = {100, 200, 300};
  ASSERT_TRUE(ApplySheetCamera(&v, &c, kExtents));
  EXPECT_EQ(c.lens, 60);
  EXPECT_EQ(v.m_FocalLength, 60);
  EXPECT_EQ(c.eye, (Point3{1100, 1200, 1300}));
  EXPECT_EQ(v.m_EyeX, 1100);
  // The target now lies 1000 back from the eye in both x and y, which makes the heading -135
  // degrees.
  EXPECT_NEAR(c.head, std::atan2(-1000.0, -1000.0), 1e-12);
  EXPECT_EQ(c.bank, 0);
  EXPECT_EQ(v.m_nProjection, view::kAxonometric);  // no longer straight down

  // Straight down the plan of the model stays.
  view::ViewTransform w = View(view::kPlanCamera);
  SheetCamera d = SheetCameraOf(w);
  // Eye and target share x and y, so the camera looks straight down, and the 5000 between them
  // keeps them apart.
  d.eye = {10, 10, 5000};
  d.target = {10, 10, 0};
  ASSERT_TRUE(ApplySheetCamera(&w, &d, kExtents));
  EXPECT_EQ(w.m_nProjection, view::kPlanCamera);

  // Values that are no numbers are refused and change nothing.
  SheetCamera bad = SheetCameraOf(w);
  bad.eye[0] = std::nan("");
  EXPECT_FALSE(ApplySheetCamera(&w, &bad, kExtents));
  // The 10 comes from the camera applied just before, so the refused one left the view alone.
  EXPECT_EQ(w.m_EyeX, 10);
  // A negative lens is replaced by 60 like a lens of 0, whereas a value that is no number makes
  // the whole call fail.
  SheetCamera negative = SheetCameraOf(w);
  negative.lens = -4;
  ASSERT_TRUE(ApplySheetCamera(&w, &negative, kExtents));
  EXPECT_EQ(w.m_FocalLength, 60);
}

}  // namespace
}  // namespace display3d
