// Showing a folder of 500 drawings from a valid browser cache, against the
// floor of that work: stat-ing the 500 files and reading the cache's bytes,
// timed in the same run. The "ratio" counter is floor time / cache time and
// must stay at 0.25 or more.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "bench/memcpy_baseline.h"
#include "fileio/browser/thumbnail_build.h"
#include "platform/atomic_file.h"
#include "platform/testing/scratch_folder.h"

namespace {

constexpr int kDrawings = 500;

using fileio::browser::DrawingFacts;

// Every drawing described once, as a small picture; cached pictures decode.
class CountingSource : public fileio::browser::ThumbnailSource {
 public:
  bool IsOpen(const std::filesystem::path&) override { return false; }
  bool Describe(const std::filesystem::path& path, int, int, DrawingFacts* facts,
                std::string* png) override {
    ++described;
    facts->comment = path.stem().string();
    *png = std::string(2000, 'p');
    return true;
  }
  bool Decodes(const std::string& png, int, int) override { return !png.empty(); }
  int described = 0;
};

struct Folder {
  std::filesystem::path path;
  std::vector<std::string> names;
};

const Folder& CachedFolder() {
  static const Folder folder = [] {
    Folder f;
    static const platform::testing::ScratchFolder scratch("orv_browser_bench");
    f.path = scratch.path();
    for (int i = 0; i < kDrawings; ++i) {
      f.names.push_back("plan" + std::to_string(i) + ".mpz");
      std::ofstream(f.path / f.names.back()) << "drawing";
    }
    CountingSource source;
    fileio::browser::BuildThumbnails(f.path, f.names, {}, &source, nullptr);
    return f;
  }();
  return folder;
}

void BM_FolderFromCache(benchmark::State& state) {
  const Folder& folder = CachedFolder();
  double cache_seconds = 0, floor_seconds = 0;
  for (auto _ : state) {
    CountingSource source;
    fileio::browser::ThumbnailBuildOptions options;
    options.write_cache = false;
    auto start = std::chrono::steady_clock::now();
    auto result = fileio::browser::BuildThumbnails(folder.path, folder.names, options, &source, nullptr);
    cache_seconds += bench::SecondsSince(start);
    benchmark::DoNotOptimize(result);
    if (source.described != 0) state.SkipWithError("a drawing was not taken from the cache");

    start = std::chrono::steady_clock::now();
    struct stat st {};
    for (const std::string& name : folder.names) ::stat((folder.path / name).c_str(), &st);
    std::string bytes;
    platform::ReadWholeFile(folder.path / fileio::browser::kCacheFileName, &bytes);
    benchmark::DoNotOptimize(bytes);
    floor_seconds += bench::SecondsSince(start);
  }
  state.counters["ratio"] = cache_seconds > 0 ? floor_seconds / cache_seconds : 0;
}
BENCHMARK(BM_FolderFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

