/*
 * Checks the view transform's arithmetic: projecting world points into view coordinates and back,
 * dividing and clipping in perspective, placing the camera, and working on the grid plane. Tests
 * start from a fresh 800 x 600 transform, write its public fields directly and compare with values
 * worked out by hand. Where the camera matters, SetupProjection or BuildProjectionMatrix runs
 * after the fields are set and before points are converted, since they derive the state that the
 * conversions read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "view/view_transform.h"

namespace view {
namespace {

// Its centre is (500, 500, 500), the point the camera fits below are measured from.
constexpr Box3 kCube{0, 0, 0, 1000, 1000, 1000};

ViewTransform Client() {
  ViewTransform t;
  t.SetScreenRect(0, 0, 800, 600);
  return t;
}

TEST(ProjectToView, FixedKindsAndTheirInverse) {
  struct Case {
    int kind;
    // What (1, 2, 3) must become. Three different coordinates expose any swapped axis or sign:
    // kind 4, for example, gives u = -y, v = z and d = x. Depth grows away from the viewer.
    double u, v, d;
  } cases[] = {{0, 1, 2, -3}, {1, 1, 2, -3}, {2, 2, 3, -1}, {3, 1, 3, 2},
               {4, -2, 3, 1}, {5, -1, 3, -2}};
  for (const Case& c : cases) {
    ViewTransform t = Client();
    t.m_nProjection = c.kind;
    double u, v, d, x, y, z;
    t.ProjectToView(1, 2, 3, &u, &v, &d);
    EXPECT_DOUBLE_EQ(u, c.u) << c.kind;
    EXPECT_DOUBLE_EQ(v, c.v) << c.kind;
    EXPECT_DOUBLE_EQ(d, c.d) << c.kind;
    t.UnprojectFromView(u, v, d, &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 2);
    EXPECT_DOUBLE_EQ(z, 3);
  }
}

TEST(ProjectToView, CameraStraightDownIsAPlan) {
  ViewTransform t = Client();
  t.m_nProjection = kAxonometric;
  t.m_EyeX = 10; t.m_EyeY = 20; t.m_EyeZ = 500;
  t.m_TargetX = 10; t.m_TargetY = 20; t.m_TargetZ = 0;
  t.SetupProjection(kCube);
  double u, v, d;
  t.ProjectToView(3, 4, 5, &u, &v, &d);
  EXPECT_NEAR(u, 3, 1e-12);
  EXPECT_NEAR(v, 4, 1e-12);
  EXPECT_NEAR(d, -5, 1e-12);
  t.m_nProjection = kPerspective;
  // Set after SetupProjection, which computes this field itself for a perspective view and would
  // overwrite it.
  t.m_Proj3DScaleB = 0.5;
  t.ProjectToView(3, 4, 5, &u, &v, &d);
  // Perspective measures from the eye: 3 - 10 = -7, 4 - 20 = -16 and 500 - 5 = 495, each then
  // scaled. The axonometric view above kept the world's own x and y.
  EXPECT_NEAR(u, t.m_PerspA * 0.5 * (3 - 10), 1e-9);
  EXPECT_NEAR(v, t.m_PerspB * 0.5 * (4 - 20), 1e-9);
  EXPECT_NEAR(d, 0.5 * (500 - 5), 1e-9);
  double x, y, z;
  // In perspective the inverse takes the plain distances from the eye, without the m_PerspA,
  // m_PerspB and depth scales that ProjectToView applies. Feeding its output straight back would
  // not return the point.
  t.UnprojectFromView(3 - 10, 4 - 20, 500 - 5, &x, &y, &z);
  EXPECT_NEAR(x, 3, 1e-9);
  EXPECT_NEAR(y, 4, 1e-9);
  EXPECT_NEAR(z, 5, 1e-9);
}

TEST(PerspectiveDivide, ClampsDepthsNearZero) {
  ViewTransform t = Client();
  t.m_nProjection = kPerspective;
  t.BuildProjectionMatrix();
  struct Case {
    // Depths closer to zero than 1e-7 are moved out to 1e-7 with their sign kept, and zero counts
    // as positive. So -5e-8 divides as -1e-7, while 2 is used unchanged.
    double d, used;
  } cases[] = {{-5e-8, -1e-7}, {5e-8, 1e-7}, {0, 1e-7}, {2, 2}};
  for (const Case& c : cases) {
    double x = 1, y = 1, d = c.d;
    t.PerspectiveDivide(&x, &y, &d);
    EXPECT_DOUBLE_EQ(y, 1 / c.used);
    EXPECT_DOUBLE_EQ(x, 1 / c.used * t.m_Proj3DScaleA);
    EXPECT_DOUBLE_EQ(d, 1 - t.m_PerspA / c.used);
  }
}

TEST(ClipPerspectiveSegment, CutsAtTheBorderAndInFrontOfTheEye) {
  ViewTransform t = Client();
  t.m_nProjection = kPerspective;
  t.BuildProjectionMatrix();
  t.SetWorldWindow(-1, -1, 1, 1, 0);
  // Inside: both ends divided.
  double x1 = 0, y1 = 0, z1 = 10, x2 = 1, y2 = 1, z2 = 10;
  ASSERT_EQ(t.ClipPerspectiveSegment(&x1, &y1, &z1, &x2, &y2, &z2), 1);
  EXPECT_DOUBLE_EQ(y2, 0.1);
  // Crossing the top plane (y = d * ymax): cut there.
  x1 = 0; y1 = 0; z1 = 10; x2 = 0; y2 = 30; z2 = 10;
  ASSERT_EQ(t.ClipPerspectiveSegment(&x1, &y1, &z1, &x2, &y2, &z2), 1);
  EXPECT_NEAR(y2, t.m_WinYMax, 1e-9);
  // A segment from in front of the eye to behind it: the far end is cut
  // at the near plane, never divided by a tiny depth.
  x1 = 0; y1 = 0; z1 = 10; x2 = 0; y2 = 0.0; z2 = -10;
  ASSERT_EQ(t.ClipPerspectiveSegment(&x1, &y1, &z1, &x2, &y2, &z2), 1);
  EXPECT_LT(std::fabs(x2), 1e3);
  // A segment passing right beside the eye stays on the device.
  x1 = -5; y1 = 0.001; z1 = 5; x2 = 5; y2 = 0.001; z2 = -5;
  // Either verdict is accepted here; if the segment is kept, its ends must be of moderate size.
  if (t.ClipPerspectiveSegment(&x1, &y1, &z1, &x2, &y2, &z2)) {
    EXPECT_LT(std::fabs(x1), 10);
    EXPECT_LT(std::fabs(x2), 10);
    EXPECT_LT(std::fabs(y2), 10);
  }
  // Wholly behind the eye: nothing.
  x1 = 0; y1 = 0; z1 = -1; x2 = 1; y2 = 0; z2 = -5;
  EXPECT_EQ(t.ClipPerspectiveSegment(&x1, &y1, &z1, &x2, &y2, &z2), 0);
}

TEST(Camera, FitRotateDolly) {
  ViewTransform t = Client();
  t.m_nProjection = kAxonometric;
  t.m_nAxonometricKind = 1;
  t.FitCameraToExtents(kCube);
  const double dx = t.m_EyeX - 500, dy = t.m_EyeY - 500, dz = t.m_EyeZ - 500;
  // The eye stands four cube sides from the centre. This axonometric kind puts it at lower x,
  // lower y and higher z.
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 4000, 1e-9);
  EXPECT_LT(dx, 0);
  EXPECT_LT(dy, 0);
  EXPECT_GT(dz, 0);

  struct Fit {
    int kind;
    // The same distance of 4000 along one axis: 500 + 4000 = 4500 or 500 - 4000 = -3500, with the
    // other two coordinates at the centre.
    double ex, ey, ez;
  } fits[] = {{2, 4500, 500, 500}, {3, 500, -3500, 500}, {4, -3500, 500, 500},
              {5, 500, 4500, 500}, {1, 500, 500, 4500}};
  for (const Fit& f : fits) {
    ViewTransform c = Client();
    c.m_nProjection = f.kind;
    c.FitCameraToExtents(kCube);
    EXPECT_DOUBLE_EQ(c.m_EyeX, f.ex);
    EXPECT_DOUBLE_EQ(c.m_EyeY, f.ey);
    EXPECT_DOUBLE_EQ(c.m_EyeZ, f.ez);
  }

  // Head 355 plus 10 comes out as 5; pitch stops at 90.
  ViewTransform r = Client();
  r.m_TargetX = r.m_TargetY = r.m_TargetZ = 0;
  // Places the eye 100 from the target at a heading of 355 degrees, level with it.
  r.m_EyeX = std::cos(355 * 0.017453292519943295) * 100;
  r.m_EyeY = std::sin(355 * 0.017453292519943295) * 100;
  r.m_EyeZ = 0;
  r.RotateCamera(0, 10, 0);
  EXPECT_NEAR(std::atan2(r.m_EyeY, r.m_EyeX) * 57.29577951308232, 5, 1e-9);
  r.RotateCamera(0, 0, 120);
  // The distance of 100 survives the rotation, so at a pitch of 90 the whole of it is height.
  EXPECT_NEAR(r.m_EyeZ, 100, 1e-9);

  ViewTransform d = Client();
  d.m_EyeZ = 100;
  d.DollyCamera(1, 30);
  EXPECT_DOUBLE_EQ(d.m_EyeZ, 70);
  d.DollyCamera(3, 1e-9);
  EXPECT_DOUBLE_EQ(d.m_EyeZ, 70);
}

TEST(SetupProjection, TiltAndDepthScale) {
  ViewTransform t = Client();
  t.m_nProjection = kPerspective;
  t.m_EyeX = 0; t.m_EyeY = -5000; t.m_EyeZ = 3000;
  t.m_TargetX = 0; t.m_TargetY = 0; t.m_TargetZ = 0;
  t.m_nDisplayFlags = 255;
  t.m_bDrafter = 1;
  t.SetupProjection(kCube);
  // The eye is 3000 above its target and would look down; a display flag value of 255 takes that
  // tilt out entirely.
  EXPECT_DOUBLE_EQ(t.m_CameraExtra[1], 0);  // full tilt correction: no pitch
  EXPECT_EQ(t.m_bDrafter, 0);
  EXPECT_GT(t.m_DepthMax, 10);
  // The scale maps the greatest depth to 10, so with m_DepthMax above 10 it is below 1.
  EXPECT_DOUBLE_EQ(t.m_Proj3DScaleB, 10 / t.m_DepthMax);
  t.ZoomExtents3D(kCube);
  EXPECT_GT(t.m_WinWidth, 0);
}

TEST(WorkPlane, RoundTripAndClamp) {
  for (int kind = 0; kind <= 5; ++kind) {
    ViewTransform t = Client();
    t.grid.kind = kind;
    t.grid.origin_x = 10; t.grid.origin_y = 20; t.grid.origin_z = 30;
    // Kind 0 takes its axes from these nine numbers: three perpendicular unit vectors, which makes
    // an exact way back possible.
    if (kind == 0) t.grid.axes = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    double u, v, w, x, y, z;
    t.WorldToWorkPlane(1, 2, 3, &u, &v, &w, 0);
    t.WorkPlaneToWorld(u, v, w, &x, &y, &z, 0);
    EXPECT_NEAR(x, 1, 1e-12) << kind;
    EXPECT_NEAR(y, 2, 1e-12) << kind;
    EXPECT_NEAR(z, 3, 1e-12) << kind;
  }
  ViewTransform t = Client();
  t.grid.origin_x = 1; t.grid.origin_y = 2; t.grid.origin_z = 3;
  double x = 7, y = 8, z = 9;
  t.ClampToWorkPlane(&x, &y, &z);
  EXPECT_DOUBLE_EQ(z, 9);  // grid off: nothing
  t.grid.on = 1;
  t.ClampToWorkPlane(&x, &y, &z);
  // The grid's origin_z of 3 is not used in this case.
  EXPECT_DOUBLE_EQ(z, 0);  // plan: z becomes 0
  // With projection 6 the grid kind picks the coordinate that is set to the origin: 1 gives z = 3,
  // 2 gives x = 1, 3 gives y = 2, and 9 behaves like 1. Projections 1, 2 and 3 decide by
  // themselves, so projection 3 with grid kind 2 still sets y.
  struct Case {
    int projection, kind;
    double x, y, z;
  } cases[] = {{6, 1, 7, 8, 3}, {6, 2, 1, 8, 9}, {6, 3, 7, 2, 9}, {3, 2, 7, 2, 9},
               {2, 3, 1, 8, 9}, {1, 3, 7, 8, 3}, {6, 9, 7, 8, 3}};
  for (const Case& c : cases) {
    t.m_nProjection = c.projection;
    t.grid.kind = c.kind;
    x = 7; y = 8; z = 9;
    EXPECT_EQ(t.ClampToWorkPlane(&x, &y, &z), 0);
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
    EXPECT_DOUBLE_EQ(z, c.z);
  }
}

TEST(ViewToWorkPlane, HitsThePlaneOrReportsParallel) {
  ViewTransform t = Client();
  t.m_nProjection = kPlanCamera;
  t.SetupProjection(kCube);
  t.grid.kind = 1;
  t.grid.origin_z = 50;
  double x, y, z;
  ASSERT_EQ(t.ViewToWorkPlane(3, 4, &x, &y, &z), 1);
  // The point lands on the plane's height although the grid is off.
  EXPECT_DOUBLE_EQ(z, 50);
  EXPECT_EQ(t.grid.on, 0);  // restored after the clamp
  // A vertical plane seen edge-on from above: parallel to the ray.
  t.m_nProjection = kAxonometric;
  t.m_EyeX = 0; t.m_EyeY = 0; t.m_EyeZ = 100;
  t.SetupProjection(kCube);
  t.grid.kind = 0;
  // The plane is spanned by world x and z, so its normal is y. The camera looks along z, at right
  // angles to that normal, and there is no point to return.
  t.grid.axes = {1, 0, 0, 0, 0, 1, 0, 1, 0};
  EXPECT_EQ(t.ViewToWorkPlane(3, 4, &x, &y, &z), 0);
}

}  // namespace
}  // namespace view
