#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/attribute_tables.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "render/engine/render_engine.h"
#include "render/engine/render_expansion.h"
#include "render/engine/tests/scene_fixtures.h"

namespace render::engine {
namespace {

using geometry::PrimitiveRecord;
using namespace scene_fixtures;

class SceneBuildTest : public SceneTest {
 protected:
  SceneBuildTest() { engine.eye = {0, 0, 100}; }
  // Whether the face is in any cell.
  bool InGrid(int face) const {
    return std::any_of(engine.cells.begin(), engine.cells.end(), [&](const auto& list) {
      return std::find(list.begin(), list.end(), face) != list.end();
    });
  }
  // A package of layer 1 holding the member's records.
  static std::vector<PrimitiveRecord> Package(const std::vector<PrimitiveRecord>& member) {
    std::vector<PrimitiveRecord> package(1);
    package[0].set_type(geometry::OBJ_PACKAGE);
    package[0].set_attr(1);
    package.insert(package.end(), member.begin(), member.end());
    package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
    return package;
  }
  void HideLayer(int layer) {
    doc.layer_table()[layer].bytes[document::layer_entry::kFlags] |=
        document::layer_entry::kHidden;
  }
};

const std::vector<Point> kSquare = {{1, 1, 5}, {9, 1, 5}, {9, 9, 5}, {1, 9, 5}};

TEST_F(SceneBuildTest, FacesWithTooFewRecordsOrNoFlagAreNotConverted) {
  const int good = Add(Contour(kSquare));
  const int three = Add(Contour({{1, 1, 2}, {9, 1, 2}}));  // 3 records
  auto unflagged_records = Contour(kSquare);
  unflagged_records[0].bytes[17] = 0;
  const int unflagged = Add(unflagged_records);
  auto five = HoleFace(kSquare, {{4, 4, 5}, {6, 4, 5}, {6, 6, 5}});
  five.resize(5);
  five[0].set_nrec(5);
  const int hole5 = Add(five);
  ASSERT_EQ(engine.BuildScene(), 1);
  EXPECT_TRUE(InGrid(good));
  EXPECT_FALSE(InGrid(three));
  EXPECT_FALSE(InGrid(unflagged));
  EXPECT_FALSE(InGrid(hole5));
  EXPECT_EQ(engine.HeadOf(three).records, 0) << "no tables for a face not converted";
  EXPECT_EQ(engine.FaceSphere(three).w, 0);
}

TEST_F(SceneBuildTest, PlaneFrameAndProjectedVertices) {
  const int k = Add(Contour(kSquare));
  ASSERT_EQ(engine.BuildScene(), 1);
  const CRtPlane sphere = engine.FaceSphere(k);
  EXPECT_EQ(sphere.x, 5);
  EXPECT_EQ(sphere.z, 5);
  EXPECT_NEAR(sphere.w, std::sqrt(128.0) / 2, 1e-12);
  const CRtPlane plane = engine.FacePlane(k);
  EXPECT_NEAR(std::fabs(plane.z), 1, 1e-12);
  EXPECT_NEAR(plane.z * 5 + plane.w, 0, 1e-12);
  EXPECT_EQ(engine.FaceNormal(k), CRtVector(plane.x, plane.y, plane.z));
  EXPECT_EQ(engine.FacePlaneOffset(k), plane.w);
  EXPECT_EQ(engine.FaceOrigin(k), CRtVector(1, 1, 5));
  const RenderEngine::FaceHead head = engine.HeadOf(k);
  EXPECT_EQ(head.records, 5);
  EXPECT_FALSE(head.holes);
  EXPECT_FALSE(head.turned);
  EXPECT_EQ(engine.FacePackage(k), -1) << "outside any package";
  EXPECT_EQ(engine.projected[k], CRtVector(1, 0, 0));
  // The third vertex (9, 9) is 8 along U and 8 along W (± by the normal).
  EXPECT_NEAR(engine.projected[k + 3].x, 8, 1e-12);
  EXPECT_NEAR(std::fabs(engine.projected[k + 3].z), 8, 1e-12);
}

TEST_F(SceneBuildTest, BackFacesByDrawBack) {
  // Counter-clockwise seen from above: its normal points up, to the eye;
  // the reversed square turns its back.
  std::vector<Point> reversed(kSquare.rbegin(), kSquare.rend());
  for (int draw_back : {0, 1}) {
    document::COrvaneDoc fresh;
    ASSERT_EQ(fresh.InitDrawingData(1000), 1);
    engine.document = &fresh;
    double* e = fresh.extents();
    e[0] = e[1] = e[2] = 0;
    e[3] = e[4] = e[5] = 10;
    const auto front_records = Contour(kSquare);
    const auto back_records = Contour(reversed);
    const int front = fresh.AddPrimitive(5, front_records.data());
    const int back = fresh.AddPrimitive(5, back_records.data());
    engine.draw_back = draw_back;
    ASSERT_EQ(engine.BuildScene(), 1);
    const int facing_away = engine.FaceNormal(front).z > 0 ? back : front;
    // Whichever way the normals run, one of the two faces turns its back.
    const int facing = facing_away == back ? front : back;
    EXPECT_TRUE(InGrid(facing));
    EXPECT_EQ(InGrid(facing_away), draw_back == 1) << draw_back;
    if (draw_back == 1) {
      // Stored normals point to the eye.
      EXPECT_GT(engine.FaceNormal(facing_away).z, 0);
      EXPECT_GT(engine.FaceNormal(facing).z, 0);
    }
    // Only the face drawn from behind was turned round.
    EXPECT_EQ(engine.HeadOf(facing_away).turned, draw_back == 1) << draw_back;
    EXPECT_FALSE(engine.HeadOf(facing).turned) << draw_back;
  }
}

TEST_F(SceneBuildTest, HiddenLayersAndPackages) {
  HideLayer(3);
  const int outside = Add(Contour(kSquare, 3));
  // A package on a visible layer holding a face on the hidden layer.
  auto member = Contour({{1, 1, 7}, {9, 1, 7}, {9, 9, 7}, {1, 9, 7}}, 3);
  std::vector<PrimitiveRecord> package(1);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package.insert(package.end(), member.begin(), member.end());
  package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
  const int p = Add(package);
  ASSERT_EQ(engine.BuildScene(), 1);
  EXPECT_FALSE(InGrid(outside));
  EXPECT_TRUE(InGrid(p + 1));
  EXPECT_EQ(engine.FacePackage(p + 1), p) << "the face knows its package";
  EXPECT_EQ(engine.PackageFrameFace(p), p + 1) << "the package's mapping frame";
  EXPECT_EQ(engine.projected[p], CRtVector(5, 5, 7));
}

// A face keeps its package as its distance from the package's head, which
// a package's 16-bit record count bounds: the faces at the far end of the
// largest package still name it, with their other head values intact.
TEST_F(SceneBuildTest, FacesFarIntoALargePackageKnowTheirPackage) {
  std::vector<PrimitiveRecord> package(1);
  package[0].set_type(geometry::OBJ_PACKAGE);
  for (int i = 0; package.size() + 4 <= 0xFFFF; ++i) {
    const double x = 1 + (i % 80) * 0.1, y = 1 + (i / 80) * 0.04;
    auto face = Contour({{x, y, 5}, {x + 0.08, y, 5}, {x, y + 0.03, 5}});
    face[0].set_color(static_cast<std::uint8_t>(i % 251));
    package.insert(package.end(), face.begin(), face.end());
  }
  package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
  const int p = Add(package);
  ASSERT_EQ(engine.BuildScene(), 1);
  const int last = p + static_cast<int>(package.size()) - 4;
  ASSERT_GT(last - p, 0x8000);
  for (const int face : {p + 1, p + 0x7FFD, p + 0x8001, last}) {
    EXPECT_EQ(engine.FacePackage(face), p) << face - p;
    const RenderEngine::FaceHead head = engine.HeadOf(face);
    EXPECT_EQ(head.records, 4) << face - p;
    EXPECT_EQ(head.color, ((face - p - 1) / 4) % 251) << face - p;
    EXPECT_FALSE(head.holes) << face - p;
  }
  EXPECT_EQ(engine.PackageFrameFace(p), p + 1);
}

TEST_F(SceneBuildTest, ExpandedCopyKeepsPackagesForTheScene) {
  HideLayer(3);
  Add(Package(Contour({{1, 1, 7}, {9, 1, 7}, {9, 9, 7}, {1, 9, 7}}, 3)));
  const int loose = Add(Contour(kSquare, 3));  // hidden, in no package
  ASSERT_TRUE(engine.UseDrawingCopy());
  const document::COrvaneDoc& copy = *engine.document;
  ASSERT_NE(&copy, &doc);
  ASSERT_EQ(copy.records()[0].type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(copy.records()[1].layer(), 3);
  EXPECT_EQ(copy.used_count(), 6) << "the hidden loose face is not copied";
  ASSERT_EQ(engine.BuildScene(), 1);
  EXPECT_TRUE(InGrid(1));
  EXPECT_EQ(engine.PackageFrameFace(0), 1) << "the package's mapping frame";
  EXPECT_TRUE(engine.copied_records_released()) << "the build spent the copy's records";
  EXPECT_FALSE(doc.IsReferenceExpansionActive());
  EXPECT_EQ(doc.used_count(), loose + 5);
  engine.DropDrawingCopy();
  EXPECT_EQ(engine.document, &doc);
}

// The scene's tables built on the rendering's own copy, `scene_table` laid
// over the copy's records as the build walks past them, hold every bit that
// tables built in the heap from the same records hold: a long face first and
// a longer one soon after (their entries would cover records of their own
// not yet read), a face with a hole, a package and its member, faces left
// out, a face turned round. With extents that hold every face the copy's records are spent by the
// build; with stale ones the grid grows, its faces entered anew from their
// records, and the tables stay in the heap.
TEST_F(SceneBuildTest, TablesLaidOverTheCopysRecordsHoldWhatHeapTablesHold) {
  auto ring = [](int count, double radius, double z) {
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
      const double a = 2 * 3.141592653589793 * i / count;
      points.push_back({5 + radius * std::cos(a), 5 + radius * std::sin(a), z});
    }
    return Contour(points);
  };
  Add(ring(40, 4, 3.25));
  Add(Contour({{1, 1, 2}, {9, 1, 2}}));  // too few records
  Add(ring(200, 3.5, 6.5));
  Add(HoleFace(kSquare, {{4, 4, 5}, {6, 4, 5}, {6, 6, 5}}));
  Add(Package(Contour({{1, 1, 7}, {9, 1, 7.5}, {9, 9, 8}, {1, 9, 7.5}})));
  Add(Contour({{2, 2, 8}, {8, 2, 8.5}, {8, 8, 9}}));
  const int turned = Add(Contour({{2, 2, 9}, {8, 8, 9.5}, {8, 2, 9}}));  // its back to the eye
  struct Case {
    const char* name;
    Point lo, hi;
    bool in_place;
  };
  const Case cases[] = {{"extents hold every face", {0, 0, 0}, {10, 10, 10}, true},
                        {"stale extents", {0, 0, 0}, {2, 2, 2}, false}};
  for (const Case& c : cases) {
    SetExtents(c.lo, c.hi);
    auto prepared = [&](RenderEngine* e) {
      e->document = &doc;
      e->list_x = e->list_y = e->list_z = 4;
      e->eye = engine.eye;
    };
    RenderEngine heap, placed;
    prepared(&heap);
    prepared(&placed);
    ASSERT_EQ(heap.BuildScene(), 1) << c.name;
    ASSERT_TRUE(placed.UseDrawingCopy());
    ASSERT_EQ(placed.document->used_count(), doc.used_count());
    const void* block = placed.document->records();
    ASSERT_EQ(placed.BuildScene(), 1) << c.name;
    EXPECT_EQ(placed.copied_records_released(), c.in_place) << c.name;
    EXPECT_EQ(placed.scene_table.data() == block, c.in_place) << c.name;
    EXPECT_EQ(placed.document->used_count(), c.in_place ? 0 : doc.used_count()) << c.name;
    ASSERT_EQ(placed.scene_table.size(), heap.scene_table.size()) << c.name;
    for (std::size_t i = 0; i < heap.scene_table.size(); ++i)
      EXPECT_EQ(std::memcmp(&placed.scene_table[i], &heap.scene_table[i], sizeof(SceneEntry)), 0)
          << c.name << ", record " << i;
    EXPECT_EQ(placed.cells, heap.cells) << c.name;
    EXPECT_EQ(placed.entered_faces, heap.entered_faces) << c.name;
    EXPECT_EQ(placed.hole_contours, heap.hole_contours) << c.name;
    EXPECT_EQ(std::count(heap.entered_faces.begin(), heap.entered_faces.end(), true), 6)
        << c.name;
    EXPECT_TRUE(heap.HeadOf(turned).turned) << c.name;
  }
}

// A scene freed gives its tables back: a window keeps its engine between
// renderings.
TEST_F(SceneBuildTest, AFreedSceneGivesItsTablesBack) {
  Add(Contour(kSquare));
  ASSERT_EQ(engine.BuildScene(), 1);
  engine.FreeScene();
  EXPECT_EQ(engine.scene_table.capacity(), 0u);
  EXPECT_EQ(engine.cells.capacity(), 0u);
  EXPECT_EQ(engine.cell_occupied.capacity(), 0u);
  EXPECT_EQ(engine.entered_faces.capacity(), 0u);
  EXPECT_EQ(engine.x_bounds.capacity(), 0u);
}

TEST_F(SceneBuildTest, FacesAndLightsBeyondTheExtentsWidenTheGrid) {
  SetExtents({0, 0, 0}, {2, 2, 2});  // stale: the face lies far outside
  const int face = Add(Contour({{1, 1, 50}, {9, 1, 50}, {9, 9, 50}, {1, 9, 50}}));
  document::RenderTables& tables = doc.reference_expansion().tables;
  auto slot = RecordFromBytes<LightRecord>(tables.light(7));
  slot.Kind = 2;
  RecordToBytes(slot, tables.light(7));
  std::vector<PrimitiveRecord> light(3);
  light[0].set_type(geometry::OBJ_LIGHT);
  light[0].set_nrec(3);
  light[0].Set<std::uint16_t>(20, 7);
  light[1] = Edge({-40, 0, 0}, {0, 0, 0});
  Add(light);
  ASSERT_EQ(engine.BuildScene(), 1);
  EXPECT_TRUE(InGrid(face));
  EXPECT_LE(engine.grid_min.x, -40);
  EXPECT_GE(engine.grid_max.z, 50);
  ASSERT_EQ(engine.lights.size(), 1u);
  EXPECT_EQ(engine.lights[0].cell_x, 0);

  // A light numbered 200 is not taken: the automatic light stands in.
  light[0].Set<std::uint16_t>(20, 200);
  slot = RecordFromBytes<LightRecord>(tables.light(200));
  slot.Kind = 2;
  RecordToBytes(slot, tables.light(200));
  document::COrvaneDoc other;
  ASSERT_EQ(other.InitDrawingData(1000), 1);
  engine.document = &other;
  other.reference_expansion().tables = tables;
  other.AddPrimitive(3, light.data());
  ASSERT_EQ(engine.BuildScene(), 1);
  ASSERT_EQ(engine.lights.size(), 1u);
  EXPECT_EQ(engine.lights[0].kind, 1);
}

// Faces entered as they are converted, then again into the grid the stale
// extents grow to: every cell lists what a grid laid over the grown box from
// the start lists, in the same order.
TEST_F(SceneBuildTest, AGrownGridListsItsFacesAsAGridLaidOverTheirBox) {
  SetExtents({0, 0, 0}, {2, 2, 2});
  engine.list_x = engine.list_y = engine.list_z = 6;
  Add(Contour({{1, 1, 50}, {9, 1, 50}, {9, 9, 50}, {1, 9, 50}}));
  Add(HoleFace({{-30, -5, 0.5}, {30, -5, 0.5}, {30, 20, 0.5}, {-30, 20, 0.5}},
               {{-10, 0, 0.5}, {10, 0, 0.5}, {10, 10, 0.5}}));
  Add(Contour({{-30, -5, 0}, {30, 20, 50}, {30, 20, 0}}));
  Add(Contour({{1, 1, 1}, {1.5, 1, 1}, {1.5, 1.5, 1}}));  // inside the stale extents
  ASSERT_EQ(engine.BuildScene(), 1);
  const std::vector<std::vector<int>> grown = engine.cells;
  const CRtVector lo = engine.grid_min, hi = engine.grid_max;
  ASSERT_LE(lo.x, -30);
  ASSERT_GE(hi.z, 50);

  SetExtents({lo.x + 1, lo.y + 1, lo.z + 1}, {hi.x - 1, hi.y - 1, hi.z - 1});
  ASSERT_EQ(engine.BuildScene(), 1);
  ASSERT_EQ(engine.grid_min.x, lo.x);
  ASSERT_EQ(engine.grid_max.z, hi.z);
  EXPECT_EQ(engine.cells, grown);
  std::size_t entries = 0;
  for (const auto& list : grown) entries += list.size();
  EXPECT_GT(entries, 4u);
}

TEST_F(SceneBuildTest, TangentFrames) {
  const int k = Add(Contour({{1, 1, 1}, {1, 1, 9}, {9, 1, 9}, {9, 1, 1}}));  // the plane y = 1
  const int sloped = Add(Contour({{0, 0, 0}, {4, 0, 0}, {4, 3, 4}, {0, 3, 4}}));
  ASSERT_EQ(engine.BuildScene(), 1);
  double m[3][3] = {};
  // Each face's first edge.
  const CRtVector k_edge(0, 0, 8), sloped_edge(4, 0, 0);
  engine.FaceTangentFrame(k, k_edge, m);
  const double sign = engine.FaceNormal(k).y;  // ±1: the normal runs along y
  const double along_y[3][3] = {{1, 0, 0}, {0, 0, sign}, {0, -sign, 0}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[r][c], along_y[r][c], 1e-12) << r << c;

  // The first edge of the sloped face runs along x, within its plane.
  engine.FaceTangentFrame(sloped, sloped_edge, m);
  EXPECT_NEAR(m[0][0], 1, 1e-12);
  EXPECT_NEAR(m[1][0], 0, 1e-12);
  // An edge perpendicular to the plane gives zero first columns.
  engine.FaceTangentFrame(sloped, {0, -0.8, 0.6}, m);
  EXPECT_NEAR(std::fabs(engine.FaceNormal(sloped).y), 0.8, 1e-12);
  for (int r = 0; r < 3; ++r) {
    EXPECT_NEAR(m[r][0], 0, 1e-12);
    EXPECT_NEAR(m[r][1], 0, 1e-12);
  }
  // A zero normal leaves the matrix alone.
  FaceShares::SetPlane(engine.scene_table.data() + k, {0, 0, 0, 0});
  m[0][0] = 7;
  engine.FaceTangentFrame(k, k_edge, m);
  EXPECT_EQ(m[0][0], 7);

  EXPECT_EQ(RenderEngine::ProjectToFrame3D({1, 2, 3}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}),
            CRtVector(1, 2, 3));
  EXPECT_EQ(RenderEngine::ProjectToFrame2D({1, 2, 3}, {0, 1, 0}, {1, 0, 0}), CRtVector(2, 0, 1));
}

TEST_F(SceneBuildTest, BadFacesAreLeftOutAndOversizedGridsFailCleanly) {
  auto nan_face = Contour(kSquare);
  nan_face[2].Set<double>(16, std::nan(""));
  const int nan_index = Add(nan_face);
  const int line = Add(Contour({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));  // no normal
  ASSERT_EQ(engine.BuildScene(), 1);
  EXPECT_FALSE(InGrid(nan_index));
  EXPECT_FALSE(InGrid(line));

  struct Window : RenderWindow {
    bool StopRequested() const override { return false; }
    int ResumeColumn() const override { return 0; }
    int ResumeRow() const override { return 0; }
    void SetResumePosition(int, int) override {}
    void InvalidateAll() override {}
    void PostStatus(int code) override { posted.push_back(code); }
    void InvalidateRow(int) override {}
    int ShowErrorLog(const std::string&, int) override { return 1; }
    int ShowMessageBox(std::string_view, int) override { return 1; }
    std::vector<int> posted;
  } window;
  engine.window = &window;
  engine.list_x = engine.list_y = engine.list_z = 3000;
  EXPECT_EQ(engine.BuildScene(), 0);
  EXPECT_EQ(window.posted, (std::vector<int>{5, 0}));
  EXPECT_TRUE(engine.cells.empty());
}

}  // namespace
}  // namespace render::engine
