// Speed of COPY3D's array: counts 20, 20 and 5 of a selection of 500 faces
// (2,500 records), against copying the records it produces with memcpy plus
// one pass that moves their coordinates, in the same run. Target: at most
// 4 times that baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "command/testing/command_harness.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_transform.h"

namespace {

constexpr int kCopy3D = 33147;
constexpr int kFaces = 500;
// Each count adds copies beside the original, so counts of 20, 20 and 5 give 21 x 21 x 6 = 2,646
// places, one of them the selection itself.
constexpr int kPlaces = 21 * 21 * 6;  // the selection and its copies

// Filling the block is left untimed. The time returned is a memcpy of the filled block plus one
// move over its records, 2,500 x 2,645 = 6,612,500 of them for this benchmark's drawing.
double BaselineSeconds(const document::COrvaneDoc& doc, int copies) {
  const std::size_t records = static_cast<std::size_t>(doc.used_count());
  std::vector<geometry::PrimitiveRecord> block(records * static_cast<std::size_t>(copies));
  for (int k = 0; k < copies; ++k)
    std::copy(doc.records(), doc.records() + records, block.begin() + k * records);
  double seconds = bench::MemcpySeconds(block.data(), block.size() * sizeof(geometry::PrimitiveRecord));
  const auto start = std::chrono::steady_clock::now();
  geometry::MovePrimitives(block.data(), static_cast<int>(block.size()), 10, 5, 2);
  // Keeps the compiler from dropping the move, whose result nothing reads.
  benchmark::DoNotOptimize(block.data());
  seconds += bench::SecondsSince(start);
  return seconds;
}

void BM_Array3DAgainstMemcpy(benchmark::State& state) {
  double ratio = 0;
  for (auto _ : state) {
    command::testing::CommandHarness h;
    commands::model3d::RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
    h.profile().WriteInt("Copy3D", "nMode", 2);
    h.app().WriteProfileDouble("Copy3D", "OffsetX", 100);
    h.app().WriteProfileDouble("Copy3D", "OffsetY", 100);
    h.app().WriteProfileDouble("Copy3D", "OffsetZ", 100);
    h.profile().WriteInt("Copy3D", "NumberX", 20);
    h.profile().WriteInt("Copy3D", "NumberY", 20);
    h.profile().WriteInt("Copy3D", "NumberZ", 5);
    for (int i = 0; i < kFaces; ++i) {
      // A grid of 25 columns and 20 rows at a pitch of 1: face 499 stands at x = 24, y = 19. Faces
      // are at most 0.6 wide, so none overlap.
      const double x = i % 25, y = i / 25;
      // A face of five corners: its head and four more edge records.
      commands::model3d::PlaceFace(&h.doc(), {},
                                   {{x, y, 0}, {x + 0.5, y, 0}, {x + 0.6, y + 0.3, 0},
                                    {x + 0.5, y + 0.5, 0}, {x, y + 0.5, 0}});
    }
    h.doc().SelectAll(1, 0, 1);
    h.doc().CountSelected();
    const int before = h.doc().live_count();
    if (before != kFaces * 5) state.SkipWithError("faces missing");
    // Must come before the command runs, since it reads the drawing's current records, which the
    // copies would multiply.
    const double baseline = BaselineSeconds(h.doc(), kPlaces - 1);
    h.Start(kCopy3D);
    // Starting the command stays outside the timing; only the confirmation of its dialog, which
    // makes the copies, is measured.
    const auto start = std::chrono::steady_clock::now();
    h.DialogOk();
    const double run = bench::SecondsSince(start);
    state.counters["records_before"] = before;
    state.counters["records_after"] = h.doc().live_count();
    // The originals stay and count too: 2,646 x 2,500 = 6,615,000 records.
    if (h.doc().live_count() != kPlaces * before) state.SkipWithError("copies missing");
    ratio = run / baseline;
    state.SetIterationTime(run);
  }
  state.counters["per_baseline"] = ratio;
}
// With a single iteration, the counter holds that one run's ratio, neither a best nor a median.
BENCHMARK(BM_Array3DAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
