// The paint tools on a 6000 x 4000 image against a memcpy in the same run:
// a paintbrush stroke of 2,000 dabs of size 100 at most 8 times a memcpy of
// the bytes its dabs cover (counter per_baseline), and the magic wand on an
// image of one colour at most 4 times a memcpy of the image's bytes. The
// stroke runs without undo so that the dabs alone are measured. One
// SmoothMask pass over a 6000 x 4000 mask against convert's 3 x 3 mean and
// vips's convolution with a 3 x 3 matrix of ones, scale 9 (single-threaded,
// start-up subtracted): convert_ratio (their time over ours) at least 1, and
// our result within 1 level of convert's away from the border
// (max_interior_difference; we truncate, convert rounds).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/memcpy_baseline.h"
#include "bench/peer_commands.h"
#include "bench/qrx_photo.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/paint/magic_wand.h"
#include "imageeditor/paint/stroke.h"
#include "imageeditor/qrx_doc.h"
#include "platform/settings_store.h"
#include "platform/testing/scratch_folder.h"

namespace {

using namespace imageeditor;
using namespace imageeditor::paint;

constexpr std::uint32_t kWidth = 6000, kHeight = 4000;

class DabCount : public StrokeView {
 public:
  void InvalidateImageRect(const DibRect&) override { ++dabs; }
  int dabs = 0;
};

void BM_PaintbrushStrokeAgainstMemcpy(benchmark::State& state) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Bench\\Paint");
  QrxAppState app(profile);
  app.undo_mode = kUndoNone;
  app.colours.foreground = {200, 30, 90};
  app.paint.tip = {0, 100, 1, 128, 50, 255, 1};
  app.paint.tip_image.assign(100 * 100, 128);
  CQRXDoc doc(app);
  CreateDIB(&doc.image, kWidth, kHeight, 24, false, 20, 40, 60);
  doc.UpdateImageState();
  double ratio = 0;
  for (auto _ : state) {
    DabCount view;
    const auto start = std::chrono::steady_clock::now();
    auto stroke = PaintbrushStroke(doc, {100, 100}, false, true, &view);
    int y = 100;
    bool right = true;
    while (view.dabs < 2000) {
      stroke->MoveTo({right ? 5900 : 100, y});
      y += 150;
      stroke->MoveTo({right ? 5900 : 100, y});
      right = !right;
    }
    stroke->End();
    const double seconds = bench::SecondsSince(start);
    const std::size_t covered = static_cast<std::size_t>(view.dabs) * 100 * 100 * 3;
    const double baseline = bench::MemcpySeconds(doc.image.data(), covered);
    ratio = seconds / baseline;
  }
  state.counters["per_baseline"] = ratio;
}
BENCHMARK(BM_PaintbrushStrokeAgainstMemcpy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MagicWandOneColourAgainstMemcpy(benchmark::State& state) {
  HDIB image;
  CreateDIB(&image, kWidth, kHeight, 24, false, 70, 80, 90);
  double ratio = 0;
  for (auto _ : state) {
    HDIB mask;
    const auto start = std::chrono::steady_clock::now();
    BuildColorMatchRegion(kWidth / 2, kHeight / 2, image, &mask, 0, 10);
    const double seconds = bench::SecondsSince(start);
    benchmark::DoNotOptimize(mask.data());
    ratio = seconds / bench::MemcpySeconds(image.data(), image.size());
  }
  state.counters["per_baseline"] = ratio;
}
BENCHMARK(BM_MagicWandOneColourAgainstMemcpy)->Unit(benchmark::kMillisecond)->Iterations(3);

// The fastest of three runs of a peer command.
double BestSeconds(const std::string& command) {
  double best = -1;
  for (int i = 0; i < 3; ++i) {
    const double seconds = bench::CommandSeconds(command);
    if (seconds < 0) return -1;
    best = best < 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

void BM_SmoothMaskAgainstPeers(benchmark::State& state) {
  HDIB mask;
  CreateDIB(&mask, kWidth, kHeight, 8, true, 0, 0, 0);
  DibAccess m(mask);
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x)
      m.row(y)[x] = ((x / 40 + y / 30) % 3 == 0) ? 255 : static_cast<std::uint8_t>((x * 7 + y) % 256);
  double ours = -1;
  HDIB result;
  for (auto _ : state) {
    result = mask;
    const auto start = std::chrono::steady_clock::now();
    SmoothMask(&result, 2);
    const double seconds = bench::SecondsSince(start);
    state.SetIterationTime(seconds);
    ours = ours < 0 ? seconds : std::min(ours, seconds);
  }
  const platform::testing::ScratchFolder scratch("qrx_paint_bench");
  const std::filesystem::path& folder = scratch.path();
  const std::string in = (folder / "mask.pgm").string(), out = (folder / "out.pgm").string();
  {
    std::string pgm = "P5\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    for (std::uint32_t y = 0; y < kHeight; ++y)
      pgm.append(reinterpret_cast<const char*>(m.row(y)), kWidth);
    platform::WriteFileAtomically(in, pgm);
  }
  if (access("/usr/bin/convert", X_OK) == 0) {
    const std::string convert = "/usr/bin/convert -limit thread 1 " + in + " ";
    const double plain = BestSeconds(convert + out);
    const double timed = BestSeconds(convert + "-statistic Mean 3x3 " + out);
    if (plain >= 0 && timed >= 0) {
      state.counters["convert_ratio"] = std::max(timed - plain, 1e-6) / ours;
      std::string bytes;
      if (platform::ReadWholeFile(out, &bytes) && bytes.size() >= std::size_t{kWidth} * kHeight) {
        const std::uint8_t* theirs = reinterpret_cast<const std::uint8_t*>(bytes.data()) +
                                     (bytes.size() - std::size_t{kWidth} * kHeight);
        DibAccess r(result);
        int worst = 0;
        for (std::uint32_t y = 1; y + 1 < kHeight; ++y)
          for (std::uint32_t x = 1; x + 1 < kWidth; ++x)
            worst = std::max(worst, std::abs(r.row(y)[x] - theirs[std::size_t{y} * kWidth + x]));
        state.counters["max_interior_difference"] = worst;
      }
    }
  }
  if (access("/usr/bin/vips", X_OK) == 0) {
    const std::string matrix = (folder / "ones.mat").string();
    platform::WriteFileAtomically(matrix, "3 3 9 0\n1 1 1\n1 1 1\n1 1 1\n");
    const std::string vips = "VIPS_CONCURRENCY=1 /usr/bin/vips ";
    const std::string out_v = (folder / "out.v").string();
    const double plain = BestSeconds(vips + "copy " + in + " " + out_v);
    const double timed = BestSeconds(vips + "conv " + in + " " + out_v + " " + matrix);
    if (plain >= 0 && timed >= 0) state.counters["vips_ratio"] = std::max(timed - plain, 1e-6) / ours;
  }
}
BENCHMARK(BM_SmoothMaskAgainstPeers)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
