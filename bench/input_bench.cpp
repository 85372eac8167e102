// One mouse move of interactive input over a full-HD view of a drawing of
// 100k primitives: the cursor tracking with a line rubber band and the full
// cross-hair, and the repaint of the window (the backing image and the
// feedback over it), against one plain copy of the backing image in the
// same run. The move must not draw the drawing again: it stays within twice
// the copy.
#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <chrono>
#include <memory>
#include <random>

#include "app/orvane_app.h"
#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"
#include "app/view_input_adapters.h"
#include "view/input/input_tracker.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/primitive_painter.h"

namespace {

using namespace view::input;

constexpr int kWidth = 1920, kHeight = 1080;

// The application in command input with one line request.
class BenchApp : public AppInputAdapter {
 public:
  BenchApp(COrvaneApp& app, InputRequest* request) : AppInputAdapter(app, nullptr), r_(request) {}
  int ViewMode() const override { return kModeRequest; }
  CCommand* InputOwner() const override { return nullptr; }
  InputRequest* CurrentRequest() const override { return r_; }

 private:
  InputRequest* r_;
};

class BenchWindow : public ViewInputWindow {
 public:
  explicit BenchWindow(document::COrvaneDoc* doc) : doc_(doc) {}
  CommandView* AsCommandView() override { return nullptr; }
  document::COrvaneDoc* Document() override { return doc_; }
  bool HasFocus() const override { return true; }
  void CaptureMouse(bool) override {}
  void SetCursorShape(CursorShape) override {}
  bool CursorInClient(Point2i* at) const override {
    *at = {kWidth / 2, kHeight / 2};
    return true;
  }
  bool ShiftDown() const override { return false; }
  bool CtrlDown() const override { return false; }
  bool AltDown() const override { return false; }
  Point2i ClientToScreen(Point2i p) const override { return p; }
  void InvalidateView() override {}
  void FeedbackChanged() override {}
  void DrawAllNow() override {}
  void BeginPictureDrag() override {}
  void MovePicture(int, int) override {}
  void EndPictureDrag() override {}
  PendingInput PeekPendingInput() override { return PendingInput::kNone; }
  view::Box3 DrawingExtent() const override { return {0, 0, 0, kWidth, kHeight, 0}; }
  int PickEntityAt(double, double, int* member) override {
    *member = -1;
    return -1;
  }
  Point3d LastPoint() const override { return {}; }
  void SetWaitCursor(bool) override {}

 private:
  document::COrvaneDoc* doc_;
};

void BM_MouseMoveAgainstBlit(benchmark::State& state) {
  COrvaneApp app;
  app.CreateColorPens();
  document::COrvaneDoc doc;
  doc.InitDrawingData(101000);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), d(-20, 20);
  for (int i = 0; i < 100000; ++i) {
    const double x1 = x(rng), y1 = y(rng);
    doc.AddLine(x1, y1, x1 + d(rng), y1 + d(rng), 0, 0);
  }
  view::ViewTransform transform;
  transform.SetScreenRect(0, 0, kWidth, kHeight);
  transform.SetWorldWindow(0, 0, kWidth, kHeight, 0);
  view::PrimitivePainter painter(app, transform, view::DrawingTables::FromDocument(doc));

  // The backing image holds the drawing, painted once.
  QImage backing(kWidth, kHeight, QImage::Format_RGB32);
  backing.fill(Qt::white);
  {
    view::QPainterCanvas canvas(&backing);
    for (int i = 0; i < doc.used_count(); ++i)
      painter.DrawPrimitive(canvas, doc.RecordAt(i), doc.used_count() - i,
                            view::PlainArgs(view::kModeNormal));
  }
  QImage window(kWidth, kHeight, QImage::Format_RGB32);

  InputRequest request;
  request.input_kind = 1;  // full cross-hair
  request.shape = 1;       // line from the anchor
  request.anchor2d = {100, 100};
  request.pen1 = request.pen2 = {0x02000000, 0, 0};
  BenchApp bench_app(app, &request);
  FrameInputAdapter frame(nullptr, nullptr);
  BenchWindow bench_window(&doc);
  InputPartners partners{&bench_app, &frame, &bench_window, nullptr, nullptr, nullptr};
  InputTracker tracker(transform, partners);

  auto blit = [&] {
    QPainter p(&window);
    p.drawImage(0, 0, backing);
  };
  double move_seconds = 0, blit_seconds = 0;
  int step = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    blit();
    blit_seconds += bench::SecondsSince(start);

    start = std::chrono::steady_clock::now();
    step = (step + 7) % 500;
    tracker.TrackCursor(0, 400 + step, 300 + step / 2);
    blit();
    {
      view::QPainterCanvas canvas(&window);
      PaintOverlay(canvas, tracker.overlay(), &painter);
    }
    move_seconds += bench::SecondsSince(start);
    benchmark::DoNotOptimize(window.constBits());
  }
  state.counters["move_over_blit"] = blit_seconds > 0 ? move_seconds / blit_seconds : 0;
  DeleteColorPens();
}
BENCHMARK(BM_MouseMoveAgainstBlit)->Unit(benchmark::kMicrosecond);

}  // namespace
