/*
 * Checks how the engine divides space into cells, sorts faces into them and readies its lights,
 * without building a scene. The grid tests call SetUpGrid first, since cell numbers and bins
 * depend on the bounds it leaves in the engine. They then write planes straight into the scene
 * table and read the cell lists that BinPolygon fills. The light tests convert single records with
 * ConvertLight, and pass a list through PrepareLights, which also needs the grid because it
 * assigns a point light its cell.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "render/engine/render_engine.h"

namespace render::engine {
namespace {

// A face's plane stored as scene building stores it, in the face's first
// four entries.
void SetPlane(RenderEngine* engine, int face, double nx, double ny, double nz, double w) {
  // Grows only, so planes set earlier stay. Both arrays get the same length because entered_faces
  // is indexed by the same face number as the table.
  if (engine->scene_table.size() < static_cast<std::size_t>(face) + 4) {
    engine->scene_table.resize(face + 4);
    engine->entered_faces.resize(face + 4);
  }
  FaceShares::SetPlane(engine->scene_table.data() + face, {nx, ny, nz, w});
}

TEST(SceneGridTest, BoundariesAccumulateOverTheWidenedExtents) {
  RenderEngine engine;
  engine.list_x = 4, engine.list_y = 2, engine.list_z = 3;
  ASSERT_EQ(engine.SetUpGrid({0, 0, 0}, {8, 4, 1}), 1);
  // The extents grow by 1 on each side before division: x runs -1 … 9, and 10 / 4 cells gives 2.5.
  EXPECT_EQ(engine.grid_min, CRtVector(-1, -1, -1));
  EXPECT_EQ(engine.grid_max, CRtVector(9, 5, 2));
  EXPECT_EQ(engine.grid_center, CRtVector(4, 2, 0.5));
  EXPECT_EQ(engine.cell_size, CRtVector(2.5, 3, 1));
  ASSERT_EQ(engine.x_bounds.size(), 5u);
  ASSERT_EQ(engine.y_bounds.size(), 3u);
  ASSERT_EQ(engine.z_bounds.size(), 4u);
  EXPECT_EQ(engine.x_bounds[0], CRtVector(-1 - 1e-6, -1, -1 + 1e-6));
  // Compared exactly, so each boundary must come from adding the width to the one before;
  // computing it as start + j × width could round differently.
  for (int j = 1; j <= 4; ++j) {
    const CRtVector& b = engine.x_bounds[j - 1];
    EXPECT_EQ(engine.x_bounds[j], CRtVector(b.x + 2.5, b.y + 2.5, b.z + 2.5)) << j;
  }
  EXPECT_EQ(engine.layer_stride, 12);
  EXPECT_EQ(engine.cell_count, 24);
  EXPECT_EQ(engine.cells.size(), 24u);
  // x varies fastest, then z, then y: a row holds 4 cells and a y layer 4 × 3 = 12.
  EXPECT_EQ(engine.CellIndex(1, 1, 2), 1 + 2 * 4 + 1 * 12);

  // Cell indices do not wrap in 32 bits.
  engine.list_x = 3000, engine.layer_stride = 3000 * 3000;
  // 1000 layers of 9,000,000 cells. Only the index is computed here; no cells are allocated.
  EXPECT_EQ(engine.CellIndex(0, 1000, 0), 9'000'000'000LL);
}

TEST(SceneGridTest, GridsBeyondTheBudgetAreRefused) {
  struct Case {
    int x, y, z;
  };
  // 65536 × 65536 × 2 is 2^33, which would wrap to 0 in 32-bit arithmetic and pass for a small
  // grid. Zero and negative counts are refused too.
  for (const Case& c : {Case{2000, 2000, 2000}, Case{65536, 65536, 2}, Case{0, 5, 5},
                        Case{-1, 5, 5}}) {
    RenderEngine engine;
    engine.list_x = c.x, engine.list_y = c.y, engine.list_z = c.z;
    EXPECT_EQ(engine.SetUpGrid({0, 0, 0}, {1, 1, 1}), 0) << c.x << " " << c.y << " " << c.z;
    EXPECT_TRUE(engine.cells.empty());
  }
}

TEST(SceneGridTest, FacesAreBinnedWhereTheirPlaneCrosses) {
  RenderEngine engine;
  engine.list_x = 4, engine.list_y = 4, engine.list_z = 4;
  ASSERT_EQ(engine.SetUpGrid({0, 0, 0}, {2, 2, 2}), 1);  // cells 1 unit wide from -1
  // The horizontal face z = 1 lies on the boundary between z cells 1 and 2.
  SetPlane(&engine, 0, 0, 0, 1, -1);
  CRtVector lo, hi;
  // Results are in cell units from the grid's corner: (0.2 + 1) / 1 = 1.2.
  engine.BoundsToCells({0.2, 0.2, 1}, {0.8, 0.8, 1}, &lo, &hi);
  EXPECT_EQ(lo, CRtVector(1.2, 1.2, 2));
  engine.BinPolygon(0, {1.2, 1.2, 1}, {1.8, 1.8, 2});
  EXPECT_EQ(engine.cells[engine.CellIndex(1, 1, 1)], std::vector<int>{0});
  EXPECT_EQ(engine.cells[engine.CellIndex(1, 1, 2)], std::vector<int>{0});
  EXPECT_TRUE(engine.entered_faces[0]);
  EXPECT_FALSE(engine.entered_faces[1]);

  // A sloped plane is tested against the cell, not the face: it enters the
  // cells of its range that it passes through and no other.
  SetPlane(&engine, 3, 1, 0, 0, -0.5);  // x = 0.5, inside x cell 1
  engine.BinPolygon(3, {0, 0, 0}, {3, 0, 0});
  EXPECT_TRUE(engine.cells[engine.CellIndex(0, 0, 0)].empty());
  EXPECT_EQ(engine.cells[engine.CellIndex(1, 0, 0)], std::vector<int>{3});
  EXPECT_TRUE(engine.cells[engine.CellIndex(2, 0, 0)].empty());

  // Cell ranges beyond the grid (a face outside the extents) stay inside it.
  SetPlane(&engine, 6, 0, 0, 1, -40);
  // No expectations follow: these calls must simply return, with cells 7 and 41 lying past the
  // last index, 3.
  engine.BinPolygon(6, {-5, 7, 41}, {9, 9, 41});
  engine.BinPolygon(6, {std::nan(""), 0, 0}, {std::numeric_limits<double>::infinity(), 0, 0});
}

TEST(SceneGridTest, OneCellHoldsEveryFace) {
  RenderEngine engine;
  engine.list_x = engine.list_y = engine.list_z = 1;
  ASSERT_EQ(engine.SetUpGrid({0, 0, 0}, {10, 10, 10}), 1);
  SetPlane(&engine, 0, 0, 0, 1, -5);
  SetPlane(&engine, 4, 0.6, 0.8, 0, -3);
  SetPlane(&engine, 8, 1, 0, 0, 1);  // on the grid's outer face x = -1
  // Faces are four apart because each plane takes four entries and all three must be in the table
  // at once.
  for (int face : {0, 4, 8}) engine.BinPolygon(face, {0, 0, 0}, {0.9, 0.9, 0.9});
  EXPECT_EQ(engine.cells[0], (std::vector<int>{0, 4, 8}));
}

TEST(LightTest, EntityLightsTakeTheirPoints) {
  LightRecord slot;
  InitLight(&slot);
  LightRecord copy;

  slot.Kind = 4;
  slot.ConeA = 45;
  slot.ConeB = 60;
  ASSERT_TRUE(RenderEngine::ConvertLight(slot, {1, 2, 3}, {1, 2, 0}, &copy));
  // Cone angles come in as degrees and leave as cosines: cos 45° and cos 60°.
  EXPECT_NEAR(copy.ConeA, 0.70710678, 1e-8);
  EXPECT_NEAR(copy.ConeB, 0.5, 1e-12);
  EXPECT_EQ(copy.X0, 1);
  EXPECT_EQ(copy.Z0, 3);
  EXPECT_EQ(copy.Z1, -1);

  slot.Kind = 1;
  ASSERT_TRUE(RenderEngine::ConvertLight(slot, {0, 0, 0}, {0, 3, 4}, &copy));
  // For kind 1 the first point becomes the unit vector from first to second, (0, 3, 4) / 5, and
  // the second its opposite.
  EXPECT_NEAR(copy.Y0, 0.6, 1e-12);
  EXPECT_NEAR(copy.Z1, -0.8, 1e-12);

  slot.Kind = 2;
  // Coinciding points are accepted here, as kind 2 needs no direction.
  ASSERT_TRUE(RenderEngine::ConvertLight(slot, {5, 6, 7}, {5, 6, 7}, &copy));
  EXPECT_EQ(copy.X0, 5);

  struct Dropped {
    int kind;
    CRtVector first, second;
  };
  // Kinds 1 and 4 are dropped when their points coincide, leaving no direction; kinds 3 and 0 are
  // dropped even with distinct points.
  for (const Dropped& d : {Dropped{1, {1, 1, 1}, {1, 1, 1}}, Dropped{4, {0, 0, 0}, {0, 0, 0}},
                           Dropped{3, {0, 0, 0}, {1, 0, 0}}, Dropped{0, {0, 0, 0}, {1, 0, 0}}}) {
    slot.Kind = d.kind;
    EXPECT_FALSE(RenderEngine::ConvertLight(slot, d.first, d.second, &copy)) << d.kind;
  }
}

TEST(LightTest, PreparedLightsAndTheAutomaticLight) {
  RenderEngine engine;
  engine.list_x = engine.list_y = engine.list_z = 10;
  ASSERT_EQ(engine.SetUpGrid({0, 0, 0}, {8, 8, 8}), 1);
  LightRecord point;
  InitLight(&point);
  point.Kind = 2;
  point.Intensity = 127.5;
  point.Diffuse = {0, 255, 0, 100};
  point.Specular = {0, 51, 0, 0};
  point.ShadowCoefficient = 0.25;
  point.X0 = 3.5, point.Y0 = -0.5, point.Z0 = 100;  // beyond the grid above
  std::vector<LightRecord> list{point};
  ASSERT_EQ(engine.PrepareLights(&list, 30), 1);
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(engine.lights.size(), 1u);
  const CRtLight& light = engine.lights[0];
  EXPECT_EQ(light.shadow_share, 0.75);
  // Colour is intensity × channel / 255, so 127.5 × 100 / 255 = 50 for the last channel. Specular
  // skips the intensity: 51 / 255 = 0.2.
  EXPECT_DOUBLE_EQ(light.color[0], 127.5);
  EXPECT_DOUBLE_EQ(light.color[2], 50);
  EXPECT_DOUBLE_EQ(light.specular[0], 0.2);
  EXPECT_EQ(light.cell_x, 4);
  EXPECT_EQ(light.cell_y, 0);
  EXPECT_EQ(light.cell_z, 9) << "kept inside the grid";

  engine.eye = {0, -10, 10};
  engine.target = {0, 0, 0};
  // The list was emptied by the first call, so this one yields the automatic light, which replaces
  // the earlier light.
  ASSERT_EQ(engine.PrepareLights(&list, 30), 1);
  ASSERT_EQ(engine.lights.size(), 1u);
  const CRtLight& automatic = engine.lights[0];
  // The view direction (0, 10, -10) turned 30° about z: x = 10 × sin 30° = 5, with z unchanged.
  CRtVector expected(5, 10 * std::cos(std::numbers::pi / 6), -10);
  expected.Normalize();
  EXPECT_EQ(automatic.kind, 1);
  EXPECT_EQ(automatic.shadow, 1);
  EXPECT_EQ(automatic.shadow_share, 0);
  EXPECT_NEAR(automatic.position[0], expected.x, 1e-12);
  EXPECT_NEAR(automatic.position[1], expected.y, 1e-12);
  EXPECT_NEAR(automatic.position[2], expected.z, 1e-12);
  EXPECT_NEAR(automatic.direction[1], -expected.y, 1e-12);
  EXPECT_NEAR(automatic.direction_length2, 1, 1e-12);
  EXPECT_EQ(automatic.color[1], 1.0);

  // Eye on the target: the automatic light has no direction.
  engine.eye = engine.target;
  engine.PrepareLights(&list, 30);
  EXPECT_EQ(engine.lights[0].position[0], 0);
  EXPECT_EQ(engine.lights[0].direction_length2, 0);
}

}  // namespace
}  // namespace render::engine
