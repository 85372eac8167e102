// Saving and loading a drawing of one million records as MPX and as MPZ,
// against writing and reading the same number of bytes with plain file I/O.
// Each load also reads its own file plainly into a fresh buffer in the same
// run; the counter plain_read_per_load is that read's time over the load's.
// Target: at least 0.8 for both formats.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "platform/testing/scratch_folder.h"

namespace {

constexpr int kRecords = 1000000;

std::filesystem::path BenchFolder() {
  static const platform::testing::ScratchFolder folder("orv_fileio_bench");
  return folder.path();
}

struct Drawing {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
};

Drawing& MillionRecordDrawing() {
  static Drawing* drawing = [] {
    auto* d = new Drawing;
    fileio::NewDrawing(&d->doc, &d->state);
    geometry::PrimitiveRecord line{};
    line.set_type(geometry::OBJ_LINE);
    line.set_nrec(1);
    line.set_attr(1);
    line.set_color(1);
    for (int i = 0; i < kRecords; ++i) {
      line.Set<double>(16, i);
      d->doc.AddPrimitive(1, &line);
    }
    return d;
  }();
  return *drawing;
}

std::uintmax_t SaveOnce(const char* name) {
  Drawing& d = MillionRecordDrawing();
  const auto path = BenchFolder() / name;
  fileio::SaveDrawing(path, &d.doc, &d.state, false);
  return std::filesystem::file_size(path);
}

void BM_SaveNative(benchmark::State& state, const char* name) {
  std::uintmax_t bytes = 0;
  for (auto _ : state) bytes = SaveOnce(name);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}


// The same number of bytes written as every save must write them (to a
// temporary file, flushed to disk, renamed over the target) and read into a
// fresh buffer.
void BM_PlainWrite(benchmark::State& state) {
  const std::vector<char> data(static_cast<std::size_t>(kRecords + 900) * 64, 1);
  const auto path = BenchFolder() / "plain.bin";
  for (auto _ : state) {
    const auto temporary = BenchFolder() / "plain.tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), file);
    std::fflush(file);
    ::fsync(fileno(file));
    std::fclose(file);
    std::filesystem::rename(temporary, path);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

// Reads the `bytes` bytes of the file into a fresh buffer.
void ReadPlainly(const std::filesystem::path& path, std::size_t bytes) {
  std::vector<char> buffer(bytes);
  std::ifstream in(path, std::ios::binary);
  in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  benchmark::DoNotOptimize(buffer.data());
}

void BM_PlainRead(benchmark::State& state) {
  const auto path = BenchFolder() / "plain.bin";
  std::vector<char> data(static_cast<std::size_t>(kRecords + 900) * 64, 1);
  {
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  for (auto _ : state) ReadPlainly(path, data.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

// The opening is timed by hand so that the plain read of the same file,
// between the openings, stays out of its time.
void BM_LoadNative(benchmark::State& state, const char* name) {
  const std::uintmax_t bytes = SaveOnce(name);
  const auto path = BenchFolder() / name;
  double load_seconds = 0, read_seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      document::COrvaneDoc doc;
      fileio::DrawingFileState file_state;
      if (!fileio::OpenDrawing(path, &doc, &file_state)) {
        state.SkipWithError("open failed");
        break;
      }
    }
    const double load = bench::SecondsSince(start);
    state.SetIterationTime(load);
    load_seconds += load;
    start = std::chrono::steady_clock::now();
    ReadPlainly(path, static_cast<std::size_t>(bytes));
    read_seconds += bench::SecondsSince(start);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["plain_read_per_load"] = load_seconds > 0 ? read_seconds / load_seconds : 0;
}

BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveNative, mpx, "BENCH.MPX")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveNative, mpz, "BENCH.MPZ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadNative, mpx, "BENCH.MPX")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadNative, mpz, "BENCH.MPZ")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
