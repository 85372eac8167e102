// Printing speed: a million lines printed to scale onto one PDF page
// through the print job, against QPainter drawing the same lines with the
// same pen straight into a PDF page (the ratio is printed; the aim is 1.5
// at most). A print that fails, or whose page is far smaller than the
// reference page (the lines are not on it), is an error, not a time.
#include <benchmark/benchmark.h>

#include <QtCore/QBuffer>
#include <QtCore/QLine>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "app/orvane_app.h"
#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"
#include "fileio/native_drawing.h"
#include "view/print/print_pages.h"
#include "view/print/qt/print_output.h"

namespace {

constexpr int kDpi = 600;

// A4 portrait with 5 mm strips at 600 dpi, as both sides print.
void SetUpPage(QPdfWriter& pdf) {
  pdf.setResolution(kDpi);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
}

struct Scene {
  COrvaneApp app;
  document::COrvaneDoc doc;
  fileio::DrawingSettings settings;
  view::print::PrintJob job;
  std::vector<QLine> pixel_lines;  // the same lines in page pixels

  Scene() {
    app.CreateColorPens();
    doc.InitDrawingData(1001000);
    document::PageSettings& p = doc.page_settings();
    p.drawing_scale = 1.0;
    p.paper_width = 210;
    p.paper_height = 297;
    p.paper_origin_x = 0;
    p.paper_origin_y = 297;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    SetUpPage(pdf);
    job = view::print::PlanPrintJob(
        view::print::MakePrintJobInput(doc, settings, view::ViewTransform{}),
        view::print::PageDeviceOf(pdf));
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(10, 200), y(10, 287), d(-2, 2);
    for (int i = 0; i < 1000000; ++i) {
      const double x1 = x(rng), y1 = y(rng), x2 = x1 + d(rng), y2 = y1 + d(rng);
      doc.AddLine(x1, y1, x2, y2, 0, 0);
      int px1, py1, px2, py2;
      job.transform.WorldToScreen(x1, y1, &px1, &py1, 1);
      job.transform.WorldToScreen(x2, y2, &px2, &py2, 1);
      pixel_lines.emplace_back(px1, py1, px2, py2);
    }
  }
  ~Scene() { DeleteColorPens(); }
};

Scene& Lines() {
  static std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  return *scene;
}

// The seconds of one print; `bytes` gets the size of its PDF, 0 when the
// print failed.
double PrintSeconds(Scene& s, qint64* bytes) {
  view::print::PrintSources sources;
  sources.app = &s.app;
  sources.doc = &s.doc;
  sources.settings = &s.settings;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const auto start = std::chrono::steady_clock::now();
  bool ok = false;
  {
    QPdfWriter pdf(&buffer);
    SetUpPage(pdf);
    ok = view::print::PrintToDevice(&pdf, s.job, sources).ok;
  }
  const double seconds = bench::SecondsSince(start);
  *bytes = ok ? buffer.size() : 0;
  return seconds;
}

double QPainterSeconds(const Scene& s, qint64* bytes) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const auto start = std::chrono::steady_clock::now();
  {
    QPdfWriter pdf(&buffer);
    SetUpPage(pdf);
    QPainter p(&pdf);
    p.setPen(QPen(Qt::black, 0));
    p.drawLines(s.pixel_lines.data(), static_cast<int>(s.pixel_lines.size()));
  }
  const double seconds = bench::SecondsSince(start);
  *bytes = buffer.size();
  return seconds;
}

void BM_PrintMillionLinesToPdf(benchmark::State& state) {
  Scene& s = Lines();
  double best_print = 0, best_qpainter = 0;
  for (auto _ : state) {
    qint64 reference_bytes = 0, print_bytes = 0;
    const double qpainter = QPainterSeconds(s, &reference_bytes);
    const double print = PrintSeconds(s, &print_bytes);
    if (print_bytes < reference_bytes / 2) {
      state.SkipWithError("the printed page does not hold the lines");
      return;
    }
    state.SetIterationTime(print);
    bench::KeepBest(&best_print, print);
    bench::KeepBest(&best_qpainter, qpainter);
  }
  state.counters["qpainter_ms"] = best_qpainter * 1000;
  state.counters["ratio"] = best_qpainter > 0 ? best_print / best_qpainter : 0;
}
BENCHMARK(BM_PrintMillionLinesToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
