#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "imageeditor/view/paint_bands.h"

namespace imageeditor {
namespace {

// Each band runs once, whether the helpers take part or another paint holds
// them, and a paint after one whose band failed still runs every band.
TEST(PaintBandsTest, EveryBandRunsOnceAndFailuresComeBackToTheCaller) {
  for (const int bands : {0, 1, 2, 7, 64}) {
    std::vector<std::atomic<int>> runs[2] = {std::vector<std::atomic<int>>(bands),
                                             std::vector<std::atomic<int>>(bands)};
    auto paint = [&](int i) {
      RunPaintBands(bands, [&](int b) { runs[i][static_cast<std::size_t>(b)].fetch_add(1); });
    };
    std::thread other(paint, 1);
    paint(0);
    other.join();
    for (const auto& counted : runs)
      for (int b = 0; b < bands; ++b)
        EXPECT_EQ(counted[static_cast<std::size_t>(b)].load(), 1) << bands << " bands, band " << b;

    if (bands > 0) {
      EXPECT_THROW(RunPaintBands(bands,
                                 [&](int b) {
                                   if (b == bands - 1) throw std::runtime_error("refused");
                                 }),
                   std::runtime_error)
          << bands << " bands";
    }
  }
  EXPECT_GE(PaintBandThreads(), 1);
}

}  // namespace
}  // namespace imageeditor
