// The benchmarks' terrain scene (20,000 triangles sharing their edges)
// against POV-Ray's picture of it, small enough for a test, with every
// camera ray of the middle column meeting a mesh edge: the pictures agree
// overall and column by column, and no column is much darker than its
// neighbours, as a shadow ray stopped by the face beside the shaded one
// along their shared edge made it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/testing/scratch_folder.h"
#include "render/engine/render_engine.h"
#include "render/engine/testing/povray_scenes.h"

namespace render::engine {
namespace {

using namespace render::engine::testing;

constexpr int kTerrainWidth = 160, kTerrainHeight = 120;

int PixelDistance(const Rgb& a, const Rgb& b, std::size_t pixel) {
  int d = 0;
  for (std::size_t ch = 0; ch < 3; ++ch) d += std::abs(a[pixel * 3 + ch] - b[pixel * 3 + ch]);
  return d;
}

TEST(PovrayScenePicturesTest, TerrainAgreesWithPovrayWhereRaysMeetSharedEdges) {
  ASSERT_TRUE(PovrayInstalled()) << "POV-Ray (the Debian package povray) is not installed";
  const ComparisonScene scene = SceneB();
  // Rays a billionth of a pixel left of the pixels' left edges: the middle
  // column's then pass within rounding of the plane x = 0, which holds a
  // run of edges that two triangles share across the whole terrain.
  const PixelRayOffset on_left_edges{-1e-9, -0.5};
  PovrayCamera camera;
  const SceneRendering ours =
      RenderOurs(scene, kModeRayTrace, 1, kTerrainWidth, kTerrainHeight, &camera, on_left_edges);
  // On a shared edge either face is the surface the ray meets, and
  // POV-Ray's own rays fall through an edge they meet exactly: it looks a
  // thousandth of a pixel to either side, and each of our pixels is
  // compared with the nearer of its two.
  const platform::testing::ScratchFolder folder("povray_scene_pictures");
  std::vector<Rgb> beside;
  for (const double shift : {-1e-3, 1e-3}) {
    PovrayCamera moved = camera;
    moved.direction = camera.direction + camera.right.Scaled(shift / kTerrainWidth);
    beside.push_back(
        RenderPovray(scene, moved, 1, kTerrainWidth, kTerrainHeight, folder.path()).picture);
    ASSERT_EQ(beside.back().size(), ours.picture.size()) << "POV-Ray gave no picture";
  }
  Rgb peer = beside[0];
  for (std::size_t pixel = 0; pixel < peer.size() / 3; ++pixel)
    if (PixelDistance(ours.picture, beside[1], pixel) < PixelDistance(ours.picture, peer, pixel))
      std::copy_n(beside[1].begin() + pixel * 3, 3, peer.begin() + pixel * 3);

  const PictureDifference d = ComparePictures(ours.picture, peer, kTerrainWidth, kTerrainHeight);
  EXPECT_GE(d.psnr_db, 30);
  EXPECT_LE(d.max_column_diff, 8);
  const std::vector<double> columns = ColumnMeans(ours.picture, kTerrainWidth, kTerrainHeight);
  for (int i = 1; i + 1 < kTerrainWidth; ++i) {
    const double dip = std::min(columns[i - 1], columns[i + 1]) - columns[i];
    EXPECT_LT(dip, 30) << "column " << i << " is darker than both its neighbours";
  }
  // The picture on several threads is the one-thread picture.
  EXPECT_EQ(RenderOurs(scene, kModeRayTrace, 3, kTerrainWidth, kTerrainHeight, nullptr,
                       on_left_edges)
                .picture,
            ours.picture);
}

}  // namespace
}  // namespace render::engine
