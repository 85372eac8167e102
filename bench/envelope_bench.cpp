// Speed of the envelope clean-up: the lines of a rectangle cut at their
// crossings and rebuilt by parity, 2,000 lines with 256 crossings on the
// busiest one, timed against computing the same pairwise crossings with the
// line intersection alone in the same run. Target: at most 5 times that.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "commands/edit/rect_crossings.h"
#include "geometry/intersections.h"

namespace {

namespace line = geometry::fields::line;
using commands::edit::RangeLine;

constexpr int kLines = 2000;
constexpr int kBusiest = 256;

// One long line crossed by 256 short upright ones; the rest lie apart,
// parallel to each other.
std::vector<RangeLine> BuildLines() {
  std::vector<RangeLine> lines(kLines);
  auto set = [](RangeLine* l, double x1, double y1, double x2, double y2) {
    l->line.set_type(geometry::OBJ_LINE);
    l->line.set_nrec(1);
    Set(&l->line, line::x1, x1);
    Set(&l->line, line::y1, y1);
    Set(&l->line, line::x2, x2);
    Set(&l->line, line::y2, y2);
  };
  set(&lines[0], -1, 0, 1000, 0);
  for (int k = 1; k <= kBusiest; ++k) set(&lines[k], k, -1, k, 1);
  for (int k = kBusiest + 1; k < kLines; ++k) set(&lines[k], 300, 5 + k * 0.02, 400, 5 + k * 0.02);
  return lines;
}

double PairwiseSeconds(const std::vector<RangeLine>& lines) {
  const auto start = std::chrono::steady_clock::now();
  int crossings = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const geometry::PrimitiveRecord* a = &lines[i].line;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      const geometry::PrimitiveRecord* b = &lines[j].line;
      double x, y;
      if (geometry::IntersectLineLine(Get(a, line::x1), Get(a, line::y1), Get(a, line::x2),
                                      Get(a, line::y2), Get(b, line::x1), Get(b, line::y1),
                                      Get(b, line::x2), Get(b, line::y2), &x, &y) == 1)
        ++crossings;
    }
  }
  benchmark::DoNotOptimize(crossings);
  return bench::SecondsSince(start);
}

void BM_EnvelopeAgainstPairwiseCrossings(benchmark::State& state) {
  const commands::edit::RangeRect rect{-10, -10, 1100, 100};
  double ratio = 0;
  for (auto _ : state) {
    std::vector<RangeLine> lines = BuildLines();
    const double baseline = PairwiseSeconds(lines);
    const auto start = std::chrono::steady_clock::now();
    commands::edit::IntersectRangeLines(&lines, rect, [] { return true; });
    commands::edit::MarkAndSortRangeLines(&lines, rect);
    const auto pieces = commands::edit::BuildRangePieces(lines);
    const double run = bench::SecondsSince(start);
    if (static_cast<int>(lines[0].xs.size()) != kBusiest) state.SkipWithError("crossings lost");
    benchmark::DoNotOptimize(pieces.data());
    ratio = run / baseline;
    state.SetIterationTime(run);
  }
  state.counters["per_pairwise_crossings"] = ratio;
}
BENCHMARK(BM_EnvelopeAgainstPairwiseCrossings)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
