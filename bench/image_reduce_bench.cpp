// Pictures in views: reducing the visible part of a 24-bit picture of
// 8000 x 8000 pixels into a 1920 x 1080 view by averaging (every source
// pixel counted once), against a memcpy of the picture's bytes in the same
// run (the ratio is printed; the aim is 4 at most). The memcpy goes into a
// freshly allocated block as everywhere in the benchmarks; a second ratio,
// against a copy into a block whose pages are already present, shows the
// reduction against memory bandwidth alone (for information).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "bench/memcpy_baseline.h"
#include "platform/fresh_memory.h"
#include "view/render/image_resample.h"

namespace {

constexpr int kSide = 8000, kViewWidth = 1920, kViewHeight = 1080;

void BM_PictureReductionAgainstMemcpy(benchmark::State& state) {
  const int stride = kSide * 3;  // a multiple of 4 already
  platform::FreshBytes bytes(static_cast<std::size_t>(stride) * kSide);
  for (int y = 0; y < kSide; ++y) {
    std::uint8_t* row = bytes.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < stride; ++x) row[x] = static_cast<std::uint8_t>(x * 7 + y * 13);
  }
  const view::SourcePixels src{kSide, kSide, 24, bytes.data(), stride, nullptr, 0};
  platform::PresentBytes warm(bytes.size());
  double reduce_s = 0, memcpy_s = 0, warm_s = 0;
  for (auto _ : state) {
    memcpy_s += bench::MemcpySeconds(bytes.data(), bytes.size());
    warm_s += bench::Seconds([&] { std::memcpy(warm.data(), bytes.data(), bytes.size()); });
    benchmark::DoNotOptimize(warm.data());
    view::RgbaBuffer out;
    reduce_s += bench::Seconds([&] {
      benchmark::DoNotOptimize(
          view::ResampleImage(src, 0, 0, kSide, kSide, kViewWidth, kViewHeight, false, &out));
    });
    benchmark::DoNotOptimize(out.pixels.data());
  }
  state.counters["reduce_per_memcpy"] = reduce_s / memcpy_s;
  state.counters["reduce_per_warm_memcpy"] = reduce_s / warm_s;
}
BENCHMARK(BM_PictureReductionAgainstMemcpy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
