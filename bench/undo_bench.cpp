// Speed of undo and redo on a large drawing: a million one-record lines, every
// tenth deleted in one step; OnEditUndo and then OnEditRedo (compaction
// included, no view attached), each against a memcpy of the 64 MB array into
// a freshly allocated buffer. Target: each at most 8 times the memcpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"

namespace {

constexpr int kLines = 1000000;
constexpr std::size_t kBytes = static_cast<std::size_t>(kLines) * geometry::kRecordSize;

void BuildDrawing(document::COrvaneDoc* doc) {
  doc->InitDrawingData(document::kInitialRecordCapacity);
  for (int i = 0; i < kLines; ++i) doc->AddLine(i, 0, i, 1, 0, 0);
  doc->BeginUndoStep();
  for (int i = 0; i < kLines; i += 10) doc->DeletePrimitive(i, 1);
}

void BM_UndoRedoAgainstMemcpy(benchmark::State& state) {
  double undo_ratio = 0, redo_ratio = 0, copy_ms = 0;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    BuildDrawing(&doc);
    const double copy = bench::MemcpySeconds(doc.records(), kBytes);
    auto start = std::chrono::steady_clock::now();
    doc.OnEditUndo();
    const double undo = bench::SecondsSince(start);
    start = std::chrono::steady_clock::now();
    doc.OnEditRedo();
    const double redo = bench::SecondsSince(start);
    if (doc.live_count() != kLines - kLines / 10) state.SkipWithError("wrong live count");
    undo_ratio = undo / copy;
    redo_ratio = redo / copy;
    copy_ms = copy * 1000;
    state.SetIterationTime(undo + redo);
  }
  state.counters["undo_per_memcpy"] = undo_ratio;
  state.counters["redo_per_memcpy"] = redo_ratio;
  state.counters["memcpy_ms"] = copy_ms;
}
BENCHMARK(BM_UndoRedoAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
