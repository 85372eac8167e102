// Speed of the histogram window's count of a 6000 x 4000 24-bit image: at
// most twice a memcpy of the image's bytes into a fresh buffer, and at least
// as fast as vips hist_find on the same pixels in the same run (its
// start-up taken off). The red, green and blue tables must equal vips's.
// The count is the median of the iterations; vips's own time is its fastest
// run less its fastest start-up (a copy of a one-pixel picture), the two
// run in turns in every iteration, as its start-up is most of each run.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/peer_commands.h"
#include "imageeditor/histogram.h"
#include "platform/atomic_file.h"
#include "platform/testing/scratch_folder.h"

namespace {

using namespace imageeditor;

constexpr std::uint32_t kWidth = 6000, kHeight = 4000;

// A photo-like image: smooth gradients with some noise.
HDIB MakeImage() {
  HDIB dib = AllocateDib(kWidth, kHeight, 24, 0);
  DibAccess access(dib);
  std::uint32_t seed = 12345;
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    std::uint8_t* p = access.row(y);
    for (std::uint32_t x = 0; x < kWidth; ++x, p += 3) {
      seed = seed * 1664525 + 1013904223;
      const std::uint32_t noise = seed >> 28;
      p[0] = static_cast<std::uint8_t>((x / 24 + noise) & 0xFF);
      p[1] = static_cast<std::uint8_t>((y / 16 + noise) & 0xFF);
      p[2] = static_cast<std::uint8_t>(((x + y) / 40 + noise) & 0xFF);
    }
  }
  return dib;
}

// The same pixels as a PPM (top row first, red green blue).
std::string Ppm(HDIB& dib) {
  DibAccess access(dib);
  std::string text = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  const std::size_t header = text.size();
  text.resize(header + std::size_t{kWidth} * kHeight * 3);
  char* out = text.data() + header;
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    const std::uint8_t* p = access.row(y);
    for (std::uint32_t x = 0; x < kWidth; ++x, p += 3, out += 3) {
      out[0] = static_cast<char>(p[2]);
      out[1] = static_cast<char>(p[1]);
      out[2] = static_cast<char>(p[0]);
    }
  }
  return text;
}

bool TableMatchesVips(const std::filesystem::path& histogram, int band,
                      const std::array<std::uint32_t, 256>& table,
                      const std::filesystem::path& folder) {
  const auto csv = folder / ("band" + std::to_string(band) + ".csv");
  if (bench::CommandSeconds("/usr/bin/vips extract_band " + histogram.string() + " " +
                            csv.string() + " " + std::to_string(band)) < 0)
    return false;
  std::ifstream in(csv);
  for (std::uint32_t expected : table) {
    std::uint64_t value = 0;
    if (!(in >> value) || value != expected) return false;
  }
  return true;
}

void BM_QrxHistogramAgainstMemcpyAndVips(benchmark::State& state) {
  const platform::testing::ScratchFolder scratch("qrx_histogram_bench");
  const std::filesystem::path& folder = scratch.path();
  HDIB image = MakeImage();
  const auto ppm = folder / "in.ppm", native = folder / "in.v", histogram = folder / "hist.v";
  platform::WriteFileAtomically(ppm.string(), Ppm(image));
  const bool have_vips = bench::CommandSeconds("/usr/bin/vips copy " + ppm.string() + " " +
                                               native.string()) >= 0;
  std::vector<double> memcpy_ratios, counts;
  double fastest_vips = -1, fastest_start_up = -1;
  const std::string start_up_command = bench::PeerStartUpCommand("vips", folder);
  HistogramTables tables;
  for (auto _ : state) {
    const double copy = bench::MemcpySeconds(image.data(), image.size());
    const auto start = std::chrono::steady_clock::now();
    tables = CountHistogram(image);
    const double count = bench::SecondsSince(start);
    benchmark::DoNotOptimize(tables.counts.data());
    memcpy_ratios.push_back(count / copy);
    counts.push_back(count);
    // Each round runs vips's count and its bare start-up in turns, twice:
    // the count's own work is the difference of two fastest runs of some
    // tens of milliseconds, so both are taken in the same moments, and
    // often enough that a slow spell of the machine hits both or neither.
    for (int turn = 0; have_vips && turn < 2; ++turn) {
      const double vips = bench::CommandSeconds("/usr/bin/vips hist_find " + native.string() +
                                                " " + histogram.string());
      if (vips >= 0 && (fastest_vips < 0 || vips < fastest_vips)) fastest_vips = vips;
      const double bare = bench::CommandSeconds(start_up_command);
      if (bare >= 0 && (fastest_start_up < 0 || bare < fastest_start_up)) fastest_start_up = bare;
    }
    state.SetIterationTime(count);
  }
  state.counters["count_per_memcpy"] = bench::Median(memcpy_ratios);
  if (have_vips) {
    const double vips = fastest_start_up >= 0 ? fastest_vips - fastest_start_up : -1;
    state.counters["count_per_vips"] = vips > 0 ? bench::Median(counts) / vips : 0;
    const bool equal = TableMatchesVips(histogram, 0, tables.counts[kHistRed], folder) &&
                       TableMatchesVips(histogram, 1, tables.counts[kHistGreen], folder) &&
                       TableMatchesVips(histogram, 2, tables.counts[kHistBlue], folder);
    if (!equal) state.SkipWithError("the tables differ from vips hist_find");
  }
}
BENCHMARK(BM_QrxHistogramAgainstMemcpyAndVips)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
