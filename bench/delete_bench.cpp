// Speed of the delete command's two heavy paths, each against one pass that
// reads every record of the same drawing: deleting 100,000 selected lines as
// one undo step, and a rectangle clip (deleting the inside) over a million
// lines, a tenth of which cross the rectangle and are cut. Target: each at
// most 5 times the reading pass.
//
// Deleting the selection opens the step, copies the deleted lines into the
// undo buffer and clears the selection in one walk. The first deletion in a
// new drawing finds an empty undo buffer, too small for the lines: the
// array's block becomes the buffer, and what stays goes to a fresh array.
// The same deletion once more after Undo (the buffer keeps its pages and
// copies) is the state of a user deleting and undoing over and over.
// Setting up the drawing, the selection and the undo state is not timed.
// Each benchmark reports the median ratio of its iterations.
//
// The clip's reading pass over a million lines takes under 2 ms and, read
// once, varies by a third from pass to pass as the memory bus is shared
// with whatever else runs: the clip is held against the median of several
// passes read in turn over its drawing, and the ratio is the median of
// more iterations than the deletions take (the first drawing of a process
// is cut in memory the kernel has yet to hand out).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "commands/edit/clip_delete.h"
#include "commands/edit/delete_command.h"
#include "commands/edit/document_clip_view.h"
#include "document/orvane_doc.h"

namespace {

// One pass reading a coordinate of every record.
double ReadPassSeconds(const document::COrvaneDoc& doc) {
  const auto start = std::chrono::steady_clock::now();
  double sum = 0;
  const geometry::PrimitiveRecord* r = doc.records();
  for (int i = 0; i < doc.used_count(); ++i) sum += r[i].Get<double>(16) + r[i].bytes[0];
  benchmark::DoNotOptimize(sum);
  return bench::SecondsSince(start);
}

// The median of `passes` reading passes over the drawing.
double MedianReadPassSeconds(const document::COrvaneDoc& doc, int passes) {
  std::vector<double> seconds;
  for (int k = 0; k < passes; ++k) seconds.push_back(ReadPassSeconds(doc));
  return bench::Median(seconds);
}

constexpr int kClipReadPasses = 5;

constexpr int kSelectedLines = 100000;

// A new drawing of kSelectedLines lines, all selected.
void AddSelectedLines(document::COrvaneDoc* doc) {
  doc->InitDrawingData(document::kInitialRecordCapacity);
  for (int i = 0; i < kSelectedLines; ++i) {
    const int index = doc->AddLine(i, 0, i, 1, 0, 0);
    doc->SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  }
  doc->CountSelected();
}

// Deletes the selection as the delete command does, timed against one
// reading pass; `ratio` receives the deletion's time per reading pass.
void TimeSelectionDeletion(benchmark::State& state, document::COrvaneDoc* doc, double* ratio) {
  const double read = ReadPassSeconds(*doc);
  const auto start = std::chrono::steady_clock::now();
  commands::edit::CDelete command;
  command.EraseAndDeleteSelection(doc);
  const double run = bench::SecondsSince(start);
  if (doc->selected_count() != 0) state.SkipWithError("selection left");
  *ratio = run / read;
  state.SetIterationTime(run);
}

void BM_DeleteSelectionAgainstReadPass(benchmark::State& state) {
  std::vector<double> ratios;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    AddSelectedLines(&doc);
    double ratio = 0;
    TimeSelectionDeletion(state, &doc, &ratio);
    ratios.push_back(ratio);
  }
  state.counters["per_read_pass"] = bench::Median(ratios);
}
BENCHMARK(BM_DeleteSelectionAgainstReadPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DeleteSelectionAgainAfterUndo(benchmark::State& state) {
  std::vector<double> ratios;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    AddSelectedLines(&doc);
    commands::edit::CDelete first;
    first.EraseAndDeleteSelection(&doc);
    doc.OnEditUndo();
    doc.Compact();  // as every command's start does
    doc.SelectAll(1, 0, 1);
    if (doc.selected_count() != kSelectedLines) state.SkipWithError("undo lost lines");
    double ratio = 0;
    TimeSelectionDeletion(state, &doc, &ratio);
    ratios.push_back(ratio);
  }
  state.counters["per_read_pass"] = bench::Median(ratios);
}
BENCHMARK(BM_DeleteSelectionAgainAfterUndo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RectangleClipAgainstReadPass(benchmark::State& state) {
  constexpr int kLines = 1000000;
  std::vector<double> ratios;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    doc.InitDrawingData(document::kInitialRecordCapacity);
    for (int i = 0; i < kLines; ++i) {
      // Every tenth line crosses the rectangle's bottom edge.
      const double y = i % 10 == 0 ? -1.0 : 5.0;
      doc.AddLine(i % 2000, y, i % 2000, y + 2.0, 0, 0);
    }
    const double read = MedianReadPassSeconds(doc, kClipReadPasses);
    commands::edit::DocumentClipView view(&doc, nullptr);
    const auto start = std::chrono::steady_clock::now();
    commands::edit::ClipDelete(&view, commands::edit::ClipRegion::Rectangle(-1, 0, 999.5, 100), 0,
                               true);
    const double run = bench::SecondsSince(start);
    ratios.push_back(run / read);
    state.SetIterationTime(run);
  }
  state.counters["per_read_pass"] = bench::Median(ratios);
}
BENCHMARK(BM_RectangleClipAgainstReadPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
