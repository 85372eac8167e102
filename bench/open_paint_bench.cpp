// Opening a drawing of 1,000,000 mixed figures (points, lines, circles and
// arcs; no texts, blocks or annotations) through the program's open path up
// to a drawing ready to paint, against read() of the same file through a
// buffer of 1 MiB (as cat reads it) in the same run, interleaved, the best
// of each side: open_per_read at most 3 for the flat file (MPX) and for the
// compound file (MPZ). The compound file stores its stream uncompressed in
// sectors, so nothing in it is inflated: its yardstick is read() of the
// whole file too, with no inflate. And the first full paint of each freshly
// opened drawing at 1920 x 1080 on the machine's cores against a budget of
// 60 ms: per_60ms_budget at most 1.
#include <benchmark/benchmark.h>

#include <QtGui/QImage>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "app/orvane_app.h"
#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "platform/testing/scratch_folder.h"
#include "view/paint_pass.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/primitive_painter.h"
#include "view/view_transform.h"

namespace {

constexpr int kFigures = 1000000;
constexpr int kWidth = 1920, kHeight = 1080;

std::filesystem::path BenchFolder() {
  static const platform::testing::ScratchFolder folder("orv_open_paint_bench");
  return folder.path();
}

// Saves the drawing once under `name` in the bench folder.
std::filesystem::path MixedDrawingFile(const char* name) {
  const auto path = BenchFolder() / name;
  if (std::filesystem::exists(path)) return path;
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  fileio::NewDrawing(&doc, &state);
  doc.InitDrawingData(kFigures + 1000);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), d(-20, 20), r(1, 30), a(0, 360);
  for (int i = 0; i < kFigures; ++i) {
    const double px = x(rng), py = y(rng);
    switch (i % 4) {
      case 0: doc.AddPoint(px, py, 0, 0); break;
      case 1: doc.AddLine(px, py, px + d(rng), py + d(rng), 0, 0); break;
      case 2: doc.AddCircle(px, py, r(rng), 0, 0); break;
      default: doc.AddArc(px, py, r(rng), a(rng), a(rng), 0, 0); break;
    }
  }
  fileio::SaveDrawing(path, &doc, &state, false);
  return path;
}

// Seconds for read() of the whole file through one buffer of 1 MiB, as cat
// reads it: the copy out of the page cache alone, no fresh memory.
double ReadSeconds(const std::filesystem::path& path) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  static char* const buffer = static_cast<char*>(std::malloc(kChunk));
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::size_t total = 0;
  while (fd >= 0) {
    const ssize_t got = ::read(fd, buffer, kChunk);
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
    benchmark::DoNotOptimize(buffer);
  }
  if (fd >= 0) ::close(fd);
  benchmark::DoNotOptimize(total);
  return bench::SecondsSince(start);
}

void BM_OpenMillionAgainstRead(benchmark::State& state, const char* name) {
  const auto path = MixedDrawingFile(name);
  ReadSeconds(path);  // the file in the page cache
  double best_open = 0, best_read = 0;
  for (auto _ : state) {
    bench::KeepBest(&best_read, ReadSeconds(path));
    const auto start = std::chrono::steady_clock::now();
    {
      document::COrvaneDoc doc;
      fileio::DrawingFileState file_state;
      if (!fileio::OpenDrawing(path, &doc, &file_state) || doc.used_count() < kFigures) {
        state.SkipWithError("open failed");
        break;
      }
      const double seconds = bench::SecondsSince(start);
      state.SetIterationTime(seconds);
      bench::KeepBest(&best_open, seconds);
    }
  }
  state.counters["open_ms"] = best_open * 1000;
  state.counters["read_ms"] = best_read * 1000;
  state.counters["open_per_read"] = best_read > 0 ? best_open / best_read : 0;
}
BENCHMARK_CAPTURE(BM_OpenMillionAgainstRead, mpx, "MIXED.MPX")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_OpenMillionAgainstRead, mpz, "MIXED.MPZ")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The first paint of each freshly opened drawing, on the machine's cores,
// with the figures' extent in the view.
void BM_FirstPaintMillionMixed(benchmark::State& state) {
  const auto path = MixedDrawingFile("MIXED.MPX");
  COrvaneApp app;
  app.CreateColorPens();
  view::ViewTransform transform;
  transform.SetScreenRect(0, 0, kWidth, kHeight);
  transform.SetWorldWindow(0, 0, kWidth, kHeight, 0);
  double best = 0;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    fileio::DrawingFileState file_state;
    if (!fileio::OpenDrawing(path, &doc, &file_state)) {
      state.SkipWithError("open failed");
      break;
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto start = std::chrono::steady_clock::now();
    {
      view::PrimitivePainter painter(app, transform, view::DrawingTables::FromDocument(doc));
      view::QPainterCanvas canvas(&image);
      view::PaintPass pass(painter, doc, canvas);
      while (pass.Run(nullptr) == view::PaintPass::State::kRunning) {
      }
      canvas.Flush();
    }
    const double seconds = bench::SecondsSince(start);
    state.SetIterationTime(seconds);
    bench::KeepBest(&best, seconds);
  }
  DeleteColorPens();
  state.counters["best_ms"] = best * 1000;
  state.counters["per_60ms_budget"] = best * 1000 / 60.0;
}
BENCHMARK(BM_FirstPaintMillionMixed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
