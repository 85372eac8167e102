// The fill tool on a 6000 x 4000 area. The four gradients against
// ImageMagick's convert in the same run (single-threaded, start-up
// subtracted, output discarded): the linear and rectangular gradients
// against "gradient:", the circular and radial ones against
// "radial-gradient:"; convert_ratio (their time over ours) at least 1. A
// solid flood fill of a one-coloured 24-bit image, without undo, at most
// 8 times a memcpy of the image's bytes (per_baseline).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/memcpy_baseline.h"
#include "bench/peer_commands.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/tools/flood_fill.h"
#include "imageeditor/tools/gradients.h"
#include "platform/settings_store.h"

namespace {

using namespace imageeditor;

constexpr std::uint32_t kWidth = 6000, kHeight = 4000;
constexpr RgbColour kFirst{230, 40, 10}, kSecond{10, 90, 250};

// The fastest of three runs of a peer command; -1 when it failed.
double BestSeconds(const std::string& command) {
  double best = -1;
  for (int i = 0; i < 3; ++i) {
    const double seconds = bench::CommandSeconds(command);
    if (seconds < 0) return -1;
    best = best < 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

Status Build(int style, HDIB* out) {
  const int ox = kWidth / 3, oy = kHeight / 2;
  switch (style) {
    case kFillLinear: return LinearGradient(kWidth, kHeight, out, kFirst, kSecond, 30);
    case kFillRectangular:
      return RectangularGradient(kWidth, kHeight, ox, oy, out, kFirst, kSecond);
    case kFillCircular: return CircularGradient(kWidth, kHeight, ox, oy, out, kFirst, kSecond);
    default: return RadialGradient(kWidth, kHeight, ox, oy, out, kFirst, kSecond);
  }
}

void BM_GradientAgainstConvert(benchmark::State& state) {
  const int style = static_cast<int>(state.range(0));
  double ours = -1;
  for (auto _ : state) {
    HDIB out;
    const auto start = std::chrono::steady_clock::now();
    if (Failed(Build(style, &out))) {
      state.SkipWithError("gradient failed");
      return;
    }
    const double seconds = bench::SecondsSince(start);
    benchmark::DoNotOptimize(out.data());
    state.SetIterationTime(seconds);
    ours = ours < 0 ? seconds : std::min(ours, seconds);
  }
  if (access("/usr/bin/convert", X_OK) != 0) return;
  const std::string kind =
      style == kFillLinear || style == kFillRectangular ? "gradient:" : "radial-gradient:";
  const std::string convert = "/usr/bin/convert -limit thread 1 -size ";
  const double plain = BestSeconds(convert + "1x1 " + kind + " null:");
  const double timed = BestSeconds(convert + std::to_string(kWidth) + "x" +
                                   std::to_string(kHeight) + " " + kind + " null:");
  if (plain >= 0 && timed >= 0)
    state.counters["convert_ratio"] = std::max(timed - plain, 1e-6) / ours;
}
BENCHMARK(BM_GradientAgainstConvert)
    ->ArgName("style")
    ->DenseRange(kFillLinear, kFillRadial)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_SolidFloodFillAgainstMemcpy(benchmark::State& state) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Bench\\Tools");
  QrxAppState app(profile);
  app.undo_mode = kUndoNone;
  CQRXDoc doc(app);
  double ratio = 0;
  bool red = true;
  for (auto _ : state) {
    CreateDIB(&doc.image, kWidth, kHeight, 24, false, 70, 80, 90);
    doc.UpdateImageState();
    const auto start = std::chrono::steady_clock::now();
    FloodFillAtPoint(doc, kWidth / 2, kHeight / 2, red ? kFirst : kSecond, kFirst);
    const double seconds = bench::SecondsSince(start);
    red = !red;
    ratio = seconds / bench::MemcpySeconds(doc.image.data(), doc.image.size());
  }
  state.counters["per_baseline"] = ratio;
}
BENCHMARK(BM_SolidFloodFillAgainstMemcpy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
