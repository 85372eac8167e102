// Speed of CUT3D's cut across the axis of (1) a prism package of 9,000
// sides, whose cap is one chain of 9,000 segments, and (2) a selection of
// 10,000 cuboids, each against one pass that appends the same records to a
// drawing, in the same run. Target: at most 10 times that pass. Each
// benchmark reports the median ratio of fifteen iterations, each on a
// drawing of its own: a single cut is decided by how fast the host hands out
// fresh memory at that moment, which here varies tenfold from run to run. On
// a virtual machine that hands free pages back to its host, the first write
// to a page handed back costs a fault on the host (about 0.5 GB/s against
// 35 GB/s for a page freed a moment ago), and the cuboids' last growth of
// the drawing (15 MB made present at once) meets such pages in about one
// cut of three under load: five iterations let two slow ones out of five
// decide the median one run in six.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "command/testing/command_harness.h"
#include "commands/model3d/cut3d_command.h"
#include "commands/model3d/solid_geometry.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace {

using commands::model3d::CutPlane;
using geometry::PrimitiveRecord;

// Appending the records the cut made, primitive by primitive, to a new
// drawing.
// The fastest of three passes, so that a pass slowed by the machine does
// not flatter the ratio.
double AppendOnceSeconds(const document::COrvaneDoc& result, int first) {
  std::vector<PrimitiveRecord> made(result.records() + first,
                                    result.records() + result.used_count());
  command::testing::CommandHarness h;
  document::COrvaneDoc& doc = h.doc();
  const auto start = std::chrono::steady_clock::now();
  const int n = static_cast<int>(made.size());
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(made.data(), n))
    doc.AddPrimitive(p.count, made.data() + p.index);
  benchmark::DoNotOptimize(doc.records());
  return bench::SecondsSince(start);
}

double AppendSeconds(const document::COrvaneDoc& result, int first) {
  double best = AppendOnceSeconds(result, first);
  for (int k = 0; k < 2; ++k) best = std::min(best, AppendOnceSeconds(result, first));
  return best;
}

// Cuts the drawing's whole selection and appends the iteration's ratio.
void Measure(benchmark::State& state, document::COrvaneDoc& doc, const CutPlane& plane,
             std::vector<double>* ratios) {
  doc.SelectAll(1, 0, 1);
  doc.CountSelected();
  const int before = doc.used_count();
  const auto start = std::chrono::steady_clock::now();
  if (!commands::model3d::CutSelection(&doc, plane, true, false)) state.SkipWithError("cut failed");
  const double run = bench::SecondsSince(start);
  // With "bRemain" the result stands behind the selection.
  const double baseline = AppendSeconds(doc, before);
  state.counters["records_made"] = doc.used_count() - before;
  ratios->push_back(baseline > 0 ? run / baseline : 0);
  state.SetIterationTime(run);
}

void BM_CutPrismOf9000SidesAgainstAppend(benchmark::State& state) {
  std::vector<double> ratios;
  for (auto _ : state) {
    command::testing::CommandHarness h;
    document::COrvaneDoc& doc = h.doc();
    commands::model3d::Division d;
    d.n = 9000;
    d.step = 360.0 / 9000;
    const auto faces =
        commands::model3d::PolygonalSolidFaces({0, 0, 0}, 10000, 1000, d, false);
    if (!commands::model3d::PlaceSolid(&doc, {}, faces)) state.SkipWithError("prism missing");
    Measure(state, doc, {{0, 0, 500}, {0, 0, 1}}, &ratios);
  }
  state.counters["per_append_pass"] = bench::Median(ratios);
}
BENCHMARK(BM_CutPrismOf9000SidesAgainstAppend)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void BM_Cut10000CuboidsAgainstAppend(benchmark::State& state) {
  std::vector<double> ratios;
  for (auto _ : state) {
    command::testing::CommandHarness h;
    document::COrvaneDoc& doc = h.doc();
    for (int i = 0; i < 10000; ++i) {
      const double x = (i % 100) * 200.0, y = (i / 100) * 200.0;
      if (!commands::model3d::PlaceSolid(
              &doc, {}, commands::model3d::CuboidFaces({x, y, 50}, 50, 50, 50, {x, y, 0}, 0)))
        state.SkipWithError("cuboid missing");
    }
    Measure(state, doc, {{0, 0, 50}, {0, 0, 1}}, &ratios);
  }
  state.counters["per_append_pass"] = bench::Median(ratios);
}
BENCHMARK(BM_Cut10000CuboidsAgainstAppend)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
