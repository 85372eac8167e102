// Copy-and-paste through a drawing file: 100,000 selected lines written as
// an MPX copy and read back as a paste source, each direction against the
// plain save and load of a drawing holding the same records, in the same
// run. Target: each at most 2 times its baseline.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "bench/memcpy_baseline.h"
#include "commands/edit/copy_paste_files.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "platform/testing/scratch_folder.h"

namespace {

constexpr int kLines = 100000;

std::filesystem::path BenchFolder() {
  static const platform::testing::ScratchFolder folder("orv_copy_paste_bench");
  return folder.path();
}

void AddSelectedLines(document::COrvaneDoc& doc) {
  for (int i = 0; i < kLines; ++i) {
    const int index = doc.AddLine(i, 0, i, 1, 0, 0);
    doc.SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  }
  doc.CountSelected();
}

void BM_CopyPasteMpxAgainstSaveAndLoad(benchmark::State& state) {
  // Each side's best of the iterations, so that one disturbed write or
  // read of either side does not make the ratio.
  double best_save = 0, best_load = 0, best_write = 0, best_back = 0;
  for (auto _ : state) {
    fileio::OpenedDrawing source;
    fileio::NewDrawing(source.doc.get(), source.state.get());
    fileio::DeleteContents(source.doc.get(), source.state.get());
    AddSelectedLines(*source.doc);
    // The baselines: the whole drawing saved and loaded plainly.
    const auto plain = BenchFolder() / "PLAIN.MPX";
    auto start = std::chrono::steady_clock::now();
    fileio::SaveDrawing(plain, source.doc.get(), source.state.get(), false);
    const double save = bench::SecondsSince(start);
    fileio::OpenedDrawing loaded;
    start = std::chrono::steady_clock::now();
    fileio::OpenDrawing(plain, loaded.doc.get(), loaded.state.get());
    const double load = bench::SecondsSince(start);

    const auto copy = BenchFolder() / "COPY.MPX";
    start = std::chrono::steady_clock::now();
    const auto written = commands::edit::WriteSelectionFile(*source.doc, {10, 5}, false, copy);
    const double write = bench::SecondsSince(start);
    commands::edit::PasteSource pasted;
    start = std::chrono::steady_clock::now();
    const auto read = commands::edit::ReadSourceFile(copy, 1, &pasted);
    const double back = bench::SecondsSince(start);
    if (written != commands::edit::WriteResult::kWritten ||
        read != commands::edit::ReadResult::kRead || pasted.count() != kLines)
      state.SkipWithError("copy not read back");
    bench::KeepBest(&best_save, save);
    bench::KeepBest(&best_load, load);
    bench::KeepBest(&best_write, write);
    bench::KeepBest(&best_back, back);
    state.SetIterationTime(write + back);
  }
  state.counters["write_per_save"] = best_save > 0 ? best_write / best_save : 0;
  state.counters["read_per_load"] = best_load > 0 ? best_back / best_load : 0;
}
BENCHMARK(BM_CopyPasteMpxAgainstSaveAndLoad)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
