// The OpenGL display's matrices as plain computation: the projection box,
// the model-view matrix checked against the view's own projection, and the
// depth bits and viewport the settings give.
#include <gtest/gtest.h>

#include <cmath>

#include "display3d/gl_renderer.h"
#include "document/orvane_doc.h"
#include "view/recording_canvas.h"

namespace display3d {
namespace {

TEST(GLSettingsValues, DepthBitsOfTheSetting) {
  const int cases[][2] = {{0, 16}, {20, 16}, {23, 16}, {24, 24}, {31, 24}, {32, 32}, {40, 32}};
  for (const auto& c : cases) EXPECT_EQ(DepthBitsFor(c[0]), c[1]) << c[0];
}

TEST(GLSettingsValues, ViewportOfScreenPrinterAndBand) {
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 801, 601);
  EXPECT_EQ(ViewportFor(v, false, nullptr, 3), (std::array<int, 2>{801, 601}));
  EXPECT_EQ(ViewportFor(v, true, nullptr, 2), (std::array<int, 2>{400, 300}));
  EXPECT_EQ(ViewportFor(v, true, nullptr, 0), (std::array<int, 2>{801, 601}));
  const view::PixelRect band{0, 100, 500, 164};
  EXPECT_EQ(ViewportFor(v, true, &band, 2), (std::array<int, 2>{500, 64}));
}

// A perspective camera looking north along +y from the origin; the depth
// of a point is its y.
view::ViewTransform LookingNorth(double lens, double factor) {
  view::ViewTransform v;
  v.m_nProjection = view::kPerspective;
  v.m_EyeX = v.m_EyeY = v.m_EyeZ = 0;
  v.m_ViewMatrix = {1, 0, 0, 0, 0, 1, 0, 1, 0};
  v.m_FocalLength = lens;
  v.m_PerspB = factor;
  v.m_WinXMin = -1;
  v.m_WinXMax = 1;
  v.m_WinYMin = -0.75;
  v.m_WinYMax = 0.75;
  return v;
}

TEST(GLProjectionBox, PerspectiveNearPlaneByLensFactorAndNearestDepth) {
  struct Case {
    const char* name;
    double lens, factor, y0, y1;
    double l, near_plane, far_plane;
  } cases[] = {
      // F < zmin: the near plane at the nearest depth.
      {"drawing beyond the lens", 35, 2, 5000, 8000, 2500, 5000, 8000},
      // otherwise F / D when D < F: the near plane at F.
      {"lens beyond the drawing's start", 6000, 2, 5000, 8000, 3000, 6000, 8000},
      // otherwise 1: the near plane at D.
      {"factor beyond the lens", 35, 50, 10, 8000, 1, 50, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const view::ViewTransform v = LookingNorth(c.lens, c.factor);
    const GLProjection p = ProjectionFor(v, {-100, c.y0, -100, 100, c.y1, 100});
    EXPECT_TRUE(p.perspective);
    EXPECT_DOUBLE_EQ(p.near_plane, c.near_plane);
    EXPECT_DOUBLE_EQ(p.far_plane, c.far_plane);
    EXPECT_DOUBLE_EQ(p.left, -c.l);
    EXPECT_DOUBLE_EQ(p.top, 0.75 * c.l);
  }
}

// A drawing lying wholly nearer than the near plane: its far side would
// put the far plane before the near one, an invalid frustum that leaves
// the previous matrix in force. The far plane stays beyond the near one.
TEST(GLProjectionBox, FarPlaneKeptBeyondTheNearPlane) {
  const view::ViewTransform v = LookingNorth(35, 2);
  const GLProjection p = ProjectionFor(v, {-10, 5, -10, 10, 20, 10});
  EXPECT_DOUBLE_EQ(p.near_plane, 35);
  EXPECT_GT(p.far_plane, p.near_plane);
}

TEST(GLProjectionBox, OrthographicKeepsAHundredUnitsOfDepthMargin) {
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 400, 300);
  v.m_nProjection = view::kPlanCamera;
  const view::Box3 e{0, 0, 0, 10000, 8000, 3000};
  v.FitCameraToExtents(e);
  v.SetupProjection(e);
  v.ZoomExtents3D(e);
  const GLProjection p = ProjectionFor(v, e);
  EXPECT_FALSE(p.perspective);
  // Depth is -z in the plan of the model: -3000 to 0.
  EXPECT_DOUBLE_EQ(p.near_plane, -3100);
  EXPECT_DOUBLE_EQ(p.far_plane, 100);
  EXPECT_DOUBLE_EQ(p.left, v.m_WinXMin);
  EXPECT_DOUBLE_EQ(p.top, v.m_WinYMax);
}

// The window coordinates OpenGL gives a world point through the two
// matrices: eye space, then the projection box's x and y (after the
// perspective divide in the frustum, at the near plane scaled back).
std::array<double, 3> ThroughGL(const view::ViewTransform& v, const view::Box3& e, double x,
                                double y, double z) {
  const auto m = ModelViewFor(v);
  const double ex = m[0] * x + m[4] * y + m[8] * z + m[12];
  const double ey = m[1] * x + m[5] * y + m[9] * z + m[13];
  const double ez = m[2] * x + m[6] * y + m[10] * z + m[14];
  const GLProjection p = ProjectionFor(v, e);
  if (!p.perspective) return {ex, ey, -ez};
  // On the near plane the window is l times the view's: divide by l.
  const double l = p.near_plane / v.m_PerspB;
  return {ex * p.near_plane / -ez / l, ey * p.near_plane / -ez / l, -ez};
}

TEST(GLModelView, AgreesWithTheViewsOwnProjection) {
  const view::Box3 e{0, 0, 0, 10000, 8000, 3000};
  struct Case {
    const char* name;
    int kind, axonometric;
    double bank;
  } cases[] = {{"plan of the model", view::kPlanCamera, 1, 0},
               {"south elevation", view::kSouth, 1, 0},
               {"east elevation", view::kEast, 1, 0},
               {"axonometric", view::kAxonometric, 2, 0},
               {"perspective", view::kPerspective, 1, 0},
               {"perspective with bank", view::kPerspective, 1, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view::ViewTransform v;
    v.SetScreenRect(0, 0, 400, 300);
    v.m_nProjection = c.kind;
    v.m_nAxonometricKind = c.axonometric;
    if (c.kind == view::kPerspective) {
      v.m_EyeX = 5000;
      v.m_EyeY = -11000;
      v.m_EyeZ = 1500;
      v.m_TargetX = 5000;
      v.m_TargetY = 4000;
      v.m_TargetZ = 1500;
    } else {
      v.FitCameraToExtents(e);
    }
    v.SetupProjection(e);
    v.ZoomExtents3D(e);
    if (c.bank != 0) {
      v.m_CameraExtra[2] = c.bank;
      v.BuildProjectionMatrix();
    }
    for (const auto& q : {std::array<double, 3>{0, 0, 0}, {10000, 8000, 3000}, {2500, 7000, 100},
                          {9000, 500, 2000}}) {
      double u, w, d;
      v.ProjectToView(q[0], q[1], q[2], &u, &w, &d);
      if (c.kind == view::kPerspective) v.PerspectiveDivide(&u, &w, &d);
      const auto g = ThroughGL(v, e, q[0], q[1], q[2]);
      EXPECT_NEAR(g[0], u, 1e-9 * (1 + std::fabs(u)));
      EXPECT_NEAR(g[1], w, 1e-9 * (1 + std::fabs(w)));
      if (c.kind != view::kPerspective) {
        EXPECT_NEAR(g[2], d, 1e-6);
      }
    }
  }
}

// Without bank the perspective matrix is the product of the camera's
// turns: bank about y, the axis change (x, y, z) -> (x, z, -y), the
// elevation about x, the azimuth about z, the eye moved to the origin.
TEST(GLModelView, PerspectiveIsTheProductOfTheCameraTurns) {
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 400, 300);
  v.m_nProjection = view::kPerspective;
  v.m_EyeX = 1000;
  v.m_EyeY = -3000;
  v.m_EyeZ = 2500;
  v.m_TargetX = 4000;
  v.m_TargetY = 2000;
  v.m_TargetZ = 500;
  v.SetupProjection({0, 0, 0, 5000, 5000, 1000});
  const double A = v.m_CameraExtra[0], B = v.m_CameraExtra[1];
  using M = std::array<double, 16>;  // row-major here
  auto mul = [](const M& a, const M& b) {
    M r{};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) r[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
    return r;
  };
  const M axes{1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
  const M rx{1, 0, 0, 0, 0, std::cos(B), std::sin(B), 0, 0, -std::sin(B), std::cos(B), 0,
             0, 0, 0, 1};
  const M rz{std::cos(A), -std::sin(A), 0, 0, std::sin(A), std::cos(A), 0, 0, 0, 0, 1, 0,
             0, 0, 0, 1};
  const M t{1, 0, 0, -v.m_EyeX, 0, 1, 0, -v.m_EyeY, 0, 0, 1, -v.m_EyeZ, 0, 0, 0, 1};
  const M want = mul(mul(mul(axes, rx), rz), t);
  const auto got = ModelViewFor(v);  // column-major
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(got[j * 4 + i], want[i * 4 + j], 1e-9) << i << j;
}

}  // namespace
}  // namespace display3d

namespace display3d {
namespace {

// Without a view, a document or a context nothing is drawn and −1 comes
// back; the view then shows its background.
TEST(GLRender, NothingDrawnWithoutAContext) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 40, 30);
  v.m_nProjection = view::kPlanCamera;
  view::RecordingCanvas canvas;
  CGLRenderer gl;
  EXPECT_EQ(gl.Render(canvas), -1);
  gl.view = &v;
  EXPECT_EQ(gl.Render(canvas), -1);
  gl.document = &doc;
  int asked = 0;
  gl.context_factory = [&asked](const GLContextRequest& r) -> std::unique_ptr<GLContext> {
    ++asked;
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.height, 30);
    return nullptr;
  };
  EXPECT_EQ(gl.Render(canvas), -1);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(gl.has_context());
  EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
}  // namespace display3d
