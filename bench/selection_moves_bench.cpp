// Speed of reorganising a drawing of a million one-record lines: moving
// 100,000 scattered selected primitives to the end, and compacting 100,000
// scattered freed primitives, each timed against a memcpy of the same 64 MB
// in the same run. Target: each at most 4 times the memcpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "document/orvane_doc.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kEvery = 10;  // every tenth line is selected or freed
constexpr std::size_t kBytes = static_cast<std::size_t>(kLines) * geometry::kRecordSize;

// Each primitive takes one record, so kLines of them fill kBytes, the span the memcpy copies; the
// extra 2000 is headroom in the requested capacity.
void FillDrawing(document::COrvaneDoc* doc, bool select, bool free_them) {
  doc->InitDrawingData(kLines + 2000);
  geometry::PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_color(1);
  for (int i = 0; i < kLines; ++i) {
    geometry::Set(&r, geometry::fields::line::x2, static_cast<double>(i));
    // Marks 3, 13, 23 up to 999,993: 100,000 lines, no two adjacent, so the marked records never
    // form a run.
    const bool marked = i % kEvery == 3;
    r.set_type(marked && free_them ? geometry::OBJ_FREE : geometry::OBJ_LINE);
    r.set_flag(marked && select ? geometry::kFlagSelected : 0);
    doc->AddPrimitive(1, &r);
  }
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The clock also covers malloc and free, so the cost of first touching a new buffer counts as part
// of the copy. source must be readable for kBytes.
double MemcpySeconds(const void* source) {
  const auto start = std::chrono::steady_clock::now();
  void* destination = std::malloc(kBytes);
  std::memcpy(destination, source, kBytes);
  // Nothing reads the copy, so without these two calls the compiler could drop the memcpy.
  benchmark::DoNotOptimize(destination);
  benchmark::ClobberMemory();
  std::free(destination);
  return Seconds(start);
}

void BM_MoveSelectionToEndAgainstMemcpy(benchmark::State& state) {
  double ratio = 0, copy_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    document::COrvaneDoc doc;
    FillDrawing(&doc, true, false);
    // The framework's own time from here also takes in the memcpy and the destruction of doc; the
    // ratio rests on the separate clock below.
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    int first = 0, count = 0;
    benchmark::DoNotOptimize(doc.MoveSelectionToEnd(&first, &count));
    const double move = Seconds(start);
    const double copy = MemcpySeconds(doc.records());
    // Overwritten on each pass, so the counters report the last iteration, not a mean.
    ratio = move / copy;
    copy_ms = copy * 1000;
  }
  state.counters["move_per_memcpy"] = ratio;
  state.counters["memcpy_ms"] = copy_ms;
}
BENCHMARK(BM_MoveSelectionToEndAgainstMemcpy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompactAgainstMemcpy(benchmark::State& state) {
  double ratio = 0, copy_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    document::COrvaneDoc doc;
    // The marked records are added already as OBJ_FREE, so no deletion step precedes the
    // compaction.
    FillDrawing(&doc, false, true);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(doc.Compact());
    const double compact = Seconds(start);
    // Still copies all million record slots, though a tenth of them held freed primitives before
    // Compact.
    const double copy = MemcpySeconds(doc.records());
    ratio = compact / copy;
    copy_ms = copy * 1000;
  }
  state.counters["compact_per_memcpy"] = ratio;
  state.counters["memcpy_ms"] = copy_ms;
}
BENCHMARK(BM_CompactAgainstMemcpy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
