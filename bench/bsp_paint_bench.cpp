// List-priority display speed: a built tree of 100,000 faces (squares on a
// 250 x 400 grid, each at its own height, axonometric) painted into a
// 1920 x 1080 image, against QPainter filling the same projected polygons,
// in the same order and shaded colours, into a QImage of the same size (the
// ratio is printed; the aim is 2 at most).
#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "display3d/bsp_tree.h"
#include "display3d/hidden_surface_paint.h"
#include "view/qt/qpainter_canvas.h"
#include "view/view_transform.h"

namespace {

constexpr int kColumns = 250, kRows = 400;
constexpr int kWidth = 1920, kHeight = 1080;

struct Scene {
  display3d::BspTree tree;
  view::ViewTransform view;
  std::vector<QPolygon> polygons;
  std::vector<QColor> colours;

  Scene() {
    // Heights in bit-reversed order, so that each splitter halves what is
    // left and the tree is built in n log n.
    const int n = kColumns * kRows;
    std::vector<int> level(static_cast<std::size_t>(n));
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    for (int i = 0, k = 0; k < (1 << bits); ++k) {
      int r = 0;
      for (int b = 0; b < bits; ++b)
        if (k & (1 << b)) r |= 1 << (bits - 1 - b);
      if (r < n) level[static_cast<std::size_t>(i++)] = r;
    }
    display3d::CBspPolygonList list;
    for (int i = 0; i < n; ++i) {
      const double x = (i % kColumns) * 100.0, y = (i / kColumns) * 100.0, z = level[i] * 0.01;
      const display3d::BspVertex v[4] = {{1, 0, 0, x, y, z},
                                         {2, 0, 0, x + 90, y, z},
                                         {2, 0, 0, x + 90, y + 90, z},
                                         {2, 0, 0, x, y + 90, z}};
      auto p = std::make_unique<display3d::CBspPolygon>();
      p->SetPolygon(4, v, 0, 0x30A060u + static_cast<unsigned>(i % 64), 0, 0, 0);
      list.Add(std::move(p));
    }
    tree = display3d::BuildBspTree(list);

    view.SetScreenRect(0, 0, kWidth, kHeight);
    view.m_nProjection = view::kAxonometric;
    view.m_EyeX = -10000;
    view.m_EyeY = -15000;
    view.m_EyeZ = 20000;
    view.m_TargetX = kColumns * 50;
    view.m_TargetY = kRows * 50;
    view.m_TargetZ = 0;
    const view::Box3 box{0, 0, 0, kColumns * 100.0, kRows * 100.0, n * 0.01};
    view.SetupProjection(box);
    view.ZoomExtents3D(box);

    // The same polygons, projected alike, in the order they are painted.
    const double p[3] = {0, 0, 1}, q[3] = {0, 0, 0};
    for (const display3d::CBspPolygon* polygon : display3d::BackToFront(tree.get(), 0, p, q)) {
      QPolygon points;
      for (int k = 0; k + 1 < polygon->count(); ++k) {
        const display3d::BspVertex& a = polygon->vertex(k);
        double u, v, depth;
        view.ProjectToView(a.x, a.y, a.z, &u, &v, &depth);
        int px, py;
        view.WorldToScreen(u, v, &px, &py, 0);
        points << QPoint(px, py);
      }
      const ColorValue c = display3d::ShadeColour(
          polygon->fill_colour(), display3d::FaceIntensity(polygon->normal(), view.m_LightDir));
      colours.emplace_back(RedOf(c), GreenOf(c), BlueOf(c));
      polygons.push_back(points);
    }
  }
};

Scene& TheScene() {
  static std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  return *scene;
}

void BM_BspPaintAgainstQPainter(benchmark::State& state) {
  Scene& s = TheScene();
  QImage ours(kWidth, kHeight, QImage::Format_RGB32), peer(kWidth, kHeight, QImage::Format_RGB32);
  double ours_s = 0, peer_s = 0;
  for (auto _ : state) {
    ours.fill(Qt::white);
    ours_s += bench::Seconds([&] {
      view::QPainterCanvas canvas(&ours);
      display3d::DrawHiddenSurface(s.tree.get(), s.view, canvas,
                                   display3d::kPaintShading | display3d::kPaintColours, nullptr,
                                   nullptr);
    });
    peer.fill(Qt::white);
    peer_s += bench::Seconds([&] {
      QPainter p(&peer);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(Qt::NoPen);
      for (std::size_t i = 0; i < s.polygons.size(); ++i) {
        p.setBrush(s.colours[i]);
        p.drawPolygon(s.polygons[i], Qt::OddEvenFill);
      }
    });
  }
  state.counters["ratio"] = ours_s / peer_s;
}
BENCHMARK(BM_BspPaintAgainstQPainter)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
