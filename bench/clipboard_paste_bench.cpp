// Paste of a record clipboard block: 100,000 records, a tenth of them in
// curve polyline pairs, read, checked, placed and renumbered into a drawing,
// against a memcpy of the block's bytes in the same run. Target: the paste
// takes at most 20 times the memcpy ("paste_per_memcpy" <= 20).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"
#include "fileio/mpz_clipboard.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kCurveRecords = kRecords / 10;

geometry::PrimitiveRecord Line(double x1, double y1, double x2, double y2) {
  geometry::PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.Set<double>(16, x1);
  r.Set<double>(24, y1);
  r.Set<double>(32, x2);
  r.Set<double>(40, y2);
  return r;
}

// Curve pairs (the curve's polyline and the one generated from it, two
// records each) numbered from 1, then lines up to kRecords.
std::vector<geometry::PrimitiveRecord> CopiedRecords() {
  std::vector<geometry::PrimitiveRecord> run;
  run.reserve(kRecords);
  for (int pair = 0; pair < kCurveRecords / 4; ++pair) {
    for (std::uint8_t polyid : {2, 1}) {
      geometry::PrimitiveRecord head{};
      head.set_type(geometry::OBJ_POLYLINE);
      head.set_nrec(2);
      head.bytes[16] = polyid;
      head.Set<std::uint16_t>(20, static_cast<std::uint16_t>(pair % 30000 + 1));
      run.push_back(head);
      run.push_back(Line(pair, 0, pair + 1, 1));
    }
  }
  while (static_cast<int>(run.size()) < kRecords) {
    const double i = static_cast<double>(run.size());
    run.push_back(Line(i, 0, i, 1));
  }
  return run;
}

void BM_PasteRecordBlockAgainstMemcpy(benchmark::State& state) {
  const std::vector<geometry::PrimitiveRecord> run = CopiedRecords();
  const std::vector<unsigned char> block =
      fileio::MakeMpzClipboardBlock(run.data(), kRecords, 0, 0, 1.0);
  // Sums over the iterations: one round of either is short enough for a
  // busy machine to swing it several times over.
  double paste_s = 0, memcpy_s = 0;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    doc.InitDrawingData();
    memcpy_s += bench::MemcpySeconds(block.data(), block.size());
    const auto start = std::chrono::steady_clock::now();
    const int added = fileio::PasteMpzClipboardBlock(block.data(), block.size(), 2.0, &doc);
    const double paste = bench::SecondsSince(start);
    if (added <= 0) state.SkipWithError("block not pasted");
    paste_s += paste;
    state.SetIterationTime(paste);
  }
  state.counters["paste_per_memcpy"] = paste_s / memcpy_s;
}
BENCHMARK(BM_PasteRecordBlockAgainstMemcpy)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
