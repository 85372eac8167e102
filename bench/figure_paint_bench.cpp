// Texts and polylines against the lines they are drawn with. A drawing of
// texts in the vector font (Latin and Japanese strings, several heights, some
// turned) and polylines, half and half, is painted through the whole pass and
// timed in turns with a drawing of exactly the line segments its picture is
// made of (taken from a paint of it), both on one thread:
// - at a zoom where the texts can be read, with vertex marks shown and
//   hidden, the first paint (a fresh painter) and the repaint (the same
//   painter again): text_paint_per_strokes, the median of the pairs' ratios,
//   at most 2;
// - at zoom all, where every text is under a pixel high, a figure against a
//   line of a drawing of as many lines: figure_paint_per_line, at most 2,
//   on one thread and in bands on every core.
// 200,000 figures rather than a million keep the run short: the pass costs
// the same per figure from 100,000 on.
#include <benchmark/benchmark.h>

#include <QtGui/QImage>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "app/orvane_app.h"
#include "bench/memcpy_baseline.h"
#include "bench/texts_and_polylines.h"
#include "document/orvane_doc.h"
#include "geometry/vector_font/vector_font.h"
#include "view/paint_pass.h"
#include "view/qt/qpainter_canvas.h"
#include "view/recording_canvas.h"
#include "view/render/primitive_painter.h"
#include "view/view_transform.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFigures = 200000;
// Zoom all: the drawing seen from this many times farther.
constexpr double kZoomOut = 40;

struct Scene {
  COrvaneApp app;
  document::COrvaneDoc doc;
  view::ViewTransform transform;
  Scene() {
    app.CreateColorPens();
    transform.SetScreenRect(0, 0, kWidth, kHeight);
    View(1);
  }
  ~Scene() { DeleteColorPens(); }
  // One unit a pixel (readable), or kZoomOut units a pixel about the same
  // centre.
  void View(double units_per_pixel) {
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    const double hw = kWidth / 2.0 * units_per_pixel, hh = kHeight / 2.0 * units_per_pixel;
    transform.SetWorldWindow(cx - hw, cy - hh, cx + hw, cy + hh, 0);
  }
};

void AddFigures(Scene& s) {
  s.doc.InitDrawingData(kFigures * 12 + 1000);
  bench::AddTextsAndPolylines(s.doc, kFigures, {kWidth, kHeight, 25, {6, 9, 12, 18}, 182});
}

// A canvas that keeps the segments drawn, in pixels (and lists nothing
// else: the marks and the pens are not the strokes).
class SegmentCanvas : public view::RecordingCanvas {
 public:
  SegmentCanvas() : RecordingCanvas({0, 0, kWidth, kHeight}) {}
  std::vector<int> segments;  // x1, y1, x2, y2 each
  void MoveTo(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  void LineTo(int x, int y) override {
    segments.insert(segments.end(), {x_, y_, x, y});
    x_ = x;
    y_ = y;
  }
  void FillRect(const view::PixelRect&, ColorValue) override {}

 private:
  int x_ = 0, y_ = 0;
};

// threads: 1 one thread, 0 bands on every core.
void Paint(view::PrimitivePainter& painter, const document::COrvaneDoc& doc, view::Canvas& c,
           int threads = 1) {
  view::PaintPass pass(painter, doc, c);
  pass.threads = threads;
  while (pass.Run(nullptr) == view::PaintPass::State::kRunning) {
  }
  c.Flush();
}

// The drawing of the segments the figures' picture is made of, each line on
// the pixels of its segment (one unit a pixel, pixel centres).
void AddStrokesOf(Scene& figures, Scene& lines) {
  SegmentCanvas c;
  view::PrimitivePainter painter(figures.app, figures.transform,
                                 view::DrawingTables::FromDocument(figures.doc));
  Paint(painter, figures.doc, c);
  const std::size_t count = c.segments.size() / 4;
  lines.doc.InitDrawingData(static_cast<int>(count) + 1000);
  for (std::size_t i = 0; i < count; ++i) {
    const int* s = &c.segments[i * 4];
    lines.doc.current_attributes().color = static_cast<std::uint8_t>(1 + i % 8);
    lines.doc.AddLine(s[0] + 0.5, kHeight - (s[1] + 0.5), s[2] + 0.5, kHeight - (s[3] + 0.5), 0,
                      0);
  }
}

// As many lines as there are figures, as long as the polylines' segments.
void AddLines(Scene& s) {
  s.doc.InitDrawingData(kFigures + 1000);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), d(-25, 25);
  for (int i = 0; i < kFigures; ++i) {
    s.doc.current_attributes().color = static_cast<std::uint8_t>(1 + i % 8);
    const double x1 = x(rng), y1 = y(rng), dx = d(rng), dy = d(rng);
    s.doc.AddLine(x1, y1, x1 + dx, y1 + dy, 0, 0);
  }
}

Scene& Figures() {
  static std::unique_ptr<Scene> scene = [] {
    geometry::LoadVectorFontResource();
    auto s = std::make_unique<Scene>();
    AddFigures(*s);
    return s;
  }();
  return *scene;
}

// Seconds of a paint into `image`: with a fresh painter, or the given one
// painting again.
double PaintSeconds(Scene& s, QImage& image, view::PrimitivePainter* again, int threads = 1) {
  image.fill(Qt::white);
  const auto start = std::chrono::steady_clock::now();
  {
    view::QPainterCanvas canvas(&image);
    if (again != nullptr) {
      Paint(*again, s.doc, canvas, threads);
    } else {
      view::PrimitivePainter painter(s.app, s.transform, view::DrawingTables::FromDocument(s.doc));
      Paint(painter, s.doc, canvas, threads);
    }
  }
  return bench::SecondsSince(start);
}

// Argument: 1 vertex marks shown, 0 hidden.
void BM_ReadableTextsAgainstTheirStrokes(benchmark::State& state) {
  Scene& figures = Figures();
  figures.View(1);
  static std::unique_ptr<Scene> strokes = [&] {
    auto s = std::make_unique<Scene>();
    AddStrokesOf(figures, *s);
    return s;
  }();
  figures.app.settings.PolylineBoxDraw = static_cast<int>(state.range(0));
  strokes->app.settings.PolylineBoxDraw = static_cast<int>(state.range(0));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  view::PrimitivePainter figure_painter(figures.app, figures.transform,
                                        view::DrawingTables::FromDocument(figures.doc));
  view::PrimitivePainter stroke_painter(strokes->app, strokes->transform,
                                        view::DrawingTables::FromDocument(strokes->doc));
  PaintSeconds(figures, image, nullptr);  // first use of the pens and the records
  PaintSeconds(*strokes, image, nullptr);
  std::vector<double> first, repaint;
  for (auto _ : state) {
    const double f = PaintSeconds(figures, image, nullptr);
    const double l = PaintSeconds(*strokes, image, nullptr);
    PaintSeconds(figures, image, &figure_painter);
    const double fr = PaintSeconds(figures, image, &figure_painter);
    PaintSeconds(*strokes, image, &stroke_painter);
    const double lr = PaintSeconds(*strokes, image, &stroke_painter);
    state.SetIterationTime(f);
    first.push_back(f / l);
    repaint.push_back(fr / lr);
  }
  state.counters["segments"] = strokes->doc.used_count();
  state.counters["first_paint_per_strokes"] = bench::Median(first);
  state.counters["repaint_per_strokes"] = bench::Median(repaint);
  state.counters["text_paint_per_strokes"] =
      std::max(bench::Median(first), bench::Median(repaint));
}
BENCHMARK(BM_ReadableTextsAgainstTheirStrokes)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Paints `figures` and a drawing of kFigures lines at zoom all in turns,
// with vertex marks shown (first argument 1) or hidden (0) and threads as
// Paint takes them (second argument): the median of the ratios of the two
// paints' times. The median times of each side go into the counters
// figures_ms and lines_ms: a ratio alone cannot tell a faster figure side
// from a slower line side.
double ZoomAllPaintPerLine(benchmark::State& state, Scene& figures) {
  const int threads = static_cast<int>(state.range(1));
  static std::unique_ptr<Scene> lines = [] {
    auto s = std::make_unique<Scene>();
    AddLines(*s);
    return s;
  }();
  figures.View(kZoomOut);
  lines->View(kZoomOut);
  figures.app.settings.PolylineBoxDraw = static_cast<int>(state.range(0));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  PaintSeconds(figures, image, nullptr, threads);
  PaintSeconds(*lines, image, nullptr, threads);
  std::vector<double> ratios, figure_seconds, line_seconds;
  for (auto _ : state) {
    const double f = PaintSeconds(figures, image, nullptr, threads);
    const double l = PaintSeconds(*lines, image, nullptr, threads);
    state.SetIterationTime(f);
    ratios.push_back(f / l);
    figure_seconds.push_back(f);
    line_seconds.push_back(l);
  }
  state.counters["figures_ms"] = 1000 * bench::Median(figure_seconds);
  state.counters["lines_ms"] = 1000 * bench::Median(line_seconds);
  return bench::Median(ratios);
}

// The rows of the zoom-all benchmarks: marks shown and hidden, on one
// thread and in bands.
void ZoomAllRows(benchmark::internal::Benchmark* b) {
  b->Args({1, 1})
      ->Args({0, 1})
      ->Args({1, 0})
      ->Args({0, 0})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(7);
}

// Both drawings hold kFigures figures.
void BM_ZoomAllFiguresAgainstLines(benchmark::State& state) {
  Scene& figures = Figures();
  state.counters["figure_paint_per_line"] = ZoomAllPaintPerLine(state, figures);
  figures.View(1);
}
BENCHMARK(BM_ZoomAllFiguresAgainstLines)->Apply(ZoomAllRows);

// The polylines of the mixed drawing alone, or its texts alone, as many of
// them as the lines.
std::unique_ptr<Scene> OneKindOfTheMix(bool texts) {
  if (texts) geometry::LoadVectorFontResource();
  auto s = std::make_unique<Scene>();
  s->doc.InitDrawingData(kFigures * 6 + 1000);
  bench::TextsAndPolylines mix{kWidth, kHeight, 25, {6, 9, 12, 18}, 182};
  mix.texts = texts;
  mix.polylines = !texts;
  bench::AddTextsAndPolylines(s->doc, 2 * kFigures, mix);
  return s;
}

// polyline_paint_per_line: the polylines alone.
void BM_ZoomAllPolylinesAgainstLines(benchmark::State& state) {
  static std::unique_ptr<Scene> polylines = OneKindOfTheMix(false);
  state.counters["polyline_paint_per_line"] = ZoomAllPaintPerLine(state, *polylines);
}
BENCHMARK(BM_ZoomAllPolylinesAgainstLines)->Apply(ZoomAllRows);

// text_paint_per_line: the texts alone.
void BM_ZoomAllTextsAgainstLines(benchmark::State& state) {
  static std::unique_ptr<Scene> texts = OneKindOfTheMix(true);
  state.counters["text_paint_per_line"] = ZoomAllPaintPerLine(state, *texts);
}
BENCHMARK(BM_ZoomAllTextsAgainstLines)->Apply(ZoomAllRows);

}  // namespace
