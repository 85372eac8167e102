// The pictures the pass paints are kept byte for byte: a mixed drawing
// painted at a few sizes, in the raster operations and stroke settings of
// the screen, on one thread and in bands, against the checksums of the
// pictures the painter gave before its circles, arcs and bands were made
// faster, and texts and polylines against those they gave before their
// painters were made faster. A changed checksum means a changed picture,
// however small.
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "document/attribute_tables.h"
#include "document/text_edit.h"
#include "geometry/vector_font/vector_font.h"
#include "view/paint_pass.h"
#include "view/qt/qpainter_canvas.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

// FNV-1a over the picture's rows (only the pixels, not the row padding).
std::uint64_t Checksum(const QImage& image) {
  std::uint64_t h = 14695981039346656037ull;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    for (int i = 0; i < image.width() * 4; ++i) {
      h ^= row[i];
      h *= 1099511628211ull;
    }
  }
  return h;
}

// Expects `picture` to hold more than `more_than` pixels off its ground (a
// picture of the ground alone would pass for any painter) and to be the
// picture of the checksum `expected`.
void ExpectPicture(const QImage& picture, QRgb ground, int more_than, std::uint64_t expected) {
  int drawn = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != ground;
  EXPECT_GT(drawn, more_than) << "hardly anything drawn";
  const std::uint64_t got = Checksum(picture);
  EXPECT_EQ(got, expected) << std::hex << "0x" << got;
}

class PassPictureBytes : public ViewFixture {
 protected:
  // Circles and arcs of every size the painter meets (smaller than a
  // pixel, a few pixels, on whole and half pixels, far larger than the
  // view, cut by its edges or wholly outside it), lines, points of every
  // marker, texts, in every colour, line type and width of the tables.
  void MakeDrawing() {
    std::mt19937 rng(2027);
    std::uniform_real_distribution<double> x(-40, 680), y(-40, 440), d(-50, 50), a(0, 360),
        frac(0, 1);
    const double radii[] = {0.04, 0.2, 0.49, 0.5, 0.51, 0.8, 1, 1.25, 1.5, 2, 2.5, 3, 3.5, 4,
                            5, 6.5, 8, 11, 16, 23, 40, 90, 250, 700, 5000, 1e6};
    int i = 0;
    for (int ltype = 1; ltype <= 6; ++ltype) {
      for (int width = 1; width <= 6; ++width) {
        auto& attr = doc.current_attributes();
        attr.ltype = static_cast<std::uint8_t>(ltype);
        attr.width = static_cast<std::uint8_t>(width);
        for (double radius : radii) {
          attr.color = static_cast<std::uint8_t>(1 + i++ % 8);
          attr.layer = static_cast<std::uint16_t>(1 + i % 3);
          // Whole, half and arbitrary pixel centres. Each draw is a
          // statement of its own: the order of a call's arguments, or of
          // an operator's operands, is the compiler's to choose, and the
          // drawing must be the same with every compiler.
          const double whole_x = std::floor(x(rng));
          const double px = whole_x + (i % 3 == 0 ? 0 : i % 3 == 1 ? 0.5 : frac(rng));
          const double whole_y = std::floor(y(rng));
          const double py = whole_y + (i % 4 == 0 ? 0 : frac(rng));
          if (i % 2) {
            doc.AddCircle(px, py, radius, 0, 0);
          } else {
            const double start = a(rng);
            const double end = a(rng);
            doc.AddArc(px, py, radius, start, end, 0, 0);
          }
          if (i % 5 == 0) doc.AddArc(px, py, radius * 1.5, 0, 180, 0, 0);  // a half circle
          if (i % 7 == 0) doc.AddArc(px, py, radius, 45, 45, 0, 0);        // both ends alike
        }
        const double px = x(rng), py = y(rng);
        const double dx = d(rng);
        const double dy = d(rng);
        doc.AddLine(px, py, px + dx, py + dy, 0, 0);
        doc.AddLine(px, -100, 700 - px, 500, 0, 0);  // across the view
        doc.AddPoint(px, py, 0, static_cast<std::uint8_t>((ltype + width) % 6));
        if (width == 4) doc.AddText("Bytes \x83\x68", px, py, 0);
      }
    }
    // Circles that lie wholly outside the view, and ones that hold it.
    for (int k = 0; k < 40; ++k) {
      doc.AddCircle(-300 - 10 * k, 200, 50 + k, 0, 0);
      doc.AddCircle(320, 900 + 10 * k, 60 + k, 0, 0);
      doc.AddArc(320, 200, 800 + 40 * k, 10 * k, 10 * k + 90, 0, 0);
    }
    // Many small circles, as a dense drawing holds them.
    for (int k = 0; k < 3000; ++k) {
      const double cx = x(rng);
      const double cy = y(rng);
      doc.AddCircle(cx, cy, 0.3 + (k % 40) * 0.5, 0, 0);
    }
  }

  // Texts in the vector font (Latin, Japanese and both, of heights from
  // well under a pixel to readable at the zooms painted, level, turned,
  // slanted and upright) and polylines, open and closed, filled or not,
  // in several colours and line types.
  void MakeTextsAndPolylines() {
    std::mt19937 rng(182);
    std::uniform_real_distribution<double> x(-30, 670), y(-30, 430), d(-60, 60), frac(0, 1);
    const char* strings[] = {"Plan A-12", "\x95\xbd\x96\xca\x90\x7d",
                             "W1 \x8e\x9e\x96\x40 3.5m", "x", "\x82\xa0"};
    const double heights[] = {0.05, 0.3, 0.8, 1.7, 3, 4.9, 5, 7.5, 12, 30};
    const double angles[] = {0, 30, 90, 237.5};
    namespace tf = geometry::fields::text;
    int i = 0;
    for (const char* s : strings) {
      for (double height : heights) {
        for (double angle : angles) {
          auto& attr = doc.current_attributes();
          attr.color = static_cast<std::uint8_t>(1 + i % 8);
          attr.layer = static_cast<std::uint16_t>(1 + i % 3);
          ++i;
          // One draw a statement: the order of a call's arguments is the
          // compiler's to choose.
          const double whole_x = std::floor(x(rng));
          const double tx = whole_x + (i % 2 ? 0.5 : frac(rng));
          const double ty = y(rng);
          const int at = doc.AddText(s, tx, ty, 0);
          PrimitiveRecord* t = doc.RecordAt(at);
          Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
          Set(t, tf::takasa, height);
          Set(t, tf::haba, i % 3 == 0 ? 0.0 : height * (i % 3 == 1 ? 1 : 0.6));
          Set(t, tf::kankaku, i % 4 == 0 ? height * 0.2 : 0.0);
          Set(t, tf::kaiten, angle);
          Set(t, tf::katamuki, i % 7 == 0 ? 15.0 : 0.0);
          Set(t, tf::tateflag, static_cast<std::uint8_t>(i % 11 == 0));
          Set(t, tf::genten, static_cast<std::uint16_t>(i % 9));
        }
      }
    }
    for (int k = 0; k < 300; ++k) {
      auto& attr = doc.current_attributes();
      attr.color = static_cast<std::uint8_t>(1 + k % 8);
      attr.ltype = static_cast<std::uint8_t>(1 + k % 3);
      const int points = 2 + k % 6;
      double xs[8], ys[8];
      xs[0] = x(rng);
      ys[0] = y(rng);
      const double scale = k % 5 == 0 ? 0.02 : k % 5 == 1 ? 0.3 : 1;
      for (int p = 1; p < points; ++p) {
        xs[p] = xs[p - 1] + d(rng) * scale;
        ys[p] = ys[p - 1] + d(rng) * scale;
      }
      const bool closed = k % 4 == 0;
      if (closed) {
        xs[points - 1] = xs[0];
        ys[points - 1] = ys[0];
      }
      PrimitiveRecord buffer[8];
      const int n = doc.MakePolyline(buffer, points, xs, ys, 0, closed ? 1 : 0,
                                     static_cast<std::uint8_t>(closed && k % 8 == 0 ? 3 : 0), 0, 0);
      doc.AddPrimitive(n, buffer);
    }
  }

  // A drawing seen whole: texts of a fraction of a pixel to a few pixels
  // high at 40 units a pixel (the view is 640 x 400 pixels over 25,600 x
  // 16,000 units), on every row of the view, on the rows' edges and half
  // way between them, where any split of the rows into bands cuts through
  // them; some tall and turned so that they reach over several bands, some
  // of several lines or wrapped in a box; and polylines that cross the rows
  // up and down, with marks at the rows' edges.
  void MakeTextsSeenWhole() {
    std::mt19937 rng(1822);
    std::uniform_real_distribution<double> x(-400, 26000), frac(0, 1);
    const char* strings[] = {"Plan A-12", "\x95\xbd\x96\xca\x90\x7d",
                             "W1 \x8e\x9e\x96\x40 3.5m", "x", "AB\rCD\rEF",
                             "\x8a\x4b\x92\x69 12"};
    const double heights[] = {0.5, 6, 9, 12, 18, 27.5, 41, 90, 160, 330, 900};
    const double angles[] = {0, 0, 30, 90, 237.5, 270};
    namespace tf = geometry::fields::text;
    int i = 0;
    for (int row = -2; row <= 402; ++row) {
      // On the row's top edge, a hair above and below it, and half way
      // down the row.
      for (double into : {0.0, -0.01, 0.01, 20.0}) {
        auto& attr = doc.current_attributes();
        attr.color = static_cast<std::uint8_t>(1 + i % 8);
        attr.layer = static_cast<std::uint16_t>(1 + i % 3);
        ++i;
        const double tx = x(rng);
        const double ty = 16000 - row * 40.0 - into;
        const int at = doc.AddText(strings[i % 6], tx, ty, 0);
        PrimitiveRecord* t = doc.RecordAt(at);
        const double height = heights[(i / 6) % 11];
        Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
        Set(t, tf::takasa, height);
        Set(t, tf::haba, i % 5 == 0 ? 0.0 : height * (i % 5 == 1 ? 1 : 0.7));
        Set(t, tf::kankaku, i % 4 == 0 ? height * 0.3 : 0.0);
        Set(t, tf::kaiten, angles[(i / 3) % 6] + (i % 13 == 0 ? frac(rng) : 0));
        Set(t, tf::katamuki, i % 7 == 0 ? 20.0 : i % 17 == 0 ? -35.0 : 0.0);
        Set(t, tf::tateflag, static_cast<std::uint8_t>(i % 11 == 0));
        Set(t, tf::genten, static_cast<std::uint16_t>(i % 9));
        if (i % 23 == 0) {
          Set(t, tf::rectflag, static_cast<std::uint8_t>(1));
          Set(t, tf::x1, height * 3);
        }
      }
    }
    // Texts tens of pixels high, in glyphs, whose strokes reach well into
    // the bands above and below the one of their insertion point.
    for (int k = 0; k < 48; ++k) {
      auto& attr = doc.current_attributes();
      attr.color = static_cast<std::uint8_t>(1 + k % 8);
      const double tx = x(rng);
      const double ty = 16000 - (k * 8 + 4) * 40.0;
      const int at = doc.AddText(strings[k % 6], tx, ty, 0);
      PrimitiveRecord* t = doc.RecordAt(at);
      const double height = k % 2 ? 2400.0 : 4100.0;
      Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
      Set(t, tf::takasa, height);
      Set(t, tf::haba, k % 3 ? height : 0.0);
      Set(t, tf::kaiten, angles[k % 6] + 7.5 * (k % 4));
      Set(t, tf::katamuki, k % 5 == 0 ? 25.0 : 0.0);
      Set(t, tf::tateflag, static_cast<std::uint8_t>(k % 7 == 0));
      Set(t, tf::genten, static_cast<std::uint16_t>((k * 5) % 9));
    }
    for (int k = 0; k < 400; ++k) {
      auto& attr = doc.current_attributes();
      attr.color = static_cast<std::uint8_t>(1 + k % 8);
      attr.ltype = static_cast<std::uint8_t>(1 + k % 3);
      const int points = 2 + k % 6;
      double xs[8], ys[8];
      xs[0] = x(rng);
      // Every vertex on a row's edge or a hair off it.
      const int row = k % 400;
      const double hair = k % 3 == 0 ? 0 : k % 3 == 1 ? 0.01 : -0.01;
      ys[0] = 16000 - row * 40.0 + hair;
      for (int p = 1; p < points; ++p) {
        xs[p] = xs[p - 1] + (frac(rng) - 0.5) * 800;
        ys[p] = ys[p - 1] + ((k + p) % 2 ? 40.0 : -40.0) * (1 + k % 9);
      }
      const bool closed = k % 4 == 0;
      if (closed) {
        xs[points - 1] = xs[0];
        ys[points - 1] = ys[0];
      }
      PrimitiveRecord buffer[8];
      const int n = doc.MakePolyline(buffer, points, xs, ys, 0, closed ? 1 : 0,
                                     static_cast<std::uint8_t>(closed && k % 8 == 0 ? 3 : 0), 0, 0);
      doc.AddPrimitive(n, buffer);
    }
  }

  // Polylines as a drawing seen whole shows them (40 units a pixel): each
  // with all its vertices in one pixel, on the pixel's edges or a hair off
  // them, or across a few pixels or tens of them; members in colours, line
  // types and widths of their own or their polyline's, members that do not
  // start where the one before ended, arc members, a member of another
  // kind, coordinates that are not numbers; polylines on and over the
  // view's edges, closed, filled, long.
  void MakePolylinesSeenWhole() {
    namespace fl = geometry::fields::line;
    std::mt19937 rng(1843);
    std::uniform_real_distribution<double> frac(0, 1), turn(0, 360);
    std::uniform_int_distribution<int> column(-2, 641), row(-2, 401);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 1600; ++k) {
      auto& attr = doc.current_attributes();
      attr.color = static_cast<std::uint8_t>(1 + k % 8);
      attr.ltype = static_cast<std::uint8_t>(k % 5 == 0 ? 2 : 1);
      attr.width = static_cast<std::uint8_t>(1 + k % 4);
      attr.layer = static_cast<std::uint16_t>(1 + k % 3);
      const int points = k % 53 == 0 ? 40 : 2 + k % 5;
      // The first vertex on a pixel's corner, a hair off it or inside the
      // pixel; one draw a statement, as the compiler may order a call's
      // arguments as it likes.
      const int px = column(rng);
      const int py = row(rng);
      const double hair = k % 4 == 1 ? 0.01 : k % 4 == 2 ? -0.01 : 0;
      const double in_x = k % 4 == 3 ? frac(rng) * 40 : 0;
      const double in_y = k % 4 == 3 ? frac(rng) * 40 : 0;
      std::vector<double> xs(static_cast<std::size_t>(points)), ys(xs.size());
      xs[0] = px * 40.0 + hair + in_x;
      ys[0] = 16000 - py * 40.0 + hair - in_y;
      if (k % 31 == 0) xs[0] = k % 62 == 0 ? 0.0 : 25600.0;  // on the view's side edges
      if (k % 37 == 0) ys[0] = k % 74 == 0 ? 0.0 : 16000.0;  // on its top and bottom
      // Within the first vertex's pixel, across a few pixels, or far.
      const int reach = k % 3;
      for (std::size_t p = 1; p < xs.size(); ++p) {
        const double dx = frac(rng);
        const double dy = frac(rng);
        if (reach == 0) {
          // The pixel holds x from its left edge and y down from its top
          // edge, both edges included.
          const double left = std::floor(xs[0] / 40) * 40;
          const double top = 16000 - std::floor((16000 - ys[0]) / 40) * 40;
          xs[p] = p % 3 == 0 ? left : left + dx * 39.99;
          ys[p] = p % 4 == 0 ? top : top - 0.001 - dy * 39.99;
        } else {
          const double step = reach == 1 ? 70 : 500;
          xs[p] = xs[p - 1] + (dx - 0.5) * step;
          ys[p] = ys[p - 1] + (dy - 0.5) * step;
        }
      }
      const bool closed = k % 4 == 0 && points > 2;
      if (closed) {
        xs.back() = xs[0];
        ys.back() = ys[0];
      }
      const std::uint8_t flag = closed ? (k % 16 == 0 ? 3 : 1) : 0;
      std::vector<PrimitiveRecord> b(static_cast<std::size_t>(points) + 4);
      int n = doc.MakePolyline(b.data(), points, xs.data(), ys.data(), 0, flag,
                               static_cast<std::uint8_t>(closed && k % 8 == 0 ? 3 : 0), 0, 0);
      // Members of their own colour, line type or width, some alike and
      // some not.
      for (int m = 1; m < n; ++m) {
        PrimitiveRecord& member = b[static_cast<std::size_t>(m)];
        if (k % 6 == 1) member.set_color(static_cast<std::uint8_t>(1 + (k + m) % 8));
        if (k % 6 == 2 && m % 2 == 0) member.set_ltype(3);
        if (k % 6 == 3 && m == 2) member.set_width(6);
        if (k % 6 == 4 && m % 3 == 1) member.set_color(static_cast<std::uint8_t>(1 + (k + 3) % 8));
        // A member that starts away from where the one before it ended.
        if (k % 11 == 6 && m >= 2) {
          const double apart = k % 22 == 6 ? 10 : 1;
          Set(&member, fl::x1, Get(&member, fl::x1) + 37 * apart);
          Set(&member, fl::y1, Get(&member, fl::y1) - 41 * apart);
        }
      }
      if (k % 89 == 7) Set(&b[1], fl::x2, nan);
      if (k % 89 == 8 && n > 2) Set(&b[2], fl::h, inf);
      if (k % 89 == 9) Set(&b[1], fl::y1, inf);
      if (k % 7 == 3 || k % 97 == 5) {
        // An arc member (two records) or a point between the lines.
        std::vector<PrimitiveRecord> with(b.begin(), b.begin() + n);
        PrimitiveRecord extra[2];
        int added;
        if (k % 7 == 3) {
          const double radius = (0.2 + frac(rng) * 3) * 40;
          const double start = turn(rng);
          const double end = turn(rng);
          added = doc.MakeArc(extra, xs[0], ys[0], radius, start, end, 0, 0);
          if (k % 14 == 3) extra[0].set_flag(0x10);  // run from its end to its start
        } else {
          added = doc.MakePoint(extra, xs[0], ys[0], 0, 1);
        }
        for (int e = 0; e < added; ++e) {
          extra[e].set_flag(static_cast<std::uint8_t>(extra[e].flag() | geometry::kFlagMember));
          with.insert(with.begin() + 2 + e, extra[e]);
        }
        n += added;
        with[0].set_nrec(static_cast<std::uint16_t>(n));
        b = with;
      }
      doc.AddPrimitive(n, b.data());
    }
  }

  // Polylines seen whole (40 units a pixel) whose vertices all lie within a
  // square of a few pixels, from one pixel to nine across: vertices on the
  // square's far pixel edge, a hair short of it or a hair past it, so that
  // the pixels the vertices fall on span just under and just over what
  // marks of each reach cover; members in their polyline's attributes or a
  // colour, line type or width of their own, members that start on another
  // vertex than the one before ended on, members of no length, arc and
  // point members, coordinates and heights that are not numbers, closed and
  // filled ones; on and over the view's edges. Every few a long line after
  // it, in its colour or another.
  void MakePolylinesWithinAFewPixels() {
    namespace fl = geometry::fields::line;
    std::mt19937 rng(1908);
    std::uniform_real_distribution<double> frac(0, 1), turn(0, 360);
    std::uniform_int_distribution<int> column(-3, 642), row(-3, 402);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 2400; ++k) {
      auto& attr = doc.current_attributes();
      const std::uint8_t color = static_cast<std::uint8_t>(1 + k % 8);
      attr.color = color;
      attr.ltype = static_cast<std::uint8_t>(k % 9 == 4 ? 2 : 1);
      attr.width = static_cast<std::uint8_t>(k % 7 == 5 ? 3 : 1);
      attr.layer = static_cast<std::uint16_t>(1 + k % 3);
      const int points = 2 + k % 5;
      // The square's first pixel and how many pixels it reaches on; one
      // draw a statement, as the compiler may order a call's arguments as
      // it likes.
      const int px = column(rng);
      const int py = row(rng);
      const int spread = (k / 3) % 9;
      const double left = px * 40.0, top = 16000 - py * 40.0;
      // Where a vertex lies along one axis, in units from the square's
      // first pixel edge.
      auto place = [&](int variant) {
        const double f = frac(rng);
        switch (variant % 6) {
          case 0: return spread * 40.0;          // on the far pixel's edge
          case 1: return spread * 40.0 - 0.01;   // a hair short of it
          case 2: return spread * 40.0 + 40.0;   // on the pixel past it
          case 3: return 0.0;                    // on the first pixel's edge
          case 4: return spread * 40.0 + 39.99;  // a hair inside the far pixel's end
          default: return f * (spread + 1) * 40.0 * 0.99999;
        }
      };
      double xs[7], ys[7];
      for (int p = 0; p < points; ++p) {
        const int vx = p == 0 ? 3 : k + p;
        const int vy = p == 0 ? 3 : k / 2 + 3 * p;
        const double ax = place(vx);
        const double ay = place(vy);
        xs[p] = left + ax;
        // The pixel holds y down from its top edge, that edge included.
        ys[p] = top - (ay == 0 ? 0 : ay + 0.001);
      }
      if (k % 29 == 11) {
        xs[1] = xs[0];  // a member of no length
        ys[1] = ys[0];
      }
      const bool closed = k % 12 == 8 && points > 2;
      if (closed) {
        xs[points - 1] = xs[0];
        ys[points - 1] = ys[0];
      }
      PrimitiveRecord b[12];
      int n = doc.MakePolyline(b, points, xs, ys, 0, closed ? 1 : 0,
                               static_cast<std::uint8_t>(closed && k % 24 == 8 ? 3 : 0), 0, 0);
      for (int m = 1; m < n; ++m) {
        PrimitiveRecord& member = b[m];
        if (k % 10 == 1 && m == n - 1) member.set_color(static_cast<std::uint8_t>(1 + (k + 4) % 8));
        if (k % 10 == 2 && m == 1) member.set_ltype(3);
        if (k % 10 == 3 && m == 2) member.set_width(6);
        // A member that starts on the first vertex rather than where the
        // one before it ended.
        if (k % 10 == 6 && m >= 2) {
          Set(&member, fl::x1, xs[0]);
          Set(&member, fl::y1, ys[0]);
        }
      }
      if (k % 43 == 7) Set(&b[1], fl::x2, nan);
      if (k % 43 == 8) Set(&b[n - 1], fl::h, inf);
      if (k % 43 == 9) Set(&b[1], fl::y1, inf);
      if (k % 13 == 4 || k % 17 == 5) {
        // An arc member (two records) or a point among the lines.
        PrimitiveRecord extra[2];
        const int added = k % 13 == 4
                              ? doc.MakeArc(extra, xs[0], ys[0], (0.3 + frac(rng)) * 40, 10, 100, 0, 0)
                              : doc.MakePoint(extra, xs[0], ys[0], 0, 1);
        for (int e = n - 1; e >= 2; --e) b[e + added] = b[e];
        for (int e = 0; e < added; ++e) {
          extra[e].set_flag(static_cast<std::uint8_t>(extra[e].flag() | geometry::kFlagMember));
          b[2 + e] = extra[e];
        }
        n += added;
        b[0].set_nrec(static_cast<std::uint16_t>(n));
      }
      doc.AddPrimitive(n, b);
      if (k % 4 == 0) {
        attr.ltype = 1;
        attr.width = 1;
        if (k % 8 == 4) attr.color = static_cast<std::uint8_t>(1 + (k + 3) % 8);
        const double dx = (frac(rng) - 0.5) * 1600;
        const double dy = (frac(rng) - 0.5) * 1600;
        doc.AddLine(xs[0], ys[0], xs[0] + dx, ys[0] + dy, 0, 0);
      }
    }
  }

  // Texts whose insertion points lie on the edges of a window, a hair in or
  // out of it and a few units out, in every alignment and several turns:
  // whether such a text is drawn rests on its frame, which reaches into the
  // window or not.
  void MakeTextsOnEdges(double x0, double y0, double x1, double y1, double height) {
    namespace tf = geometry::fields::text;
    const double hair = (x1 - x0) * 1e-12;
    const double offsets[] = {-3 * height, -hair, 0, hair, 3 * height};
    const double angles[] = {0, 90, 180, 237.5};
    const char* strings[] = {"Edge 7", "\x95\xbd\x96\xca", "AB\rCD"};
    int i = 0;
    for (int edge = 0; edge < 4; ++edge) {
      for (double offset : offsets) {
        for (int align = 0; align < 9; ++align) {
          auto& attr = doc.current_attributes();
          attr.color = static_cast<std::uint8_t>(1 + i % 8);
          // Along the edge, spread so that the texts do not cover each other.
          const double along = (i % 45) / 45.0;
          double tx = x0 + along * (x1 - x0), ty = y0 + along * (y1 - y0);
          if (edge == 0) tx = x0 + offset;
          if (edge == 1) tx = x1 + offset;
          if (edge == 2) ty = y0 + offset;
          if (edge == 3) ty = y1 + offset;
          const int at = doc.AddText(strings[i % 3], tx, ty, 0);
          PrimitiveRecord* t = doc.RecordAt(at);
          Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
          Set(t, tf::takasa, height);
          Set(t, tf::haba, i % 2 ? height : 0.0);
          Set(t, tf::kankaku, i % 3 == 0 ? height * 0.25 : 0.0);
          Set(t, tf::kaiten, angles[(i / 9) % 4]);
          Set(t, tf::katamuki, i % 5 == 0 ? 20.0 : 0.0);
          Set(t, tf::genten, static_cast<std::uint16_t>(align));
          ++i;
        }
      }
    }
  }

  // Texts under a pixel high, as a drawing seen whole shows them, `scale`
  // units a pixel over a view of width x height pixels: Latin, Japanese,
  // half-width katakana, tabs, several lines and boxed; every alignment and
  // turn, slanted both ways and upright; cells of no width, narrow and wide,
  // spaced apart or overlapping; their insertion points on pixel edges, a
  // hair either side or anywhere in the pixel, on and just off the view's
  // edges.
  void MakeTextsUnderAPixel(double scale, int width, int height) {
    std::mt19937 rng(1841);
    std::uniform_int_distribution<int> column(-3, width + 3), row(-3, height + 3);
    std::uniform_real_distribution<double> frac(0, 1);
    const char* strings[] = {"Plan A-12", "\x95\xbd\x96\xca\x90\x7d", "W1 \x8e\x9e\x96\x40 3.5m",
                             "x", "AB\rCD\rEF", "\x8a\x4b\x92\x69 12", "\x82\xa0",
                             "\xb1\xb2\xb3", "A\tB\r\r9"};
    // Heights in pixels, up to the height from which texts show glyphs.
    const double heights[] = {0.02, 0.2, 0.5, 0.97, 1.6, 3.3, 4.9};
    const double angles[] = {0, 30, 90, 180, 237.5, 270, -45, 0.3};
    namespace tf = geometry::fields::text;
    const double hair = scale * 1e-6;
    int i = 0;
    for (int pass = 0; pass < 4; ++pass) {
      for (const char* s : strings) {
        for (double pixels : heights) {
          for (double angle : angles) {
            auto& attr = doc.current_attributes();
            attr.color = static_cast<std::uint8_t>(1 + i % 8);
            attr.layer = static_cast<std::uint16_t>(1 + i % 3);
            ++i;
            // One draw a statement: the order of a call's arguments is the
            // compiler's to choose.
            const int c = column(rng);
            const int r = row(rng);
            const double fx = frac(rng);
            const double fy = frac(rng);
            const double offsets[] = {0, hair, -hair, fx};
            const double tx = (c + offsets[i % 4]) * scale;
            const double ty = (height - r - offsets[(i / 4) % 4] + (i % 4 == 3 ? fy - fx : 0)) * scale;
            const int at = doc.AddText(s, tx, ty, 0);
            PrimitiveRecord* t = doc.RecordAt(at);
            const double h = pixels * scale;
            Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
            Set(t, tf::takasa, h);
            const double widths[] = {h, 0.6 * h, 0.0, 1.7 * h};
            Set(t, tf::haba, widths[(i / 3) % 4]);
            const double spacings[] = {0.0, 0.3 * h, 0.0, -0.2 * h, 0.0};
            Set(t, tf::kankaku, spacings[i % 5]);
            Set(t, tf::pitch, i % 6 == 0 ? 0.5 * h : 0.0);
            Set(t, tf::kaiten, angle + (i % 13 == 0 ? frac(rng) : 0));
            Set(t, tf::katamuki, i % 7 == 0 ? 20.0 : i % 17 == 0 ? -35.0 : 0.0);
            Set(t, tf::tateflag, static_cast<std::uint8_t>(i % 11 == 0));
            Set(t, tf::genten, static_cast<std::uint16_t>((i + pass) % 12));
            if (i % 19 == 0) {
              Set(t, tf::rectflag, static_cast<std::uint8_t>(1));
              Set(t, tf::x1, h * (i % 2 ? 2.5 : 0.4));
            }
          }
        }
      }
    }
  }

  // Texts under a pixel high whose crosses lie in one row or one column of
  // pixels, `scale` units a pixel, where the pixels a text lights hang on
  // where the pixel edges fall between its cells: level, upside down and
  // upright at a quarter turn either way, slanted; cells whose crosses end
  // on a pixel edge or a hair either side of it, cells that start on one,
  // cells that touch (spacing of minus the gap a cross leaves) or overlap,
  // no spacing and spacing; insertion points on pixel edges and a hair off
  // them across the text too, so that some texts straddle a row or column
  // edge by a hair; several lines stacked in one row, some on each other,
  // of different lengths; texts of many cells; texts running off the view.
  void MakeTextsInOneRowOrColumn(double scale, int width, int height) {
    std::mt19937 rng(1862);
    std::uniform_int_distribution<int> column(-2, width + 1), row(-2, height + 1);
    std::uniform_real_distribution<double> frac(0, 1);
    const char* strings[] = {"Plan A-12", "\x95\xbd\x96\xca\x90\x7d", "W1 \x8e\x9e\x96\x40 3.5m",
                             "x", "AB\rCD", "ABC\rD\rEF", "\xb1\xb2\xb3 \x82\xa0",
                             "0123456789012345678901234567890123456789012345678901234567890123456789"};
    // A cell's step as parts of a pixel: the cross of a cell reaches 0.95
    // of its width, so 1 / 0.95 puts a cross's end on the next pixel edge.
    // Steps a hair either side of half a pixel put double-byte cells a hair
    // either side of a pixel apart.
    const double steps[] = {1.0 / 4, 1.0 / 3, 1.0 / 0.95, 1.0 / (4 * 0.95), 0.37, 1.0, 2.5,
                            0.4999999, 0.5000001, 0.9999999};
    const double angles[] = {0, 180, 90, 270, 0, 0.0001};
    namespace tf = geometry::fields::text;
    const double hair = scale * 1e-9;
    int i = 0;
    for (const char* s : strings) {
      for (double step : steps) {
        for (double angle : angles) {
          for (int variant = 0; variant < 6; ++variant) {
            auto& attr = doc.current_attributes();
            attr.color = static_cast<std::uint8_t>(1 + i % 8);
            attr.layer = static_cast<std::uint16_t>(1 + i % 3);
            ++i;
            // One draw a statement: the order of a call's arguments is the
            // compiler's to choose.
            const int c = column(rng);
            const int r = row(rng);
            const double fy = frac(rng);
            const double fx = frac(rng);
            // Along the text on a pixel edge or a hair off it; across it
            // inside the pixel, or a hair off an edge.
            const double along[] = {0, hair, -hair, 0, fx, 0};
            const double across[] = {0.5, 0.5, 0.5, hair, fy, -hair};
            double tx = (c + along[variant]) * scale;
            double ty = (height - r - across[variant]) * scale;
            if (angle == 90 || angle == 270) {
              tx = (c + across[variant]) * scale;
              ty = (height - r - along[variant]) * scale;
            }
            const int at = doc.AddText(s, tx, ty, 0);
            PrimitiveRecord* t = doc.RecordAt(at);
            // A double-byte cell is the full width, a single-byte one half.
            const double w = 2 * step * scale;
            const double h = (variant == 4 ? 0.9 : 0.3) * scale;
            Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
            Set(t, tf::takasa, h);
            Set(t, tf::haba, variant == 5 ? 0.0 : w);
            // Touching cells: the next cross starts where this one ends.
            const double spacings[] = {0.0, 0.0, -0.05 * w / 2, 0.1 * scale, 0.0, -0.3 * w};
            Set(t, tf::kankaku, spacings[(i / 6) % 6]);
            // Lines a gap apart, and lines on each other (a gap of minus
            // the height).
            Set(t, tf::pitch, i % 5 == 0 ? 0.05 * scale : i % 5 == 1 ? -h : 0.0);
            Set(t, tf::kaiten, angle);
            Set(t, tf::katamuki, i % 7 == 0 ? 20.0 : i % 11 == 0 ? -35.0 : 0.0);
            Set(t, tf::tateflag, static_cast<std::uint8_t>(i % 13 == 0));
            Set(t, tf::genten, static_cast<std::uint16_t>(i % 12));
          }
        }
      }
    }
  }

  QImage Paint(int width, int height, QRgb background, int rop, int draw_or, int true_widths,
               int threads) {
    app.settings.bDrawOR = draw_or;
    app.settings.bDrawPrintLineWidth = true_widths;
    app.settings.bDrawPrintLineType = true_widths;
    return PaintWindow(width, height, background, rop, 0, 0, 640, 400, threads);
  }

  // Expects the window (x0, y0)-(x1, y1) painted into `width` x `height`
  // pixels on a dark grey ground, on which merged colours still show, on
  // each of `threads`, to be the picture `expected` with more than
  // `more_than` pixels drawn.
  // The view's screen rectangle starts at `corner` of the image.
  void ExpectPictureOnThreads(std::initializer_list<int> threads, int width, int height, int rop,
                              double x0, double y0, double x1, double y1, int more_than,
                              std::uint64_t expected, PixelPoint corner = {0, 0}) {
    for (int t : threads) {
      SCOPED_TRACE(t);
      constexpr QRgb kGround = 0xff202830u;
      ExpectPicture(PaintWindow(width, height, kGround, rop, x0, y0, x1, y1, t, corner), kGround,
                    more_than, expected);
    }
  }

  // Every width index's width in 0.01 mm where not 0, for pens of true
  // width whatever the drawing's table.
  std::uint16_t pen_width_mm = 0;

  // Pictures of texts seen whole: a drawing made by `make` for `scale`
  // units a pixel over 640 x 397 pixels, painted whole in the raster
  // operation and pens of each case, on one thread and in bands, and on
  // one thread again from the layouts the paints before kept.
  struct TextPictureCase {
    const char* name;
    double scale;  // drawing units a pixel
    int rop, draw_or;
    std::uint16_t true_width_mm;  // 0: the table's pens
    std::uint64_t picture;
  };
  template <typename Make>
  void ExpectTextPictures(std::initializer_list<TextPictureCase> cases, Make make) {
    geometry::LoadVectorFontResource();
    constexpr int kWidth = 640, kHeight = 397;
    for (const TextPictureCase& c : cases) {
      SCOPED_TRACE(c.name);
      doc.InitDrawingData(1000);
      make(c.scale, kWidth, kHeight);
      app.settings.FontHeightX = 5;
      app.settings.bDrawOR = c.draw_or;
      app.settings.bDrawPrintLineWidth = c.true_width_mm != 0;
      pen_width_mm = c.true_width_mm;
      ExpectPictureOnThreads({1, 3, 5, 7, 1}, kWidth, kHeight, c.rop, 0, 0, kWidth * c.scale,
                             kHeight * c.scale, 300, c.picture);
    }
  }

  // Pictures of a drawing seen whole at 40 units a pixel over 640 x 400
  // pixels, copied or merged, its vertex marks shown of each size or
  // hidden, on one thread and in bands.
  struct MarkPictureCase {
    const char* name;
    int draw_or, vertex_marks, mark_size;
    std::uint64_t picture;
  };
  void ExpectMarkPictures(std::initializer_list<MarkPictureCase> cases) {
    for (const MarkPictureCase& c : cases) {
      SCOPED_TRACE(c.name);
      app.settings.bDrawOR = c.draw_or;
      app.settings.PolylineBoxDraw = c.vertex_marks;
      app.settings.PolylineBoxSize = c.mark_size;
      ExpectPictureOnThreads({1, 3, 8}, 640, 400, 13, 0, 0, 25600, 16000, 1000, c.picture);
    }
  }

  // A polyline of up to six points from (x, y), each a step from the one
  // before, the steps drawn in turn.
  template <typename Step>
  void AddSteppedPolyline(double x, double y, int points, std::mt19937& rng, Step& step,
                          std::uint8_t polyflag = 0) {
    double xs[6], ys[6];
    xs[0] = x;
    ys[0] = y;
    for (int p = 1; p < std::min(points, 6); ++p) {
      xs[p] = xs[p - 1] + step(rng);
      ys[p] = ys[p - 1] + step(rng);
    }
    PrimitiveRecord b[8];
    doc.AddPrimitive(doc.MakePolyline(b, std::min(points, 6), xs, ys, 0, polyflag, 0, 0, 0), b);
  }

  QImage PaintWindow(int width, int height, QRgb background, int rop, double x0, double y0,
                     double x1, double y1, int threads, PixelPoint corner = {0, 0}) {
    transform.SetScreenRect(corner.x, corner.y, corner.x + width, corner.y + height);
    transform.SetWorldWindow(x0, y0, x1, y1, 0);
    DeleteColorPens();
    app.CreateColorPens();
    MakePainter();
    if (pen_width_mm != 0) painter->tables().width_mm.fill(pen_width_mm);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    {
      QPainterCanvas canvas(&image);
      canvas.SetRop(rop);
      PaintPass pass(*painter, doc, canvas);
      pass.threads = threads;
      while (pass.Run(nullptr) == PaintPass::State::kRunning) {
      }
    }
    return image;
  }
};

TEST_F(PassPictureBytes, PicturesStayByteForByte) {
  MakeDrawing();
  struct Case {
    const char* name;
    int width, height;
    // Merged onto white every figure stays white: the merged pictures are
    // painted on a dark ground that the merge can be seen on.
    QRgb background;
    int rop, draw_or, true_widths;
    // The pictures on one thread and in bands: the same picture.
    std::uint64_t one_thread, bands;
  };
  constexpr QRgb kWhite = 0xffffffffu, kDark = 0xff203040u;
  const Case cases[] = {
      {"copy 640 x 400", 640, 400, kWhite, 13, 0, 0,
       0xcbbb26d1b987d95ull, 0xcbbb26d1b987d95ull},
      {"merged 640 x 400", 640, 400, kDark, 13, 1, 0,
       0x9170b3bcf86f540cull, 0x9170b3bcf86f540cull},
      {"XOR 640 x 400", 640, 400, kWhite, 7, 0, 0,
       0xff4086360791bff0ull, 0xff4086360791bff0ull},
      {"true widths 640 x 400", 640, 400, kWhite, 13, 0, 1,
       0x929160cc48eba198ull, 0x929160cc48eba198ull},
      {"copy 1920 x 1080", 1920, 1080, kWhite, 13, 0, 0,
       0x4547d62c5b064accull, 0x4547d62c5b064accull},
      {"XOR 1920 x 1080", 1920, 1080, kWhite, 7, 0, 0,
       0x7e5cfe2890733a9cull, 0x7e5cfe2890733a9cull},
      {"copy 333 x 517", 333, 517, kWhite, 13, 0, 0,
       0x2b744a0b1eba4619ull, 0x2b744a0b1eba4619ull},
      {"merged 97 x 61", 97, 61, kDark, 13, 1, 0,
       0x142da38ffc0f3a7bull, 0x142da38ffc0f3a7bull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int threads : {1, 8}) {
      SCOPED_TRACE(threads);
      const QImage picture = Paint(c.width, c.height, c.background, c.rop, c.draw_or, c.true_widths, threads);
      ExpectPicture(picture, c.background, picture.width() * picture.height() / 100,
                    threads == 1 ? c.one_thread : c.bands);
    }
  }
}

TEST_F(PassPictureBytes, TextsAndPolylinesStayByteForByte) {
  geometry::LoadVectorFontResource();
  MakeTextsAndPolylines();
  struct Case {
    const char* name;
    int rop, draw_or;
    // The world window painted into 640 x 400 pixels: zoomed in, one
    // pixel a unit, and far out where every text is under a pixel high.
    double x0, y0, x1, y1;
    int vertex_marks, mark_size;
    std::uint64_t picture;
  };
  const Case cases[] = {
      {"zoomed in, marks", 13, 0, 100, 100, 260, 200, 1, 2, 0xd222191d4f6877c4ull},
      {"one to one, marks", 13, 0, 0, 0, 640, 400, 1, 2, 0x88956780eca7db87ull},
      {"one to one, no marks", 13, 0, 0, 0, 640, 400, 0, 2, 0x137231ea1ff5279bull},
      {"one to one, big marks, merged", 13, 1, 0, 0, 640, 400, 1, 4, 0x25efe7971c54621aull},
      {"one to one, XOR", 7, 0, 0, 0, 640, 400, 1, 2, 0x76378c2835419fb5ull},
      {"zoomed out, marks", 13, 0, -2000, -1500, 4400, 2500, 1, 2, 0x3d16308b27872306ull},
      {"zoomed out, no marks, merged", 13, 1, -2000, -1500, 4400, 2500, 0, 2, 0x3c74bccd59b17af7ull},
      {"far out, marks", 13, 0, -60000, -40000, 64000, 40000, 1, 1, 0x9c91e8c85b0f1d6eull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.settings.bDrawOR = c.draw_or;
    app.settings.PolylineBoxDraw = c.vertex_marks;
    app.settings.PolylineBoxSize = c.mark_size;
    // Far out the whole drawing is a few pixels across.
    ExpectPictureOnThreads({1, 8}, 640, 400, c.rop, c.x0, c.y0, c.x1, c.y1, 8, c.picture);
  }
}

// Seen whole, most texts are a fraction of a pixel high and every band
// edge cuts through some of them: the picture is the one thread's, in
// every band split and on one thread from the layouts kept, with marks
// shown and hidden, copied, merged and XOR.
TEST_F(PassPictureBytes, TextsSeenWholeStayByteForByte) {
  geometry::LoadVectorFontResource();
  MakeTextsSeenWhole();
  struct Case {
    const char* name;
    int rop, draw_or, vertex_marks, mark_size, font_height_x;
    std::uint64_t picture;
  };
  const Case cases[] = {
      {"marks", 13, 0, 1, 2, 5, 0x2e9be935b3abb48dull},
      {"no marks", 13, 0, 0, 2, 5, 0xb039e13418422db6ull},
      {"big marks, merged", 13, 1, 1, 4, 5, 0x553e81cff89ee863ull},
      {"huge marks", 13, 0, 1, 9, 5, 0xacbe9fb73e273a49ull},
      {"XOR", 7, 0, 1, 1, 5, 0x2a74f5ae45618eb1ull},
      {"glyphs from a pixel high", 13, 0, 1, 2, 1, 0x7f7bf939192ff6baull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.settings.bDrawOR = c.draw_or;
    app.settings.PolylineBoxDraw = c.vertex_marks;
    app.settings.PolylineBoxSize = c.mark_size;
    app.settings.FontHeightX = c.font_height_x;
    ExpectPictureOnThreads({1, 3, 5, 8, 1}, 640, 400, c.rop, 0, 0, 25600, 16000, 2000, c.picture);
  }
}

// Texts on the view's edges are drawn, or left, as their frames reach into
// the view or not: seen one to one in glyphs, and zoomed out as crosses.
TEST_F(PassPictureBytes, TextsOnTheViewEdgesStayByteForByte) {
  geometry::LoadVectorFontResource();
  MakeTextsOnEdges(0, 0, 640, 400, 9);
  MakeTextsOnEdges(-2560, -1600, 2560, 1600, 30);
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    std::uint64_t picture;
  };
  const Case cases[] = {
      {"one to one", 0, 0, 640, 400, 0x75bbb3be6b31889cull},
      {"zoomed out", -2560, -1600, 2560, 1600, 0x62d8115cb74bd203ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPictureOnThreads({1, 5}, 640, 400, 13, c.x0, c.y0, c.x1, c.y1, 500, c.picture);
  }
}

// Texts under a pixel high light the pixels their cells' crosses light, and
// in XOR a pixel lit twice is lit no more: the picture is the one thread's in
// every band split (bands cut the view at odd rows), copied, merged and XOR,
// at whole and fractional units a pixel, in the table's pens and in pens of
// true width one pixel and wider.
TEST_F(PassPictureBytes, TextsUnderAPixelStayByteForByte) {
  ExpectTextPictures(
      {
          {"copy, 40 units a pixel", 40, 13, 0, 0, 0x1dde75f60b07fdcaull},
          {"merged, 40 units a pixel", 40, 13, 1, 0, 0xeed8d78311dc7dc4ull},
          {"XOR, 40 units a pixel", 40, 7, 0, 0, 0x3c3b6969fcf66459ull},
          {"copy, 13.7 units a pixel", 13.7, 13, 0, 0, 0x753eec77e62c89e5ull},
          {"merged, 13.7 units a pixel", 13.7, 13, 1, 0, 0x842df33084b14360ull},
          {"XOR, 13.7 units a pixel", 13.7, 7, 0, 0, 0x36d703b8bc30c99bull},
          {"copy, 40 units a pixel, pens 3 pixels wide", 40, 13, 0, 12000, 0x38d8e1b811be1ad6ull},
          {"merged, 40 units a pixel, pens a pixel wide", 40, 13, 1, 6000, 0xeed8d78311dc7dc4ull},
          {"copy, 13.7 units a pixel, pens 2 pixels wide", 13.7, 13, 0, 3000,
           0xd7c0106d9cd8abb8ull},
          {"XOR, 13.7 units a pixel, pens a pixel wide", 13.7, 7, 0, 1500, 0x36d703b8bc30c99bull},
      },
      [&](double scale, int width, int height) { MakeTextsUnderAPixel(scale, width, height); });
}

// Texts in one row or one column of pixels light the pixels whose edges
// fall inside their crosses and not between them, and texts straddling a
// row's edge the pixels their crosses step from: the picture is the one
// thread's in every band split, copied, merged and XOR, at whole and
// fractional units a pixel, in the table's pens and in a pen of true width.
TEST_F(PassPictureBytes, TextsInOneRowOrColumnStayByteForByte) {
  ExpectTextPictures(
      {
          {"copy, 40 units a pixel", 40, 13, 0, 0, 0xc9571a4d8d718690ull},
          {"merged, 40 units a pixel", 40, 13, 1, 0, 0x767ed993e0205bdbull},
          {"XOR, 40 units a pixel", 40, 7, 0, 0, 0x9045a861e989e4ecull},
          {"copy, 13.7 units a pixel", 13.7, 13, 0, 0, 0x1f76dccdfe5391f1ull},
          {"merged, 13.7 units a pixel", 13.7, 13, 1, 0, 0x5791e7fc0142ac47ull},
          {"XOR, 13.7 units a pixel", 13.7, 7, 0, 0, 0xb9f69be84bac47c1ull},
          {"copy, 1 unit a pixel", 1, 13, 0, 0, 0x871726b628a33b45ull},
          {"copy, 40 units a pixel, pens 2 pixels wide", 40, 13, 0, 8000, 0xa32b3495bd3995f7ull},
      },
      [&](double scale, int width, int height) {
        MakeTextsInOneRowOrColumn(scale, width, height);
      });
}

// A drawing seen whole keeps its texts' layouts from paint to paint: a text
// changed after a paint (its string, height, turn, slant, spacing,
// alignment, place, kind of font, through an edit and its undo and redo),
// the drawing read afresh, or laid out by other tables (the drawing's
// scale, the half-width ratio), paints the picture a drawing painted for
// the first time gives, on one thread and in bands.
TEST_F(PassPictureBytes, TextsChangedAfterAPaintPaintAsNeverPainted) {
  geometry::LoadVectorFontResource();
  namespace tf = geometry::fields::text;
  constexpr int kWidth = 640, kHeight = 397;
  constexpr double kScale = 40;
  app.settings.FontHeightX = 5;
  // A long text of a pixel's height on its own ground, among the texts
  // under a pixel: every change of it shows.
  auto make = [&](const char* string) {
    doc.InitDrawingData(1000);
    MakeTextsUnderAPixel(kScale, kWidth, kHeight);
    doc.current_attributes().color = 5;
    const int at = doc.AddText(string, 3000.25, 9000.5, 0);
    PrimitiveRecord* t = doc.RecordAt(at);
    Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
    // Sized on the paper: the drawing's scale sizes it.
    Set(t, tf::scaleflag, static_cast<std::uint8_t>(1));
    Set(t, tf::takasa, 35.0);
    Set(t, tf::haba, 35.0);
    return at;
  };
  double drawing_scale = 1, half_width_ratio = 0.5;
  auto paint = [&](int threads) {
    transform.SetScreenRect(0, 0, kWidth, kHeight);
    transform.SetWorldWindow(0, 0, kWidth * kScale, kHeight * kScale, 0);
    DeleteColorPens();
    app.CreateColorPens();
    MakePainter();
    painter->tables().drawing_scale = drawing_scale;
    painter->tables().half_width_ratio = half_width_ratio;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(0xff202830u);
    {
      QPainterCanvas canvas(&image);
      PaintPass pass(*painter, doc, canvas);
      pass.threads = threads;
      while (pass.Run(nullptr) == PaintPass::State::kRunning) {
      }
    }
    return image;
  };
  auto kept = [&] {
    const auto store = std::static_pointer_cast<KeptTextLayouts>(doc.paint_keep());
    return store ? store->kept() : 0;
  };
  auto edit = [&](int at, auto change) {
    change(doc.RecordAt(at));
    return at;
  };
  const char* const kString = "WWW Plan \x95\xbd\x96\xca WWWWWWWW";
  // What the change does to the picture.
  enum Shows { kChanged, kAsBefore, kNotAtThisSize };
  struct Step {
    const char* name;
    // Changes the drawing after a paint: the new index of the text.
    std::function<int(int)> change;
    Shows shows = kChanged;
  };
  const Step steps[] = {
      {"string edited", [&](int at) { return ReplaceTextOfPrimitive(doc, at, "WW \x8e\x9e\x96\x40 W"); }},
      {"string edited, then undone",
       [&](int at) {
         ReplaceTextOfPrimitive(doc, at, "WW \x8e\x9e\x96\x40 W");
         paint(1);
         doc.UndoStep();
         return at;
       },
       kAsBefore},
      {"string edited, undone, then redone",
       [&](int at) {
         const int edited = ReplaceTextOfPrimitive(doc, at, "WW W");
         paint(1);
         doc.UndoStep();
         paint(1);
         doc.RedoStep();
         return edited;
       }},
      {"height", [&](int at) { return edit(at, [](PrimitiveRecord* t) { Set(t, tf::takasa, 52.5); }); }},
      {"cell width", [&](int at) { return edit(at, [](PrimitiveRecord* t) { Set(t, tf::haba, 17.5); }); }},
      {"turned", [&](int at) { return edit(at, [](PrimitiveRecord* t) { Set(t, tf::kaiten, 30.0); }); }},
      {"slanted", [&](int at) { return edit(at, [](PrimitiveRecord* t) { Set(t, tf::katamuki, 20.0); }); }},
      // Upright texts turn their glyphs, not their cells.
      {"upright", [&](int at) {
         return edit(at, [](PrimitiveRecord* t) { Set(t, tf::tateflag, static_cast<std::uint8_t>(1)); });
       }, kNotAtThisSize},
      {"spaced", [&](int at) { return edit(at, [](PrimitiveRecord* t) { Set(t, tf::kankaku, 20.0); }); }},
      {"aligned at its end", [&](int at) {
         return edit(at, [](PrimitiveRecord* t) { Set(t, tf::genten, static_cast<std::uint16_t>(2)); });
       }},
      {"moved", [&](int at) { return edit(at, [](PrimitiveRecord* t) { Set(t, tf::x, 3100.75); }); }},
      {"in an outline font", [&](int at) {
         return edit(at, [](PrimitiveRecord* t) { Set(t, tf::fonttype, static_cast<std::uint8_t>(1)); });
       }},
      {"records written in place",
       [&](int at) {
         PrimitiveRecord copy[8];
         doc.GetRecords(at, 4, copy);
         Set(copy, tf::takasa, 70.0);
         doc.SetRecords(at, 4, copy);
         return at;
       }},
      {"drawing read afresh", [&](int) { return make("W \x95\xbd W"); }},
      {"drawing scale", [&](int at) {
         drawing_scale = 0.5;
         return at;
       }},
      {"half-width ratio", [&](int at) {
         half_width_ratio = 0.8;
         return at;
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    for (int threads : {1, 5}) {
      SCOPED_TRACE(threads);
      drawing_scale = 1;
      half_width_ratio = 0.5;
      doc.set_paint_keep(nullptr);
      int at = make(kString);
      doc.ClearUndo();
      const QImage before = paint(threads);
      ASSERT_GT(kept(), 100) << "the texts' layouts were not kept";
      at = step.change(at);
      ASSERT_GE(at, 0);
      const QImage again = paint(threads);
      doc.set_paint_keep(nullptr);
      const QImage fresh = paint(threads);
      if (step.shows == kChanged)
        EXPECT_NE(Checksum(fresh), Checksum(before)) << "the change does not show";
      if (step.shows == kAsBefore) EXPECT_EQ(Checksum(fresh), Checksum(before));
      EXPECT_EQ(Checksum(again), Checksum(fresh)) << "painted by layouts of the drawing before";
    }
  }
}

// A text painted from its kept layout makes the canvas calls its first
// paint made, one for one (the picture alone would not show where the pen
// is left), and the layouts are kept: at whole and fractional units a
// pixel, in texts under a pixel and in one row or column.
TEST_F(PassPictureBytes, KeptTextLayoutsMakeTheCallsOfAFreshLayout) {
  geometry::LoadVectorFontResource();
  constexpr int kWidth = 640, kHeight = 397;
  app.settings.FontHeightX = 5;
  auto record = [&](double scale) {
    transform.SetScreenRect(0, 0, kWidth, kHeight);
    transform.SetWorldWindow(0, 0, kWidth * scale, kHeight * scale, 0);
    MakePainter();
    RecordingCanvas canvas({0, 0, kWidth, kHeight});
    PaintPass pass(*painter, doc, canvas);
    while (pass.Run(nullptr) == PaintPass::State::kRunning) {
    }
    std::vector<std::string> calls;
    for (const RecordingCanvas::Call& call : canvas.calls) {
      std::string line = call.name;
      for (int v : call.args) line += " " + std::to_string(v);
      line += " pen " + std::to_string(call.pen.style) + " " + std::to_string(call.pen.width) +
              " " + std::to_string(call.pen.color);
      calls.push_back(line);
    }
    return calls;
  };
  for (double scale : {40.0, 13.7}) {
    for (bool rows : {false, true}) {
      SCOPED_TRACE(scale);
      SCOPED_TRACE(rows ? "in one row or column" : "under a pixel");
      doc.InitDrawingData(1000);
      if (rows) MakeTextsInOneRowOrColumn(scale, kWidth, kHeight);
      else MakeTextsUnderAPixel(scale, kWidth, kHeight);
      const std::vector<std::string> fresh = record(scale);
      const auto store = std::static_pointer_cast<KeptTextLayouts>(doc.paint_keep());
      ASSERT_TRUE(store);
      EXPECT_GT(store->kept(), 500);
      const std::vector<std::string> kept = record(scale);
      EXPECT_EQ(doc.paint_keep(), store) << "the layouts were laid out again";
      ASSERT_EQ(kept.size(), fresh.size());
      for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], fresh[i]) << "call " << i;
    }
  }
}

// Polylines seen whole are mostly a pixel or a few across: the picture is
// the one each member's own stroke and every vertex's mark give, in every
// band split, with marks shown, hidden, large and merged, in XOR, in dash
// patterns and true widths, zoomed in, and in a turned view.
TEST_F(PassPictureBytes, PolylinesSeenWholeStayByteForByte) {
  MakePolylinesSeenWhole();
  struct Case {
    const char* name;
    int width, height, rop, draw_or, vertex_marks, mark_size, patterns, true_widths;
    double draft_angle;
    // The window painted: the whole drawing, or a part zoomed in.
    double x1, y1;
    std::uint64_t picture;
  };
  const Case cases[] = {
      {"marks", 640, 400, 13, 0, 1, 2, 0, 0, 0, 25600, 16000, 0x3784c18f6504e14ull},
      {"no marks", 640, 400, 13, 0, 0, 2, 0, 0, 0, 25600, 16000, 0x9d4f5a8f599ee1d4ull},
      {"big marks, merged", 640, 400, 13, 1, 1, 4, 0, 0, 0, 25600, 16000, 0x815ed518a8fae63bull},
      {"huge marks", 640, 400, 13, 0, 1, 9, 0, 0, 0, 25600, 16000, 0xcc62890818198e80ull},
      {"one-pixel marks", 640, 400, 13, 0, 1, 0, 0, 0, 0, 25600, 16000, 0xd10fbb14d99b1d3bull},
      {"small marks, merged", 640, 400, 13, 1, 1, 1, 0, 0, 0, 25600, 16000, 0x1d64d068859441a6ull},
      {"marks of a size under 0", 640, 400, 13, 0, 1, -1, 0, 0, 0, 25600, 16000, 0x9d4f5a8f599ee1d4ull},
      {"small marks, zoomed in", 640, 400, 13, 0, 1, 1, 0, 0, 0, 2560, 1600, 0xc295a90a9b199e68ull},
      {"XOR", 640, 400, 7, 0, 1, 2, 0, 0, 0, 25600, 16000, 0xb7fa45da318d5804ull},
      {"dash patterns", 640, 400, 13, 0, 1, 2, 1, 0, 0, 25600, 16000, 0x576ad1bcd03e9bc5ull},
      // Seen whole, every width is under a pixel.
      {"true widths, zoomed in", 640, 400, 13, 0, 1, 2, 1, 1, 0, 2560, 1600, 0xd29c3eb5bba26513ull},
      {"turned view", 640, 400, 13, 0, 1, 2, 0, 0, 30, 25600, 16000, 0x19ae938d4878aaddull},
      {"odd rows", 333, 517, 13, 0, 1, 3, 0, 0, 0, 25600, 16000, 0x731b7bea0ad5060bull},
      {"zoomed in", 640, 400, 13, 0, 1, 2, 0, 0, 0, 2560, 1600, 0x70b0fcfd925502aeull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.settings.bDrawOR = c.draw_or;
    app.settings.PolylineBoxDraw = c.vertex_marks;
    app.settings.PolylineBoxSize = c.mark_size;
    app.settings.bDrawPrintLineType = c.patterns;
    app.settings.bDrawPrintLineWidth = c.true_widths;
    transform.m_bDrafter = c.draft_angle != 0;
    transform.SetDraftAngle(c.draft_angle);
    ExpectPictureOnThreads({1, 3, 5, 8}, c.width, c.height, c.rop, 0, 0, c.x1, c.y1, 1000,
                           c.picture);
  }
  transform.m_bDrafter = 0;
  transform.SetDraftAngle(0);
  app.settings.bDrawOR = 0;
  app.settings.PolylineBoxDraw = 1;
  app.settings.PolylineBoxSize = 2;
  app.settings.bDrawPrintLineType = 0;
  app.settings.bDrawPrintLineWidth = 0;
  // The view's screen rectangle off the image's corner, either way: every
  // pixel of a view's picture lies off its plane's by the corner.
  struct Offset {
    PixelPoint corner;
    std::uint64_t picture;
  };
  const Offset offsets[] = {{{7, 5}, 0xe5230397dc302d68ull}, {{-13, -3}, 0xfd50eec9fd2a1913ull}};
  for (const Offset& o : offsets) {
    SCOPED_TRACE(o.corner.x);
    ExpectPictureOnThreads({1, 5}, 640, 400, 13, 0, 0, 25600, 16000, 1000, o.picture, o.corner);
  }
  // A locked layer's polylines in the lock colour, their marks too, next to
  // the others' in their own colours: copied and merged, with marks
  // hidden, shown and of every reach the members' steps fall under and
  // over.
  doc.layer_table()[2].bytes[document::layer_entry::kFlags] |= document::layer_entry::kLocked;
  ExpectMarkPictures({
      {"no marks", 0, 0, 2, 0xc12bf4706de18dacull},
      {"marks", 0, 1, 2, 0xdd9810bf0249b13bull},
      {"one-pixel marks, merged", 1, 1, 0, 0xdc5f207e5eb3ce4bull},
      {"small marks", 0, 1, 1, 0x278df79f35a82436ull},
      {"bigger marks, merged", 1, 1, 3, 0x955faf3e884384f8ull},
  });
}

// A polyline seen whole mostly lies under its marks, and its strokes then
// need no pen of their own: the figures after it, in its colour and line
// type or another, stroke in their own pens, with marks shown of several
// sizes, merged, and hidden.
TEST_F(PassPictureBytes, FiguresAfterPolylinesUnderTheirMarksKeepTheirPens) {
  std::mt19937 rng(1827);
  std::uniform_real_distribution<double> frac(0, 1);
  std::uniform_int_distribution<int> column(0, 639), row(0, 399);
  for (int k = 0; k < 1200; ++k) {
    auto& attr = doc.current_attributes();
    const std::uint8_t color = static_cast<std::uint8_t>(1 + k % 8);
    attr.color = color;
    attr.ltype = static_cast<std::uint8_t>(k % 7 == 0 ? 2 : 1);
    // A polyline within a pixel or across a few, under its marks.
    const int px = column(rng);
    const int py = row(rng);
    const int points = 3 + k % 3;
    double xs[5], ys[5];
    for (int p = 0; p < points; ++p) {
      const double dx = frac(rng);
      const double dy = frac(rng);
      const double across = k % 2 == 0 ? 39.9 : 90;
      xs[p] = px * 40.0 + dx * across;
      ys[p] = 16000 - py * 40.0 - dy * across;
    }
    PrimitiveRecord b[6];
    doc.AddPrimitive(doc.MakePolyline(b, points, xs, ys, 0, 0, 0, 0, 0), b);
    // Long strokes after it: in its own colour and line type, and in
    // another colour.
    attr.ltype = 1;
    const double x = xs[0], y = ys[0];
    const double dx = (frac(rng) - 0.5) * 2400;
    const double dy = (frac(rng) - 0.5) * 2400;
    doc.AddLine(x, y, x + dx, y + dy, 0, 0);
    if (k % 3 == 0) {
      attr.color = static_cast<std::uint8_t>(1 + (k + 3) % 8);
      doc.AddLine(x + 100, y, x + 100 - dy, y + dx, 0, 0);
    }
  }
  ExpectMarkPictures({
      {"marks", 0, 1, 2, 0x541016e55f314ddcull},
      {"one-pixel marks", 0, 1, 0, 0xe3ae71b366b3b23aull},
      {"small marks, merged", 1, 1, 1, 0x5deb2f8f03733556ull},
      {"no marks", 0, 0, 2, 0x455c286cef2e17d6ull},
  });
}

// Polylines whose vertices lie within a few pixels of each other: their
// strokes under marks of each reach or out from under them, copied, merged
// and in XOR, marks hidden, dash patterns, the view off the image's corner.
TEST_F(PassPictureBytes, PolylinesWithinAFewPixelsStayByteForByte) {
  MakePolylinesWithinAFewPixels();
  struct Case {
    const char* name;
    int rop, draw_or, vertex_marks, mark_size, patterns;
    PixelPoint corner;
    std::uint64_t picture;
  };
  const Case cases[] = {
      {"marks", 13, 0, 1, 2, 0, {0, 0}, 0xe7b518f6d5c6dd65ull},
      {"one-pixel marks", 13, 0, 1, 0, 0, {0, 0}, 0xa0c4da509eabeb2full},
      {"small marks", 13, 0, 1, 1, 0, {0, 0}, 0x22243fe008571dd5ull},
      {"bigger marks", 13, 0, 1, 3, 0, {0, 0}, 0xd609f3cf65c46497ull},
      {"one-pixel marks, merged", 13, 1, 1, 0, 0, {0, 0}, 0x150ee406c1c149afull},
      {"small marks, merged", 13, 1, 1, 1, 0, {0, 0}, 0xf40e1e7cbe15f207ull},
      {"marks, merged", 13, 1, 1, 2, 0, {0, 0}, 0x175e3510d798bac9ull},
      {"no marks", 13, 0, 0, 2, 0, {0, 0}, 0xd3cdb795b18b71baull},
      {"no marks, merged", 13, 1, 0, 2, 0, {0, 0}, 0xc846d824cfbca23eull},
      {"XOR", 7, 0, 1, 2, 0, {0, 0}, 0x4927e2de1e3bc3c4ull},
      {"dash patterns", 13, 0, 1, 1, 1, {0, 0}, 0xeb7e3b8d112870f0ull},
      {"off the corner", 13, 0, 1, 1, 0, {7, 5}, 0xada9d04578ca0772ull},
      {"off the corner the other way", 13, 0, 0, 2, 0, {-13, -3}, 0x983ce149b3bae40cull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.settings.bDrawOR = c.draw_or;
    app.settings.PolylineBoxDraw = c.vertex_marks;
    app.settings.PolylineBoxSize = c.mark_size;
    app.settings.bDrawPrintLineType = c.patterns;
    ExpectPictureOnThreads({1, 3, 8}, 640, 400, c.rop, 0, 0, 25600, 16000, 1000, c.picture,
                           c.corner);
  }
}

// Piles of small polylines on the rows where bands meet on 3, 5 and 8
// threads, the zoom-all picture of a dense drawing: each pile a few rows
// high, its polylines of every colour drawn over each other in turn, some
// reaching across the edge and some just short of it on either side.
TEST_F(PassPictureBytes, PolylinesPiledOnBandEdgesStayByteForByte) {
  std::mt19937 rng(191);
  std::uniform_real_distribution<double> along(0, 48 * 40.0), across(-7 * 40.0, 7 * 40.0),
      step(-50, 50);
  // The rows of the band edges: 3 bands (133, 266), 4 (100, 200, 300)
  // and 7 (57, 114, ..., 342).
  const int edges[] = {57, 100, 114, 133, 171, 200, 228, 266, 285, 300, 342};
  for (int k = 0; k < 2600; ++k) {
    auto& attr = doc.current_attributes();
    attr.color = static_cast<std::uint8_t>(1 + k % 8);
    attr.ltype = static_cast<std::uint8_t>(k % 11 == 3 ? 2 : 1);
    attr.layer = static_cast<std::uint16_t>(1 + k % 2);
    const int edge = edges[k % std::size(edges)];
    const int points = 3 + k % 3;
    double xs[6], ys[6];
    xs[0] = 40.0 * (20 + 50 * (k % 11)) + along(rng);
    ys[0] = 16000 - edge * 40.0 + across(rng);
    for (int p = 1; p < points; ++p) {
      xs[p] = xs[p - 1] + step(rng);
      ys[p] = ys[p - 1] + step(rng);
    }
    PrimitiveRecord b[8];
    const int n = doc.MakePolyline(b, points, xs, ys, 0, 0, 0, 0, 0);
    doc.AddPrimitive(n, b);
  }
  struct Case {
    const char* name;
    int rop, draw_or, vertex_marks, mark_size;
    std::uint64_t picture;
  };
  const Case cases[] = {
      {"marks", 13, 0, 1, 1, 0x3f3c5830fc809da1ull},
      {"one-pixel marks", 13, 0, 1, 0, 0x261068324fd4d9aeull},
      {"bigger marks", 13, 0, 1, 3, 0x4977f90389e00aeeull},
      {"marks, merged", 13, 1, 1, 2, 0xe962dfb1ad8a53b0ull},
      {"no marks", 13, 0, 0, 1, 0x5b94e6bae157a577ull},
      {"XOR", 7, 0, 1, 1, 0x0c50801c12c33916ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.settings.bDrawOR = c.draw_or;
    app.settings.PolylineBoxDraw = c.vertex_marks;
    app.settings.PolylineBoxSize = c.mark_size;
    ExpectPictureOnThreads({1, 3, 5, 8}, 640, 400, c.rop, 0, 0, 25600, 16000, 1000, c.picture);
  }
}

// A dense drawing seen whole crowds the few bands its rows fall in, which
// others then help to paint piece by piece: tens of thousands of small
// figures of every kind on a few rows, across band edges for some thread
// counts and within one band for others, each colour drawn over the
// others in turn, in two layers and two line types, marks of each reach
// and hidden, copied, merged and in XOR, and in true widths (drawn by
// the general painter, which a helper's piece cannot hold apart).
TEST_F(PassPictureBytes, CrowdedBandsStayByteForByte) {
  geometry::LoadVectorFontResource();
  std::mt19937 rng(182);
  // 40 units a pixel: the figures lie in columns 280-380 and rows 180-240.
  std::uniform_real_distribution<double> x(280 * 40.0, 380 * 40.0),
      y(16000 - 240 * 40.0, 16000 - 180 * 40.0), step(-60, 60), frac(0, 1);
  namespace tf = geometry::fields::text;
  doc.InitDrawingData(400000);
  for (int k = 0; k < 45000; ++k) {
    auto& attr = doc.current_attributes();
    attr.color = static_cast<std::uint8_t>(1 + k % 8);
    attr.ltype = static_cast<std::uint8_t>(k % 13 == 5 ? 2 : 1);
    attr.layer = static_cast<std::uint16_t>(1 + k % 2);
    // One draw a statement: the order of a call's arguments is the
    // compiler's to choose.
    const double px = x(rng);
    const double py = y(rng);
    switch (k % 6) {
      case 0: case 1: case 2:
        AddSteppedPolyline(px, py, 2 + k % 4, rng, step);
        break;
      case 3: {
        const double dx = step(rng) * 3;
        const double dy = step(rng) * 3;
        doc.AddLine(px, py, px + dx, py + dy, 0, 0);
        break;
      }
      case 4: {
        const double r = 10 + 200 * frac(rng);
        if (k % 4 == 0) doc.AddCircle(px, py, r, 0, 0);
        else doc.AddArc(px, py, r, 30.0 * (k % 12), 30.0 * (k % 12) + 135, 0, 0);
        break;
      }
      default: {
        const int at = doc.AddText(k % 2 ? "A-12" : "\x95\xbd\x96\xca", px, py, 0);
        PrimitiveRecord* t = doc.RecordAt(at);
        Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
        Set(t, tf::takasa, 20.0 + 100 * (k % 3));
        Set(t, tf::kaiten, k % 4 == 1 ? 30.0 : 0.0);
        break;
      }
    }
  }
  struct Case {
    const char* name;
    int rop, draw_or, vertex_marks, mark_size, true_widths;
    std::uint64_t picture;
  };
  const Case cases[] = {
      {"marks", 13, 0, 1, 1, 0, 0x526e4406e595e0ebull},
      {"one-pixel marks", 13, 0, 1, 0, 0, 0xf10dbdf2c0149da9ull},
      {"bigger marks", 13, 0, 1, 3, 0, 0x44bdc62f06afa65bull},
      {"no marks", 13, 0, 0, 2, 0, 0xf636ee65f4a379d1ull},
      {"marks, merged", 13, 1, 1, 2, 0, 0x1169f6cb801830e4ull},
      {"XOR", 7, 0, 1, 1, 0, 0x212e1ed4c7552a0aull},
      {"true widths", 13, 0, 1, 1, 1, 0x3fd36bfcbb31e9e5ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.settings.bDrawOR = c.draw_or;
    app.settings.PolylineBoxDraw = c.vertex_marks;
    app.settings.PolylineBoxSize = c.mark_size;
    app.settings.bDrawPrintLineWidth = c.true_widths;
    pen_width_mm = c.true_widths ? 35 : 0;
    ExpectPictureOnThreads({1, 3, 5, 8}, 640, 400, c.rop, 0, 0, 25600, 16000, 1000, c.picture);
  }
}

// A large drawing seen whole lies many figures to a pixel: on one thread
// its figures are painted from the last back, each pixel keeping the
// colour of the last figure in order that lights it, and a figure beneath
// pixels all lit already is passed over. The picture is the one painting in
// order gives: texts under a pixel, level and turned, and polylines of
// line members in eight colours each over the others, in two layers, solid
// and dashed, among figures whose pixels are not known ahead (lines,
// circles, texts in glyphs, closed polylines), with marks of each reach and
// hidden, on the view's edges and within it, on one thread (the second
// time from the layouts the first kept) and in bands; merged and in true
// widths painted in order.
TEST_F(PassPictureBytes, FiguresManyToAPixelStayByteForByte) {
  geometry::LoadVectorFontResource();
  namespace tf = geometry::fields::text;
  // `dashed`: every eleventh figure in a dashed line type, which the
  // canvas's general painter draws.
  auto make = [&](bool dashed) {
    std::mt19937 rng(2031);
    // 40 units a pixel: the figures lie in columns 300-340 and rows 180-210.
    std::uniform_real_distribution<double> x(300 * 40.0, 340 * 40.0),
        y(16000 - 210 * 40.0, 16000 - 180 * 40.0), step(-25, 25), frac(0, 1);
    doc.InitDrawingData(300000);
    const char* strings[] = {"Plan A-12", "\x95\xbd\x96\xca\x90\x7d", "W1 3.5m"};
    for (int k = 0; k < 24000; ++k) {
      auto& attr = doc.current_attributes();
      attr.color = static_cast<std::uint8_t>(1 + k % 8);
      attr.ltype = static_cast<std::uint8_t>(dashed && k % 11 == 4 ? 2 : 1);
      attr.layer = static_cast<std::uint16_t>(1 + k % 2);
      // One draw a statement: the order of a call's arguments is the
      // compiler's to choose.
      const double px = x(rng);
      const double py = y(rng);
      if (k % 2 == 0) {
        const int at = doc.AddText(strings[k / 2 % 3], px, py, 0);
        PrimitiveRecord* t = doc.RecordAt(at);
        Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
        // Under a pixel, and now and then a glyph of a few pixels.
        const double h = k % 97 == 0 ? 240.0 : 6.0 + 3.0 * (k % 5) + frac(rng);
        Set(t, tf::takasa, h);
        Set(t, tf::haba, h);
        Set(t, tf::kaiten, k % 10 == 2 ? 30.0 : k % 10 == 6 ? 90.0 : 0.0);
      } else if (k % 89 == 1) {
        const double r = 5 + 60 * frac(rng);
        doc.AddCircle(px, py, r, 0, 0);
      } else if (k % 83 == 3) {
        const double dx = step(rng) * 8;
        const double dy = step(rng) * 8;
        doc.AddLine(px, py, px + dx, py + dy, 0, 0);
      } else {
        AddSteppedPolyline(px, py, 3 + k / 2 % 3, rng, step, k % 53 == 7 ? 1 : 0);
      }
    }
  };
  struct Case {
    const char* name;
    bool dashed;
    int draw_or, vertex_marks, mark_size, true_widths;
    // The world window painted into 640 x 400 pixels.
    double x0, y0;
    std::uint64_t picture;
  };
  const Case cases[] = {
      {"marks", false, 0, 1, 1, 0, 0, 0, 0xf0654d4e700b667bull},
      {"one-pixel marks", false, 0, 1, 0, 0, 0, 0, 0xa3f562a9039a1a9aull},
      {"bigger marks", false, 0, 1, 3, 0, 0, 0, 0xd5420e78f76d08abull},
      {"no marks", false, 0, 0, 2, 0, 0, 0, 0x13360b637d093bc4ull},
      {"marks, on the view's corner", false, 0, 1, 1, 0, 12800, -7800, 0xaa6a8aaf83ce930full},
      {"no marks, on the view's corner", false, 0, 0, 1, 0, 12800, -7800, 0x14bd70178b8281f0ull},
      {"no marks, some dashed", true, 0, 0, 2, 0, 0, 0, 0xdd0252fa15eb7875ull},
      {"marks, merged", false, 1, 1, 2, 0, 0, 0, 0x169ab92fe4b508adull},
      {"true widths", false, 0, 1, 1, 1, 0, 0, 0x13360b637d093bc4ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make(c.dashed);
    app.settings.FontHeightX = 5;
    app.settings.bDrawOR = c.draw_or;
    app.settings.PolylineBoxDraw = c.vertex_marks;
    app.settings.PolylineBoxSize = c.mark_size;
    app.settings.bDrawPrintLineWidth = c.true_widths;
    pen_width_mm = c.true_widths ? 35 : 0;
    ExpectPictureOnThreads({1, 1, 5}, 640, 400, 13, c.x0, c.y0, c.x0 + 25600, c.y0 + 16000, 300,
                           c.picture);
  }
}

}  // namespace
}  // namespace view
