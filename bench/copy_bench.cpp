// Speed of COPY's two heavy paths, each against copying the same records
// with memcpy plus one pass that offsets them, in the same run: a drag copy
// of 100,000 selected lines, and a 10 x 10 array of 1,000 lines. Target:
// each at most 4 times that baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "command/testing/command_harness.h"
#include "commands/edit/edit_commands.h"
#include "document/orvane_doc.h"
#include "geometry/record_transform.h"
#include "platform/settings_store.h"

namespace {

constexpr int kCopyDrag = 32917, kCopy = 32815;

// memcpy of `copies` times the drawing's records and one offsetting pass
// over the copied records.
double BaselineSeconds(const document::COrvaneDoc& doc, int copies) {
  const std::size_t records = static_cast<std::size_t>(doc.used_count());
  std::vector<geometry::PrimitiveRecord> block(records * static_cast<std::size_t>(copies));
  for (int k = 0; k < copies; ++k)
    std::copy(doc.records(), doc.records() + records, block.begin() + k * records);
  double seconds = bench::MemcpySeconds(block.data(), block.size() * sizeof(geometry::PrimitiveRecord));
  const auto start = std::chrono::steady_clock::now();
  geometry::MovePrimitives(block.data(), static_cast<int>(block.size()), 10, 5, 0);
  benchmark::DoNotOptimize(block.data());
  seconds += bench::SecondsSince(start);
  return seconds;
}

void SelectLines(document::COrvaneDoc& doc, int lines) {
  for (int i = 0; i < lines; ++i) {
    const int index = doc.AddLine(i, 0, i, 1, 0, 0);
    doc.SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  }
  doc.CountSelected();
}

void BM_DragCopyAgainstMemcpy(benchmark::State& state) {
  constexpr int kLines = 100000;
  // Each side's best of the iterations: fresh memory on this host comes at
  // speeds that vary from one allocation to the next.
  double best_run = 0, best_baseline = 0;
  for (auto _ : state) {
    command::testing::CommandHarness h;
    commands::edit::RegisterEditCommands();
    h.app().CreateCommands();
    h.profile().WriteInt("Copy", "bDrag", 0);
    SelectLines(h.doc(), kLines);
    const double baseline = BaselineSeconds(h.doc(), 1);
    h.Start(kCopyDrag);
    h.DialogOk();
    h.ClickAt(0, 0);
    const auto start = std::chrono::steady_clock::now();
    h.ClickAt(10, 5);
    const double run = bench::SecondsSince(start);
    if (h.doc().live_count() != 2 * kLines) state.SkipWithError("no copy");
    bench::KeepBest(&best_run, run);
    bench::KeepBest(&best_baseline, baseline);
    state.SetIterationTime(run);
  }
  state.counters["per_baseline"] = best_baseline > 0 ? best_run / best_baseline : 0;
}
// Seven: a drag copy grows the record array into fresh memory, which this
// host hands out at speeds that vary several times over from one minute to
// the next, and three were once all slowed.
BENCHMARK(BM_DragCopyAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_ArrayCopyAgainstMemcpy(benchmark::State& state) {
  constexpr int kLines = 1000;
  double best_run = 0, best_baseline = 0;
  for (auto _ : state) {
    command::testing::CommandHarness h;
    commands::edit::RegisterEditCommands();
    h.app().CreateCommands();
    h.profile().WriteInt("Copy", "nMode", 2);
    h.app().WriteProfileDouble("Copy", "OffsetX", 10);
    h.app().WriteProfileDouble("Copy", "OffsetY", 5);
    h.profile().WriteInt("Copy", "NumberX", 9);
    h.profile().WriteInt("Copy", "NumberY", 9);
    SelectLines(h.doc(), kLines);
    const double baseline = BaselineSeconds(h.doc(), 99);
    h.Start(kCopy);
    const auto start = std::chrono::steady_clock::now();
    h.DialogOk();
    const double run = bench::SecondsSince(start);
    if (h.doc().live_count() != 100 * kLines) state.SkipWithError("copies missing");
    bench::KeepBest(&best_run, run);
    bench::KeepBest(&best_baseline, baseline);
    state.SetIterationTime(run);
  }
  state.counters["per_baseline"] = best_baseline > 0 ? best_run / best_baseline : 0;
}
BENCHMARK(BM_ArrayCopyAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
