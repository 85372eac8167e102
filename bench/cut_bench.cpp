// Speed of the automatic boundary pass of the cut command: a million lines
// against one boundary line that crosses a hundredth of them, each crossed
// line cut in one undo step, timed against one pass that computes the
// crossing of every line with the boundary in the same drawing. Target: at
// most 3 times that pass.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/memcpy_baseline.h"
#include "commands/edit/cut_command.h"
#include "document/orvane_doc.h"
#include "geometry/intersections.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kCrossed = kLines / 100;

// Short vertical lines at x = 0, 1, 2, ...; the boundary runs along
// y = 0.5 over the first hundredth of them.
int BuildDrawing(document::COrvaneDoc* doc) {
  doc->InitDrawingData(document::kInitialRecordCapacity);
  for (int i = 0; i < kLines; ++i) doc->AddLine(i, 0, i, 1, 0, 0);
  return doc->AddLine(-0.5, 0.5, kCrossed - 0.5, 0.5, 0, 0);
}

double IntersectPassSeconds(const document::COrvaneDoc& doc, int boundary) {
  namespace line = geometry::fields::line;
  const geometry::PrimitiveRecord* b = doc.records() + boundary;
  const double bx1 = Get(b, line::x1), by1 = Get(b, line::y1), bx2 = Get(b, line::x2),
               by2 = Get(b, line::y2);
  const auto start = std::chrono::steady_clock::now();
  int crossed = 0;
  const geometry::PrimitiveRecord* r = doc.records();
  for (int i = 0; i < doc.used_count(); ++i) {
    if (r[i].type() != geometry::OBJ_LINE || i == boundary) continue;
    double x, y;
    if (geometry::IntersectLineLine(Get(r + i, line::x1), Get(r + i, line::y1),
                                    Get(r + i, line::x2), Get(r + i, line::y2), bx1, by1, bx2,
                                    by2, &x, &y) == 1)
      ++crossed;
  }
  benchmark::DoNotOptimize(crossed);
  return bench::SecondsSince(start);
}

void BM_AutoCutAgainstIntersectPass(benchmark::State& state) {
  double ratio = 0;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    const int boundary = BuildDrawing(&doc);
    const double baseline = IntersectPassSeconds(doc, boundary);
    commands::edit::CCut command;
    command.BindBoundary(&doc, boundary, 1);
    command.SetOptions(1, 0, 1, 0);
    const auto start = std::chrono::steady_clock::now();
    command.CutTargetsAtBoundary();
    const double run = bench::SecondsSince(start);
    if (doc.live_count() < kLines) state.SkipWithError("lines lost");
    ratio = run / baseline;
    state.SetIterationTime(run);
  }
  state.counters["per_intersect_pass"] = ratio;
}
BENCHMARK(BM_AutoCutAgainstIntersectPass)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

