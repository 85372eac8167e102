#include "view/qt/qpainter_canvas.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QPdfWriter>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "view/tests/view_test_support.h"

namespace view {
namespace {

QImage White(int w = 100, int h = 100) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

bool Dark(const QImage& image, int x, int y) { return qRed(image.pixel(x, y)) < 128; }

// The pens of the tables of strokes: solid a pixel wide (of width 0 and 1),
// dotted, and three pixels wide.
const PenDescription kStrokePens[] = {{true, 0, 0, Rgb(200, 100, 50)},
                                      {true, 0, 1, Rgb(200, 100, 50)},
                                      {true, 2, 0, Rgb(200, 100, 50)},
                                      {true, 0, 3, Rgb(200, 100, 50)}};
// The rows a band canvas draws: all of them, or from top to bottom.
struct Band {
  int top, bottom;
};

TEST(QPainterCanvas, LineToLeavesOutTheEndPixel) {
  QImage image = White();
  {
    QPainterCanvas c(&image);
    c.SetPen({true, 0, 0, Rgb(0, 0, 0)});
    c.MoveTo(10, 10);
    c.LineTo(20, 10);
    c.MoveTo(30, 30);
    c.LineTo(30, 40);
    c.MoveTo(50, 50);
    c.LineTo(50, 50);  // nothing
  }
  for (int x = 10; x < 20; ++x) EXPECT_TRUE(Dark(image, x, 10)) << x;
  EXPECT_FALSE(Dark(image, 20, 10));
  EXPECT_FALSE(Dark(image, 9, 10));
  EXPECT_TRUE(Dark(image, 30, 39));
  EXPECT_FALSE(Dark(image, 30, 40));
  EXPECT_FALSE(Dark(image, 50, 50));
}

// A stroke of a wide or patterned pen whose ends lie nearly the whole int
// range apart (a far figure seen closely) lights the pixels it crosses, as a
// shorter stroke along the same line does.
TEST(QPainterCanvas, StrokesReachingAcrossTheIntRangeLightTheirPixels) {
  const PenDescription pens[] = {{true, 0, 3, Rgb(0, 0, 0)}, {true, 2, 0, Rgb(0, 0, 0)}};
  for (const PenDescription& pen : pens) {
    SCOPED_TRACE(::testing::Message() << "pen style " << pen.style << " width " << pen.width);
    auto paint = [&](int from, int to) {
      QImage image = White();
      {
        QPainterCanvas c(&image);
        c.SetPen(pen);
        c.MoveTo(from, 50);
        c.LineTo(to, 50);
        c.MoveTo(50, to);
        c.LineTo(50, from);
      }
      return image;
    };
    const QImage far = paint(-2000000000, 2000000000);
    const QImage near = paint(-1000, 1000);
    for (int i = 0; i < 100; ++i) {
      EXPECT_EQ(Dark(far, i, 50), Dark(near, i, 50)) << i;
      EXPECT_EQ(Dark(far, 50, i), Dark(near, 50, i)) << i;
    }
    int lit = 0;
    for (int i = 0; i < 100; ++i) lit += Dark(far, i, 50) + Dark(far, 50, i);
    EXPECT_GT(lit, 60);
  }
}

TEST(QPainterCanvas, EllipseBoxExcludesRightAndBottom) {
  QImage image = White();
  {
    QPainterCanvas c(&image);
    c.SetPen({true, 0, 0, Rgb(0, 0, 0)});
    c.SetBrush({true, Rgb(0, 0, 0)});
    c.Ellipse(10, 10, 21, 21);
  }
  EXPECT_TRUE(Dark(image, 15, 15));
  EXPECT_TRUE(Dark(image, 20, 15));
  EXPECT_FALSE(Dark(image, 21, 15));
  EXPECT_TRUE(Dark(image, 15, 10));
  EXPECT_FALSE(Dark(image, 15, 9));
}

TEST(QPainterCanvas, XorTwiceRestoresAndPaletteColoursAreRgb) {
  QImage image = White();
  image.setPixel(5, 5, qRgb(10, 20, 30));
  const QImage before = image.copy();
  {
    QPainterCanvas c(&image);
    c.SetRop(7);
    c.SetPen({true, 0, 0, MakePaletteColor(Rgb(255, 0, 0))});
    for (int k = 0; k < 2; ++k) {
      c.MoveTo(0, 5);
      c.LineTo(50, 5);
    }
  }
  EXPECT_EQ(image, before);
  {
    QPainterCanvas c(&image);
    c.SetPen({true, 0, 0, MakePaletteColor(Rgb(255, 0, 0))});
    c.MoveTo(0, 60);
    c.LineTo(10, 60);
  }
  EXPECT_EQ(image.pixel(3, 60), qRgb(255, 0, 0));
}

TEST(QPainterCanvas, ArcsRunCounterClockwiseAndXorCirclesUndo) {
  QImage image = White();
  {
    QPainterCanvas c(&image);
    c.SetPen({true, 0, 0, Rgb(0, 0, 0)});
    c.Arc(10, 10, 31, 31, 30, 20, 20, 10);  // from the right to the top
  }
  EXPECT_TRUE(Dark(image, 30, 20));
  EXPECT_TRUE(Dark(image, 20, 10));
  EXPECT_TRUE(Dark(image, 27, 13));
  EXPECT_FALSE(Dark(image, 10, 20));
  EXPECT_FALSE(Dark(image, 20, 30));
  const QImage before = image.copy();
  {
    QPainterCanvas c(&image);
    c.SetRop(7);
    c.SetPen({true, 0, 0, Rgb(255, 255, 0)});
    for (int k = 0; k < 2; ++k) {
      c.Ellipse(40, 40, 71, 71);
      c.Arc(40, 40, 70, 71, 60, 50, 50, 40);
    }
  }
  EXPECT_EQ(image, before);
}

// The pixels a figure changes on an image of `width` x 120, by raster
// operation: the direct pixel walks of copy and merge, the bounds-checked
// walks near the edges and the once-only XOR walk must all agree.
std::vector<QPoint> Touched(int rop, int shift, const std::function<void(Canvas&)>& draw,
                            int width = 120) {
  QImage image = White(width, 120);
  if (rop == 15) image.fill(Qt::black);
  {
    QPainterCanvas c(&image);
    c.SetRop(rop);
    c.SetPen({true, 0, 0, rop == 13 ? Rgb(0, 0, 0) : Rgb(255, 255, 255)});
    draw(c);
  }
  const QRgb untouched = rop == 15 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  std::vector<QPoint> points;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != untouched) points.emplace_back(x + shift, y);
  return points;
}

TEST(QPainterCanvas, DirectPixelWalksAgreeWithTheCheckedOnes) {
  struct Figure {
    const char* name;
    std::function<void(Canvas&, int dx)> draw;
  } figures[] = {
      {"circle", [](Canvas& c, int dx) { c.Ellipse(30 + dx, 30, 71 + dx, 71); }},
      {"small circle", [](Canvas& c, int dx) { c.Ellipse(40 + dx, 40, 43 + dx, 43); }},
      // Arcs by their box and radial points, all shifted by dx.
      {"arc", [](Canvas& c, int dx) { c.Arc(20 + dx, 20, 81 + dx, 81, 80 + dx, 50, 50 + dx, 20); }},
      {"reflex arc",
       [](Canvas& c, int dx) { c.Arc(20 + dx, 20, 81 + dx, 81, 50 + dx, 20, 80 + dx, 50); }},
      {"half circle",
       [](Canvas& c, int dx) { c.Arc(20 + dx, 20, 81 + dx, 81, 80 + dx, 50, 20 + dx, 50); }},
      {"even arc",
       [](Canvas& c, int dx) { c.Arc(20 + dx, 20, 80 + dx, 80, 79 + dx, 49, 49 + dx, 20); }},
      {"ellipse", [](Canvas& c, int dx) { c.Ellipse(20 + dx, 30, 91 + dx, 70); }},
      {"even circle", [](Canvas& c, int dx) { c.Ellipse(20 + dx, 20, 80 + dx, 80); }},
      {"small even circle", [](Canvas& c, int dx) { c.Ellipse(40 + dx, 40, 44 + dx, 44); }},
  };
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.name);
    const auto copy = Touched(13, 0, [&](Canvas& c) { f.draw(c, 0); });
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(Touched(15, 0, [&](Canvas& c) { f.draw(c, 0); }), copy);
    EXPECT_EQ(Touched(7, 0, [&](Canvas& c) { f.draw(c, 0); }), copy);
    // Pushed 40 pixels off the left edge: the part still inside is the same.
    std::vector<QPoint> visible;
    for (const QPoint& p : copy)
      if (p.x() >= 40) visible.push_back(p);
    EXPECT_EQ(Touched(13, 40, [&](Canvas& c) { f.draw(c, -40); }), visible);
  }
  // Lines that end on the pixel just right of the image take the checked
  // walk; one pixel wider, the direct one.
  const int ends[][4] = {{5, 5, 120, 37}, {120, 90, 10, 60}, {50, 5, 120, 95}, {3, 80, 120, 80}};
  for (const auto& e : ends) {
    auto line = [&](Canvas& c) {
      c.MoveTo(e[0], e[1]);
      c.LineTo(e[2], e[3]);
    };
    std::vector<QPoint> direct;
    for (const QPoint& p : Touched(13, 0, line, 121))
      if (p.x() < 120) direct.push_back(p);
    EXPECT_EQ(Touched(13, 0, line, 120), direct) << e[0] << "," << e[1];
    EXPECT_EQ(Touched(7, 0, line, 121), Touched(13, 0, line, 121));
  }
}

// Paints with `paint` on a canvas of the whole image when the rows from
// `top` to `bottom` are all of its rows, else on a band of those rows.
template <typename Paint>
void PaintOnRows(QImage* image, int top, int bottom, Paint paint) {
  QPainterCanvas whole(image);
  std::unique_ptr<Canvas> band =
      top == 0 && bottom == image->height() ? nullptr : whole.MakeBand(top, bottom);
  Canvas& c = band ? *band : static_cast<Canvas&>(whole);
  paint(c);
  c.Flush();
}

// A stroke of one step lights its start pixel alone, and only where that
// pixel is the image's and the band's: strokes from every pixel on and
// around the edges, in every direction, copied, merged and XOR, whole and
// in a band.
TEST(QPainterCanvas, OneStepStrokesLightTheirStartPixelAlone) {
  constexpr int kW = 9, kH = 7;
  struct Band {
    int top, bottom;
  } bands[] = {{0, kH}, {2, 5}};
  for (const Band& band : bands) {
    for (int rop : {13, 15, 7}) {
      SCOPED_TRACE(rop);
      for (int y = -2; y <= kH + 1; ++y) {
        for (int x = -2; x <= kW + 1; ++x) {
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              if (dx == 0 && dy == 0) continue;
              QImage image(kW, kH, QImage::Format_RGB32);
              image.fill(0xff102030u);
              PaintOnRows(&image, band.top, band.bottom, [&](Canvas& c) {
                c.SetRop(rop);
                c.SetPen({true, 0, 0, Rgb(200, 100, 50)});
                c.MoveTo(x, y);
                c.LineTo(x + dx, y + dy);
              });
              const bool lit_expected =
                  x >= 0 && x < kW && y >= band.top && y < band.bottom;
              for (int py = 0; py < kH; ++py)
                for (int px = 0; px < kW; ++px) {
                  const bool lit = image.pixel(px, py) != 0xff102030u;
                  EXPECT_EQ(lit, lit_expected && px == x && py == y)
                      << "from " << x << "," << y << " by " << dx << "," << dy << " at " << px
                      << "," << py << " band " << band.top;
                }
            }
          }
        }
      }
    }
  }
}

// A filled rectangle changes the pixels it shares with the image (and the
// band) and no others, wherever it lies: inside, over each edge, or wholly
// beside, above or below the image, near or far.
TEST(QPainterCanvas, FilledRectanglesChangeOnlyTheImagesPixelsTheyCover) {
  constexpr int kW = 9, kH = 7;
  const PixelRect rects[] = {
      {2, 2, 5, 4},    {-3, 1, 2, 3},   {7, 1, 12, 3},     {1, -3, 4, 2},      {1, 5, 4, 11},
      {-6, 2, -1, 4},  {10, 2, 14, 4},  {kW, 0, kW + 3, kH}, {-4, 0, 0, kH},   {2, -5, 5, -1},
      {2, kH, 5, kH + 3}, {-3, -3, kW + 3, kH + 3}, {40000, 2, 40005, 4},
      {-40005, 2, -40000, 4}, {3, 3, 3, 5}, {5, 4, 2, 6}};
  struct Band {
    int top, bottom;
  } bands[] = {{0, kH}, {2, 5}};
  for (const Band& band : bands) {
    for (int rop : {13, 15}) {
      for (const PixelRect& r : rects) {
        SCOPED_TRACE(::testing::Message() << "rect " << r.left << "," << r.top << " " << r.right
                                          << "," << r.bottom << " rop " << rop << " band "
                                          << band.top);
        QImage image(kW, kH, QImage::Format_RGB32);
        image.fill(0xff102030u);
        PaintOnRows(&image, band.top, band.bottom, [&](Canvas& c) {
          c.SetRop(rop);
          c.FillRect(r, Rgb(200, 100, 50));
        });
        for (int py = 0; py < kH; ++py)
          for (int px = 0; px < kW; ++px) {
            const bool inside = px >= r.left && px < r.right && py >= r.top && py < r.bottom &&
                                py >= band.top && py < band.bottom;
            EXPECT_EQ(image.pixel(px, py) != 0xff102030u, inside) << "at " << px << "," << py;
          }
      }
    }
  }
}

// A chain of strokes drawn in one call lights what its strokes drawn one by
// one light and leaves the pen where they leave it: steps of one pixel and
// of none in every direction, longer strokes, chains over the image's
// corners, through it from outside and far away, in solid, dotted and wide
// pens, copied, merged and XOR, whole and in a band. So does a chain drawn
// in a solid pen a pixel wide while another pen is in force, which stays.
TEST(QPainterCanvas, ChainsOfStrokesLightWhatTheirStrokesLight) {
  constexpr int kW = 9, kH = 7;
  const std::vector<std::vector<PixelPoint>> chains = {
      {{3, 3}, {4, 3}, {4, 4}, {3, 5}, {3, 5}, {2, 4}, {2, 3}, {3, 2}, {4, 2}, {4, 2}, {5, 3}},
      {{0, 1}, {0, 0}, {-1, 0}, {-1, -1}, {0, -1}, {1, 0}, {1, 1}},
      {{8, 5}, {8, 6}, {9, 6}, {9, 7}, {8, 7}, {7, 6}, {7, 6}},
      {{0, 2}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 4}, {3, 5}, {4, 5}, {4, 4}},
      {{2, 2}, {7, 5}, {1, 6}, {1, 6}, {8, 0}, {8, 1}},
      {{-5, 3}, {12, 3}, {4, -8}, {4, 20}, {-1, 6}, {0, 6}},
      {{-40000, 2}, {40000, 3}, {5, 5}, {6, 6}},
      {{4, 4}},
      {{3, 1}, {3, 1}, {3, 1}},
  };
  const Band bands[] = {{0, kH}, {2, 5}};
  for (const Band& band : bands) {
    for (int rop : {13, 15, 7}) {
      for (const PenDescription& pen : kStrokePens) {
        for (std::size_t k = 0; k < chains.size(); ++k) {
          SCOPED_TRACE(::testing::Message() << "chain " << k << " rop " << rop << " pen style "
                                            << pen.style << " width " << pen.width << " band "
                                            << band.top);
          const std::vector<PixelPoint>& chain = chains[k];
          const int count = static_cast<int>(chain.size());
          // The chain alone, and with one more stroke from where the pen
          // was left; or in its pen while another is in force, which the
          // stroke after it is drawn in.
          enum Way { kStrokes, kChain, kInPen };
          const PenDescription kOther{true, 0, 0, Rgb(10, 220, 240)};
          bool took = false;
          auto paint = [&](Way way, bool stroke_after, bool other_after = false) {
            QImage image(kW, kH, QImage::Format_RGB32);
            image.fill(0xff102030u);
            PaintOnRows(&image, band.top, band.bottom, [&](Canvas& c) {
              c.SetRop(rop);
              c.SetPen(way == kInPen ? kOther : pen);
              if (way == kInPen) {
                took = c.PolylineInPen(pen, chain.data(), count);
              } else if (way == kChain) {
                c.Polyline(chain.data(), count);
              } else {
                c.MoveTo(chain[0].x, chain[0].y);
                for (std::size_t i = 1; i < chain.size(); ++i) c.LineTo(chain[i].x, chain[i].y);
              }
              if (other_after) c.SetPen(kOther);
              if (stroke_after) c.LineTo(6, 1);
            });
            return image;
          };
          EXPECT_EQ(paint(kChain, false), paint(kStrokes, false));
          EXPECT_EQ(paint(kChain, true), paint(kStrokes, true));
          // Only a solid pen a pixel wide is drawn without being chosen.
          const QImage in_pen = paint(kInPen, true);
          EXPECT_EQ(took, pen.style == 0 && pen.width <= 1);
          if (took) EXPECT_EQ(in_pen, paint(kStrokes, true, true));
        }
      }
    }
  }
}

// Strokes given in one call light what each stroke's MoveTo and LineTo
// light, one after the other, and leave the pen where the last one ends:
// steps of one pixel and of none, inside the image, from pixels on and
// beside each edge and off the band, longer strokes crossing the edges and
// reaching far out, strokes on each other (twice in XOR is none), in every
// pen, copied, merged and XOR.
TEST(QPainterCanvas, StrokesInOneCallLightWhatTheirStrokesLight) {
  constexpr int kW = 9, kH = 7;
  using Strokes = std::vector<std::array<int, 4>>;
  const std::vector<Strokes> cases = {
      {{3, 3, 4, 3}, {3, 3, 4, 3}, {5, 2, 5, 3}, {6, 4, 5, 5}, {2, 2, 2, 2}, {7, 1, 6, 0}},
      {{0, 0, -1, 0}, {-1, 3, 0, 3}, {8, 6, 9, 6}, {9, 2, 8, 2}, {4, -1, 4, 0}, {4, 7, 4, 6}},
      {{0, 1, 1, 2}, {1, 2, 0, 1}, {8, 0, 7, 1}, {3, 6, 4, 6}, {3, 1, 3, 2}, {5, 5, 6, 5}},
      {{2, 2, 7, 5}, {1, 6, 8, 0}, {-5, 3, 12, 3}, {4, -8, 4, 20}, {3, 3, 4, 4}},
      {{-40000, 2, 40000, 3}, {5, 5, 6, 6}, {2000000, -3, -2, 4}},
      {{4, 4, 4, 4}},
      {{6, 3, 7, 3}},
  };
  const Band bands[] = {{0, kH}, {2, 5}};
  for (const Band& band : bands) {
    for (int rop : {13, 15, 7}) {
      for (const PenDescription& pen : kStrokePens) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
          SCOPED_TRACE(::testing::Message() << "strokes " << k << " rop " << rop << " pen style "
                                            << pen.style << " width " << pen.width << " band "
                                            << band.top);
          const Strokes& strokes = cases[k];
          auto paint = [&](bool in_one_call) {
            QImage image(kW, kH, QImage::Format_RGB32);
            image.fill(0xff102030u);
            PaintOnRows(&image, band.top, band.bottom, [&](Canvas& c) {
              c.SetRop(rop);
              c.SetPen(pen);
              // A stroke queued before, under the same pen.
              c.MoveTo(1, 4);
              c.LineTo(2, 5);
              if (in_one_call) {
                int ends[8][4];
                for (std::size_t i = 0; i < strokes.size(); ++i)
                  for (int e = 0; e < 4; ++e) ends[i][e] = strokes[i][e];
                c.Strokes(ends, static_cast<int>(strokes.size()));
              } else {
                for (const std::array<int, 4>& e : strokes) {
                  c.MoveTo(e[0], e[1]);
                  c.LineTo(e[2], e[3]);
                }
              }
              // The next stroke starts where the last one ended.
              c.LineTo(4, 2);
            });
            return image;
          };
          EXPECT_EQ(paint(true), paint(false));
        }
      }
    }
  }
}

// Runs along a row light what their strokes light and leave the pen where
// the last one ends, where the canvas takes runs: a solid pen a pixel wide,
// copied or merged, never XOR nor a wide or patterned pen. Runs inside the
// image, over and beside its edges, backwards, of no length and reaching far
// out, on rows inside, beside and off the band.
TEST(QPainterCanvas, RowRunsLightWhatTheirStrokesLight) {
  constexpr int kW = 9, kH = 7;
  const std::vector<std::vector<int>> rows_of_runs = {
      {2, 5}, {5, 2}, {3, 3}, {-4, 2}, {7, 12}, {-3, -1}, {9, 11}, {-40000, 40000},
      {0, 1, 3, 4, 6, 9}, {8, 0, 1, 2}, {0, 9}, {-2000000, 2}, {4, 3000000}};
  const Band bands[] = {{0, kH}, {2, 5}};
  for (const Band& band : bands) {
    for (int rop : {13, 15, 7}) {
      for (const PenDescription& pen : kStrokePens) {
        for (int y : {0, 3, 6, -1, 7}) {
          for (std::size_t k = 0; k < rows_of_runs.size(); ++k) {
            SCOPED_TRACE(::testing::Message() << "runs " << k << " row " << y << " rop " << rop
                                              << " pen style " << pen.style << " width "
                                              << pen.width << " band " << band.top);
            const std::vector<int>& runs = rows_of_runs[k];
            const int count = static_cast<int>(runs.size() / 2);
            bool took_runs = false;
            auto paint = [&](bool as_runs) {
              QImage image(kW, kH, QImage::Format_RGB32);
              image.fill(0xff102030u);
              PaintOnRows(&image, band.top, band.bottom, [&](Canvas& c) {
                c.SetRop(rop);
                c.SetPen(pen);
                if (as_runs) {
                  took_runs = c.TakesPixelRuns();
                  c.RowRuns(y, runs.data(), count);
                } else {
                  for (int i = 0; i < count; ++i) {
                    c.MoveTo(runs[2 * i], y);
                    c.LineTo(runs[2 * i + 1], y);
                  }
                }
                // The next stroke starts where the last run ended.
                c.LineTo(4, 2);
              });
              return image;
            };
            EXPECT_EQ(paint(true), paint(false));
            EXPECT_EQ(took_runs, rop != 7 && pen.style == 0 && pen.width <= 1);
          }
        }
      }
    }
  }
}

// Squares filled in one call light the pixels within their reach of their
// centres, in the image and the band, and no others: centres inside, on
// and over each edge, beside the image, far away and at the ends of the int
// range, next to each other and on each other, of reaches from 0 to 9 and
// below 0, copied and merged; in XOR a pixel two squares cover is lit no
// more, as their rectangles filled one by one leave it.
TEST(QPainterCanvas, SquaresLightThePixelsWithinTheirReach) {
  constexpr int kW = 9, kH = 7;
  const std::vector<PixelPoint> centres = {
      {4, 3},      {5, 3},       {4, 3},       {0, 0},       {-1, 3},      {8, 6},
      {9, 3},      {4, -2},      {4, 8},       {-3, -3},     {40000, 3},   {INT_MIN, 3},
      {3, INT_MAX}, {INT_MAX, INT_MIN}, {2, 5}};
  struct Band {
    int top, bottom;
  } bands[] = {{0, kH}, {2, 5}};
  for (const Band& band : bands) {
    for (int rop : {13, 15, 7}) {
      for (int reach : {0, 1, 2, 3, 9, -1}) {
        // Each centre alone, and all of them in one call.
        for (std::size_t k = 0; k <= centres.size(); ++k) {
          const bool all = k == centres.size();
          SCOPED_TRACE(::testing::Message() << "centre " << k << " reach " << reach << " rop "
                                            << rop << " band " << band.top);
          const PixelPoint* first = all ? centres.data() : &centres[k];
          const int count = all ? static_cast<int>(centres.size()) : 1;
          QImage image(kW, kH, QImage::Format_RGB32);
          image.fill(0xff102030u);
          PaintOnRows(&image, band.top, band.bottom, [&](Canvas& c) {
            c.SetRop(rop);
            c.FillSquares(first, count, reach, Rgb(200, 100, 50));
          });
          for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px) {
              int covering = 0;
              for (int i = 0; i < count; ++i)
                covering += std::llabs(static_cast<long long>(first[i].x) - px) <= reach &&
                            std::llabs(static_cast<long long>(first[i].y) - py) <= reach;
              const bool lit = (rop == 7 ? covering % 2 == 1 : covering > 0) &&
                               py >= band.top && py < band.bottom;
              EXPECT_EQ(image.pixel(px, py) != 0xff102030u, lit) << "at " << px << "," << py;
            }
        }
      }
    }
  }
}

// Squares over a chain of strokes, drawn in one call, light what the chain
// and then the squares light: chains through the centres with steps of none,
// of one pixel and of 2 reach + 1 and 2 reach + 2 pixels, chains that miss
// or leave out a centre or go back to one, over the image's edges and far
// away, of one point; in the squares' colour and another, in solid, dotted
// and wide pens, copied, merged and XOR, whole and in a band; and the pen
// is left where the chain leaves it.
TEST(QPainterCanvas, SquaresOverAChainLightWhatBothLight) {
  constexpr int kW = 9, kH = 7;
  struct Case {
    std::vector<PixelPoint> chain;
    // Empty: the chain's points, each one once where it repeats the one
    // before, as a polyline's vertex marks are.
    std::vector<PixelPoint> centres;
  };
  const Case cases[] = {
      {{{3, 3}, {4, 3}, {4, 4}, {4, 4}, {3, 4}, {2, 3}}, {}},
      {{{1, 1}, {1, 1}}, {}},
      {{{1, 3}, {2, 3}}, {}},
      {{{1, 3}, {3, 3}}, {}},
      {{{1, 3}, {4, 2}}, {}},
      {{{1, 2}, {5, 5}}, {}},
      {{{0, 1}, {5, 0}, {5, 6}}, {}},
      {{{0, 0}, {6, 1}}, {}},
      {{{1, 0}, {8, 6}}, {}},
      {{{0, 6}, {-1, 7}, {1, 6}, {8, -1}, {9, 0}}, {}},
      {{{-2, 3}, {1, 3}, {1, 9}}, {}},
      {{{40000, 3}, {40001, 3}, {40001, 4}}, {}},
      {{{2, 2}, {3, 3}, {2, 2}}, {}},
      {{{2, 2}, {3, 3}}, {{3, 3}, {2, 2}}},
      {{{2, 2}, {3, 3}}, {{2, 2}}},
      {{{2, 2}, {4, 4}}, {{2, 2}, {3, 3}, {4, 4}}},
      {{{2, 2}, {4, 4}}, {{2, 2}, {4, 4}, {7, 1}}},
      {{{2, 2}, {2, 3}}, {{5, 5}, {2, 2}, {2, 3}}},
      {{{1, 1}, {2, 2}}, {{5, 5}, {2, 2}}},
      {{{2, 2}, {5, 2}}, {{2, 2}, {6, 6}}},
      {{{2, 2}, {5, 2}, {5, 3}}, {{2, 2}, {5, 2}, {1, 5}}},
      {{{4, 4}}, {}},
  };
  const ColorValue kSquares = Rgb(200, 100, 50);
  const PenDescription pens[] = {{true, 0, 0, kSquares},
                                 {true, 0, 0, Rgb(20, 240, 90)},
                                 {true, 2, 0, kSquares},
                                 {true, 0, 3, kSquares}};
  struct Band {
    int top, bottom;
  } bands[] = {{0, kH}, {2, 5}};
  for (const Band& band : bands) {
    for (int rop : {13, 15, 7}) {
      for (const PenDescription& pen : pens) {
        for (int reach : {0, 1, 2, 3, 9, -1}) {
          for (std::size_t k = 0; k < std::size(cases); ++k) {
            SCOPED_TRACE(::testing::Message() << "case " << k << " reach " << reach << " rop "
                                              << rop << " pen style " << pen.style << " width "
                                              << pen.width << " colour " << pen.color
                                              << " band " << band.top);
            const std::vector<PixelPoint>& chain = cases[k].chain;
            std::vector<PixelPoint> centres = cases[k].centres;
            if (centres.empty())
              for (const PixelPoint& p : chain)
                if (centres.empty() || !(centres.back() == p)) centres.push_back(p);
            const int links = static_cast<int>(chain.size());
            const int count = static_cast<int>(centres.size());
            auto paint = [&](bool in_one_call, bool stroke_after) {
              QImage image(kW, kH, QImage::Format_RGB32);
              image.fill(0xff102030u);
              PaintOnRows(&image, band.top, band.bottom, [&](Canvas& c) {
                c.SetRop(rop);
                c.SetPen(pen);
                c.MoveTo(6, 5);
                if (in_one_call) {
                  c.PolylineUnderSquares(chain.data(), links, centres.data(), count, reach,
                                         kSquares);
                } else {
                  if (links > 1) c.Polyline(chain.data(), links);
                  c.FillSquares(centres.data(), count, reach, kSquares);
                }
                if (stroke_after) c.LineTo(7, 1);
              });
              return image;
            };
            EXPECT_EQ(paint(true, false), paint(false, false));
            EXPECT_EQ(paint(true, true), paint(false, true));
          }
        }
      }
    }
  }
}

// Squares over strokes that run among their centres, in a pen not in
// force: taken only where the squares cover whatever the strokes light,
// and then as the strokes in that pen and the squares after them would
// look, the pen in force and its position at the last centre; refused with
// nothing drawn and the position kept. Centres that lie apart by just as
// much as squares of each reach cover and by a pixel more, both ways;
// strokes between far corners, apart from each other, back and forth;
// centres off the image and the band.
TEST(QPainterCanvas, SquaresOverStrokesAmongThemLightWhatBothLight) {
  constexpr int kW = 12, kH = 10;
  struct Case {
    std::vector<PixelPoint> centres;
    // Strokes from a centre to another, by their places in `centres`.
    std::vector<std::pair<int, int>> strokes;
  };
  const Case cases[] = {
      {{{4, 4}}, {{0, 0}}},
      {{{4, 4}, {5, 4}}, {{0, 1}, {1, 0}}},
      {{{4, 4}, {5, 5}, {4, 5}, {5, 4}}, {{0, 1}, {2, 3}, {3, 0}}},
      {{{3, 3}, {5, 3}}, {{0, 1}}},
      {{{3, 3}, {6, 4}}, {{0, 1}}},
      {{{3, 3}, {7, 3}}, {{1, 0}}},
      {{{2, 2}, {7, 7}}, {{0, 1}}},
      {{{2, 2}, {8, 8}, {2, 8}, {8, 2}}, {{0, 1}, {2, 3}}},
      {{{1, 5}, {8, 6}}, {{0, 1}}},
      {{{1, 1}, {9, 2}}, {{0, 1}}},
      {{{5, 1}, {4, 8}, {5, 4}}, {{0, 1}, {2, 1}}},
      {{{-1, 2}, {2, 3}, {0, -2}}, {{0, 1}, {1, 2}, {2, 0}}},
      {{{10, 8}, {13, 11}, {11, 7}}, {{0, 1}, {1, 2}}},
      {{{40000, 3}, {40002, 4}}, {{0, 1}}},
      {{{3, 6}, {6, 3}, {3, 6}}, {{0, 1}, {1, 2}}},
  };
  const ColorValue kSquares = Rgb(200, 100, 50);
  const PenDescription kBefore{true, 0, 0, Rgb(10, 220, 240)};
  const PenDescription pens[] = {{true, 0, 0, kSquares},
                                 {true, 0, 0, Rgb(20, 240, 90)},
                                 {true, 2, 0, kSquares},
                                 {true, 0, 3, kSquares}};
  struct Band {
    int top, bottom;
  } bands[] = {{0, kH}, {3, 6}};
  for (const Band& band : bands) {
    for (int rop : {13, 15, 7}) {
      for (const PenDescription& pen : pens) {
        for (int reach : {0, 1, 2, 3, -1}) {
          for (std::size_t k = 0; k < std::size(cases); ++k) {
            SCOPED_TRACE(::testing::Message() << "case " << k << " reach " << reach << " rop "
                                              << rop << " pen style " << pen.style << " width "
                                              << pen.width << " colour " << pen.color
                                              << " band " << band.top);
            const std::vector<PixelPoint>& centres = cases[k].centres;
            const int count = static_cast<int>(centres.size());
            int left = centres[0].x, right = left, top = centres[0].y, bottom = top;
            for (const PixelPoint& p : centres) {
              left = std::min(left, p.x);
              right = std::max(right, p.x);
              top = std::min(top, p.y);
              bottom = std::max(bottom, p.y);
            }
            const bool covered = reach >= 0 && right - left <= 2 * reach + 1 &&
                                 bottom - top <= 2 * reach + 1;
            const bool takes = covered && pen.style == 0 && pen.width <= 1 &&
                               pen.color == kSquares && rop != 7;
            auto paint = [&](bool in_one_call, bool* took) {
              QImage image(kW, kH, QImage::Format_RGB32);
              image.fill(0xff102030u);
              PaintOnRows(&image, band.top, band.bottom, [&](Canvas& c) {
                c.SetRop(rop);
                c.SetPen(kBefore);
                c.MoveTo(6, 5);
                if (in_one_call) {
                  *took = c.FillSquaresOverStrokesAmongThem(pen, centres.data(), count, reach,
                                                             kSquares);
                } else if (takes) {
                  c.SetPen(pen);
                  for (const auto& [from, to] : cases[k].strokes) {
                    c.MoveTo(centres[from].x, centres[from].y);
                    c.LineTo(centres[to].x, centres[to].y);
                  }
                  c.FillSquares(centres.data(), count, reach, kSquares);
                  c.SetPen(kBefore);
                  c.MoveTo(centres.back().x, centres.back().y);
                }
                // In the pen in force, from where the pen stands.
                c.LineTo(7, 1);
              });
              return image;
            };
            bool took = false, unused = false;
            const QImage got = paint(true, &took);
            EXPECT_EQ(took, takes);
            EXPECT_EQ(got, paint(false, &unused));
          }
        }
      }
    }
  }
}

TEST(QPainterCanvas, ReadsAndWritesPixelsAndDrawsOnPdf) {
  QImage image = White(20, 20);
  QPainterCanvas c(&image);
  c.FillRect({2, 2, 4, 4}, Rgb(1, 2, 3));
  RgbImage out;
  ASSERT_TRUE(c.ReadPixels({1, 1, 5, 5}, &out));
  EXPECT_EQ(out.At(1, 1)[2], 3);
  EXPECT_EQ(out.At(0, 0)[0], 255);
  out.Fill(Rgb(9, 9, 9));
  ASSERT_TRUE(c.WritePixels(10, 10, out));
  c.Flush();
  EXPECT_EQ(image.pixel(12, 12), qRgb(9, 9, 9));

  QTemporaryDir dir;
  const QString path = dir.filePath("out.pdf");
  {
    QPdfWriter pdf(path);
    QPainterCanvas printer(&pdf, true);
    EXPECT_TRUE(printer.IsPrinter());
    EXPECT_FALSE(printer.IsRaster());
    printer.MoveTo(0, 0);
    printer.LineTo(1000, 1000);
    RgbImage none;
    EXPECT_FALSE(printer.ReadPixels({0, 0, 5, 5}, &none));
  }
  EXPECT_GT(QFileInfo(path).size(), 100);

  // A device that is no image of the canvas's own (a printer, a vector
  // picture) still takes written pixels: pictures print.
  QImage device = White(20, 20);
  {
    QPainterCanvas other(static_cast<QPaintDevice*>(&device), true);
    ASSERT_TRUE(other.WritePixels(3, 4, out));
  }
  EXPECT_EQ(device.pixel(3, 4), qRgb(9, 9, 9));
  EXPECT_EQ(device.pixel(2, 4), qRgb(255, 255, 255));
}

// Pens changed between strokes: each stroke keeps the pen (and pen ends) it
// was drawn with, and a later stroke lies over an earlier one, whether the
// strokes go through the painter (wide pens, drawn in batches) or straight
// into the pixels (one-pixel solid pens).
TEST(QPainterCanvas, StrokesKeepTheirPensAndTheirOrder) {
  constexpr ColorValue kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255), kBlack = Rgb(0, 0, 0);
  constexpr int kFlat = 0x200, kRound = 0;
  const PenDescription wide_red{true, 0, 5, kRed}, wide_blue{true, 0, 5, kBlue},
      thin_black{true, 0, 1, kBlack}, round_red{true, 0, 9, kRed};
  struct Step {
    PenDescription pen;
    int end_cap;
    QLine line;  // a null line sets the pen and ends only
  };
  struct Probe {
    QPoint at;
    QRgb want;
  };
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0),
             white = qRgb(255, 255, 255);
  const QLine across(10, 50, 90, 50), down(50, 10, 50, 90);
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<Probe> probes;
  } cases[] = {
      {"a direct stroke over a batched one",
       {{wide_red, kRound, across}, {thin_black, kRound, down}},
       {{{50, 50}, black}, {{30, 50}, red}, {{50, 30}, black}}},
      {"a batched stroke over a direct one",
       {{thin_black, kRound, down}, {wide_red, kRound, across}},
       {{{50, 50}, red}, {{50, 30}, black}}},
      {"a pen set and set back before anything is drawn",
       {{wide_red, kRound, QLine(10, 30, 90, 30)}, {wide_blue, kRound, {}},
        {wide_red, kRound, QLine(10, 70, 90, 70)}},
       {{{50, 30}, red}, {{50, 70}, red}}},
      {"a pen for one stroke between strokes of another",
       {{wide_red, kRound, QLine(10, 30, 90, 30)}, {wide_blue, kRound, QLine(10, 50, 90, 50)},
        {wide_red, kRound, QLine(10, 70, 90, 70)}, {wide_blue, kRound, down}},
       {{{30, 30}, red}, {{30, 50}, blue}, {{30, 70}, red}, {{50, 70}, blue}}},
      {"ends changed after a stroke",
       {{round_red, kFlat, QLine(20, 50, 60, 50)}, {round_red, kRound, {}}},
       {{{40, 50}, red}, {{62, 50}, white}}},
      {"ends changed between strokes",
       {{round_red, kRound, QLine(20, 20, 60, 20)}, {round_red, kFlat, QLine(20, 80, 60, 80)}},
       {{{62, 20}, red}, {{62, 80}, white}, {{40, 80}, red}}},
  };
  for (const auto& c : cases) {
    QImage image = White();
    {
      QPainterCanvas canvas(&image);
      for (const Step& step : c.steps) {
        canvas.SetPenEnds(step.end_cap, 0);
        canvas.SetPen(step.pen);
        if (step.line.isNull()) continue;
        canvas.MoveTo(step.line.x1(), step.line.y1());
        canvas.LineTo(step.line.x2(), step.line.y2());
      }
    }
    for (const Probe& probe : c.probes)
      EXPECT_EQ(image.pixel(probe.at), probe.want)
          << c.name << " at " << probe.at.x() << "," << probe.at.y();
  }
}

// The renderers through the Qt canvas: the 2x2 dot and a transparent fill.
class PainterOnImage : public ViewFixture {};

TEST_F(PainterOnImage, DotAndTransparentFill) {
  QImage image = White(640, 400);
  app.settings.nPrintPointType = 1;
  const int point = doc.AddPoint(100, 300, 0, 0);
  const int circle = AddCircle(300, 200, 30, 253, Rgb(0, 0, 255), 128);
  {
    QPainterCanvas c(&image);
    painter->DrawPrimitive(c, Record(point), 1, PlainArgs(1));
    painter->DrawPrimitive(c, Record(circle), 2, PlainArgs(1));
  }
  EXPECT_TRUE(Dark(image, 100, 100));
  EXPECT_TRUE(Dark(image, 101, 101));
  EXPECT_FALSE(Dark(image, 102, 100));
  EXPECT_FALSE(Dark(image, 99, 100));
  const QRgb centre = image.pixel(300, 200);
  EXPECT_NEAR(qRed(centre), 127, 3);
  EXPECT_NEAR(qBlue(centre), 255, 3);
}

}  // namespace
}  // namespace view
