// The scenes the ray tracer is compared with POV-Ray on, rendered by both:
// the benchmarks time them, the picture tests check that the two pictures
// agree. Scene A: a floor square of 40,000 units, a cube of 2,000 on it,
// one shadow-casting point light at (3000, -4000, 8000), eye
// (0, -8000, 6000) looking at the origin with a horizontal field of view of
// 54 degrees. Scene B: a terrain of 100 x 100 squares of 100 units split
// into 20,000 triangles, heights within +-600, the same light, eye
// (0, -9000, 7000). Both renderers trace one ray through every pixel
// centre with the same camera, light and materials, anti-aliasing off, so
// that their pictures agree but for the edges of faces and shadows.
// Scene C: spheres of small triangles on a floor square of 12,000 units
// under two shadow-casting point lights of half strength each, eye
// (0, -9000, 6000): many small faces in every cell of the grid they fill,
// and two shadow rays for every lit hit. Scene D: a rolling terrain of
// about N triangles over a square of 10,000 units, heights within +-700,
// under scene C's two lights, eye (0, -9000, 6000): as N grows the cells
// of the grid the terrain fills get ever more faces.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "exchange/raster/dib_image.h"
#include "render/engine/rt_values.h"

namespace render::engine::testing {

struct ScenePolygon {
  std::vector<CRtVector> points;
};

// A shadow-casting point light of white light at an intensity.
struct SceneLight {
  CRtVector position;
  double intensity = 1.0;
};

struct ComparisonScene {
  std::vector<ScenePolygon> faces;
  CRtVector eye;
  std::vector<SceneLight> lights;
  // "ListX", "ListY" and "ListZ" of our rendering.
  int grid = 50;
};

ComparisonScene SceneA();
ComparisonScene SceneB();
// Four spheres of about faces / 4 triangles each on the floor square (one
// face); the face count is near `faces`, never above it.
ComparisonScene SceneC(int faces);
// The terrain of about `faces` triangles (n x n squares of two each, n
// the largest whose 2n² is at most `faces`, at least 1).
ComparisonScene SceneD(int faces);

// A picture's rows top first, R, G, B.
using Rgb = std::vector<std::uint8_t>;

Rgb PictureRgb(const exchange::raster::CDibImage& image);

// POV-Ray's camera vectors of one of our renderings.
struct PovrayCamera {
  CRtVector eye, right, up, direction;
};

struct SceneRendering {
  double rays_per_cpu_s = -1;  // camera rays (pixels) per CPU-second of tracing
  double trace_cpu_s = -1;     // the CPU-seconds of tracing
  double setup_s = -1;         // our scene build; POV-Ray's parse and bounding
  double wall_s = -1;          // the whole rendering as the user waits for it
  double peak_bytes = -1;      // POV-Ray's: the peak resident memory of its process
  // Ours: the process's resident memory once the drawing is made, just
  // before the rendering starts (from /proc/self/status; -1 without it).
  double resident_before_bytes = -1;
  // Ours, as above, when the scene build starts (the rendering's own copy
  // of the drawing made) and when the tracing starts (the scene built,
  // its grid not yet packed).
  double resident_at_build_bytes = -1, resident_at_trace_bytes = -1;
  Rgb picture;
};

// Where in its pixel a camera ray passes, in pixels right and up of the
// pixel's upper left corner: the centre by default, as POV-Ray casts its
// rays. The camera RenderOurs hands on makes POV-Ray's pixel centres take
// the same rays whatever the offsets.
struct PixelRayOffset {
  double x = 0.5, y = -0.5;
};

// Our rendering of the scene in a render mode on `threads` threads; mode 1
// counts its Z-buffer pass in the tracing time. The camera vectors of the
// rendering go to *camera.
SceneRendering RenderOurs(const ComparisonScene& scene, int mode, int threads, int width,
                          int height, PovrayCamera* camera = nullptr,
                          PixelRayOffset offset = {});

// Whether POV-Ray is installed where RenderPovray runs it.
bool PovrayInstalled();

// POV-Ray on the same scene with the same camera on `threads` threads,
// its files in `folder`. Empty (wall_s -1) when it is not installed or
// fails.
SceneRendering RenderPovray(const ComparisonScene& scene, const PovrayCamera& camera, int threads,
                            int width, int height, const std::filesystem::path& folder);

struct PictureDifference {
  double psnr_db = 0;          // peak signal-to-noise ratio, 99 for equal pictures
  double max_column_diff = 0;  // largest mean absolute difference of a column
};

// One picture against the other: PSNR, and the largest mean absolute
// difference of a column over its pixels and channels (255 for pictures
// of different sizes).
PictureDifference ComparePictures(const Rgb& ours, const Rgb& peer, int width, int height);

// The mean of every column over its pixels and channels.
std::vector<double> ColumnMeans(const Rgb& picture, int width, int height);

}  // namespace render::engine::testing
