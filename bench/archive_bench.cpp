// Packing a 64 MB drawing file into an LHA archive (-lh5-) and, in the same
// run, into a ZIP archive (deflate); the LHA packing is to reach at least
// half the ZIP speed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "fileio/archive_library.h"
#include "platform/atomic_file.h"
#include "platform/testing/scratch_folder.h"

namespace {

constexpr std::size_t kRecords = 1 << 20;  // 64-byte records: 64 MB

std::filesystem::path BenchFolder() {
  static const platform::testing::ScratchFolder folder("orv_archive_bench");
  return folder.path();
}

// Line records on a drawing grid: the kind of bytes a drawing file holds.
const std::filesystem::path& DrawingFile() {
  static const std::filesystem::path file = [] {
    std::string bytes(kRecords * 64, '\0');
    std::mt19937 random(7);
    for (std::size_t i = 0; i < kRecords; ++i) {
      char* record = bytes.data() + i * 64;
      const std::uint16_t type = 1, layer = static_cast<std::uint16_t>(random() % 16);
      const std::uint16_t color = static_cast<std::uint16_t>(random() % 8);
      std::memcpy(record, &type, 2);
      std::memcpy(record + 2, &layer, 2);
      std::memcpy(record + 4, &color, 2);
      for (int k = 0; k < 4; ++k) {
        const double value = static_cast<double>(random() % 2000) * 50.0;
        std::memcpy(record + 16 + 8 * k, &value, 8);
      }
    }
    const auto path = BenchFolder() / "BENCH.MPZ";
    platform::WriteFileAtomically(path, bytes);
    return path;
  }();
  return file;
}

void BM_Pack(benchmark::State& state, const char* archive_name, int kind) {
  const std::filesystem::path& file = DrawingFile();
  const std::filesystem::path archive = BenchFolder() / archive_name;
  for (auto _ : state) {
    std::filesystem::remove(archive);
    if (fileio::PackArchiveFile(file, archive, kind) != 0) state.SkipWithError("pack failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRecords * 64));
  state.counters["archive_bytes"] = static_cast<double>(std::filesystem::file_size(archive));
}

}  // namespace

BENCHMARK_CAPTURE(BM_Pack, lha_lh5, "bench.lzh", fileio::kArchiveLha)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pack, zip_deflate, "bench.zip", fileio::kArchiveZip)->Unit(benchmark::kMillisecond);
