// Speed of one stretch: 100,000 selected lines with one end in the window
// among a million records, stretched as one undo step, timed against
// cloning the same selection for the edit and one pass over the clones in
// a drawing built alike. Target: at most 4 times that.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/memcpy_baseline.h"
#include "commands/edit/stretch_command.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kSelected = 100000;

// Every tenth line is selected and ends at x = 100 inside the window; the
// others lie far from it.
void BuildDrawing(document::COrvaneDoc* doc) {
  doc->InitDrawingData(document::kInitialRecordCapacity);
  for (int i = 0; i < kRecords; ++i) {
    const bool selected = i % (kRecords / kSelected) == 0;
    const int index = selected ? doc->AddLine(0, i, 100, 0, 0, 0) : doc->AddLine(0, i, 50, i, 0, 0);
    if (selected) doc->SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  }
  doc->CountSelected();
}

double ClonePassSeconds(document::COrvaneDoc* doc) {
  namespace line = geometry::fields::line;
  const auto start = std::chrono::steady_clock::now();
  const int first = doc->CloneSelectionForEdit();
  double sum = 0;
  for (geometry::PrimitiveSpan p :
       geometry::WalkPrimitives(doc->records() + first, doc->used_count() - first)) {
    const geometry::PrimitiveRecord* r = doc->records() + first + p.index;
    if (r->type() == geometry::OBJ_LINE) sum += Get(r, line::x2);
  }
  benchmark::DoNotOptimize(sum);
  return bench::SecondsSince(start);
}

void BM_StretchAgainstClonePass(benchmark::State& state) {
  double ratio = 0;
  for (auto _ : state) {
    document::COrvaneDoc baseline_doc;
    BuildDrawing(&baseline_doc);
    const double baseline = ClonePassSeconds(&baseline_doc);
    document::COrvaneDoc doc;
    BuildDrawing(&doc);
    commands::edit::CStretch command;
    command.BindForEdit(&doc, commands::edit::StretchWindow(nullptr, {90, -10}, {110, 10}, false));
    const auto start = std::chrono::steady_clock::now();
    const bool done = command.ApplyStretch(50, 0, 0);
    const double run = bench::SecondsSince(start);
    if (!done || doc.live_count() < kRecords) state.SkipWithError("stretch failed");
    ratio = run / baseline;
    state.SetIterationTime(run);
  }
  state.counters["per_clone_pass"] = ratio;
}
BENCHMARK(BM_StretchAgainstClonePass)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
