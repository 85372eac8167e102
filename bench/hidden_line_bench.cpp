// Hidden-line engine speed on cities of boxes (five faces each: the roof
// and four walls) seen in perspective from above one corner: 5,000, 20,000
// and 80,000 faces. Aims: each fourfold step of faces at most 6 times the
// time of the one before (counters step_20k and step_80k), and the 20,000-
// face run at most 20 times the Z-buffer paint of the same view into a
// 1920 x 1080 image, measured in the same run (counter per_zbuffer).
#include <benchmark/benchmark.h>

#include <QtGui/QImage>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "display3d/hidden_line_engine.h"
#include "display3d/hide_line_lists.h"
#include "display3d/zbuffer_renderer.h"
#include "document/orvane_doc.h"
#include "view/qt/qpainter_canvas.h"

namespace {

// Builds cities of boxes as flat face lists with a finished perspective view, then times
// MakeHiddenLines on them. A City prepares everything in its constructor, so Run only passes
// pointers to finished lists and times the engine call alone. CityOf keeps one city per size for
// the whole run, and both benchmarks share the 20,000-face one. The first sets the engine against
// itself across sizes, the second against the Z-buffer renderer on the same polygons and view.
// Read the counters: the framework's own time lumps the compared runs together.
constexpr int kWidth = 1920, kHeight = 1080;
using V3 = std::array<double, 3>;

// A city of `boxes` boxes on a square grid of streets, heights varying.
struct City {
  explicit City(int boxes) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
    faces.push_back(display3d::PerspectiveItem::ListHeader(1, 0));
    int objects = 0;
    for (int k = 0; k < boxes; ++k) {
      const double x0 = (k % side) * 30.0, y0 = (k / side) * 30.0;
      const double x1 = x0 + 20, y1 = y0 + 20;
      // Sine times cosine stays within -1 to 1, so heights stay within 10 to 50, the top of the
      // extents below.
      const double z = 10 + 40 * (0.5 + 0.5 * std::sin(k * 0.37) * std::cos(k * 0.11));
      // Corners run counterclockwise seen from outside the box, so the normals point outward. The
      // floor is left out.
      const std::vector<std::vector<V3>> box = {
          {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}},
          {{x0, y0, 0}, {x1, y0, 0}, {x1, y0, z}, {x0, y0, z}},
          {{x0, y1, 0}, {x0, y1, z}, {x1, y1, z}, {x1, y1, 0}},
          {{x0, y0, 0}, {x0, y0, z}, {x0, y1, z}, {x0, y1, 0}},
          {{x1, y0, 0}, {x1, y1, 0}, {x1, y1, z}, {x1, y0, z}}};
      for (const auto& f : box) {
        // A face takes five items, this header and four vertices: 1,000 boxes make 1 + 1,000 * 25
        // = 25,001 items.
        faces.push_back(display3d::PerspectiveItem::ObjectHeader(display3d::kItemClosedPolygon, 5,
                                                                 {1, 3, 1, 1, 0}, 4));
        for (const V3& p : f) faces.push_back(display3d::PerspectiveItem::Vertex(p[0], p[1], p[2]));
        ++objects;
        polygons.push_back(f);
      }
    }
    // The list header went in first, as for an empty list. The count includes that header, the
    // object total only the faces.
    faces[0].set_count(static_cast<int>(faces.size()));
    faces[0].set_objects(objects);
    const double size = side * 30.0;
    extents = {0, 0, 0, size, size, 50};
    view.SetScreenRect(0, 0, kWidth, kHeight);
    view.m_nProjection = view::kPerspective;
    view.m_EyeX = -0.3 * size;
    view.m_EyeY = -0.4 * size;
    view.m_EyeZ = 0.5 * size;
    view.m_TargetX = view.m_TargetY = 0.5 * size;
    view.m_TargetZ = 0;
    view.SetupProjection(extents);
    view.ZoomExtents3D(extents);
    // Made from the view, so it must follow the projection and the zoom.
    window = display3d::MakeWindowList(view, 1);
  }

  double Run() const {
    display3d::HiddenLineInput in;
    in.flags = display3d::PerspectiveFlags(true, false, false);
    in.view = view;
    in.faces = faces.data();
    in.face_items = static_cast<int>(faces.size());
    in.window = window.data();
    in.window_items = static_cast<int>(window.size());
    display3d::PerspectiveList out;
    const double s = bench::Seconds([&] { display3d::MakeHiddenLines(in, {}, &out); });
    benchmark::DoNotOptimize(out.data());
    return s;
  }

  display3d::PerspectiveList faces, window;
  std::vector<std::vector<V3>> polygons;
  view::Box3 extents;
  view::ViewTransform view;
};

City& CityOf(int faces) {
  static std::unique_ptr<City> cities[3];
  // Any count but 5,000 and 20,000 lands in slot 2, where the first call fixes the size.
  const int slot = faces == 5000 ? 0 : faces == 20000 ? 1 : 2;
  if (!cities[slot]) cities[slot] = std::make_unique<City>(faces / 5);
  return *cities[slot];
}

void BM_HiddenLinesCitySteps(benchmark::State& state) {
  City& a = CityOf(5000);
  City& b = CityOf(20000);
  City& c = CityOf(80000);
  double ta = 0, tb = 0, tc = 0;
  for (auto _ : state) {
    ta += a.Run();
    tb += b.Run();
    tc += c.Run();
  }
  state.counters["ms_5k"] = 1000 * ta / state.iterations();
  state.counters["ms_20k"] = 1000 * tb / state.iterations();
  state.counters["ms_80k"] = 1000 * tc / state.iterations();
  // Both sums cover the same iterations, so their quotient is the ratio of the means. Time linear
  // in the faces would give 4, quadratic time 16.
  state.counters["step_20k"] = tb / ta;
  state.counters["step_80k"] = tc / tb;
}
BENCHMARK(BM_HiddenLinesCitySteps)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_HiddenLinesAgainstZBuffer(benchmark::State& state) {
  City& city = CityOf(20000);
  document::COrvaneDoc doc;
  doc.InitDrawingData(static_cast<int>(city.polygons.size()) * 6 + 1000);
  for (const auto& f : city.polygons) {
    double xs[5], ys[5], zs[5];
    // The fifth point repeats the first (4 % 4 = 0) and closes the outline.
    for (int k = 0; k < 5; ++k) {
      xs[k] = f[k % 4][0];
      ys[k] = f[k % 4][1];
      zs[k] = f[k % 4][2];
    }
    doc.Add3DPolyline(5, xs, ys, zs, 1);
  }
  doc.CalcExtents(1);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  double engine = 0, zbuffer = 0;
  for (auto _ : state) {
    engine += city.Run();
    image.fill(Qt::white);
    zbuffer += bench::Seconds([&] {
      view::QPainterCanvas canvas(&image);
      // The renderer takes a non-const pointer, so it gets a copy and the shared city keeps its
      // view.
      view::ViewTransform v = city.view;
      display3d::CZBufferRenderer z;
      z.view = &v;
      z.document = &doc;
      z.light = v.m_LightDir;
      z.Render(canvas);
    });
  }
  state.counters["per_zbuffer"] = engine / zbuffer;
}
BENCHMARK(BM_HiddenLinesAgainstZBuffer)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
