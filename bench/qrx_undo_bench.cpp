// Speed of the image document's undo snapshot on a 6000 x 4000 24-bit image.
// Memory mode: the whole-image snapshot and its undo, each at most 1.5 times
// a memcpy of the image's bytes into a fresh buffer. Disk mode: the snapshot
// at most 1.5 times writing the bytes as a plain file, the undo at most 1.5
// times reading that file back. A 100 x 100 rectangle snapshot: at most
// twice copying the rectangle's rows into a fresh buffer. Each ratio is of
// both sides' best times over the iterations: the rectangle's steps take a
// few microseconds, and one timer tick in the last of them made the ratio
// of that iteration alone 7.5 instead of 0.7.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "imageeditor/qrx_doc.h"
#include "platform/settings_store.h"
#include "platform/testing/scratch_folder.h"

namespace {

using namespace imageeditor;

constexpr std::uint32_t kWidth = 6000, kHeight = 4000;

struct World {
  World() : profile(store, "Software\\TARQ\\Pixmere"), app(profile) {
    app.undo_folder = folder.path();
  }
  std::unique_ptr<CQRXDoc> MakeDoc() {
    auto doc = std::make_unique<CQRXDoc>(app);
    CreateDIB(&doc->image, kWidth, kHeight, 24, false, 0, 0, 0);
    std::memset(doc->image.data() + kDibHeaderSize, 0x5A, doc->image.size() - kDibHeaderSize);
    doc->UpdateImageState();
    return doc;
  }
  platform::testing::ScratchFolder folder{"qrx_undo_bench"};
  platform::SettingsStore store;
  platform::Profile profile;
  QrxAppState app;
};

// Seconds to write the bytes as a plain file, and to read them back.
void PlainFileSeconds(const std::filesystem::path& path, const HDIB& image, double* write_seconds,
                      double* read_seconds) {
  auto start = std::chrono::steady_clock::now();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  benchmark::DoNotOptimize(::write(fd, image.data(), image.size()));
  ::close(fd);
  *write_seconds = bench::SecondsSince(start);
  start = std::chrono::steady_clock::now();
  std::vector<std::uint8_t> back(image.size());
  fd = ::open(path.c_str(), O_RDONLY);
  benchmark::DoNotOptimize(::read(fd, back.data(), back.size()));
  ::close(fd);
  *read_seconds = bench::SecondsSince(start);
  ::unlink(path.c_str());
}

void BM_QrxUndoMemoryAgainstMemcpy(benchmark::State& state) {
  World world;
  auto doc = world.MakeDoc();
  double best_copy = 0, best_snapshot = 0, best_undo = 0;
  for (auto _ : state) {
    const double copy = bench::MemcpySeconds(doc->image.data(), doc->image.size());
    auto start = std::chrono::steady_clock::now();
    doc->SaveUndo(false, nullptr, kUndoImage);
    const double snapshot = bench::SecondsSince(start);
    start = std::chrono::steady_clock::now();
    doc->OnEditUndo();
    const double undo = bench::SecondsSince(start);
    bench::KeepBest(&best_copy, copy);
    bench::KeepBest(&best_snapshot, snapshot);
    bench::KeepBest(&best_undo, undo);
    state.SetIterationTime(snapshot + undo);
  }
  if (best_copy > 0) {
    state.counters["snapshot_per_memcpy"] = best_snapshot / best_copy;
    state.counters["undo_per_memcpy"] = best_undo / best_copy;
  }
}
BENCHMARK(BM_QrxUndoMemoryAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QrxUndoDiskAgainstPlainFile(benchmark::State& state) {
  World world;
  world.app.undo_mode = kUndoDisk;
  auto doc = world.MakeDoc();
  double best_write = 0, best_read = 0, best_snapshot = 0, best_undo = 0;
  for (auto _ : state) {
    double write_seconds = 0, read_seconds = 0;
    PlainFileSeconds(world.folder.path() / "plain.bin", doc->image, &write_seconds, &read_seconds);
    auto start = std::chrono::steady_clock::now();
    doc->SaveUndo(false, nullptr, kUndoImage);
    const double snapshot = bench::SecondsSince(start);
    start = std::chrono::steady_clock::now();
    doc->OnEditUndo();
    const double undo = bench::SecondsSince(start);
    bench::KeepBest(&best_write, write_seconds);
    bench::KeepBest(&best_read, read_seconds);
    bench::KeepBest(&best_snapshot, snapshot);
    bench::KeepBest(&best_undo, undo);
    state.SetIterationTime(snapshot + undo);
  }
  if (best_write > 0 && best_read > 0) {
    state.counters["snapshot_per_write"] = best_snapshot / best_write;
    state.counters["undo_per_read"] = best_undo / best_read;
  }
}
BENCHMARK(BM_QrxUndoDiskAgainstPlainFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QrxRectangleSnapshotAgainstRowCopy(benchmark::State& state) {
  World world;
  auto doc = world.MakeDoc();
  const DibRect rect{1000, 1000, 1100, 1100};
  const std::size_t stride = DibStride(kWidth, 24);
  double best_copy = 0, best_snapshot = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> rows(100 * 300);
    for (int y = 0; y < 100; ++y)
      std::memcpy(rows.data() + y * 300,
                  doc->image.data() + kDibHeaderSize + (kHeight - 1 - 1000 - y) * stride + 3000, 300);
    benchmark::DoNotOptimize(rows.data());
    const double copy = bench::SecondsSince(start);
    start = std::chrono::steady_clock::now();
    doc->SaveUndo(false, &rect, kUndoImage);
    const double snapshot = bench::SecondsSince(start);
    bench::KeepBest(&best_copy, copy);
    bench::KeepBest(&best_snapshot, snapshot);
    state.SetIterationTime(snapshot);
  }
  if (best_copy > 0) state.counters["snapshot_per_copy"] = best_snapshot / best_copy;
}
BENCHMARK(BM_QrxRectangleSnapshotAgainstRowCopy)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
