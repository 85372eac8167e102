// Speed of the data clean-up's duplicate-line pass: 200,000 lines of which
// a tenth repeat an earlier line (some of them drawn the other way round),
// against std::sort of the same records by their first point, in the same
// run. Target: the pass within 5 times the sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "commands/edit/pack_data.h"
#include "document/orvane_doc.h"

namespace {

constexpr int kLines = 200000;

// Of every ten lines the last repeats an earlier one, 20,000 in all: i = 9, 29, 49 keep the
// direction, i = 19, 39, 59 swap the end points. The fixed seed gives each iteration the same
// drawing.
void AddLines(document::COrvaneDoc* doc) {
  doc->InitDrawingData(kLines + 10000);
  std::mt19937 random(53);
  std::uniform_real_distribution<double> coordinate(0, 100000);
  std::vector<int> originals;
  for (int i = 0; i < kLines; ++i) {
    if (i % 10 == 9 && !originals.empty()) {
      // Only first-drawn lines are in originals, so a repeat never copies a repeat, though one
      // original may be picked several times.
      const geometry::PrimitiveRecord& r = doc->records()[originals[random() % originals.size()]];
      const double x1 = r.Get<double>(16), y1 = r.Get<double>(24), x2 = r.Get<double>(32),
                   y2 = r.Get<double>(40);
      if (i % 20 == 9)
        doc->AddLine(x1, y1, x2, y2, 0, 0);
      else
        doc->AddLine(x2, y2, x1, y1, 0, 0);
      continue;
    }
    originals.push_back(doc->AddLine(coordinate(random), coordinate(random), coordinate(random),
                                     coordinate(random), 0, 0));
  }
}

// Sorts a copy made before the clock starts, so the drawing keeps its order for the pass and the
// copying isn't counted.
double SortSeconds(const document::COrvaneDoc& doc) {
  std::vector<geometry::PrimitiveRecord> copy(doc.records(), doc.records() + doc.used_count());
  const auto start = std::chrono::steady_clock::now();
  std::sort(copy.begin(), copy.end(), [](const geometry::PrimitiveRecord& a,
                                         const geometry::PrimitiveRecord& b) {
    const double ax = a.Get<double>(16), bx = b.Get<double>(16);
    // Equal x falls back to y, which keeps this a strict weak ordering, as std::sort requires.
    return ax < bx || (ax == bx && a.Get<double>(24) < b.Get<double>(24));
  });
  benchmark::DoNotOptimize(copy.data());
  return bench::SecondsSince(start);
}

void BM_DoubleLinesAgainstSort(benchmark::State& state) {
  double ratio = 0;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    AddLines(&doc);
    const double sort = SortSeconds(doc);
    commands::edit::CPackData pack;
    pack.Bind(&doc);
    doc.BeginUndoStep();
    // Filling, sorting and opening the undo step stay outside the measured time.
    const auto start = std::chrono::steady_clock::now();
    const int deleted = pack.RemoveDoubleLines();
    const double run = bench::SecondsSince(start);
    // At least 19,900 of the 20,000 repeats must go, or the run is reported as an error.
    if (deleted < kLines / 10 - 100) state.SkipWithError("duplicates left");
    // Overwritten each time, so per_sort reports the last iteration.
    ratio = run / sort;
    state.SetIterationTime(run);
  }
  state.counters["per_sort"] = ratio;
}
BENCHMARK(BM_DoubleLinesAgainstSort)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

