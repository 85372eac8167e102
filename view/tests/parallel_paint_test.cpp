// The pass painted in bands on several threads gives the picture of the
// pass on one thread, byte for byte, in every draw mode.
#include <QtGui/QImage>
#include <sched.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "view/paint_pass.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/rect_item_placeholder.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace f = geometry::fields;

constexpr int kWidth = 640, kHeight = 400;

// Stops the pass at the n-th question.
class StopAt : public CancelSource {
 public:
  explicit StopAt(int n) : n_(n) {}
  bool StopRequested() override { return ++asked_ >= n_; }

 private:
  int n_, asked_ = 0;
};

struct Mode {
  const char* name;
  int draw_or = 0;            // merge the records onto the picture
  int canvas_rop = 13;        // the canvas's raster operation before the pass (7 XOR)
  int true_widths = 0;        // lines in their true widths with their dash patterns
  int thin_patterns = 0;      // one-pixel lines with their dash patterns
  int layer_order = 0;        // layers 255 down to 0
  int budget = 0;             // records per call of Run, 0 all
  int stop_at = 0;            // the question that stops the pass, 0 none
};

class ParallelPaint : public ViewFixture {
 protected:
  // Overlapping lines, circles, arcs, points, ellipses and texts of many
  // colours, line types, widths and layers all over the view, long lines
  // across every band, and filled polygons and circles, some transparent.
  void MakeMixedDrawing() {
    std::mt19937 rng(37);
    std::uniform_real_distribution<double> x(-20, kWidth + 20), y(-20, kHeight + 20),
        d(-60, 60), r(1, 70), a(0, 360);
    std::uniform_int_distribution<int> small(0, 7);
    for (int i = 0; i < 1200; ++i) {
      auto& attr = doc.current_attributes();
      attr.layer = static_cast<std::uint16_t>(1 + small(rng) % 4);
      attr.color = static_cast<std::uint8_t>(1 + small(rng));
      attr.ltype = static_cast<std::uint8_t>(1 + small(rng) % 5);
      attr.width = static_cast<std::uint8_t>(1 + small(rng) % 4);
      const double px = x(rng), py = y(rng);
      switch (i % 8) {
        case 0: doc.AddPoint(px, py, 0, static_cast<std::uint8_t>(small(rng) % 6)); break;
        // Each value drawn in a declarator of its own: the compiler chooses
        // the order of a call's arguments, and the drawing must be the same
        // from every compiler.
        case 1: case 2: {
          const double dx = d(rng), dy = d(rng);
          doc.AddLine(px, py, px + dx, py + dy, 0, 0);
          break;
        }
        case 3: AddCircle(px, py, r(rng), i % 3 ? 0 : 2, 0, i % 6 ? 0 : 128); break;
        case 4: {
          const double radius = r(rng), start = a(rng), end = a(rng);
          doc.AddArc(px, py, radius, start, end, 0, 0);
          break;
        }
        case 5: {
          const double rx = r(rng), ry = r(rng), turn = a(rng);
          doc.AddEllipse(px, py, rx, ry, turn, 0, 0);
          break;
        }
        case 6:
          if (i % 48 == 6) doc.AddText("Band \x83\x68\x83\x89", px, py, 0);
          else doc.AddLine(px, -10, kWidth - px, kHeight + 10, 0, 0);  // through every band
          break;
        default:
          if (i % 64 == 7) AddFilledPolygon(px, py, i % 128 == 7 ? 100 : 0);
          break;
      }
    }
  }
  // A closed five-pointed star, crossing itself, filled red; with
  // `packaged`, the only member of a package.
  void AddFilledPolygon(double cx, double cy, int tp, bool packaged = false) {
    std::vector<PrimitiveRecord> r(6, PrimitiveRecord{});
    r[0].set_type(geometry::OBJ_POLYLINE);
    r[0].set_nrec(6);
    r[0].set_color(3);
    Set(r.data(), f::polyline::polyflag, f::polyline::kClosed);
    Set(r.data(), f::polyline::fillcolor, std::uint8_t{253});
    Set(r.data(), f::polyline::fillrgb, Rgb(255, 0, 0));
    Set(r.data(), f::polyline::tp, static_cast<std::uint8_t>(tp));
    auto corner = [&](int k, double* px, double* py) {
      const double angle = (90 + 144.0 * k) * 3.14159265358979 / 180;
      *px = cx + 150 * std::cos(angle);
      *py = cy + 150 * std::sin(angle);
    };
    for (int k = 0; k < 5; ++k) {
      double x1, y1, x2, y2;
      corner(k, &x1, &y1);
      corner(k + 1, &x2, &y2);
      r[k + 1].set_type(geometry::OBJ_LINE);
      r[k + 1].set_nrec(1);
      r[k + 1].set_color(3);
      Set(&r[k + 1], f::line::x1, x1);
      Set(&r[k + 1], f::line::y1, y1);
      Set(&r[k + 1], f::line::x2, x2);
      Set(&r[k + 1], f::line::y2, y2);
    }
    if (packaged) {
      PrimitiveRecord head{};
      head.set_type(geometry::OBJ_PACKAGE);
      head.set_nrec(7);
      r.insert(r.begin(), head);
    }
    doc.AddPrimitive(static_cast<int>(r.size()), r.data());
  }

  // The picture of a pass on `threads` threads, with XOR rubber bands of
  // the running command drawn under and over it.
  QImage Paint(const Mode& m, int threads, int* bands, PaintPass::State* state,
               const std::function<void(PrimitivePainter&)>& set_hooks = {}) {
    app.settings.bDrawOR = m.draw_or;
    app.settings.bDrawPrintLineWidth = m.true_widths;
    app.settings.bDrawPrintLineType = m.true_widths || m.thin_patterns;
    app.settings.bDrawLayerOrder = m.layer_order;
    app.settings.nESCCheck = 40;  // asked every 40 records
    DeleteColorPens();
    app.CreateColorPens();
    MakePainter();
    if (set_hooks) set_hooks(*painter);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainterCanvas canvas(&image);
      canvas.SetRop(m.canvas_rop);
      PaintPass pass(*painter, doc, canvas);
      pass.threads = threads;
      const ColorValue back = app.settings.BackColor;
      pass.draw_under = [&](Canvas& c) {
        DrawXorRect(c, transform, back, 30, 30, 600, 370, Rgb(0, 0, 255), 0, 7);
      };
      pass.draw_over = [&](Canvas& c) {
        DrawXorRect(c, transform, back, 100, 50, 500, 300, Rgb(255, 0, 0), 1, 7);
        DrawXorSegment(c, transform, back, 0, 0, kWidth, kHeight, Rgb(0, 255, 0), 0, 7);
      };
      StopAt stop(m.stop_at);
      do *state = pass.Run(m.stop_at ? &stop : nullptr, m.budget);
      while (*state == PaintPass::State::kRunning);
      *bands = pass.band_count();
    }
    return image;
  }
};

TEST_F(ParallelPaint, BandsPaintTheOneThreadPictureInEveryMode) {
  MakeMixedDrawing();
  const Mode modes[] = {
      {"copy"},
      {"merged onto the picture", 1},
      {"XOR", 0, 7},
      {"true widths and dash patterns", 0, 13, 1},
      {"thin dash patterns", 0, 13, 0, 1},
      {"layer order with fills", 0, 13, 0, 0, 1},
      {"slices of 97 records", 1, 13, 1, 0, 1, 97},
      {"stopped at the 5th question", 0, 13, 0, 0, 0, 0, 5},
      {"stopped in a slice", 0, 7, 0, 0, 0, 50, 7},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    int one_bands = -1, bands = 0;
    PaintPass::State one_state, state;
    const QImage one = Paint(m, 1, &one_bands, &one_state);
    EXPECT_EQ(one_bands, 0);
    for (int threads : {2, 3, 8}) {
      SCOPED_TRACE(threads);
      const QImage many = Paint(m, threads, &bands, &state);
      // Really painted in bands: one a thread, the gathering thread's
      // left out on many threads.
      EXPECT_GE(bands, std::max(2, threads - 1));
      EXPECT_LE(bands, threads);
      EXPECT_EQ(state, one_state);
      ASSERT_EQ(many.sizeInBytes(), one.sizeInBytes());
      EXPECT_EQ(std::memcmp(many.constBits(), one.constBits(), one.sizeInBytes()), 0);
    }
    EXPECT_EQ(one_state, m.stop_at ? PaintPass::State::kStopped : PaintPass::State::kDone);
  }
  // The picture shows the drawing: a fill, texts and lines left marks.
  int one_bands;
  PaintPass::State state;
  const QImage one = Paint(modes[0], 1, &one_bands, &state);
  int inked = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) inked += one.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(inked, kWidth * kHeight / 4);
}

// More records than one round holds: the bands paint while the next
// records are gathered, and the threads and buffers of one pass serve the
// next (the passes here run one after the other on 8, 2 and 8 threads).
TEST_F(ParallelPaint, RoundsPaintedWhileGatheredKeepThePicture) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), d(-12, 12);
  for (int i = 0; i < 280000; ++i) {
    const double px = x(rng), py = y(rng);
    if (i % 3 == 0) {
      doc.AddPoint(px, py, 0, 0);
    } else {
      const double dx = d(rng), dy = d(rng);  // each drawn on its own, as above
      doc.AddLine(px, py, px + dx, py + dy, 0, 0);
    }
  }
  ASSERT_GE(doc.used_count(), 280000);
  const Mode modes[] = {{"XOR", 0, 7}, {"stopped in the second round", 1, 13, 0, 0, 0, 0, 6700}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    int bands = 0;
    PaintPass::State one_state, state;
    const QImage one = Paint(m, 1, &bands, &one_state);
    EXPECT_EQ(one_state, m.stop_at ? PaintPass::State::kStopped : PaintPass::State::kDone);
    for (int threads : {8, 2, 8}) {
      const QImage many = Paint(m, threads, &bands, &state);
      EXPECT_GE(bands, std::max(2, threads - 1));
      EXPECT_LE(bands, threads);
      EXPECT_EQ(state, one_state);
      ASSERT_EQ(many.sizeInBytes(), one.sizeInBytes());
      EXPECT_EQ(std::memcmp(many.constBits(), one.constBits(), one.sizeInBytes()), 0);
    }
  }
}

// Arcs whose rows are not those between their end points and the quarters
// they pass: a start equal to the end draws the whole circle, and angles
// given below 0 or past 360 pass quarters their values do not name. Each
// band they reach paints its rows of them, at every size and wherever they
// lie, also across the picture's edges.
TEST_F(ParallelPaint, ArcsPaintedPastTheirEndAnglesKeepTheOneThreadPicture) {
  const struct {
    double start, end;
  } angles[] = {{45, 45}, {0, 0}, {270, 270}, {-300, -200}, {400, 500},
                {-90, 10}, {350, 370}, {-45, 45}, {360, 0}, {90, 200}};
  const double radii[] = {3, 18, 60, 150, 420};
  const double centres[][2] = {{320, 200}, {40, 380}, {600, 30}, {5, 5}, {200, 395}, {630, 250}};
  int i = 0;
  for (const auto& a : angles)
    for (double r : radii)
      for (const auto& c : centres) {
        doc.current_attributes().color = static_cast<std::uint8_t>(1 + i % 8);
        doc.current_attributes().width = static_cast<std::uint8_t>(1 + i++ % 3);
        doc.AddArc(c[0] + i % 3 * 0.5, c[1], r, a.start, a.end, 0, 0);
      }
  const Mode modes[] = {{"copy"}, {"merged onto the picture", 1}, {"XOR", 0, 7},
                        {"true widths and dash patterns", 0, 13, 1}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    int bands = 0;
    PaintPass::State one_state, state;
    const QImage one = Paint(m, 1, &bands, &one_state);
    for (int threads : {3, 8}) {
      SCOPED_TRACE(threads);
      const QImage many = Paint(m, threads, &bands, &state);
      EXPECT_GE(bands, 2);
      ASSERT_EQ(many.sizeInBytes(), one.sizeInBytes());
      int differing = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differing += many.pixel(x, y) != one.pixel(x, y);
      EXPECT_EQ(differing, 0);
    }
  }
}

// Left to choose (threads 0), the pass takes as many threads as the
// processors the process may run on, not every processor of the machine:
// under taskset or in a small container more threads would only take turns.
TEST_F(ParallelPaint, ThreadsFollowTheProcessorsTheProcessMayUse) {
  MakeMixedDrawing();
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
  if (CPU_COUNT(&all) < 3) GTEST_SKIP() << "needs three processors";
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, taken = 0; taken < 2; ++cpu)
    if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &two), ++taken;
  int one_bands = -1, bands = -1;
  PaintPass::State one_state, state;
  const QImage one = Paint(Mode{"XOR", 0, 7}, 1, &one_bands, &one_state);
  ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
  const QImage many = Paint(Mode{"XOR", 0, 7}, 0, &bands, &state);
  ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
  EXPECT_EQ(bands, 2);
  EXPECT_EQ(state, one_state);
  ASSERT_EQ(many.sizeInBytes(), one.sizeInBytes());
  EXPECT_EQ(std::memcmp(many.constBits(), one.constBits(), one.sizeInBytes()), 0);
}

// The pass leaves its fills off only for a drawing that holds no filled
// figure: one grouped into a package, alone or nested, is filled as the
// same figure outside it, on one thread and in bands, and a deleted
// package's keeps nothing on.
TEST_F(ParallelPaint, FiguresFilledInPackagesAreFilled) {
  auto red_pixels = [&](const QImage& image) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += image.pixel(x, y) == qRgb(255, 0, 0);
    return n;
  };
  auto lines = [&] {
    doc.current_attributes().layer = 3;
    doc.current_attributes().color = 2;
    for (int k = 0; k < 12; ++k) doc.AddLine(10.5 + 50 * k, 20, 30 + 50 * k, 380.25, 0, 0);
  };
  auto paint = [&](int threads) {
    int bands = 0;
    PaintPass::State state;
    return Paint(Mode{"copy"}, threads, &bands, &state);
  };
  lines();
  AddFilledPolygon(320.5, 200.25, 0);
  const int shown = red_pixels(paint(1));
  ASSERT_GT(shown, 5000) << "the star outside a package is not filled";
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"in a package", [&] { AddFilledPolygon(320.5, 200.25, 0, true); }},
      {"in a nested package",
       [&] {
         const int at = doc.used_count();
         PrimitiveRecord outer{};
         outer.set_type(geometry::OBJ_PACKAGE);
         outer.set_nrec(8);
         doc.AddPrimitive(1, &outer);
         AddFilledPolygon(320.5, 200.25, 0, true);
         ASSERT_EQ(doc.used_count(), at + 8);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc.InitDrawingData(1000);
    lines();
    c.make();
    for (int threads : {1, 8}) {
      SCOPED_TRACE(threads);
      EXPECT_EQ(red_pixels(paint(threads)), shown);
    }
  }
}

TEST_F(ParallelPaint, KindsDrawnThroughOtherPartsStayOnOneThread) {
  MakeMixedDrawing();
  int bands = -1;
  PaintPass::State state;
  Paint(Mode{"copy"}, 8, &bands, &state);
  EXPECT_GT(bands, 0);
  // Rectangle items, drawn by a hook another part sets, in the middle of the
  // drawing and at its end: the bands paint what comes before the first one,
  // and the rest of the pass is painted on the calling thread.
  doc.AddRectItem(10, 10, 50, 50, 1);
  MakeMixedDrawing();
  doc.AddRectItem(300, 100, 420, 260, 2);
  const std::thread::id caller = std::this_thread::get_id();
  int items_drawn = 0, items_elsewhere = 0;
  auto set_hooks = [&](PrimitivePainter& p) {
    p.draw_rect_item = [&](Canvas& c, const PrimitiveRecord* r, int n, const DrawArgs& a) {
      ++items_drawn;
      items_elsewhere += std::this_thread::get_id() != caller;
      DrawRectItemPrimitive(p, c, r, n, a);
    };
  };
  const Mode modes[] = {{"copy"}, {"XOR", 0, 7}, {"slices of 97 records", 1, 13, 1, 0, 1, 97}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    int one_bands = -1;
    PaintPass::State one_state;
    const QImage one = Paint(m, 1, &one_bands, &one_state, set_hooks);
    EXPECT_EQ(items_drawn, 2);
    const QImage many = Paint(m, 8, &bands, &state, set_hooks);
    EXPECT_GE(bands, 7);  // the records before the first item were painted in bands
    EXPECT_EQ(items_drawn, 4);
    EXPECT_EQ(items_elsewhere, 0);
    EXPECT_EQ(state, PaintPass::State::kDone);
    ASSERT_EQ(many.sizeInBytes(), one.sizeInBytes());
    EXPECT_EQ(std::memcmp(many.constBits(), one.constBits(), one.sizeInBytes()), 0);
    items_drawn = 0;
  }
}

}  // namespace
}  // namespace view
