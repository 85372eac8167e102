// Z-buffer display speed: 100,352 triangular faces (a 224 x 224 terrain
// grid, axonometric) painted into a 1920 x 1080 image, pre-pass off, true
// colour, against QPainter filling the same triangles, projected by the
// same transform, each in its shaded colour, unantialiased, into a QImage
// of the same size (the ratio is printed; the aim is 2 at most).
#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/terrain.h"
#include "display3d/zbuffer_renderer.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "view/qt/qpainter_canvas.h"

namespace {

// Two triangles to a grid square: 224 x 224 x 2 = 100,352 faces.
constexpr int kGrid = 224;
constexpr int kWidth = 1920, kHeight = 1080;

// Holds one set of faces in two forms: the document the Z-buffer renderer reads, and the screen
// polygons with their colours for QPainter. triangles[i] and colours[i] belong together, so both
// lists must grow in step.
struct Terrain {
  document::COrvaneDoc doc;
  view::ViewTransform view;
  std::vector<QPolygon> triangles;
  std::vector<QColor> colours;

  Terrain() {
    const std::vector<bench::TerrainTriangle> tris = bench::TerrainTriangles(kGrid);
    bench::AddTerrain(doc, tris);
    view.SetScreenRect(0, 0, kWidth, kHeight);
    view.m_nProjection = view::kAxonometric;
    view.m_EyeX = -10000;
    view.m_EyeY = -15000;
    view.m_EyeZ = 20000;
    view.m_TargetX = kGrid * 50;
    view.m_TargetY = kGrid * 50;
    view.m_TargetZ = 0;
    const double* e = doc.extents();
    const view::Box3 box{e[0], e[1], e[2], e[3], e[4], e[5]};
    // The projection must be set up and fitted to the extents before the loop below, since the
    // polygons keep the pixel positions this transform gives them.
    view.SetupProjection(box);
    view.ZoomExtents3D(box);

    // The same triangles through the same transform, shaded alike.
    display3d::CZBufferRenderer shade;
    shade.light = view.m_LightDir;
    for (const auto& t : tris) {
      QPolygon polygon;
      for (int k = 0; k < 3; ++k) {
        double u, v, depth;
        view.ProjectToView(t[3 * k], t[3 * k + 1], t[3 * k + 2], &u, &v, &depth);
        int px, py;
        view.WorldToScreen(u, v, &px, &py, 0);
        polygon << QPoint(px, py);
      }
      // The cross product of the two edges from the first corner is the face normal, not
      // normalised: edges (1,0,0) and (0,1,0) give (0,0,1). Swapping the edges would turn it
      // round.
      const double ux = t[3] - t[0], uy = t[4] - t[1], uz = t[5] - t[2];
      const double vx = t[6] - t[0], vy = t[7] - t[1], vz = t[8] - t[2];
      const double b = shade.ShadeFace(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
      // The brightness scales the base colour 96, 160, 48, and the cast drops the fraction: 0.5
      // gives 48, 80, 24.
      colours.emplace_back(static_cast<int>(0x60 * b), static_cast<int>(0xA0 * b),
                           static_cast<int>(0x30 * b));
      triangles.push_back(polygon);
    }
  }
};

// Built on the first call and kept, so that projecting and shading for the QPainter side stay out
// of the timed parts.
Terrain& Scene() {
  static std::unique_ptr<Terrain> terrain = std::make_unique<Terrain>();
  return *terrain;
}

void BM_ZBufferTerrainAgainstQPainter(benchmark::State& state) {
  Terrain& s = Scene();
  QImage ours(kWidth, kHeight, QImage::Format_RGB32), peer(kWidth, kHeight, QImage::Format_RGB32);
  double ours_s = 0, peer_s = 0;
  for (auto _ : state) {
    ours.fill(Qt::white);
    ours_s += bench::Seconds([&] {
      view::QPainterCanvas canvas(&ours);
      // A copy, because the renderer takes a pointer to a view it could change; each round starts
      // from the same transform.
      view::ViewTransform v = s.view;
      display3d::CZBufferRenderer z;
      z.view = &v;
      z.document = &s.doc;
      z.prepass_on = 0;
      // The QPainter side draws its whole list whichever way a face turns, so back faces stay in
      // here too.
      z.back_faces_hidden = 0;
      z.light = v.m_LightDir;
      z.Render(canvas);
    });
    peer.fill(Qt::white);
    peer_s += bench::Seconds([&] {
      QPainter p(&peer);
      p.setRenderHint(QPainter::Antialiasing, false);
      // With the default pen, QPainter would also stroke each outline, which is work beyond the
      // fill being compared.
      p.setPen(Qt::NoPen);
      for (std::size_t i = 0; i < s.triangles.size(); ++i) {
        p.setBrush(s.colours[i]);
        p.drawPolygon(s.triangles[i]);
      }
    });
  }
  // The ratio of the summed times, not a mean of ratios: 90 ms against 60 ms gives 1.5. The
  // benchmark's own time covers both sides and the clearing of the images.
  state.counters["ratio"] = ours_s / peer_s;
}
BENCHMARK(BM_ZBufferTerrainAgainstQPainter)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
