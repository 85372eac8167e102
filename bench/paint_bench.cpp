// The paint tools on a 6000 x 4000 image against a memcpy in the same run:
// a paintbrush stroke of 2,000 dabs of size 100 at most 8 times a memcpy of
// the bytes its dabs cover (counter per_baseline), and the magic wand on an
// image of one colour at most 4 times a memcpy of the image's bytes. The
// stroke runs without undo so that the dabs alone are measured.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/memcpy_baseline.h"
#include "imageeditor/paint/magic_wand.h"
#include "imageeditor/paint/stroke.h"
#include "imageeditor/qrx_doc.h"
#include "platform/settings_store.h"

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

}  // namespace
