// Painting speed of the drawing view: a million lines through the whole
// pass against QPainter drawing the same lines directly (the ratio is
// printed), and a full repaint of 100k mixed primitives on the machine's
// cores against one frame at 60 frames a second (16 ms; aim: per_frame_budget
// at most 1) and against the same pass on one thread (aim:
// parallel_per_one_thread at most 0.4).
#include <benchmark/benchmark.h>

#include <QtCore/QLine>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "app/orvane_app.h"
#include "bench/memcpy_baseline.h"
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

// threads: 0 the machine's cores, 1 one thread.
void PaintAll(Scene& s, QImage& image, int threads = 0) {
  view::PrimitivePainter painter(s.app, s.transform, view::DrawingTables::FromDocument(s.doc));
  view::QPainterCanvas canvas(&image);
  view::PaintPass pass(painter, s.doc, canvas);
  pass.threads = threads;
  while (pass.Run(nullptr) == view::PaintPass::State::kRunning) {
  }
  canvas.Flush();
}

Scene& Lines() {
  static std::unique_ptr<Scene> scene = MakeLines(1000000);
  return *scene;
}

// QPainter drawing the same lines directly: the faster of one drawLine per
// line and one batched drawLines, same aliased one-pixel pen.
double QPainterSeconds(const Scene& s, QImage& image) {
  double best = 0;
  for (int batched = 0; batched < 2; ++batched) {
    image.fill(Qt::white);
    const auto start = std::chrono::steady_clock::now();
    {
      QPainter p(&image);
      p.setPen(QPen(Qt::black, 0));
      if (batched)
        p.drawLines(s.pixel_lines.data(), static_cast<int>(s.pixel_lines.size()));
      else
        for (const QLine& l : s.pixel_lines) p.drawLine(l);
    }
    const double seconds = bench::SecondsSince(start);
    if (batched == 0 || seconds < best) best = seconds;
  }
  return best;
}

// The whole pass against QPainter, timed in the same run so that the load
// of the machine weighs on both; the time shown is the pass's, and
// "ratio" is the pass's best over QPainter's best (the aim is 1.5 at most).
void BM_PassMillionLines(benchmark::State& state) {
  Scene& s = Lines();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  double best_pass = 0, best_qpainter = 0;
  // On one thread, as QPainter draws them.
  PaintAll(s, image, 1);  // first use of the pens, the image and the records
  for (auto _ : state) {
    const double qpainter = QPainterSeconds(s, image);
    image.fill(Qt::white);
    const auto start = std::chrono::steady_clock::now();
    PaintAll(s, image, 1);
    const double pass = bench::SecondsSince(start);
    state.SetIterationTime(pass);
    bench::KeepBest(&best_pass, pass);
    bench::KeepBest(&best_qpainter, qpainter);
  }
  state.counters["qpainter_ms"] = best_qpainter * 1000;
  state.counters["ratio"] = best_qpainter > 0 ? best_pass / best_qpainter : 0;
}
BENCHMARK(BM_PassMillionLines)->UseManualTime()->Unit(benchmark::kMillisecond);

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
  QImage image(kWidth, kHeight, QImage::Format_RGB32), one_thread_image = image;
  // The bands must paint the one-thread picture exactly.
  image.fill(Qt::white);
  one_thread_image.fill(Qt::white);
  PaintAll(*scene, image);
  PaintAll(*scene, one_thread_image, 1);
  if (image != one_thread_image) {
    state.SkipWithError("the parallel picture differs from the one-thread picture");
    return;
  }
  double best = 0, best_one_thread = 0;
  for (auto _ : state) {
    one_thread_image.fill(Qt::white);
    auto start = std::chrono::steady_clock::now();
    PaintAll(*scene, one_thread_image, 1);
    const double one_thread = bench::SecondsSince(start);
    image.fill(Qt::white);
    start = std::chrono::steady_clock::now();
    PaintAll(*scene, image);
    const double seconds = bench::SecondsSince(start);
    state.SetIterationTime(seconds);
    bench::KeepBest(&best, seconds);
    bench::KeepBest(&best_one_thread, one_thread);
  }
  // One frame at 60 frames a second is 16 ms.
  state.counters["best_ms"] = best * 1000;
  state.counters["one_thread_ms"] = best_one_thread * 1000;
  state.counters["per_frame_budget"] = best * 1000 / 16.0;
  state.counters["parallel_per_one_thread"] = best_one_thread > 0 ? best / best_one_thread : 0;
}
BENCHMARK(BM_Repaint100kMixed)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
