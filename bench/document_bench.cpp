// Speed of the drawing's record store: adding a million one-record lines to
// a new drawing (growth included) and walking them with the live test, each
// against a memcpy of the same 64 MB into a freshly allocated buffer.
// Targets: adding at most 5 times the memcpy, walking no slower than it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace {

constexpr int kLines = 1000000;
constexpr std::size_t kBytes = static_cast<std::size_t>(kLines) * geometry::kRecordSize;

geometry::PrimitiveRecord Line(int i) {
  geometry::PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_color(1);
  geometry::Set(&r, geometry::fields::line::x2, static_cast<double>(i));
  return r;
}

void AddLines(document::COrvaneDoc* doc) {
  doc->InitDrawingData(document::kInitialRecordCapacity);
  for (int i = 0; i < kLines; ++i) {
    const geometry::PrimitiveRecord line = Line(i);
    benchmark::DoNotOptimize(doc->AddPrimitive(1, &line));
  }
}

long WalkLive(const document::COrvaneDoc& doc) {
  long live = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    live += p.count;
  return live;
}

void BM_MemcpyIntoFreshBuffer(benchmark::State& state) {
  std::unique_ptr<char[]> source(new char[kBytes]);
  std::memset(source.get(), 1, kBytes);
  for (auto _ : state) state.SetIterationTime(bench::MemcpySeconds(source.get(), kBytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_MemcpyIntoFreshBuffer)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AddMillionLines(benchmark::State& state) {
  for (auto _ : state) {
    document::COrvaneDoc doc;
    AddLines(&doc);
    benchmark::DoNotOptimize(doc.used_count());
  }
}
BENCHMARK(BM_AddMillionLines)->Unit(benchmark::kMillisecond);

void BM_WalkMillionLivePrimitives(benchmark::State& state) {
  document::COrvaneDoc doc;
  AddLines(&doc);
  for (auto _ : state) benchmark::DoNotOptimize(WalkLive(doc));
}
BENCHMARK(BM_WalkMillionLivePrimitives)->Unit(benchmark::kMillisecond);

// All three in one run, as ratios to the memcpy (targets: add <= 5, walk <= 1).
void BM_StoreAgainstMemcpy(benchmark::State& state) {
  double add_ratio = 0, walk_ratio = 0, last_copy = 0;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    auto start = std::chrono::steady_clock::now();
    AddLines(&doc);
    const double add = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(WalkLive(doc));
    const double walk = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double copy = bench::MemcpySeconds(doc.records(), kBytes);
    last_copy = copy;
    add_ratio = add / copy;
    walk_ratio = walk / copy;
  }
  state.counters["add_per_memcpy"] = add_ratio;
  state.counters["walk_per_memcpy"] = walk_ratio;
  state.counters["memcpy_ms"] = last_copy * 1000;
}
BENCHMARK(BM_StoreAgainstMemcpy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
