#include "render/raytrace/raytrace_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/orvane_doc.h"

namespace render {
namespace {

using engine::CRtVector;
using engine::RenderEngine;

const view::Box3 kExtents{-500, -300, 0, 800, 900, 1200};

// A drawing view of 800 × 600 client pixels showing the extents.
view::ViewTransform ViewOf(int projection, bool drafter = false) {
  view::ViewTransform t;
  t.SetScreenRect(0, 0, 800, 600);
  t.m_nProjection = projection;
  t.m_EyeX = 4000, t.m_EyeY = -3000, t.m_EyeZ = 2500;
  t.m_TargetX = 100, t.m_TargetY = 200, t.m_TargetZ = 300;
  if (drafter) {
    t.m_bDrafter = 1;
    t.SetDraftAngle(30);
  }
  t.SetupProjection(kExtents);
  if (projection >= 6) t.ZoomExtents3D(kExtents);
  else t.SetWorldWindow(-700, -500, 1000, 1000, 1);
  return t;
}

// The client point (float pixels) where the view shows a world point.
void Project(const view::ViewTransform& t, const CRtVector& p, double* x, double* y) {
  double u, v, d;
  t.ProjectToView(p.x, p.y, p.z, &u, &v, &d);
  if (t.m_nProjection == view::kPerspective) t.PerspectiveDivide(&u, &v, &d);
  t.WorldToScreenF(u, v, x, y, 1);
}

// The primary ray of picture pixel (i, j), as the engine casts it.
void PrimaryRay(const RenderEngine& e, int width, int height, int i, int j, CRtVector* origin,
                CRtVector* direction) {
  const int hw = static_cast<int>(width * 0.5), hh = static_cast<int>(height * 0.5);
  const double px = (i + e.offset_x - hw) * e.pixel_width;
  const double py = (hh - (j - e.offset_y)) * e.pixel_height;
  if (e.perspective) {
    *origin = e.eye;
    *direction = e.CameraToWorld({px, py, e.focal_distance});
  } else {
    *origin = e.eye + e.CameraToWorld({px, py, 0});
    *direction = e.CameraToWorld({0, 0, e.focal_distance});
  }
}

// Every point along the primary ray of a pixel projects into that pixel's
// client point, in the projections a drawing view shows.
TEST(RayTraceCamera, PrimaryRaysReproduceTheSourceViewsProjection) {
  struct Case {
    const char* name;
    int projection;
    bool drafter;
    double reduction;
  } cases[] = {{"perspective", 7, false, 1.0},   {"axonometric", 6, false, 1.0},
               {"east elevation", 2, false, 1.0}, {"north elevation", 5, false, 1.0},
               {"turned plan", 0, true, 1.0},     {"perspective halved", 7, false, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const view::ViewTransform t = ViewOf(c.projection, c.drafter);
    PictureRequest request;
    request.reduction = c.reduction;
    const PictureLayout layout = LayoutPicture(800, 600, request);
    RenderEngine e;
    ASSERT_TRUE(CameraFromView(t, layout, kExtents, &e));
    for (auto [i, j] : {std::pair{0, 0}, {200, 100}, {400, 300}, {399, 299}, {17, 288}}) {
      if (i >= layout.width || j >= layout.height) continue;
      CRtVector o, d;
      PrimaryRay(e, layout.width, layout.height, i, j, &o, &d);
      for (double s : {0.3, 1.0, 4.0}) {
        // Far enough along a parallel ray to be past its start plane.
        const CRtVector p = o + d.Scaled(c.projection == 7 ? s : s * 1000);
        double x, y;
        Project(t, p, &x, &y);
        EXPECT_NEAR(x, i / c.reduction, 1e-6) << i << "," << j;
        EXPECT_NEAR(y, j / c.reduction, 1e-6) << i << "," << j;
      }
    }
  }
}

TEST(RayTraceCamera, ParallelRaysStartInFrontOfTheDrawing) {
  const view::ViewTransform t = ViewOf(6);
  const PictureLayout layout = LayoutPicture(800, 600, {});
  RenderEngine e;
  ASSERT_TRUE(CameraFromView(t, layout, kExtents, &e));
  CRtVector o, d;
  PrimaryRay(e, layout.width, layout.height, 400, 300, &o, &d);
  // Every corner of the extents lies ahead of the ray's start.
  for (int k = 0; k < 8; ++k) {
    const CRtVector corner(kExtents[k & 1 ? 3 : 0], kExtents[k & 2 ? 4 : 1],
                           kExtents[k & 4 ? 5 : 2]);
    EXPECT_GT((corner - o).Dot(d), 0);
  }
}

TEST(RayTraceCamera, PictureSizesFromTheReductionTheScreenSizeAndTheSection) {
  PictureRequest halved;
  halved.reduction = 0.5;
  PictureLayout l = LayoutPicture(800, 600, halved);
  EXPECT_EQ(l.width, 401);
  EXPECT_EQ(l.height, 301);
  EXPECT_EQ(l.render.right, 400);
  EXPECT_EQ(l.render.bottom, 300);

  PictureRequest fixed;
  fixed.screen_check = true;
  fixed.screen_width = 640, fixed.screen_height = 240;
  l = LayoutPicture(800, 600, fixed);
  EXPECT_EQ(l.width, 640);
  EXPECT_EQ(l.height, 240);
  // The height limits the fit; the window widens across about its centre.
  EXPECT_DOUBLE_EQ(l.map.scale, 239.0 / 600);
  EXPECT_NEAR(l.map.x0 + 319.5 / l.map.scale, 400, 1e-9);

  // A section dragged from bottom right to top left is the same section.
  for (PixelBox section : {PixelBox{100, 50, 300, 150}, PixelBox{300, 150, 100, 50}}) {
    PictureRequest part;
    part.section = section;
    part.section_window = true;
    l = LayoutPicture(800, 600, part);
    EXPECT_EQ(l.width, 200);
    EXPECT_EQ(l.height, 100);
    EXPECT_DOUBLE_EQ(l.map.x0, 100);
    EXPECT_DOUBLE_EQ(l.map.y0, 50);
    part.section_window = false;
    l = LayoutPicture(800, 600, part);
    EXPECT_EQ(l.width, 801);
    EXPECT_EQ(l.render.left, 100);
    EXPECT_EQ(l.render.bottom, 150);
  }
  // A section beyond the client area is cut to it.
  PictureRequest outside;
  outside.section = {700, 500, 1200, 900};
  outside.section_window = true;
  l = LayoutPicture(800, 600, outside);
  EXPECT_EQ(l.width, 100);
  EXPECT_EQ(l.height, 100);
}

// A section window's rays are those of the same pixels in the full view.
TEST(RayTraceCamera, SectionWindowKeepsTheRaysOfItsPixels) {
  const view::ViewTransform t = ViewOf(7);
  RenderEngine full, part;
  const PictureLayout whole = LayoutPicture(800, 600, {});
  ASSERT_TRUE(CameraFromView(t, whole, kExtents, &full));
  PictureRequest request;
  request.section = {100, 50, 300, 150};
  request.section_window = true;
  const PictureLayout cut = LayoutPicture(800, 600, request);
  ASSERT_TRUE(CameraFromView(t, cut, kExtents, &part));
  for (auto [i, j] : {std::pair{0, 0}, {199, 99}, {57, 13}}) {
    CRtVector o1, d1, o2, d2;
    PrimaryRay(part, cut.width, cut.height, i, j, &o1, &d1);
    PrimaryRay(full, whole.width, whole.height, i + 100, j + 50, &o2, &d2);
    const CRtVector a = d1.Scaled(1 / d1.Length()), b = d2.Scaled(1 / d2.Length());
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
    EXPECT_EQ(o1, o2);
  }
}

// A window opened from another window renders the same rays at its size.
TEST(RayTraceCamera, CameraOfAnotherWindowScaledByTheReduction) {
  const view::ViewTransform t = ViewOf(7);
  const PictureLayout whole = LayoutPicture(800, 600, {});
  RenderEngine source, copy;
  ASSERT_TRUE(CameraFromView(t, whole, kExtents, &source));
  source.screen_width = whole.width, source.screen_height = whole.height;
  CameraFromEngine(source, 0.25, &copy);
  EXPECT_EQ(copy.render_right, 200);
  EXPECT_EQ(copy.render_bottom, 150);
  CRtVector o1, d1, o2, d2;
  PrimaryRay(copy, 201, 151, 50, 30, &o1, &d1);
  PrimaryRay(source, whole.width, whole.height, 200, 120, &o2, &d2);
  const CRtVector a = d1.Scaled(1 / d1.Length()), b = d2.Scaled(1 / d2.Length());
  EXPECT_NEAR((a - b).Length(), 0, 1e-12);
}

TEST(RayTraceCamera, SetupFrameViewAimsTheLens) {
  document::COrvaneDoc doc;
  RenderEngine e;
  e.document = &doc;
  e.render_left = 0, e.render_top = 0, e.render_right = 639, e.render_bottom = 479;
  SetupFrameView(&e, {0, -10, 5}, {0, 0, 0}, 0, 35, false, kExtents);
  auto near = [](const CRtVector& v, double x, double y, double z) {
    EXPECT_NEAR(v.x, x, 1e-3);
    EXPECT_NEAR(v.y, y, 1e-3);
    EXPECT_NEAR(v.z, z, 1e-3);
  };
  near(e.CameraToWorld({0, 0, 1}), 0, 0.894, -0.447);
  near(e.CameraToWorld({1, 0, 0}), 1, 0, 0);
  near(e.CameraToWorld({0, 1, 0}), 0, 0.447, 0.894);
  EXPECT_NEAR(e.focal_distance, 2.697, 1e-3);
  EXPECT_NEAR(e.pixel_width, 0.004175, 1e-6);
  EXPECT_EQ(e.perspective, 1);

  // Straight down: the azimuth is 0.
  SetupFrameView(&e, {0, 0, 10}, {0, 0, 0}, 0, 35, false, kExtents);
  near(e.CameraToWorld({1, 0, 0}), 1, 0, 0);
  near(e.CameraToWorld({0, 1, 0}), 0, 1, 0);

  // A parallel frame fits the extents with 10 % to spare in the limiting
  // direction (here the height).
  SetupFrameView(&e, {150, 300, 5000}, {150, 300, 0}, 0, 35, true, kExtents);
  EXPECT_EQ(e.perspective, 0);
  EXPECT_NEAR(e.view_height, 1200 * 1.1, 1e-6);
  EXPECT_NEAR(e.view_width, 1200 * 1.1 * 639 / 479, 1e-6);
}

}  // namespace
}  // namespace render
