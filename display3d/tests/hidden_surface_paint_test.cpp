/*
 * Checks the painting side of hidden-surface display in stages: drawing primitives become
 * polygons, faces get a shade, rings are cut to the view, and a tree of polygons is painted from
 * far to near. The conversion tests go through a document and its records, while the painting
 * tests build polygons directly, so that a failure points to one stage. Painting goes to a
 * recording canvas, and the tests read back the names, brushes and pens of its calls instead of
 * comparing pixels. Colours therefore serve as labels: a face is recognised in the paint order by
 * its fill.
 */
#include "display3d/hidden_surface_paint.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "app/app_settings.h"
#include "display3d/hidden_surface_data.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "view/recording_canvas.h"
#include "view/view_transform.h"

namespace display3d {
namespace {

using geometry::PrimitiveRecord;
using Point = std::array<double, 3>;

// The records of a 3D polyline through the points (closed: a face).
std::vector<PrimitiveRecord> PolyRecords(const document::COrvaneDoc& doc,
                                         const std::vector<Point>& points, bool closed) {
  std::vector<double> xs, ys, zs;
  for (const Point& p : points) {
    xs.push_back(p[0]);
    ys.push_back(p[1]);
    zs.push_back(p[2]);
  }
  // A closed outline repeats its first point, so the four corners of a square go in as five
  // points.
  if (closed) {
    xs.push_back(xs.front());
    ys.push_back(ys.front());
    zs.push_back(zs.front());
  }
  // One record more than there are points is given as room; the count that Make3DPolyline returns
  // then trims the vector, so callers can take its size as the record count.
  std::vector<PrimitiveRecord> records(xs.size() + 1);
  const int n = doc.Make3DPolyline(records.data(), static_cast<int>(xs.size()), xs.data(),
                                   ys.data(), zs.data(), closed ? 1 : 0);
  records.resize(static_cast<std::size_t>(n));
  return records;
}

// A square face at height z, counter-clockwise seen from above (normal up)
// or, with `down`, clockwise.
std::vector<Point> Square(double x, double y, double size, double z, bool down = false) {
  std::vector<Point> p = {{x, y, z}, {x + size, y, z}, {x + size, y + size, z}, {x, y + size, z}};
  // Exchanging the second and fourth corners reverses the direction but keeps the starting corner:
  // (0,0), (10,0), (10,10), (0,10) becomes (0,0), (0,10), (10,10), (10,0), and the normal turns
  // from up to down.
  if (down) std::swap(p[1], p[3]);
  return p;
}

// Makes a face without a document. Its line colour is fixed at 0x0000FF, which the edge test
// relies on. The first vertex starts the outline and gets 1, the later ones 2, the value that
// marks a drawn edge leading to its vertex.
std::unique_ptr<CBspPolygon> Face(const std::vector<Point>& points, std::uint32_t fill,
                                  int layer = 0) {
  std::vector<BspVertex> v;
  for (const Point& p : points) v.push_back({static_cast<std::uint16_t>(v.empty() ? 1 : 2), 0, 0xFFFFFF, p[0], p[1], p[2]});
  auto polygon = std::make_unique<CBspPolygon>();
  // EXPECT and not ASSERT, because a fatal gtest assertion can stand only in a function that
  // returns void.
  EXPECT_EQ(polygon->SetPolygon(static_cast<int>(v.size()), v.data(), layer, fill, 0x0000FF, 0, 0), 1);
  return polygon;
}

// A view from above (depth = -z) on the window (-10, -10)-(30, 30).
view::ViewTransform TopView() {
  // The window is 40 units wide on a screen of 400 pixels, so one unit is 10 pixels. The squares
  // used below lie wholly inside it and are not clipped.
  view::ViewTransform t;
  t.m_nProjection = view::kPlanCamera;
  t.SetScreenRect(0, 0, 400, 400);
  t.SetWorldWindow(-10, -10, 30, 30, 0);
  return t;
}

// Lists the fills in the order they were painted. The mask drops the top byte, which can carry a
// palette mark, so the results compare with plain RGB values.
std::vector<std::uint32_t> FillOrder(const view::RecordingCanvas& canvas) {
  std::vector<std::uint32_t> fills;
  for (const auto& call : canvas.calls)
    if (call.name == "Polygon") fills.push_back(call.brush.color & 0xFFFFFF);
  return fills;
}

// ---------------------------------------------------------------------------
// Primitives into polygons.

class PrimitivePolygonsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(), 1); }
  // The polygons of one primitive in both passes.
  void Convert(const PrimitiveRecord* r, int count) {
    // Fresh lists for each call: a test converts several primitives in turn, and leftovers would
    // make the later checks pass or fail wrongly.
    faces = CBspPolygonList();
    lines = CBspPolygonList();
    // Both passes share one context, so its count runs on from the faces to the lines and must
    // equal the two lists together.
    BspBuildContext context;
    AddBspPolygons(doc, r, count, faces, 0, context);
    AddBspPolygons(doc, r, count, lines, 1, context);
    EXPECT_EQ(context.polygon_count, faces.size() + lines.size());
  }
  void ConvertRecord(int index) { Convert(doc.records() + index, doc.records()[index].nrec()); }

  document::COrvaneDoc doc;
  CBspPolygonList faces, lines;
};

TEST_F(PrimitivePolygonsTest, TwoDimensionalPrimitivesThroughTheirThreeDimensionalForm) {
  struct Case {
    const char* what;
    int index;
    bool some_faces, some_lines;
  };
  // The table keeps indexes, and ConvertRecord looks each record up only when it is needed, so no
  // record pointer is held while more primitives are added.
  const Case cases[] = {
      {"flat line: a 3D line", doc.AddLine(0, 0, 10, 0, 0, 0), false, true},
      {"line with a height: a wall face", doc.AddLine(0, 0, 10, 0, 0, 5), true, false},
      {"circle with a height: faces", doc.AddCircle(0, 0, 5, 0, 3), true, false},
      {"arc: 3D lines", doc.AddArc(0, 0, 5, 0, 90, 0, 0), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GE(c.index, 0);
    ConvertRecord(c.index);
    // Only whether a pass gave something is compared, not how many polygons: the number of pieces
    // for a circle or an arc is left open.
    EXPECT_EQ(!faces.empty(), c.some_faces);
    EXPECT_EQ(!lines.empty(), c.some_lines);
  }
  // Nothing for a text.
  ConvertRecord(doc.AddText("A", 0, 0, 3));
  EXPECT_TRUE(faces.empty() && lines.empty());
}

TEST_F(PrimitivePolygonsTest, FaceWithAHoleBecomesTrianglesAroundTheHole) {
  std::vector<PrimitiveRecord> outer = PolyRecords(doc, Square(0, 0, 20, 1), true);
  // The hole runs clockwise, against the outer loop. The normals checked below must point up all
  // the same.
  std::vector<PrimitiveRecord> hole = PolyRecords(doc, Square(8, 8, 4, 1, true), true);
  std::vector<PrimitiveRecord> face(1);
  face[0].set_type(geometry::OBJ_3DHOLE);
  // The count covers the head record and both loops, which are appended further down. It must
  // match the final size, as Convert passes that size along with the records.
  face[0].set_nrec(static_cast<std::uint16_t>(1 + outer.size() + hole.size()));
  // The layer is set on the head record alone, so finding 7 on the triangles shows that they take
  // it from there and not from the loops.
  face[0].set_attr(7);
  geometry::Set(face.data(), geometry::fields::hole3d::nHole, 1);
  face.insert(face.end(), outer.begin(), outer.end());
  face.insert(face.end(), hole.begin(), hole.end());
  Convert(face.data(), static_cast<int>(face.size()));
  EXPECT_TRUE(lines.empty());
  // Cutting a polygon with holes into triangles on its own corners takes corners + 2 x holes - 2
  // of them: here 8 + 2 - 2 = 8.
  ASSERT_GE(faces.size(), 8);
  double area = 0;
  for (int i = 0; i < faces.size(); ++i) {
    EXPECT_EQ(faces.at(i)->layer(), 7);
    EXPECT_NEAR(faces.at(i)->normal()[2], 1, 1e-9);
    area += faces.at(i)->size();
  }
  // 400 less 16 leaves 384. Overlapping triangles or one laid over the hole would raise the sum, a
  // gap would lower it.
  EXPECT_NEAR(area, 20 * 20 - 4 * 4, 1e-6);
  // Edge lines run only along the outer boundary and the hole's: the
  // diagonals between the triangles are not drawn.
  double drawn = 0;
  for (int i = 0; i < faces.size(); ++i)
    for (int k = 1; k < faces.at(i)->count(); ++k) {
      // An edge's flag is kept at the vertex where the edge ends, so b decides whether the stretch
      // from a to b counts. The boundaries give 80 + 16 = 96; a diagonal wrongly flagged 2 would
      // add its length.
      const BspVertex& a = faces.at(i)->vertex(k - 1);
      const BspVertex& b = faces.at(i)->vertex(k);
      if (b.edge == 2) drawn += std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    }
  EXPECT_NEAR(drawn, 4 * 20 + 4 * 4, 1e-6);
}

TEST_F(PrimitivePolygonsTest, ColoursLayersAndPackages) {
  std::vector<PrimitiveRecord> own_rgb = PolyRecords(doc, Square(0, 0, 10, 0), true);
  own_rgb[0].set_color(1);
  // With this value the fill comes from the record's own fillrgb, as the check on 0x123456 shows,
  // and not from colour 1 set above.
  geometry::Set(own_rgb.data(), geometry::fields::poly3d::fillcolor, 253);
  geometry::Set(own_rgb.data(), geometry::fields::polyline::fillrgb, 0x123456u);
  Convert(own_rgb.data(), static_cast<int>(own_rgb.size()));
  ASSERT_EQ(faces.size(), 1);
  EXPECT_EQ(faces.at(0)->fill_colour(), MakePaletteColor(0x123456));
  EXPECT_EQ(faces.at(0)->line_colour() >> 24, 2u);  // palette-relative

  // Members of a package are on the package's layer; curve control
  // polygons and open polylines give no face.
  std::vector<PrimitiveRecord> open = PolyRecords(doc, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, false);
  // A layer of its own, so that the 9 expected on the line below can only come from the package.
  open[0].set_attr(3);
  std::vector<PrimitiveRecord> package(1);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_attr(9);
  package.insert(package.end(), own_rgb.begin(), own_rgb.end());
  package.insert(package.end(), open.begin(), open.end());
  package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
  Convert(package.data(), static_cast<int>(package.size()));
  ASSERT_EQ(faces.size(), 1);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(faces.at(0)->layer(), 9);
  EXPECT_EQ(lines.at(0)->layer(), 9);
  EXPECT_FALSE(lines.at(0)->closed());
  // The three points as given: an open polyline gets no closing vertex.
  EXPECT_EQ(lines.at(0)->count(), 3);
}

// ---------------------------------------------------------------------------
// Shading.

TEST(HiddenSurfaceShading, IntensityFollowsTheLight) {
  const std::array<double, 3> light{-0.102955241, -0.384234192, 0.91747714};
  // Twice the light's length, to show that the normal need not be a unit vector.
  const double towards[3] = {2 * light[0], 2 * light[1], 2 * light[2]};
  const double away[3] = {-light[0], -light[1], -light[2]};
  const double zero[3] = {0, 0, 0};
  EXPECT_NEAR(FaceIntensity(towards, light), 1.0, 1e-8);  // the light is unit to 9 digits
  // A face turned away keeps about 0.167 of its brightness, so it does not go black.
  EXPECT_NEAR(FaceIntensity(away, light), 0.2 * 0.8333333333333334, 1e-8);
  // A normal of no length has no direction; it must give exactly 0 and not a NaN from dividing by
  // its length.
  EXPECT_EQ(FaceIntensity(zero, light), 0);
  // Channels are cut off, not rounded: 127.5 becomes 127 and 1.5 becomes 1.
  EXPECT_EQ(ShadeColour(Rgb(255, 100, 3), 0.5), Rgb(127, 50, 1));
  EXPECT_EQ(ShadeColour(Rgb(255, 255, 255), 1.0), Rgb(255, 255, 255));

  AppSettings s;
  // With the default settings edges are off. The two changes below each move one flag: edges come
  // in, colours go out.
  EXPECT_EQ(HiddenSurfacePaintFlags(s), kPaintShading | kPaintColours | kPaintHideBack);
  s.bBspEdgeLine = 1;
  s.bHSColor = 0;
  EXPECT_EQ(HiddenSurfacePaintFlags(s), kPaintShading | kPaintHideBack | kPaintEdges);
}

// ---------------------------------------------------------------------------
// Clipping.

TEST(HiddenSurfaceClip, FacesAreCutToTheWindow) {
  const view::ViewTransform t = TopView();
  // Puts each corner at depth 0 with its edge drawn (2), so an edge flagged 1 in a result was made
  // by the clipping.
  auto ring = [](std::vector<std::array<double, 2>> uv) {
    std::vector<ViewVertex> r;
    for (auto& p : uv) r.push_back({p[0], p[1], 0, 2});
    return r;
  };
  // Wholly left of the window: gone at the first pass.
  EXPECT_TRUE(ClipFaceToView(ring({{-50, 0}, {-40, 0}, {-40, 10}}), t).empty());
  // Half out on the left: every vertex within, the cut edge not drawn.
  const std::vector<ViewVertex> cut = ClipFaceToView(ring({{-20, 0}, {0, 0}, {0, 10}, {-20, 10}}), t);
  // The left side moves from -20 to the window's -10, giving (-10,0), (0,0), (0,10), (-10,10). The
  // side along -10 is the cut, and it alone must be flagged 1, or a frame line would show at the
  // window border.
  ASSERT_EQ(cut.size(), 4u);
  int hidden_edges = 0;
  for (const ViewVertex& v : cut) {
    EXPECT_GE(v.u, t.m_WinXMin - 1e-9);
    hidden_edges += v.edge == 1;
  }
  EXPECT_EQ(hidden_edges, 1);
  // Not a number: nothing.
  EXPECT_TRUE(ClipFaceToView(ring({{NAN, 0}, {0, 0}, {0, 10}}), t).empty());
}

TEST(HiddenSurfaceClip, PerspectiveFacesAreCutAtTheNearPlane) {
  view::ViewTransform t = TopView();
  t.m_nProjection = view::kPerspective;
  t.m_WinXMin = t.m_WinYMin = -1;
  t.m_WinXMax = t.m_WinYMax = 1;
  t.m_Proj3DScaleA = 1;
  // A face on the floor running from far in front of the eye to behind it.
  const std::vector<ViewVertex> ring = {
      {-0.5, -1, -5, 2}, {0.5, -1, -5, 2}, {0.5, -1, 50, 2}, {-0.5, -1, 50, 2}};
  // The cut at the near plane has to come before the perspective divide, since a point at or
  // behind the eye has no usable image. The ring comes back undivided, and the loop below divides
  // it.
  const std::vector<ViewVertex> cut = ClipFaceToView(ring, t);
  ASSERT_GE(cut.size(), 3u);
  // By value, because PerspectiveDivide works in place; the depth is checked before it is handed
  // over.
  for (ViewVertex v : cut) {
    EXPECT_GE(v.depth, view::kNearDepth - 1e-12);
    t.PerspectiveDivide(&v.u, &v.v, &v.depth);
    EXPECT_LE(std::fabs(v.u), 1 + 1e-9);  // within the window after the divide
    EXPECT_LE(std::fabs(v.v), 1 + 1e-9);
  }
  // Wholly behind the eye: nothing.
  const std::vector<ViewVertex> behind = {{0, 0, -5, 2}, {1, 0, -5, 2}, {1, 1, -6, 2}};
  EXPECT_TRUE(ClipFaceToView(behind, t).empty());
}

// ---------------------------------------------------------------------------
// Painting the tree.

class HiddenSurfacePaintTest : public ::testing::Test {
 protected:
  // The list ends with this function while the tree is used afterwards, so the tree must keep the
  // polygons alive itself.
  BspTree Build(std::vector<std::unique_ptr<CBspPolygon>> polygons) {
    CBspPolygonList list;
    for (auto& p : polygons) list.Add(std::move(p));
    return BuildBspTree(list);
  }
  bool Paint(const BspTreeNode* root, int flags, std::function<bool(int)> hidden = nullptr,
             std::function<bool()> cancel = nullptr) {
    // Each painting starts with an empty record, so the checks see the last call to Paint alone.
    canvas.calls.clear();
    return DrawHiddenSurface(root, view, canvas, flags, hidden, cancel);
  }
  view::ViewTransform view = TopView();
  view::RecordingCanvas canvas{{0, 0, 400, 400}};
};

TEST_F(HiddenSurfacePaintTest, FarFacesArePaintedFirstWhateverTheBuildOrder) {
  const std::uint32_t low = 0x0000FF, high = 0xFF0000, mid = 0x00FF00;
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order);
    std::vector<std::unique_ptr<CBspPolygon>> faces;
    // The first round adds heights 0, 2, 5 and the second 5, 2, 0. The colour goes with the
    // height, not with the position in the list, so both rounds expect the same order of fills.
    faces.push_back(Face(Square(0, 0, 10, order == 0 ? 0 : 5), order == 0 ? low : high));
    faces.push_back(Face(Square(2, 2, 10, 2), mid));
    faces.push_back(Face(Square(4, 4, 10, order == 0 ? 5 : 0), order == 0 ? high : low));
    const BspTree tree = Build(std::move(faces));
    EXPECT_TRUE(Paint(tree.get(), kPaintColours));
    EXPECT_EQ(FillOrder(canvas), (std::vector<std::uint32_t>{low, mid, high}));
  }
  // Seen from the south (depth = y), the far face is the one at larger y.
  view.m_nProjection = view::kSouth;
  view.SetWorldWindow(-10, -10, 30, 30, 0);
  std::vector<std::unique_ptr<CBspPolygon>> walls;
  // The nearer wall is added first, so painting in the order of adding would give low before high
  // and fail.
  walls.push_back(Face({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, low));
  walls.push_back(Face({{0, 5, 0}, {10, 5, 0}, {10, 5, 10}, {0, 5, 10}}, high));
  const BspTree tree = Build(std::move(walls));
  Paint(tree.get(), kPaintColours);
  EXPECT_EQ(FillOrder(canvas), (std::vector<std::uint32_t>{high, low}));
}

TEST_F(HiddenSurfacePaintTest, BackFacesColoursAndEdges) {
  std::vector<std::unique_ptr<CBspPolygon>> faces;
  faces.push_back(Face(Square(0, 0, 10, 0, /*down=*/true), 0x808080));
  const BspTree tree = Build(std::move(faces));
  // Hidden from behind with "bHSBackface"; otherwise lit as its other side.
  Paint(tree.get(), kPaintColours | kPaintHideBack | kPaintShading);
  EXPECT_TRUE(FillOrder(canvas).empty());
  Paint(tree.get(), kPaintColours | kPaintShading);
  const double up[3] = {0, 0, 1};
  // The face's normal points down, yet the shade expected is that of the up normal: a back face
  // that is shown is lit as if turned to the viewer.
  const std::uint32_t lit = ShadeColour(0x808080, FaceIntensity(up, view.m_LightDir));
  EXPECT_EQ(FillOrder(canvas), (std::vector<std::uint32_t>{lit}));
  // Without colours: white, shaded to a grey; unshaded: white.
  Paint(tree.get(), kPaintShading);
  EXPECT_EQ(FillOrder(canvas), (std::vector<std::uint32_t>{ShadeColour(0xFFFFFF, FaceIntensity(up, view.m_LightDir))}));
  Paint(tree.get(), 0);
  EXPECT_EQ(FillOrder(canvas), (std::vector<std::uint32_t>{0xFFFFFF}));
  // Without the edge flag the fill has no outline, so neighbouring triangles of one face show no
  // seams.
  EXPECT_EQ(canvas.calls.front().pen.style, view::kPenNull);
  // Edges: four, in the line colour, over the fill.
  Paint(tree.get(), kPaintColours | kPaintEdges);
  int lines = 0;
  for (const auto& c : canvas.calls)
    if (c.name == "LineTo") {
      ++lines;
      EXPECT_EQ(c.pen.color & 0xFFFFFF, 0x0000FFu);
    }
  EXPECT_EQ(lines, 4);
  // The fill has to come first, or it would cover the inner half of the edge lines.
  EXPECT_EQ(canvas.calls.front().name, "Polygon");
}

TEST_F(HiddenSurfacePaintTest, OpenPolylinesHiddenLayersAndCancel) {
  std::vector<std::unique_ptr<CBspPolygon>> items;
  items.push_back(Face(Square(0, 0, 10, 0), 0x111111, 1));
  items.push_back(Face(Square(0, 0, 10, 3), 0x222222, 2));
  // Three vertices make two segments. At height 5 the polyline lies above both faces, which share
  // one outline at heights 0 and 3.
  const BspVertex line[3] = {{1, 0, 0, 0, 0, 5}, {2, 0, 0, 10, 0, 5}, {2, 0, 0, 10, 10, 5}};
  auto polyline = std::make_unique<CBspPolygon>();
  ASSERT_EQ(polyline->SetPolyline(3, line, 3, 0x00FF00), 1);
  items.push_back(std::move(polyline));
  const BspTree tree = Build(std::move(items));

  EXPECT_TRUE(Paint(tree.get(), kPaintColours));
  EXPECT_EQ(FillOrder(canvas), (std::vector<std::uint32_t>{0x111111, 0x222222}));
  int segments = 0;
  for (const auto& c : canvas.calls) segments += c.name == "LineTo";
  EXPECT_EQ(segments, 2);  // never filled

  // A hidden layer is left out.
  Paint(tree.get(), kPaintColours, [](int layer) { return layer == 1; });
  // The callback answers true for a layer to leave out; the face on layer 2 is still painted.
  EXPECT_EQ(FillOrder(canvas), (std::vector<std::uint32_t>{0x222222}));

  // A stop after the first polygon keeps what was painted.
  int asked = 0;
  // The callback says stop the first time it is asked. As one face is painted by then, the
  // question comes after a polygon and not before it, and the false result reports the stop.
  EXPECT_FALSE(Paint(tree.get(), kPaintColours, nullptr, [&asked] { return ++asked >= 1; }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FillOrder(canvas), (std::vector<std::uint32_t>{0x111111}));

  // No tree: nothing.
  EXPECT_TRUE(Paint(nullptr, kPaintColours));
  // An empty tree counts as finished, not as stopped, so the result is true although nothing was
  // drawn.
  EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
}  // namespace display3d
