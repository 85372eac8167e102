#include "display3d/zbuffer_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "display3d/tests/face_records.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "view/recording_canvas.h"

namespace display3d {
namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

// A plan view of the world square 0..20 on a 20 x 20 client: one unit is
// one pixel, world (x, y) lands on pixel (x, 20 - y), and depth is -z.
view::ViewTransform PlanView(int size = 20) {
  view::ViewTransform v;
  v.SetScreenRect(0, 0, size, size);
  v.SetWorldWindow(0, 0, size, size, 0);
  v.m_nProjection = view::kPlan2D;
  return v;
}

std::vector<PrimitiveRecord> HorizontalSquare(const COrvaneDoc& doc, double x0, double y0,
                                              double x1, double y1, double z) {
  return Face(doc, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

// The six faces of a box, each turned outwards.
std::vector<std::vector<PrimitiveRecord>> Box(const COrvaneDoc& doc, double a, double b,
                                              double z0, double z1) {
  return {
      HorizontalSquare(doc, a, a, b, b, z1),                                  // top
      Face(doc, {{a, a, z0}, {a, b, z0}, {b, b, z0}, {b, a, z0}}),            // bottom
      Face(doc, {{a, a, z0}, {b, a, z0}, {b, a, z1}, {a, a, z1}}),            // south
      Face(doc, {{b, a, z0}, {b, b, z0}, {b, b, z1}, {b, a, z1}}),            // east
      Face(doc, {{b, b, z0}, {a, b, z0}, {a, b, z1}, {b, b, z1}}),            // north
      Face(doc, {{a, b, z0}, {a, a, z0}, {a, a, z1}, {a, b, z1}}),            // west
  };
}

class ZBuffer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc_.InitDrawingData(), 1); }
  int Add(const std::vector<PrimitiveRecord>& r) {
    return doc_.AddPrimitive(static_cast<int>(r.size()), r.data());
  }
  void SetColour(int number, std::uint32_t rgb) {
    doc_.color_table()[number].Set<std::uint32_t>(document::color_entry::kColor, rgb);
  }
  int MapAt(const CZBufferRenderer& z, int x, int y) { return z.GetFaceIndexRow(y)[x]; }
  int DepthAt(const CZBufferRenderer& z, int x, int y) { return z.GetDepthRow(y)[x]; }

  COrvaneDoc doc_;
};

// A box standing on a plane, seen from above: the box's top owns the
// cells it covers, the plane the rest of its square, nothing the cells
// outside; the same whatever order the faces come in and with or without
// the pre-pass of the draw (the map is the pre-pass's).
TEST_F(ZBuffer, BoxOnPlaneMapAndDepthWhateverTheOrder) {
  for (bool plane_first : {true, false}) {
    SCOPED_TRACE(plane_first);
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    int plane = -1;
    if (plane_first) plane = Add(HorizontalSquare(doc_, 0, 0, 20, 20, 0));
    std::vector<int> box;
    for (const auto& f : Box(doc_, 5, 10, 5, 10)) box.push_back(Add(f));
    if (!plane_first) plane = Add(HorizontalSquare(doc_, 0, 0, 20, 20, 0));
    doc_.CalcExtents(1);

    view::ViewTransform v = PlanView();
    CZBufferRenderer z;
    z.view = &v;
    ASSERT_EQ(z.RenderForEngine(doc_), 1);
    ASSERT_EQ(z.width(), 20);
    ASSERT_EQ(z.height(), 20);
    // Extents z 0..10 give depths -10..0: mid -5, half 6.
    EXPECT_DOUBLE_EQ(v.m_DepthMin, -10);
    EXPECT_DOUBLE_EQ(v.m_DepthMax, 0);

    // The top (world 5..10) covers pixel columns 5..9 and rows 11..15.
    for (int y = 0; y <= 20; ++y)
      for (int x = 0; x <= 20; ++x) {
        int want = -1;
        if (x <= 19 && y >= 1) want = plane;
        if (x >= 5 && x <= 9 && y >= 11 && y <= 15) want = box[0];
        ASSERT_EQ(MapAt(z, x, y), want) << x << "," << y;
      }
    // trunc((0 - -5) x 32767 / 6) = 27305 for the plane; the top at
    // -27305, its span ends rounded towards each other.
    EXPECT_EQ(DepthAt(z, 2, 2), 27305);
    EXPECT_EQ(DepthAt(z, 7, 13), -27304);
    EXPECT_EQ(DepthAt(z, 7, 0), kEmptyDepth);
  }
}

// The last column of a row is a cell of its own: a span reaching the
// picture's right edge must not mark the first cell of the next row.
TEST(ZBufferRasterTest, LastColumnIsNotTheNextRowsFirst) {
  ZBufferRaster r;
  ASSERT_TRUE(r.Allocate(10, 10, true));
  CellPaint paint;
  paint.index = 7;
  EXPECT_TRUE(r.FillSpan(5, 4.0, 30.0, 0, 0, paint));
  EXPECT_EQ(r.FaceIndexRow(5)[10], 7);
  EXPECT_EQ(r.FaceIndexRow(6)[0], -1);
  EXPECT_EQ(r.DepthRow(6)[0], kEmptyDepth);
}

// Back faces are skipped only when asked; a face turned away from a plan
// view never owns a cell then.
TEST_F(ZBuffer, BackFacesFollowTheSetting) {
  const int down = Add(Face(doc_, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}));
  doc_.CalcExtents(1);
  for (int hidden : {1, 0}) {
    view::ViewTransform v = PlanView();
    CZBufferRenderer z;
    z.view = &v;
    z.back_faces_hidden = hidden;
    ASSERT_EQ(z.RenderForEngine(doc_), 1);
    EXPECT_EQ(MapAt(z, 3, 15), hidden ? -1 : down);
  }
}

// Members of a package are named in the map by their own records, and the
// package's visible layer makes them drawn even on a hidden layer of their
// own. The drawing is left exactly as it was.
TEST_F(ZBuffer, PackageMembersOwnTheirCellsAndTheDrawingStaysUnchanged) {
  auto a = HorizontalSquare(doc_, 0, 0, 10, 20, 0);
  auto b = HorizontalSquare(doc_, 10, 0, 20, 20, 0);
  a[0].set_attr(9);  // a hidden layer
  std::vector<PrimitiveRecord> pkg(1);
  pkg[0].set_type(geometry::OBJ_PACKAGE);
  pkg[0].set_nrec(static_cast<std::uint16_t>(1 + a.size() + b.size()));
  pkg.insert(pkg.end(), a.begin(), a.end());
  pkg.insert(pkg.end(), b.begin(), b.end());
  const int at = Add(pkg);
  ASSERT_GE(at, 0);
  doc_.ShowLayer(9, 0, 0);
  ASSERT_TRUE(doc_.IsLayerHidden(9));
  doc_.CalcExtents(1);
  const std::vector<PrimitiveRecord> before(doc_.records(), doc_.records() + doc_.used_count());
  const auto stamp = doc_.records_stamp();

  view::ViewTransform v = PlanView();
  CZBufferRenderer z;
  z.view = &v;
  ASSERT_EQ(z.RenderForEngine(doc_), 1);
  EXPECT_EQ(MapAt(z, 3, 10), at + 1);
  EXPECT_EQ(MapAt(z, 13, 10), at + 1 + static_cast<int>(a.size()));
  EXPECT_EQ(doc_.records_stamp(), stamp);
  EXPECT_EQ(0, std::memcmp(before.data(), doc_.records(), before.size() * sizeof(PrimitiveRecord)));
}

// Faces that cannot be drawn are skipped without harm: a coordinate that
// is not finite, a face of no area, a record count running past the end.
TEST_F(ZBuffer, BadFacesAreSkipped) {
  auto nan_face = HorizontalSquare(doc_, 0, 0, 20, 20, 0);
  geometry::Set(&nan_face[2], geometry::fields::line3d::x1, std::nan(""));
  Add(nan_face);
  Add(Face(doc_, {{0, 0, 0}, {10, 10, 0}, {20, 20, 0}}));  // collinear: no normal
  auto runs_past = HorizontalSquare(doc_, 0, 0, 20, 20, 0);
  runs_past[0].set_nrec(400);
  const int last = Add(runs_past);
  doc_.CalcExtents(1);
  view::ViewTransform v = PlanView();
  CZBufferRenderer z;
  z.view = &v;
  ASSERT_EQ(z.RenderForEngine(doc_), 1);
  // Only the truncated face, read up to the end of the drawing, is drawn.
  int owned = 0;
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x <= 20; ++x) owned += MapAt(z, x, y) >= 0;
  EXPECT_EQ(owned, 20 * 20);
  EXPECT_EQ(MapAt(z, 5, 5), last);
}

TEST(ZBufferShade, BrightnessAndLevel) {
  struct Case {
    std::array<double, 3> n;
    double brightness;
    int level;
  } cases[] = {
      {{0, 0, 1}, 1.0, 63},                         // facing the light
      {{0, 0, -1}, 0.2 * 0.8333333333333334, 13},   // turned fully away: 1/6
      {{1, 0, 0}, 0.7 * 0.8333333333333334, 38},    // edge-on
      {{0, 0, 5}, 1.0, 63},                         // length does not count
  };
  CZBufferRenderer z;
  z.light = {0, 0, 1};
  for (const Case& c : cases) {
    EXPECT_NEAR(z.ShadeFace(c.n[0], c.n[1], c.n[2]), c.brightness, 1e-12);
    EXPECT_EQ(z.shade_level(), c.level);
  }
  z.light = {0, 0.6, 0.8};
  EXPECT_NEAR(z.ShadeFace(0, 0, 1), (1.8 * 0.5 + 0.2) * 0.8333333333333334, 1e-12);
  EXPECT_EQ(z.shade_level(), 38 - static_cast<int>(std::trunc(-25 * 0.8)));
}

TEST(ZBufferRasterTest, BayerRowAndTraceLine) {
  const int row0[8] = {0, 32, 8, 40, 2, 34, 10, 42};
  for (int y = 0; y < 8; ++y) EXPECT_EQ(BayerThreshold(0, y), row0[y]);
  EXPECT_EQ(BayerThreshold(7, 0), 63);
  EXPECT_EQ(BayerThreshold(15, 8), 63);
  std::vector<int> xs, ys;
  ZBufferRaster::TraceLine(0, 0, 4, 2, &xs, &ys);
  EXPECT_EQ(xs, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ys.front(), 0);
  EXPECT_LE(ys.back(), 2);
  ZBufferRaster::TraceLine(3, 3, 3, 3, &xs, &ys);
  EXPECT_TRUE(xs.empty());
}

// Spans whose ends cross after rounding fill nothing and do not ask to
// stop; faces edge-on fill nothing.
TEST(ZBufferRasterTest, DegenerateSpansAndFaces) {
  ZBufferRaster r;
  ASSERT_TRUE(r.Allocate(10, 10, true));
  int polls = 0;
  std::function<bool()> cancel = [&] {
    ++polls;
    return false;
  };
  CellPaint paint;
  paint.cancel = &cancel;
  paint.index = 4;
  EXPECT_TRUE(r.FillSpan(3, 2.6, 3.4, 0, 0, paint));
  EXPECT_EQ(polls, 0);
  EXPECT_TRUE(r.FillPolygon({{{1, 5, 0}, {8, 5, 0}, {4, 5, 0}, {1, 5, 0}}}, paint));
  for (int y = 0; y <= 10; ++y)
    for (int x = 0; x <= 10; ++x) ASSERT_EQ(r.FaceIndexRow(y)[x], -1);
  EXPECT_TRUE(r.FillSpan(3, 2.0, 6.0, 0, 0, paint));
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(r.FaceIndexRow(3)[2], 4);
  EXPECT_EQ(r.FaceIndexRow(3)[5], 4);
  EXPECT_EQ(r.FaceIndexRow(3)[6], -1);
}

// Sizes that do not fit are refused, not overrun.
TEST(ZBufferRasterTest, UnreasonableSizesAreRefused) {
  ZBufferRaster r;
  EXPECT_FALSE(r.Allocate(-1, 5, false));
  EXPECT_FALSE(r.Allocate(2000000, 2000000, false));
  EXPECT_EQ(r.DepthRow(0), nullptr);
  // A tall picture has no fixed row limit.
  ASSERT_TRUE(r.Allocate(3, 5000, true));
  CellPaint paint;
  paint.index = 1;
  EXPECT_TRUE(r.FillPolygon({{{0, 0, 0}, {3, 0, 0}, {3, 5000, 0}, {0, 5000, 0}, {0, 0, 0}}},
                            paint));
  EXPECT_EQ(r.FaceIndexRow(4999)[1], 1);
}

// On a true-colour canvas the faces come out shaded in their colour, lines
// unshaded: a line lying on a face shows over it, one below it does not.
TEST_F(ZBuffer, CanvasGetsShadedFacesAndVisibleLines) {
  doc_.current_attributes().color = 3;
  SetColour(3, 0x0000C8u);  // red 200
  doc_.current_attributes().color = 3;
  Add(HorizontalSquare(doc_, 0, 0, 20, 20, 0));
  doc_.current_attributes().color = 4;
  SetColour(4, 0x00FF00u);
  doc_.Add3DLine(2, 15, 0, 18, 15, 0);    // on the face: row 5
  doc_.Add3DLine(2, 10, -5, 18, 10, -5);  // below it: row 10
  view::ViewTransform v = PlanView();
  for (int prepass : {1, 0}) {
    SCOPED_TRACE(prepass);
    view::RecordingCanvas canvas({0, 0, 20, 20});
    canvas.raster = true;
    canvas.image.Allocate(20, 20);
    canvas.image.Fill(0x123456u);
    CZBufferRenderer z;
    z.view = &v;
    z.document = &doc_;
    z.prepass_on = prepass;
    z.light = {0, 0.6, 0.8};
    EXPECT_EQ(z.Render(canvas), RenderResult::kDrawn);
    const double b = (1.8 * 0.5 + 0.2) * 0.8333333333333334;
    const std::uint8_t* face = canvas.image.At(10, 12);
    EXPECT_EQ(face[0], static_cast<int>(200 * b));
    EXPECT_EQ(face[1], 0);
    EXPECT_EQ(canvas.image.At(10, 5)[1], 255);  // the line on the face
    EXPECT_EQ(canvas.image.At(10, 5)[0], 0);
    EXPECT_EQ(canvas.image.At(10, 10)[1], 0);   // the line below it
    EXPECT_EQ(canvas.image.At(10, 0)[0], 0x56);  // row 0 is not covered
  }
}

// Dithered output: a face at full light shows its colour in 63 of every 64
// cells; the one failing its threshold is black on a screen and white on
// paper. A printer gets square blocks of the printer cell size.
TEST_F(ZBuffer, DitherOnScreenAndPrinterBlocks) {
  SetColour(5, 0x0000FFu);
  doc_.current_attributes().color = 5;
  Add(HorizontalSquare(doc_, 0, 0, 20, 20, 0));
  for (bool printer : {false, true}) {
    SCOPED_TRACE(printer);
    view::ViewTransform v = PlanView();
    const int s = printer ? 3 : 1;
    view::RecordingCanvas canvas({0, 0, 21 * s, 21 * s});
    canvas.raster = true;
    canvas.printer = printer;
    canvas.image.Allocate(21 * s, 21 * s);
    canvas.image.Fill(0x777777u);
    CZBufferRenderer z;
    z.view = &v;
    z.document = &doc_;
    z.true_colour = 0;
    z.printer_cell_size = s;
    z.light = {0, 0, 1};
    ASSERT_EQ(z.Render(canvas), RenderResult::kDrawn);
    int red = 0, other = 0;
    for (int y = 8; y < 16; ++y)
      for (int x = 8; x < 16; ++x) {
        const std::uint8_t* p = canvas.image.At(x * s + s - 1, y * s + s - 1);
        if (p[0] == 255 && p[1] == 0) {
          ++red;
          continue;
        }
        ++other;
        if (printer) {
          // Paper takes true colour: every cell is the face's.
          ADD_FAILURE() << "printer cell not red at " << x << "," << y;
        } else {
          EXPECT_EQ(x % 8, 7);
          EXPECT_EQ(y % 8, 0);
          EXPECT_EQ(p[0] + p[1] + p[2], 0);
        }
      }
    EXPECT_EQ(red, printer ? 64 : 63);
    if (printer) {
      // Cell (2, 2) is the block of pixels 6..8.
      for (int k = 6; k <= 8; ++k) EXPECT_EQ(canvas.image.At(k, 8)[0], 255);
    }
  }
}

// A click stops the drawing: what was drawn stays, the rest is not drawn.
TEST_F(ZBuffer, CancelStopsAfterTheFirstSpan) {
  SetColour(6, 0x00FFFFu);
  doc_.current_attributes().color = 6;
  Add(HorizontalSquare(doc_, 0, 0, 20, 20, 0));
  view::ViewTransform v = PlanView();
  view::RecordingCanvas canvas({0, 0, 21, 21});
  canvas.raster = true;
  canvas.image.Allocate(21, 21);
  canvas.image.Fill(0);
  CZBufferRenderer z;
  z.view = &v;
  z.document = &doc_;
  int polls = 0;
  z.cancel = [&] { return ++polls == 1; };
  EXPECT_EQ(z.Render(canvas), RenderResult::kCancelled);
  EXPECT_EQ(polls, 1);
  int painted = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) painted += canvas.image.At(x, y)[0] != 0 || canvas.image.At(x, y)[1] != 0 || canvas.image.At(x, y)[2] != 0;
  EXPECT_EQ(painted, 20);  // one row
}

}  // namespace
}  // namespace display3d

namespace display3d {
namespace {

// A perspective view over a ground that runs on behind the eye: the part
// behind is cut at the near plane instead of being divided by a vanishing
// depth, so the ground reaches the bottom of the picture, the sky stays
// empty and the depth range stays that of what can be seen.
TEST_F(ZBuffer, PerspectiveGroundRunningBehindTheEye) {
  const int ground = Add(HorizontalSquare(doc_, -20000, -20000, 20000, 20000, 0));
  doc_.CalcExtents(1);
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 64, 48);
  v.m_nProjection = view::kPerspective;
  v.m_EyeX = 0; v.m_EyeY = -5000; v.m_EyeZ = 1500;
  v.m_TargetX = 0; v.m_TargetY = 0; v.m_TargetZ = 0;
  const view::Box3 box{-20000, -20000, 0, 20000, 20000, 0};
  v.SetupProjection(box);
  v.ZoomExtents3D(box);
  CZBufferRenderer z;
  z.view = &v;
  ASSERT_EQ(z.RenderForEngine(doc_), 1);
  EXPECT_TRUE(std::isfinite(v.m_DepthMin));
  EXPECT_GE(v.m_DepthMin, 1 - v.m_PerspA / view::kNearDepth);
  int bottom = 0, top = 0;
  for (int x = 0; x < 64; ++x) {
    bottom += MapAt(z, x, 47) == ground;
    top += MapAt(z, x, 0) == ground;
  }
  EXPECT_EQ(bottom, 64);
  EXPECT_EQ(top, 0);
  // Nearer rows of the ground are nearer in the buffer.
  EXPECT_LT(DepthAt(z, 32, 47), DepthAt(z, 32, 30));
}

// A drawing with no depth in the view gets the range 0 to 1 and is drawn.
TEST_F(ZBuffer, FlatDrawingGetsTheUnitRange) {
  const int face = Add(HorizontalSquare(doc_, 0, 0, 20, 20, 3));
  doc_.CalcExtents(1);
  view::ViewTransform v = PlanView();
  CZBufferRenderer z;
  z.view = &v;
  ASSERT_EQ(z.RenderForEngine(doc_), 1);
  EXPECT_EQ(v.m_DepthMin, 0);
  EXPECT_EQ(v.m_DepthMax, 1);
  EXPECT_EQ(MapAt(z, 10, 10), face);
  // depth -3: trunc((-3 - 0.5) x 32767 / 0.6) is below the range: clamped.
  EXPECT_EQ(DepthAt(z, 10, 10), -32767);
}

}  // namespace
}  // namespace display3d

namespace display3d {
namespace {

// Light space: z' is the distance along the light's way (away from it),
// whatever the light's direction; a light straight above maps (x, y, z)
// to (x, y, -z).
TEST(ZBufferShadow, LightFrameLooksAlongTheLight) {
  CZBufferRenderer z;
  z.light = {0, 0, 1};
  z.SetupLightFrame();
  const auto p = z.ToLightSpace(3, 4, 5);
  EXPECT_NEAR(p[0], 3, 1e-12);
  EXPECT_NEAR(p[1], 4, 1e-12);
  EXPECT_NEAR(p[2], -5, 1e-12);
  const std::array<double, 3> lights[] = {
      {-0.801784, -0.267262, 0.534522}, {0.6, 0, 0.8}, {0, -1, 0}, {0.48, 0.64, -0.6}};
  for (const auto& l : lights) {
    z.light = l;
    z.SetupLightFrame();
    const auto away = z.ToLightSpace(-l[0], -l[1], -l[2]);
    EXPECT_NEAR(away[0], 0, 1e-6);
    EXPECT_NEAR(away[1], 0, 1e-6);
    EXPECT_NEAR(away[2], 1, 1e-6);
  }
}

// A square floating over a ground, lit slantwise from +x: the ground is
// darkened by the shadow ratio where the square hides it from the light,
// never by a face of the same top-level primitive (both in one package),
// and not at all with shadows off.
TEST_F(ZBuffer, CastShadowOnTheGround) {
  SetColour(7, 0xC8C8C8u);
  doc_.current_attributes().color = 7;
  const auto ground = HorizontalSquare(doc_, 0, 0, 20, 20, 0);
  const auto roof = HorizontalSquare(doc_, 12, 8, 16, 12, 5);
  struct Case {
    const char* name;
    bool package;
    int shadows;
    bool shadowed;
  } cases[] = {
      {"separate", false, 1, true},
      {"one package", true, 1, false},
      {"shadows off", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    SetColour(7, 0xC8C8C8u);
    if (c.package) {
      std::vector<PrimitiveRecord> pkg(1);
      pkg[0].set_type(geometry::OBJ_PACKAGE);
      pkg[0].set_nrec(static_cast<std::uint16_t>(1 + ground.size() + roof.size()));
      pkg.insert(pkg.end(), ground.begin(), ground.end());
      pkg.insert(pkg.end(), roof.begin(), roof.end());
      Add(pkg);
    } else {
      Add(ground);
      Add(roof);
    }
    view::ViewTransform v = PlanView();
    view::RecordingCanvas canvas({0, 0, 21, 21});
    canvas.raster = true;
    canvas.image.Allocate(21, 21);
    canvas.image.Fill(0);
    CZBufferRenderer z;
    z.view = &v;
    z.document = &doc_;
    z.shadows_on = c.shadows;
    z.shadow_ratio = 0.5;
    z.light = {0.6, 0, 0.8};
    ASSERT_EQ(z.Render(canvas), RenderResult::kDrawn);
    // Brightness of an upward face: ((0.8 + 1) x 0.5 + 0.2) / 1.2.
    const int lit = static_cast<int>(200 * ((1.8 * 0.5 + 0.2) * 0.8333333333333334));
    // The shadow falls 5 x 0.6 / 0.8 = 3.75 to the west: x 8.25..12.25.
    EXPECT_EQ(canvas.image.At(10, 10)[0], c.shadowed ? lit / 2 : lit);
    EXPECT_EQ(canvas.image.At(4, 10)[0], lit);   // west of the shadow
    EXPECT_EQ(canvas.image.At(14, 10)[0], lit);  // the roof itself
    EXPECT_EQ(canvas.image.At(10, 4)[0], lit);   // north of it
  }
}

// Faces in one plane do not shadow each other, whatever the light.
TEST_F(ZBuffer, CoplanarFacesCastNoShadow) {
  SetColour(7, 0xC8C8C8u);
  doc_.current_attributes().color = 7;
  Add(HorizontalSquare(doc_, 0, 0, 20, 20, 0));
  Add(HorizontalSquare(doc_, 5, 5, 15, 15, 0));
  view::ViewTransform v = PlanView();
  view::RecordingCanvas canvas({0, 0, 21, 21});
  canvas.raster = true;
  canvas.image.Allocate(21, 21);
  CZBufferRenderer z;
  z.view = &v;
  z.document = &doc_;
  z.shadows_on = 1;
  z.prepass_on = 0;
  z.light = {0.6, 0, 0.8};
  ASSERT_EQ(z.Render(canvas), RenderResult::kDrawn);
  EXPECT_EQ(z.caster_count(), 2);
  const int lit = static_cast<int>(200 * ((1.8 * 0.5 + 0.2) * 0.8333333333333334));
  for (int x = 1; x < 19; ++x) EXPECT_EQ(canvas.image.At(x, 10)[0], lit) << x;
}

}  // namespace
}  // namespace display3d

namespace display3d {
namespace {

// A face with a hole over a ground: the hole shows the ground, the rest of
// the face is the face's own.
TEST_F(ZBuffer, FaceWithHoleShowsWhatIsBehindTheHole) {
  const int ground = Add(HorizontalSquare(doc_, 0, 0, 20, 20, 0));
  auto outer = HorizontalSquare(doc_, 2, 2, 18, 18, 4);
  auto hole = Face(doc_, {{8, 8, 4}, {8, 12, 4}, {12, 12, 4}, {12, 8, 4}});
  std::vector<PrimitiveRecord> face(1);
  face[0].set_type(geometry::OBJ_3DHOLE);
  face[0].set_nrec(static_cast<std::uint16_t>(1 + outer.size() + hole.size()));
  geometry::Set(face.data(), geometry::fields::hole3d::nHole, 1);
  face.insert(face.end(), outer.begin(), outer.end());
  face.insert(face.end(), hole.begin(), hole.end());
  const int holed = Add(face);
  doc_.CalcExtents(1);
  view::ViewTransform v = PlanView();
  CZBufferRenderer z;
  z.view = &v;
  ASSERT_EQ(z.RenderForEngine(doc_), 1);
  EXPECT_EQ(MapAt(z, 10, 10), ground);  // inside the hole
  EXPECT_EQ(MapAt(z, 4, 10), holed);
  EXPECT_EQ(MapAt(z, 15, 5), holed);
  EXPECT_EQ(MapAt(z, 1, 10), ground);   // outside the face
}

}  // namespace
}  // namespace display3d
