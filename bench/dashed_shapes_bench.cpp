// Speed of a dashed circle and a filled ellipse of radius 10^6 pixels of
// which only a small arc is on the screen, each against drawing that
// visible arc solid in the same run. Target: each at most 2 times the
// solid arc.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/orvane_app.h"
#include "bench/memcpy_baseline.h"
#include "view/recording_canvas.h"
#include "view/render/primitive_painter.h"

namespace {

constexpr double kRadius = 1e6;
constexpr double kCentreX = kRadius + 300;  // the circle's left edge crosses the view

struct Scene {
  COrvaneApp app;
  view::ViewTransform transform;
  std::unique_ptr<view::PrimitivePainter> painter;
  std::vector<geometry::PrimitiveRecord> ellipse;
  Scene() : ellipse(2, geometry::PrimitiveRecord{}) {
    app.CreateColorPens();
    transform.SetScreenRect(0, 0, 640, 400);
    transform.SetWorldWindow(0, 0, 640, 400, 0);
    view::DrawingTables tables = view::DrawingTables::Defaults();
    tables.drawing_scale = 0.01;
    painter = std::make_unique<view::PrimitivePainter>(app, transform, tables);
    painter->pass_fill_poly = 1;
    namespace e = geometry::fields::ellipse;
    ellipse[0].set_type(geometry::OBJ_ELLIPSE);
    ellipse[0].set_nrec(2);
    ellipse[0].set_color(1);
    Set(ellipse.data(), e::x, kCentreX);
    Set(ellipse.data(), e::y, 200.0);
    Set(ellipse.data(), e::xr, kRadius);
    Set(ellipse.data(), e::yr, kRadius * 0.6);
    Set(ellipse.data(), e::edeg, 360.0);
    Set(ellipse.data(), e::fillcolor, std::uint8_t{5});
  }
  ~Scene() { DeleteColorPens(); }
  // The visible arc drawn solid: the yardstick.
  double SolidArcSeconds() {
    view::RecordingCanvas canvas;
    const auto start = std::chrono::steady_clock::now();
    painter->DrawClippedArcPolyline(canvas, kCentreX, 200, kRadius, 170, 190);
    return bench::SecondsSince(start);
  }
};

void BM_DashedHugeCircle(benchmark::State& state) {
  Scene scene;
  const std::uint16_t pattern[] = {100, 50, 0};  // 10 and 5 pixels
  double dashed_total = 0, solid_total = 0;
  for (auto _ : state) {
    view::RecordingCanvas canvas;
    const auto start = std::chrono::steady_clock::now();
    scene.painter->DrawPatternCircle(canvas, kCentreX, 200, kRadius, pattern);
    const double dashed = bench::SecondsSince(start);
    dashed_total += dashed;
    solid_total += scene.SolidArcSeconds();
    state.SetIterationTime(dashed);
  }
  state.counters["x_solid_arc"] = solid_total > 0 ? dashed_total / solid_total : 0;
}
BENCHMARK(BM_DashedHugeCircle)->UseManualTime()->Iterations(200);

void BM_FilledHugeEllipse(benchmark::State& state) {
  Scene scene;
  double filled_total = 0, solid_total = 0;
  for (auto _ : state) {
    view::RecordingCanvas canvas;
    const auto start = std::chrono::steady_clock::now();
    scene.painter->FillEllipse(canvas, scene.ellipse.data(), view::kModeNormal, 0);
    const double filled = bench::SecondsSince(start);
    filled_total += filled;
    solid_total += scene.SolidArcSeconds();
    state.SetIterationTime(filled);
  }
  state.counters["x_solid_arc"] = solid_total > 0 ? filled_total / solid_total : 0;
}
BENCHMARK(BM_FilledHugeEllipse)->UseManualTime()->Iterations(200);

}  // namespace

