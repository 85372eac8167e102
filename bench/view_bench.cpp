// Painting speed of the drawing view: a million lines through the whole
// pass against QPainter drawing the same lines directly, and a full repaint
// of 100k mixed primitives (the budget of one frame of panning).
#include <benchmark/benchmark.h>

#include <QtCore/QLine>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>
#include <random>
#include <vector>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "view/paint_pass.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/primitive_painter.h"
#include "view/view_transform.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Scene {
  COrvaneApp app;
  document::COrvaneDoc doc;
  view::ViewTransform transform;
  std::vector<QLine> pixel_lines;

  Scene() {
    app.CreateColorPens();
    transform.SetScreenRect(0, 0, kWidth, kHeight);
    transform.SetWorldWindow(0, 0, kWidth, kHeight, 0);
  }
  ~Scene() { DeleteColorPens(); }
};

// Lines of up to 40 pixels all over the picture.
std::unique_ptr<Scene> MakeLines(int count) {
  auto s = std::make_unique<Scene>();
  s->doc.InitDrawingData(count + 1000);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), d(-20, 20);
  for (int i = 0; i < count; ++i) {
    const double x1 = x(rng), y1 = y(rng), x2 = x1 + d(rng), y2 = y1 + d(rng);
    s->doc.AddLine(x1, y1, x2, y2, 0, 0);
    int px1, py1, px2, py2;
    s->transform.WorldToScreen(x1, y1, &px1, &py1, 0);
    s->transform.WorldToScreen(x2, y2, &px2, &py2, 0);
    s->pixel_lines.emplace_back(px1, py1, px2, py2);
  }
  return s;
}

void PaintAll(Scene& s, QImage& image) {
  view::PrimitivePainter painter(s.app, s.transform, view::DrawingTables::FromDocument(s.doc));
  view::QPainterCanvas canvas(&image);
  view::PaintPass pass(painter, s.doc, canvas);
  while (pass.Run(nullptr) == view::PaintPass::State::kRunning) {
  }
  canvas.Flush();
}

Scene& Lines() {
  static std::unique_ptr<Scene> scene = MakeLines(1000000);
  return *scene;
}

void BM_PassMillionLines(benchmark::State& state) {
  Scene& s = Lines();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    PaintAll(s, image);
  }
}
BENCHMARK(BM_PassMillionLines)->Unit(benchmark::kMillisecond);

void BM_QPainterDrawLinePerLine(benchmark::State& state) {
  Scene& s = Lines();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    for (const QLine& l : s.pixel_lines) p.drawLine(l);
  }
}
BENCHMARK(BM_QPainterDrawLinePerLine)->Unit(benchmark::kMillisecond);

void BM_QPainterDrawLinesBatched(benchmark::State& state) {
  Scene& s = Lines();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    p.drawLines(s.pixel_lines.data(), static_cast<int>(s.pixel_lines.size()));
  }
}
BENCHMARK(BM_QPainterDrawLinesBatched)->Unit(benchmark::kMillisecond);

void BM_Repaint100kMixed(benchmark::State& state) {
  static std::unique_ptr<Scene> scene = [] {
    auto s = std::make_unique<Scene>();
    s->doc.InitDrawingData(250000);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), d(-20, 20), r(1, 30),
        a(0, 360);
    for (int i = 0; i < 100000; ++i) {
      const double px = x(rng), py = y(rng);
      switch (i % 4) {
        case 0: s->doc.AddPoint(px, py, 0, 0); break;
        case 1: s->doc.AddLine(px, py, px + d(rng), py + d(rng), 0, 0); break;
        case 2: s->doc.AddCircle(px, py, r(rng), 0, 0); break;
        default: s->doc.AddArc(px, py, r(rng), a(rng), a(rng), 0, 0); break;
      }
    }
    return s;
  }();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    PaintAll(*scene, image);
  }
}
BENCHMARK(BM_Repaint100kMixed)->Unit(benchmark::kMillisecond);

}  // namespace
