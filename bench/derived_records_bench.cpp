// Speed of rebuilding derived records after a drawing is read: 10,000
// references to a block of 20 lines and 1,000 cubic curves of 8 segments,
// block packages and curve polylines regenerated (compaction and purge
// included), against a memcpy of the resulting array measured in the same
// run. Target: at most 10 times the memcpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"

namespace {

constexpr int kReferences = 10000;
constexpr int kBlockLines = 20;
constexpr int kCurves = 1000;

void BuildDrawing(document::COrvaneDoc* doc) {
  doc->InitDrawingData(document::kInitialRecordCapacity);
  for (int i = 0; i < kBlockLines; ++i) {
    const int line = doc->AddLine(0, i, 10, i, 0, 0);
    doc->SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  }
  doc->DefineBlock(0, "BENCH", 0, 0, 0, 0);
  doc->DeleteFrom(0);
  doc->Compact();
  for (int i = 0; i < kReferences; ++i)
    doc->AddBlockReference("BENCH", i * 20.0, 0, 0, 1, 1, (i % 8) * 45.0);
  std::vector<double> xs(9), ys(9);
  std::vector<geometry::PrimitiveRecord> curve(9);
  for (int c = 0; c < kCurves; ++c) {
    for (int k = 0; k < 9; ++k) {
      xs[k] = k * 5.0;
      ys[k] = c + (k % 2) * 3.0;
    }
    const int n = doc->MakePolyline(curve.data(), 9, xs.data(), ys.data(), 3, 0, 0, 0, 0);
    curve[0].bytes[19] = 8;
    doc->AddPrimitive(n, curve.data());
  }
}

void BM_OpenSequenceAgainstMemcpy(benchmark::State& state) {
  double ratio = 0, copy_ms = 0;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    BuildDrawing(&doc);
    const auto start = std::chrono::steady_clock::now();
    doc.RebuildDerivedRecordsAfterOpen();
    const double rebuild = bench::SecondsSince(start);
    const double copy = bench::MemcpySeconds(
        doc.records(), static_cast<std::size_t>(doc.used_count()) * geometry::kRecordSize);
    if (doc.used_count() < kReferences * (2 + 1 + kBlockLines))
      state.SkipWithError("packages missing");
    ratio = rebuild / copy;
    copy_ms = copy * 1000;
    state.SetIterationTime(rebuild);
  }
  state.counters["rebuild_per_memcpy"] = ratio;
  state.counters["memcpy_ms"] = copy_ms;
}
BENCHMARK(BM_OpenSequenceAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
