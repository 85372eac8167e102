// The browser's album of 2,000 entries with thumbnails, written and read
// back, against a plain write and read of the same bytes in the same run.
// The counter "per_plain" (album write and read time / plain write and read
// time) must stay at 2 or less; "write_per_plain" and "read_per_plain"
// show the two halves.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "bench/memcpy_baseline.h"
#include "imageeditor/browser/browser_cache.h"
#include "platform/atomic_file.h"
#include "platform/testing/scratch_folder.h"

namespace {

constexpr int kEntries = 2000;

// Thumbnails like dithered photographs: short runs among varied bytes.
void FillList(imageeditor::BrowserEntryList& list) {
  using namespace imageeditor;
  std::uint32_t seed = 12345;
  for (int i = 0; i < kEntries; ++i) {
    auto entry = std::make_shared<CThumbnailEntry>();
    entry->file_name = "photo" + std::to_string(i) + ".jpg";
    entry->width = 1600;
    entry->height = 1200;
    entry->bit_depth = 24;
    HDIB dib = AllocateDib(80, 60, 8, 0);
    std::uint8_t* pixels = dib.data() + kDibHeaderSize;
    for (std::size_t b = 0; b < 80 * 60; ++b) {
      seed = seed * 1103515245 + 12345;
      pixels[b] = (seed >> 20) % 4 == 0 && b > 0 ? pixels[b - 1] : static_cast<std::uint8_t>(seed >> 24);
    }
    entry->thumbnail = std::make_unique<CThumbnailImage>();
    entry->thumbnail->LoadFromDIB(dib, false);
    list.Append(std::move(entry));
  }
}

void BM_AlbumAgainstPlainFile(benchmark::State& state) {
  using namespace imageeditor;
  const platform::testing::ScratchFolder scratch("qrx_album_bench");
  const std::filesystem::path& folder = scratch.path();
  const std::string album_path = (folder / kBrowserCacheName).string();
  const std::filesystem::path plain_path = folder / "plain.bin";
  BrowserEntryList list;
  FillList(list);
  BrowserAlbum album(list, FormatRegistry::BuiltIn());
  double write_album = 0, write_plain = 0, read_album = 0, read_plain = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (Failed(album.WriteBrowserCache(album_path))) state.SkipWithError("album not written");
    write_album += bench::SecondsSince(start);

    std::string bytes;
    platform::ReadWholeFile(album_path, &bytes);
    start = std::chrono::steady_clock::now();
    platform::WriteFileAtomically(plain_path, bytes);
    write_plain += bench::SecondsSince(start);

    start = std::chrono::steady_clock::now();
    BrowserEntryList back;
    BrowserAlbum reader(back, FormatRegistry::BuiltIn());
    if (Failed(reader.ReadBrowserCache(album_path, "")) || back.size() != kEntries)
      state.SkipWithError("album not read");
    read_album += bench::SecondsSince(start);

    start = std::chrono::steady_clock::now();
    std::string again;
    platform::ReadWholeFile(plain_path, &again);
    benchmark::DoNotOptimize(again);
    read_plain += bench::SecondsSince(start);
  }
  state.counters["per_plain"] = (write_album + read_album) / (write_plain + read_plain);
  state.counters["write_per_plain"] = write_album / write_plain;
  state.counters["read_per_plain"] = read_album / read_plain;
}
BENCHMARK(BM_AlbumAgainstPlainFile)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
