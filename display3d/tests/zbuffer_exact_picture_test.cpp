// The Z-buffer's cells to the last bit: depth, face-index map and picture
// of fixed scenes and of seeded random polygons, reduced to a hash and
// compared with the values the display has always produced. Any change of
// rounding in the scan conversion, the depth interpolation or the
// projection moves a cell and shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "display3d/zbuffer_raster.h"
#include "display3d/zbuffer_renderer.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "view/recording_canvas.h"

namespace display3d {
namespace {

// FNV-1a over bytes.
struct Hash {
  // The expected values below depend on this start value and on the multiplier; changing either
  // would make all of them wrong at once.
  std::uint64_t value = 1469598103934665603ull;
  // Carries on from the current value, so adding rows one after another equals adding them as one
  // block, and their order matters. Numbers wider than a byte are hashed as they lie in memory, so
  // the result depends on the machine's byte order.
  void Add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < bytes; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
};

// Deterministic numbers for the random polygons.
struct Lcg {
  std::uint64_t state;
  std::uint32_t Next() {
    // Unsigned arithmetic wraps at 64 bits by definition, so the sequence is the same on every
    // platform. The shift by 33 keeps the upper 31 bits.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state >> 33);
  }
  // Both ends are included: Range(4, 9) takes the remainder by 6 and gives 4 to 9. lo must not
  // exceed hi.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % (hi - lo + 1)); }
};

// Rows and columns both run to the size inclusive, so one more of each than height() and width()
// is hashed, at two bytes a cell. Going row by row leaves out anything a row may hold beyond that.
std::uint64_t DepthHash(const CZBufferRenderer& z) {
  Hash h;
  for (int y = 0; y <= z.height(); ++y) h.Add(z.GetDepthRow(y), (z.width() + 1) * 2);
  return h.value;
}

std::uint64_t ImageHash(const view::RgbImage& image) {
  Hash h;
  h.Add(image.pixels.data(), image.pixels.size());
  return h.value;
}

// A rolling terrain of triangles with a few large faces over it: a
// courtyard with a hole, a wall standing across it, a 3D line and an open
// chain, in three colours.
void BuildScene(document::COrvaneDoc& doc) {
  ASSERT_EQ(doc.InitDrawingData(), 1);
  doc.color_table()[3].Set<std::uint32_t>(document::color_entry::kColor, 0x30A060u);
  doc.color_table()[4].Set<std::uint32_t>(document::color_entry::kColor, 0x3060E0u);
  doc.color_table()[5].Set<std::uint32_t>(document::color_entry::kColor, 0xD0D0D0u);
  auto add = [&](std::vector<double> xs, std::vector<double> ys, std::vector<double> zs,
                 int closed) {
    ASSERT_GE(doc.Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(), zs.data(),
                                closed),
              0);
  };
  constexpr int kGrid = 40;
  // Heights stay within 300 of zero. Cells sharing a corner compute it from the same indices, so
  // their triangles meet exactly.
  auto height = [](int i, int j) { return 300 * std::sin(i * 0.37) * std::cos(j * 0.23); };
  doc.current_attributes().color = 3;
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) {
      // The cell's corners run round it as a, b, c, d, and it is cut along the diagonal from a to
      // c. With 40 x 40 cells this makes 3200 triangles, each given as four points with the first
      // repeated.
      const double x0 = i * 100, y0 = j * 100, x1 = x0 + 100, y1 = y0 + 100;
      const double a = height(i, j), b = height(i + 1, j), c = height(i + 1, j + 1),
                   d = height(i, j + 1);
      add({x0, x1, x1, x0}, {y0, y0, y1, y0}, {a, b, c, a}, 1);
      add({x0, x1, x0, x0}, {y0, y1, y1, y0}, {a, c, d, a}, 1);
    }
  doc.current_attributes().color = 4;
  // The first face lies above the highest ground, at 350 to 420. The wall after it has y = 200
  // throughout, so the plan view sees it edge-on.
  add({-300, 1200, 1500, 700, -300}, {500, 300, 2600, 3100, 500}, {400, 420, 380, 350, 400}, 1);
  add({2500, 3900, 3900, 2500, 2500}, {200, 200, 200, 200, 200}, {-200, -200, 900, 900, -200},
      1);
  doc.current_attributes().color = 5;
  add({300, 3500, 3800, 100}, {3800, 2000, 600, 4300}, {800, 200, 600, -100}, 0);
  {
    // A raised courtyard with a square hole in it.
    auto poly = [&](std::vector<double> xs, std::vector<double> ys, double z) {
      std::vector<double> zs(xs.size(), z);
      std::vector<geometry::PrimitiveRecord> r(xs.size());
      // Builds the records in r without adding them to the drawing, so that both loops can be
      // joined into one primitive below.
      doc.Make3DPolyline(r.data(), static_cast<int>(xs.size()), xs.data(), ys.data(), zs.data(),
                         1);
      return r;
    };
    auto outer = poly({1800, 3400, 3400, 1800, 1800}, {1800, 1800, 3400, 3400, 1800}, 450);
    auto hole = poly({2300, 2300, 2900, 2900, 2300}, {2300, 2900, 2900, 2300, 2300}, 450);
    std::vector<geometry::PrimitiveRecord> face(1);
    face[0].set_type(geometry::OBJ_3DHOLE);
    // The head record counts itself and both loops: 1 + 5 + 5 = 11. The outer loop follows it
    // directly and the hole comes last, running the opposite way round.
    face[0].set_nrec(static_cast<std::uint16_t>(1 + outer.size() + hole.size()));
    geometry::Set(face.data(), geometry::fields::hole3d::nHole, 1);
    face.insert(face.end(), outer.begin(), outer.end());
    face.insert(face.end(), hole.begin(), hole.end());
    ASSERT_GE(doc.AddPrimitive(static_cast<int>(face.size()), face.data()), 0);
  }
  // ViewOf() frames the scene by the drawing's extents, so they must be computed after the last
  // face is added.
  doc.CalcExtents(1);
}

enum class Camera { kAxonometric, kPerspective, kPlan };

// The projection and the eye are set first, because the setup and the zoom at the end work from
// them. The plan camera sets no eye or target.
view::ViewTransform ViewOf(const document::COrvaneDoc& doc, Camera camera, int w, int h) {
  view::ViewTransform v;
  v.SetScreenRect(0, 0, w, h);
  const double* e = doc.extents();
  const view::Box3 box{e[0], e[1], e[2], e[3], e[4], e[5]};
  switch (camera) {
    case Camera::kAxonometric:
      v.m_nProjection = view::kAxonometric;
      v.m_EyeX = -1500, v.m_EyeY = -2500, v.m_EyeZ = 3000;
      v.m_TargetX = 2000, v.m_TargetY = 2000, v.m_TargetZ = 0;
      break;
    case Camera::kPerspective:
      // Low over the ground, inside the scene: faces run behind the eye.
      v.m_nProjection = view::kPerspective;
      v.m_EyeX = 1000, v.m_EyeY = -300, v.m_EyeZ = 900;
      v.m_TargetX = 2200, v.m_TargetY = 2600, v.m_TargetZ = 0;
      break;
    case Camera::kPlan: v.m_nProjection = view::kPlan2D; break;
  }
  v.SetupProjection(box);
  v.ZoomExtents3D(box);
  return v;
}

struct SceneCase {
  const char* name;
  Camera camera;
  int true_colour;
  int prepass;
  int shadows;
  bool partial;  // only a rectangle of the picture
  std::uint64_t picture, depth;
};

TEST(ZBufferExactPicture, ScenesKeepEveryCell) {
  // The table also ties cases together. The pre-pass must give the same picture and depth as the
  // plain axonometric case, while dithering and shadows change the picture but not the depth.
  const SceneCase cases[] = {
      {"axonometric", Camera::kAxonometric, 1, 0, 0, false, 0x7a11e521b2c31328, 0x6e154c997e06aa7e},
      {"axonometric pre-pass", Camera::kAxonometric, 1, 1, 0, false, 0x7a11e521b2c31328,
       0x6e154c997e06aa7e},
      {"perspective", Camera::kPerspective, 1, 0, 0, false, 0x292c84249da792f4, 0xe62993911d788631},
      {"dithered", Camera::kAxonometric, 0, 0, 0, false, 0x8d37520df4b76914, 0x6e154c997e06aa7e},
      {"shadows", Camera::kAxonometric, 1, 0, 1, false, 0xa3cd44a8eb304d99, 0x6e154c997e06aa7e},
      {"partial", Camera::kAxonometric, 1, 0, 0, true, 0xdae10a10dc7d0a69, 0xaa7b92f62356cb73},
      {"plan", Camera::kPlan, 1, 0, 0, false, 0x40fc352cfffefca4, 0x709f9de7903de9ea},
  };
  document::COrvaneDoc doc;
  // One drawing serves all the cases, so a render that altered it would show up in the cases after
  // it. The view, canvas and renderer are made anew each time.
  BuildScene(doc);
  constexpr int kW = 321, kH = 203;
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.name);
    view::ViewTransform v = ViewOf(doc, c.camera, kW, kH);
    view::RecordingCanvas canvas({0, 0, kW, kH});
    canvas.raster = true;
    canvas.image.Allocate(kW, kH);
    // Pixels that no face covers keep this white and are hashed too, so the background is part of
    // the expected picture.
    canvas.image.Fill(Rgb(255, 255, 255));
    CZBufferRenderer z;
    z.view = &v;
    z.document = &doc;
    z.prepass_on = c.prepass;
    z.back_faces_hidden = 0;
    z.true_colour = c.true_colour;
    z.shadows_on = c.shadows;
    z.light = v.m_LightDir;
    view::PixelRect rect{37, 21, 250, 160};
    ASSERT_EQ(z.Render(canvas, c.partial ? &rect : nullptr), RenderResult::kDrawn);
    EXPECT_EQ(ImageHash(canvas.image), c.picture) << std::hex << ImageHash(canvas.image);
    EXPECT_EQ(DepthHash(z), c.depth) << std::hex << DepthHash(z);
  }
}

// The engine's path needs no canvas: the drawing is passed to the call, and the results are read
// from the face-index map and the depth buffer. Unlike the scenes above, it runs with back faces
// hidden.
TEST(ZBufferExactPicture, EngineMapKeepsEveryCell) {
  document::COrvaneDoc doc;
  BuildScene(doc);
  const struct {
    Camera camera;
    std::uint64_t map, depth;
  } cases[] = {{Camera::kAxonometric, 0xe6dd8527f9caa7fc, 0x41266da0bca305c0},
                 {Camera::kPerspective, 0x0ab4f6e5aefdc744, 0x32276fefebfdf376}};
  for (const auto& c : cases) {
    view::ViewTransform v = ViewOf(doc, c.camera, 250, 170);
    CZBufferRenderer z;
    z.view = &v;
    z.back_faces_hidden = 1;
    ASSERT_EQ(z.RenderForEngine(doc), 1);
    Hash map;
    for (int y = 0; y <= z.height(); ++y)
      map.Add(z.GetFaceIndexRow(y), (z.width() + 1) * sizeof(int));
    EXPECT_EQ(map.value, c.map) << std::hex << map.value;
    EXPECT_EQ(DepthHash(z), c.depth) << std::hex << DepthHash(z);
  }
}

// Seeded random loops straight into the raster, within and far across a
// device rectangle smaller than the buffers, with each way of writing a
// cell: depth only with the map, colours, dither (screen and printer) and
// a shadow test.
TEST(ZBufferExactPicture, RandomPolygonsKeepEveryCell) {
  // A fixed pattern in place of real shadows: along a row, two cells in any five give true. For y
  // = 0 these are x = 0 and x = 3, with remainders 0 and 1.
  const std::function<bool(int, int)> shadow = [](int x, int y) {
    return ((x * 7 + y * 3) % 5) < 2;
  };
  const struct {
    const char* name;
    bool paint, dither, printer, with_shadow;
    std::uint64_t want;
  } cases[] = {
      {"depth and map", false, false, false, false, 0x0f3585ccdeee51d6},
      {"colours", true, false, false, false, 0x70d054d6299d1696},
      {"dither", true, true, false, false, 0xe71774813f1d49e0},
      {"printer dither with shadow", true, true, true, true, 0xf74b66511f3d9413},
      {"colours with shadow", true, false, false, true, 0x110b73ec9d514bdb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZBufferRaster r;
    ASSERT_TRUE(r.Allocate(150, 110, true));
    ASSERT_TRUE(r.AllocatePicture());
    // Whole buffer rows are hashed below, so a cell written outside this rectangle changes the
    // result.
    r.SetDeviceRect(3, 2, 141, 104);
    // Seeded again for each case, and the colour and level are drawn even where they go unused, so
    // all cases fill the same polygons.
    Lcg rng{12345};
    for (int face = 0; face < 600; ++face) {
      // Faces 0, 7, 14 and so on get a second loop. The tests for the spread go in order: face 15
      // gets 400, face 9 gets 60 and face 7 gets 12.
      std::vector<ScreenLoop> loops(face % 7 == 0 ? 2 : 1);
      // Mostly small triangles, some large polygons, some far outside.
      const int spread = face % 5 == 0 ? 400 : face % 3 == 0 ? 60 : 12;
      const int cx = rng.Range(-40, 190), cy = rng.Range(-40, 150);
      for (ScreenLoop& loop : loops) {
        const int n = face % 4 == 0 ? rng.Range(4, 9) : 3;
        // The braces fix the order of the draws as x, y, depth. As arguments of an ordinary
        // function call they could be evaluated in another order, giving other polygons.
        for (int k = 0; k < n; ++k)
          loop.push_back({cx + rng.Range(-spread, spread), cy + rng.Range(-spread, spread),
                          rng.Range(-32768, 32767)});
        if (face % 11 == 0) loop[1].y = loop[0].y;  // a horizontal edge
        // Closes the loop by repeating its first point, so a triangle holds four entries.
        loop.push_back(loop.front());
      }
      CellPaint paint;
      paint.paint = c.paint;
      paint.colour = rng.Next() & 0xFFFFFFu;
      paint.dither = c.dither;
      paint.printer = c.printer;
      paint.level = rng.Range(13, 63);
      paint.index = face;
      if (c.with_shadow) paint.shadow = &shadow;
      ASSERT_TRUE(r.FillPolygon(loops, paint));
    }
    Hash h;
    // The picture is hashed even in the case that paints nothing, so a stray colour written there
    // would be noticed. The index in the map shows which face won each cell.
    for (int y = 0; y <= r.height(); ++y) {
      h.Add(r.DepthRow(y), r.stride() * 2);
      h.Add(r.FaceIndexRow(y), r.stride() * sizeof(int));
      h.Add(r.PictureRow(y), r.stride() * 4);
    }
    EXPECT_EQ(h.value, c.want) << std::hex << h.value;
  }
}

}  // namespace
}  // namespace display3d
