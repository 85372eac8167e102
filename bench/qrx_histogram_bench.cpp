// Speed of the histogram window's count of 24-bit images, against two
// yardsticks in the same run:
// - count_per_memcpy: one count of a 6000 x 4000 photo over a memcpy of its
//   bytes into a fresh buffer, the median of the iterations; at most 2.
// - count_per_vips: one count of a picture of kCopies copies of that photo
//   stacked (6000 x 4000 * kCopies) over one vips hist_find of the same
//   picture; at most 1 (at least as fast as vips on equal work). Our side is
//   the median of the iterations; vips's is its fastest hist_find less its
//   fastest bare start-up (a copy of a one-pixel picture), the two run in
//   turns in every iteration. vips starts in about 0.1 s and counts one
//   photo in some tens of milliseconds, so on a single photo its work was
//   smaller than the noise of its start-up; on the stacked copies the work
//   is most of each run and the ratio compares equal work.
// The red, green and blue tables of the stacked picture must equal vips's.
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
// Photos stacked in the picture both sides count against each other: enough
// that vips's count takes about three times its start-up, and 12 * 72 MB
// (48,000 rows) stays within the largest picture an image may be.
constexpr std::uint32_t kCopies = 12;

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

// `copies` copies of the photo, one below the other.
HDIB Stacked(HDIB& photo, std::uint32_t copies) {
  HDIB stacked = AllocateDib(kWidth, kHeight * copies, 24, 0);
  DibAccess from(photo), to(stacked);
  for (std::uint32_t y = 0; y < kHeight * copies; ++y)
    std::memcpy(to.row(y), from.row(y % kHeight), std::size_t{kWidth} * 3);
  return stacked;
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
  HDIB stacked = Stacked(image, kCopies);
  if (stacked.size() == 0) {
    state.SkipWithError("no memory for the stacked photos");
    return;
  }
  const auto ppm = folder / "in.ppm", native = folder / "in.v", big = folder / "stacked.v",
             histogram = folder / "hist.v";
  platform::WriteFileAtomically(ppm.string(), Ppm(image));
  // vips stacks the copies itself, from the photo's own pixels.
  const bool have_vips =
      bench::CommandSeconds("/usr/bin/vips copy " + ppm.string() + " " + native.string()) >= 0 &&
      bench::CommandSeconds("/usr/bin/vips replicate " + native.string() + " " + big.string() +
                            " 1 " + std::to_string(kCopies)) >= 0;
  std::filesystem::remove(ppm);
  std::filesystem::remove(native);
  std::vector<double> memcpy_ratios, counts;
  double fastest_vips = -1, fastest_start_up = -1;
  const std::string start_up_command = bench::PeerStartUpCommand("vips", folder);
  HistogramTables tables;
  for (auto _ : state) {
    const double copy = bench::MemcpySeconds(image.data(), image.size());
    const double one = bench::Seconds([&] { tables = CountHistogram(image); });
    benchmark::DoNotOptimize(tables.counts.data());
    memcpy_ratios.push_back(one / copy);
    const double count = bench::Seconds([&] { tables = CountHistogram(stacked); });
    benchmark::DoNotOptimize(tables.counts.data());
    counts.push_back(count);
    // Each round runs vips's count and its bare start-up in turns, three
    // times, so that a slow spell of the machine hits both or neither and
    // the fastest of each is taken from fifteen runs.
    for (int turn = 0; have_vips && turn < 3; ++turn) {
      const double vips = bench::CommandSeconds("/usr/bin/vips hist_find " + big.string() + " " +
                                                histogram.string());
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
