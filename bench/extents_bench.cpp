// Speed of an extents pass over a drawing of ellipses and elliptic arcs,
// each boxed by the polyline that stands for it, against the same boxes
// taken by making each polyline's records and walking them, timed in turns
// in the same run. The pass takes the polyline's points alone, and both
// sides share the one generator of those points, so the ratio is what
// making and walking the records costs: target at most 0.8 of the walk.
//
// 20,000 turned ellipses and as many elliptic arcs at the default 36
// divisions; the ratio is the median of the pairs' ratios. An elliptic
// arc's points take a sine and a cosine each, which both sides pay alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace {

constexpr int kCurves = 20000;

void AddCurves(document::COrvaneDoc* doc) {
  doc->InitDrawingData(document::kInitialRecordCapacity);
  for (int i = 0; i < kCurves; ++i) {
    const double x = i % 200 * 10.5, y = i / 200 * 7.25, turn = i % 360 + 0.5;
    doc->AddEllipse(x, y, 4.5, 2.25, turn, 0, 0);
    doc->AddEllipticArc(x, y, 3.5, 1.5, turn, i % 90 + 10.5, i % 180 + 200.25, 0, 0);
  }
}

// The boxes as they were taken before: each curve's polyline made, then
// walked as a polyline.
double PolylineWalkSeconds(const document::COrvaneDoc& doc) {
  const auto start = std::chrono::steady_clock::now();
  double sum = 0;
  const geometry::PrimitiveRecord* array = doc.records();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(array, doc.used_count())) {
    const geometry::PrimitiveRecord* rec = array + p.index;
    const geometry::RecordBuffer polyline = rec->type() == geometry::OBJ_ELLIPSE
                                                ? document::MakeEllipsePolyline(rec, 0)
                                                : document::MakeEllipticArcPolyline(rec, 0);
    double box[6];
    doc.GetRecordExtentsIn(polyline.data(), polyline.count(), box, 0, 0);
    sum += box[0] + box[4];
  }
  benchmark::DoNotOptimize(sum);
  return bench::SecondsSince(start);
}

void BM_EllipseExtentsAgainstPolylineWalk(benchmark::State& state) {
  document::COrvaneDoc doc;
  AddCurves(&doc);
  std::vector<double> ratios;
  for (auto _ : state) {
    const double walk = PolylineWalkSeconds(doc);
    const double pass = bench::Seconds([&] { doc.CalcExtents(0); });
    benchmark::DoNotOptimize(doc.extents());
    ratios.push_back(pass / walk);
    state.SetIterationTime(pass);
  }
  state.counters["per_polyline_walk"] = bench::Median(ratios);
}
BENCHMARK(BM_EllipseExtentsAgainstPolylineWalk)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
