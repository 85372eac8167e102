// A shadowed scene drawn whole (two boxes of different colours on a plane,
// axonometric, a low light) against its reviewed picture in
// tests/data. ORV_UPDATE_GOLDEN=1 writes the picture anew instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "display3d/zbuffer_renderer.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "view/recording_canvas.h"

namespace display3d {
namespace {

// The stored picture must have this same size, so changing it calls for a new picture. It also
// sets the tolerance below: 200 * 150 / 200 = 150 pixels.
constexpr int kW = 200, kH = 150;

// Closes the ring by repeating the first point, so four corners are stored as five points. The
// list must not be empty. A failed ASSERT returns only from this helper; the caller goes on with
// the failure recorded.
void AddFace(document::COrvaneDoc& doc, std::initializer_list<std::array<double, 3>> points) {
  std::vector<double> xs, ys, zs;
  for (const auto& p : points) xs.push_back(p[0]), ys.push_back(p[1]), zs.push_back(p[2]);
  xs.push_back(xs[0]), ys.push_back(ys[0]), zs.push_back(zs[0]);
  ASSERT_GE(doc.Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(), zs.data(), 1), 0);
}

// Adds the top and four sides but no bottom. With x0 < x1, y0 < y1 and h > 0, the corners run
// counter-clockwise seen from outside, so the normals point outwards; keep that order when
// editing.
void AddBox(document::COrvaneDoc& doc, double x0, double y0, double x1, double y1, double h) {
  AddFace(doc, {{x0, y0, h}, {x1, y0, h}, {x1, y1, h}, {x0, y1, h}});
  AddFace(doc, {{x0, y0, 0}, {x1, y0, 0}, {x1, y0, h}, {x0, y0, h}});
  AddFace(doc, {{x1, y0, 0}, {x1, y1, 0}, {x1, y1, h}, {x1, y0, h}});
  AddFace(doc, {{x1, y1, 0}, {x0, y1, 0}, {x0, y1, h}, {x1, y1, h}});
  AddFace(doc, {{x0, y1, 0}, {x0, y0, 0}, {x0, y0, h}, {x0, y1, h}});
}

bool ReadPpm(const std::string& path, view::RgbImage* image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  if (!(in >> magic >> w >> h >> max) || magic != "P6" || max != 255) return false;
  // Drops exactly the one byte that ends the header. Skipping all white space would also eat
  // pixels whose values happen to be 10 or 32.
  in.get();
  if (!image->Allocate(w, h)) return false;
  in.read(reinterpret_cast<char*>(image->pixels.data()),
          static_cast<std::streamsize>(image->pixels.size()));
  // A file with too few pixel bytes sets the fail bit during the read and is refused here.
  return static_cast<bool>(in);
}

void WritePpm(const std::string& path, const view::RgbImage& image) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.width << " " << image.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(image.pixels.data()),
            static_cast<std::streamsize>(image.pixels.size()));
}

TEST(ZBufferGolden, ShadowedBoxesOnAPlane) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  // The low byte is red, so 0x3060E0 is red 224, green 96, blue 48. The plane must stay grey: the
  // shadow count below looks for equal channels.
  doc.color_table()[3].Set<std::uint32_t>(document::color_entry::kColor, 0xD0D0D0u);
  doc.color_table()[4].Set<std::uint32_t>(document::color_entry::kColor, 0x3060E0u);
  doc.color_table()[5].Set<std::uint32_t>(document::color_entry::kColor, 0x40B040u);
  doc.current_attributes().color = 3;
  AddFace(doc, {{0, 0, 0}, {1000, 0, 0}, {1000, 800, 0}, {0, 800, 0}});
  doc.current_attributes().color = 4;
  AddBox(doc, 200, 200, 450, 400, 300);
  doc.current_attributes().color = 5;
  AddBox(doc, 600, 450, 750, 650, 500);
  // Taken after the last face is added, because this box feeds the camera, projection and zoom.
  doc.CalcExtents(1);
  const double* e = doc.extents();
  const view::Box3 box{e[0], e[1], e[2], e[3], e[4], e[5]};
  view::ViewTransform v;
  v.SetScreenRect(0, 0, kW, kH);
  v.m_nProjection = view::kAxonometric;  // from the south-west
  v.FitCameraToExtents(box);
  v.SetupProjection(box);
  v.ZoomExtents3D(box);

  view::RecordingCanvas canvas({0, 0, kW, kH});
  canvas.raster = true;
  canvas.image.Allocate(kW, kH);
  canvas.image.Fill(Rgb(255, 255, 255));
  CZBufferRenderer z;
  z.view = &v;
  z.document = &doc;
  z.shadows_on = 1;
  z.shadow_ratio = 0.5;
  z.light = {0.5, -0.5, 0.7071067811865476};  // from the south-east, 45 degrees up
  ASSERT_EQ(z.Render(canvas), RenderResult::kDrawn);

  const std::string path = std::string(ORV_TEST_DATA_DIR) + "/shadowed_boxes.ppm";
  if (const char* update = std::getenv("ORV_UPDATE_GOLDEN"); update && *update == '1') {
    WritePpm(path, canvas.image);
    GTEST_SKIP() << "wrote " << path;
  }
  view::RgbImage golden;
  ASSERT_TRUE(ReadPpm(path, &golden)) << path;
  ASSERT_EQ(golden.width, kW);
  ASSERT_EQ(golden.height, kH);
  // Rounding may move a border or a shading step: a pixel counts as
  // different past 3 levels in any channel, and 0.5 % may differ.
  int different = 0, shadowed = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint8_t* a = canvas.image.At(x, y);
      const std::uint8_t* b = golden.At(x, y);
      bool differs = false;
      // The bytes are promoted to int, so 10 - 14 gives -4 and counts as different instead of
      // wrapping.
      for (int k = 0; k < 3; ++k) differs |= std::abs(a[k] - b[k]) > 3;
      different += differs;
      // The plane's shadowed grey: half its lit level.
      shadowed += b[0] == b[1] && b[1] == b[2] && b[0] > 60 && b[0] < 120;
    }
  EXPECT_LE(different, kW * kH / 200);
  // Counted in the stored picture, not the render. The plane's 208 is lit to about 182, and half
  // of that, 91, falls between 60 and 120.
  EXPECT_GT(shadowed, 200);  // the picture holds cast shadows at all
}

}  // namespace
}  // namespace display3d
