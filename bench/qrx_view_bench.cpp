// Painting a 1920 x 1080 image view of a 6000 x 4000 24-bit photo at zooms
// 1, 4 and -4, through the mask channel and with a floating selection in
// view, against QPainter::drawImage of the same source rectangle, unsmoothed,
// into a QImage of that size in the same run.
// Each iteration paints both, in turns (ours first in even iterations,
// drawImage first in odd ones, so neither always finds the caches as the
// other left them), and keeps the ratio of that pair.
// Counters: per_drawimage = the median over the iterations of our paint's
// time / drawImage's in the same iteration (aim: at most 1.5); ours_ms and
// drawimage_ms, the median time of one paint of each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "bench/memcpy_baseline.h"
#include "bench/qrx_photo.h"
#include "imageeditor/view/render.h"
#include "ui/qt/qt_canvas.h"

namespace {

using namespace imageeditor;

constexpr int kImageWidth = 6000, kImageHeight = 4000, kViewWidth = 1920, kViewHeight = 1080;

struct Scene {
  HDIB photo, mask_channel, floating, selection_mask;
  QImage source;
  Scene() {
    photo = bench::MakePhoto(kImageWidth, kImageHeight, 5, 40);
    CreateDIB(&mask_channel, kImageWidth, kImageHeight, 8, true, 0, 0, 0);
    DibAccess m(mask_channel);
    for (std::uint32_t y = 0; y < m.height(); ++y)
      for (std::uint32_t x = 0; x < m.width(); ++x)
        m.row(y)[x] = static_cast<std::uint8_t>((x / 64 + y / 64) % 2 ? 255 : x % 256);
    floating = bench::MakePhoto(800, 600, 9, 10);
    CreateDIB(&selection_mask, 800, 600, 8, true, 200, 200, 200);
    source = ui::DibToImage(photo.data(), photo.size()).convertToFormat(QImage::Format_RGB32);
  }
};

const Scene& TheScene() {
  static const Scene scene;
  return scene;
}

void BM_QrxViewPaintAgainstDrawImage(benchmark::State& state) {
  const Scene& scene = TheScene();
  const int step = static_cast<int>(state.range(0));
  ViewGeometry g;
  g.step = step;
  g.image_width = kImageWidth, g.image_height = kImageHeight;
  g.client_width = kViewWidth, g.client_height = kViewHeight;
  // The middle of the image in view; the floating selection lies there.
  const int n = step > 0 ? step : -step;
  const int visible_w = step > 0 ? kViewWidth / n : kViewWidth * n;
  const int visible_h = step > 0 ? kViewHeight / n : kViewHeight * n;
  const int left = std::max(0, (kImageWidth - visible_w) / 2);
  const int top = std::max(0, (kImageHeight - visible_h) / 2);
  g.scroll_x = step > 0 ? left : left / n;
  g.scroll_y = step > 0 ? top : top / n;
  const DibRect shown = IntersectRects(g.ClientRectToImage({0, 0, kViewWidth, kViewHeight}),
                                       {0, 0, kImageWidth, kImageHeight});
  const DibRect client = g.ImageRectToClient(shown);

  RenderScratch scratch;
  QImage ours(kViewWidth, kViewHeight, QImage::Format_RGB32);
  QImage theirs(kViewWidth, kViewHeight, QImage::Format_RGB32);
  const QRect source_rect(shown.left, shown.top, RectWidth(shown), RectHeight(shown));
  const QRect target_rect(client.left, client.top, RectWidth(client), RectHeight(client));
  auto paint_ours = [&] {
    DrawRequest q;
    q.fill_with_brush = true;
    q.paint = {0, 0, kViewWidth, kViewHeight};
    q.image = &scene.photo;
    q.mask = &scene.mask_channel;
    q.mask_view = true;
    q.mask_view_type = 1;
    q.floating = true;
    q.floating_image = &scene.floating;
    q.selection_mask = &scene.selection_mask;
    q.selection = {kImageWidth / 2 - 400, kImageHeight / 2 - 300, kImageWidth / 2 + 400,
                   kImageHeight / 2 + 300};
    PixelBuffer out{reinterpret_cast<std::uint32_t*>(ours.bits()), kViewWidth, kViewHeight,
                    static_cast<int>(ours.bytesPerLine() / 4), 0, 0};
    DrawImage(q, g, out, scratch);
    benchmark::DoNotOptimize(ours.bits());
    benchmark::ClobberMemory();
  };
  auto paint_theirs = [&] {
    {
      QPainter painter(&theirs);
      painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
      painter.drawImage(target_rect, scene.source, source_rect);
    }
    benchmark::DoNotOptimize(theirs.bits());
    benchmark::ClobberMemory();
  };
  std::vector<double> ratios, ours_seconds, theirs_seconds;
  bool ours_first = true;
  for (auto _ : state) {
    double mine = 0, peer = 0;
    if (ours_first) {
      mine = bench::Seconds(paint_ours);
      peer = bench::Seconds(paint_theirs);
    } else {
      peer = bench::Seconds(paint_theirs);
      mine = bench::Seconds(paint_ours);
    }
    ours_first = !ours_first;
    ours_seconds.push_back(mine);
    theirs_seconds.push_back(peer);
    if (peer > 0) ratios.push_back(mine / peer);
  }
  state.counters["per_drawimage"] = bench::Median(ratios);
  state.counters["ours_ms"] = 1e3 * bench::Median(ours_seconds);
  state.counters["drawimage_ms"] = 1e3 * bench::Median(theirs_seconds);
}
BENCHMARK(BM_QrxViewPaintAgainstDrawImage)->Arg(1)->Arg(4)->Arg(-4)->Unit(benchmark::kMillisecond);

}  // namespace
