// Texts and polylines in a real window against lines, the whole way a user
// meets them. Two drawings of as many figures each, written with the
// program's own writer: one of texts in the vector font (Latin and Japanese
// strings, several heights, some turned) and polylines with their vertex
// marks shown, half and half; one of lines as long as the polylines' sides.
// Both sides are timed in turns, and each aim is the median of the pairs'
// ratios:
// - the first paint, whole process: the program started on the drawing
//   with --screenshot, which opens it in its main window and writes the
//   picture once the first paint has ended, timed to its exit;
//   first_paint_per_line at most 3 for 2,000,000 figures;
// - in a live window (the drawing view on the drawing read by the program's
//   reader, seen whole): the view menu's REDRAW, a fixed zoom in and out,
//   and a fixed pan right and left, each timed to the end of its paint
//   pass, run in slices from the event loop as for a user;
//   redraw_per_line, zoom_per_line and pan_per_line at most 3 for 1,000,000
//   figures.
// Seen whole, every text is under a few pixels high and drawn as the
// crosses of its cells.
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/orvane_app.h"
#include "bench/memcpy_baseline.h"
#include "bench/qt/widget_application.h"
#include "bench/texts_and_polylines.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "geometry/vector_font/vector_font.h"
#include "platform/testing/scratch_folder.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_menu.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_navigation.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
// The drawing's extent in units: seen whole, about 55 units a pixel.
constexpr double kExtentX = 96000, kExtentY = 54000;
// The polylines' sides and the lines reach this far each way.
constexpr double kSide = 600;

std::filesystem::path BenchFolder() {
  static const platform::testing::ScratchFolder folder("orv_window_paint_bench");
  return folder.path();
}

void AddLines(document::COrvaneDoc& doc, int figures) {
  std::mt19937 rng(1822);
  std::uniform_real_distribution<double> x(0, kExtentX), y(0, kExtentY), d(-kSide, kSide);
  for (int i = 0; i < figures; ++i) {
    doc.current_attributes().color = static_cast<std::uint8_t>(1 + i % 8);
    const double x1 = x(rng), y1 = y(rng), dx = d(rng), dy = d(rng);
    doc.AddLine(x1, y1, x1 + dx, y1 + dy, 0, 0);
  }
}

// The drawing of `figures` figures (texts and polylines, or lines), saved
// once in the bench folder.
std::filesystem::path DrawingFile(bool texts, int figures) {
  const auto path =
      BenchFolder() / ((texts ? "TEXTS_" : "LINES_") + std::to_string(figures) + ".MPX");
  if (std::filesystem::exists(path)) return path;
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  fileio::NewDrawing(&doc, &state);
  doc.InitDrawingData(figures * (texts ? 6 : 1) + 1000);
  if (texts) bench::AddTextsAndPolylines(doc, figures, {kExtentX, kExtentY, kSide, {15, 25, 40, 60}, 1821});
  else AddLines(doc, figures);
  fileio::SaveDrawing(path, &doc, &state, false);
  return path;
}

// Seconds of the program's picture run on `drawing`, to its exit; -1 when
// it failed. Its settings folder is the bench's own, so that the run does
// not depend on the user's settings.
double ScreenshotRunSeconds(const std::filesystem::path& drawing) {
  const std::string picture = (BenchFolder() / "shot.png").string();
  const std::string settings = (BenchFolder() / "settings").string();
  std::filesystem::create_directories(settings);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execl(ORV_ORVANE_PROGRAM, ORV_ORVANE_PROGRAM, "--screenshot", picture.c_str(),
          drawing.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child < 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return bench::SecondsSince(start);
}

// Argument: figures on each side.
void BM_FirstPaintWholeProcessAgainstLines(benchmark::State& state) {
  const int figures = static_cast<int>(state.range(0));
  const auto texts = DrawingFile(true, figures), lines = DrawingFile(false, figures);
  // The files in the page cache, and the program loaded once.
  if (ScreenshotRunSeconds(lines) < 0 || ScreenshotRunSeconds(texts) < 0) {
    state.SkipWithError("the picture run failed");
    return;
  }
  std::vector<double> ratios, text_seconds, line_seconds;
  for (auto _ : state) {
    const double t = ScreenshotRunSeconds(texts);
    const double l = ScreenshotRunSeconds(lines);
    if (t < 0 || l < 0) {
      state.SkipWithError("the picture run failed");
      return;
    }
    state.SetIterationTime(t);
    ratios.push_back(t / l);
    text_seconds.push_back(t);
    line_seconds.push_back(l);
  }
  state.counters["texts_s"] = bench::Median(text_seconds);
  state.counters["lines_s"] = bench::Median(line_seconds);
  state.counters["first_paint_per_line"] = bench::Median(ratios);
}
BENCHMARK(BM_FirstPaintWholeProcessAgainstLines)
    ->Arg(2000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

QApplication* Application() { return bench::WidgetApplication("window_paint_bench"); }

// A drawing read by the program's reader, shown whole in a drawing view of
// its own.
struct Window {
  document::COrvaneDoc doc;
  std::unique_ptr<view::DrawingView> view;
  bool Open(COrvaneApp& app, const std::filesystem::path& path) {
    fileio::DrawingFileState file_state;
    if (!fileio::OpenDrawing(path, &doc, &file_state)) return false;
    view = std::make_unique<view::DrawingView>(app, doc);
    view->resize(kWidth, kHeight);
    view->show();
    Run(view::navigation::kViewAll);
    // A view that shows nothing would time nothing.
    const QImage& picture = view->backing_image();
    const QRgb ground = picture.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < picture.height(); y += 4)
      for (int x = 0; x < picture.width(); x += 4) drawn += picture.pixel(x, y) != ground;
    return drawn > 100;
  }
  // Seconds of one view menu item to the end of the paint it starts.
  double Run(int id) {
    const auto start = std::chrono::steady_clock::now();
    view::navigation::HandleViewMenu(id, view->navigation().target(), {});
    while (view->IsPassRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return bench::SecondsSince(start);
  }
};

// Argument: figures on each side.
void BM_WindowRedrawZoomPanAgainstLines(benchmark::State& state) {
  const int figures = static_cast<int>(state.range(0));
  Application();
  geometry::LoadVectorFontResource();
  COrvaneApp app;
  app.CreateColorPens();
  Window texts, lines;
  if (!texts.Open(app, DrawingFile(true, figures)) || !lines.Open(app, DrawingFile(false, figures))) {
    state.SkipWithError("open failed, or nothing shown");
    return;
  }
  using namespace view::navigation;
  // Each step and the one that takes the view back, so that every round
  // starts from the whole drawing.
  const struct {
    const char* name;
    int there, back;
  } steps[] = {{"redraw", kViewRedraw, 0},
               {"zoom", kViewZoomInFixed, kViewZoomOutFixed},
               {"pan", kViewPanRight, kViewPanLeft}};
  std::map<std::string, std::vector<double>> ratios;
  for (auto _ : state) {
    double total = 0;
    for (const auto& step : steps) {
      for (int id : {step.there, step.back}) {
        if (id == 0) continue;
        const double t = texts.Run(id);
        const double l = lines.Run(id);
        total += t;
        ratios[step.name].push_back(t / l);
      }
    }
    state.SetIterationTime(total);
  }
  for (const auto& step : steps)
    state.counters[std::string(step.name) + "_per_line"] = bench::Median(ratios[step.name]);
  DeleteColorPens();
}
BENCHMARK(BM_WindowRedrawZoomPanAgainstLines)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
