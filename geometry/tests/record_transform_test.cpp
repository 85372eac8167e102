/*
 * Builds small runs of records in memory, passes them to the move, scale, rotate and placement
 * functions, and reads the changed fields back. The builders return vectors of zeroed records with
 * a head's type and count filled in; a test then sets fields by name or by (record, offset),
 * transforms the vector in place and compares it with worked values or with an untouched copy.
 * Angles are in degrees. The rotations take cosine and sine beside the angle, so a quarter turn
 * can pass exactly 0 and 1 and be compared without a tolerance. The tests share no state.
 */
#include "geometry/record_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "geometry/angles.h"

namespace geometry {
namespace {

using Records = std::vector<PrimitiveRecord>;

// The vector constructor zeroes the records, so a field that no test sets reads as 0, and several
// expectations rely on that. The count must be at least 1, because record 0 is written
// unconditionally. The records behind the head become CMARK continuations.
Records Head(std::uint8_t type, int count) {
  Records r(count);
  r[0].set_type(type);
  r[0].set_nrec(static_cast<std::uint16_t>(count));
  for (int i = 1; i < count; ++i) r[i].set_type(CMARK);
  return r;
}

Records Line(double x1, double y1, double x2, double y2) {
  Records r = Head(OBJ_LINE, 1);
  Set(r.data(), fields::line::x1, x1);
  Set(r.data(), fields::line::y1, y1);
  Set(r.data(), fields::line::x2, x2);
  Set(r.data(), fields::line::y2, y2);
  return r;
}

// An arc takes two records: the centre is in record 0, the radius and both angles are in record 1.
// Callers that want a full circle change the type of the result afterwards.
Records Arc(double x, double y, double radius, double sdeg, double edeg) {
  Records r = Head(OBJ_ARC, 2);
  Set(r.data(), fields::circle::x, x);
  Set(r.data(), fields::circle::y, y);
  Set(r.data(), fields::circle::r, radius);
  Set(r.data(), fields::circle::sdeg, sdeg);
  Set(r.data(), fields::circle::edeg, edeg);
  return r;
}

// The centre is fixed at (1, 2), away from the origin and from the base points used below, so a
// scale that forgot to move the centre would show.
Records Ellipse(std::uint8_t type, double xr, double yr, double rotate, double sdeg,
                double edeg) {
  Records r = Head(type, 2);
  Set(r.data(), fields::ellipse::x, 1.0);
  Set(r.data(), fields::ellipse::y, 2.0);
  Set(r.data(), fields::ellipse::xr, xr);
  Set(r.data(), fields::ellipse::yr, yr);
  Set(r.data(), fields::ellipse::rotate, rotate);
  Set(r.data(), fields::ellipse::sdeg, sdeg);
  Set(r.data(), fields::ellipse::edeg, edeg);
  return r;
}

Records Text(double x, double y, double size) {
  Records r = Head(OBJ_TEXT, 4);
  // "AB" and its terminator fit the text bytes of record 3, so the string needs exactly the four
  // records Head made; 48 bytes or more would need a fifth and write past the vector.
  StoreTextString(r.data(), "AB");
  Set(r.data(), fields::text::x, x);
  Set(r.data(), fields::text::y, y);
  Set(r.data(), fields::text::h, 1.0);
  Set(r.data(), fields::text::takasa, size);
  Set(r.data(), fields::text::haba, size);
  return r;
}

// Joins the records as they are and adjusts no counts. A head that should own what follows it,
// such as a dimension, still claims only its own record until the caller sets its count.
Records Concat(std::initializer_list<Records> parts) {
  Records out;
  for (const Records& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A compound head in front of its members.
Records Compound(std::uint8_t type, Records members) {
  Records r = Head(type, 1);
  r.insert(r.end(), members.begin(), members.end());
  // The count includes the head itself and the continuation records of its members: a line and an
  // arc give 1 + 1 + 2 = 4.
  r[0].set_nrec(static_cast<std::uint16_t>(r.size()));
  return r;
}

// Reads a double by record and byte offset, for kinds and sub-records that are checked without a
// named field.
double D(const Records& r, int record, int offset) { return r[record].Get<double>(offset); }

// Point of an ellipse record at parametric angle a (degrees).
void EllipsePoint(const Records& r, double a, double* x, double* y) {
  // The angle is applied in the ellipse's own axes, before its rotation. With unequal radii it is
  // therefore not the polar angle of the point: radii 4 and 1.5 at 45 degrees give (2.83, 1.06),
  // which lies at about 20.6 degrees.
  const double rot = Get(r.data(), fields::ellipse::rotate) * kDegToRad;
  const double u = Get(r.data(), fields::ellipse::xr) * std::cos(a * kDegToRad);
  const double v = Get(r.data(), fields::ellipse::yr) * std::sin(a * kDegToRad);
  *x = Get(r.data(), fields::ellipse::x) + std::cos(rot) * u - std::sin(rot) * v;
  *y = Get(r.data(), fields::ellipse::y) + std::sin(rot) * u + std::cos(rot) * v;
}

// Each pair names an x value, and the y value is taken to lie 8 bytes behind it. The z values need
// a list of their own because they don't pair up with the points: both ends of a line share the
// one at offset 48, while a 3D line has one for each end.
TEST(RecordTransformTest, MovesEveryKindsPositions) {
  struct Case {
    const char* name;
    Records records;
    std::vector<std::pair<int, int>> moved_x;  // (record, offset) of x values
    std::vector<std::pair<int, int>> moved_z;
  };
  Records block = Head(OBJ_BLOCK, 2);
  Records dim = Concat({Head(OBJ_DIM, 1), Head(OBJ2_DIML, 1), Head(OBJ2_EXTL, 1),
                        Head(OBJ2_ARRP, 1), Text(0, 0, 1)});
  // Concat left the head's count at 1. Set to 8, it spans the three sub-records and the four
  // records of the text, which starts at record 4.
  dim[0].set_nrec(static_cast<std::uint16_t>(dim.size()));
  const Case cases[] = {
      {"point", Head(OBJ_POINT, 1), {{0, 16}}, {{0, 48}}},
      {"line", Line(0, 0, 1, 1), {{0, 16}, {0, 32}}, {{0, 48}}},
      {"arc", Arc(0, 0, 1, 0, 90), {{0, 16}}, {{0, 48}}},
      {"text", Text(0, 0, 1), {{0, 16}}, {{0, 32}}},
      {"block", block, {{1, 16}}, {{1, 32}}},
      {"3d line", Head(OBJ_3DLINE, 1), {{0, 16}, {0, 40}}, {{0, 32}, {0, 56}}},
      {"polyline", Compound(OBJ_POLYLINE, Concat({Line(0, 0, 1, 0), Arc(0, 0, 1, 0, 90)})),
       {{1, 16}, {1, 32}, {2, 16}},
       {{0, 48}, {1, 48}, {2, 48}}},
      {"dimension", dim, {{1, 16}, {1, 32}, {2, 16}, {4, 16}}, {{4, 32}}},
      {"rect item", Head(OBJ_RECTITEM, 1), {{0, 16}}, {}},
      {"light", Head(OBJ_LIGHT, 3), {{1, 16}, {1, 40}}, {{1, 32}, {1, 56}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The move works on a copy, so the case keeps the old values to compare with. Fields missing
    // from both lists are not compared; the empty z list of the rect item checks nothing about z.
    Records r = c.records;
    MovePrimitive(r.data(), 10, 20, 30);
    for (auto [k, o] : c.moved_x) {
      EXPECT_EQ(D(r, k, o), D(c.records, k, o) + 10);
      EXPECT_EQ(D(r, k, o + 8), D(c.records, k, o + 8) + 20);
    }
    for (auto [k, o] : c.moved_z) EXPECT_EQ(D(r, k, o), D(c.records, k, o) + 30);
  }
  // A rect item keeps its width and height; an arrow sub-record has no point.
  Records item = Head(OBJ_RECTITEM, 1);
  Set(item.data(), fields::rectitem::x2, 5.0);
  MovePrimitive(item.data(), 1, 1, 1);
  EXPECT_EQ(Get(item.data(), fields::rectitem::x2), 5);
  MovePrimitive(dim.data(), 1, 1, 1);
  EXPECT_EQ(D(dim, 3, 16), 0);
}

// The mirrored angles follow from the quarter arc 0 to 90. Mirroring x maps an angle a to 180 - a,
// so the ends land on 180 and 90 and are exchanged to give 90 to 180. Mirroring y maps a to -a,
// giving 270 to 0, where the end is expected as 0 and not 360. Both mirrors together are a half
// turn, 180 to 270, with no exchange.
TEST(RecordTransformTest, ScalesArcsWithMirrors) {
  struct Case {
    double sx, sy, sdeg, edeg;
  } cases[] = {{-1, 1, 90, 180}, {-1, -1, 180, 270}, {1, -1, 270, 0}, {2, 2, 0, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sx * 10 + c.sy);
    Records r = Arc(0, 0, 1, 0, 90);
    ScalePrimitive(r.data(), 0, 0, 0, c.sx, c.sy, 1, 0);
    EXPECT_NEAR(Get(r.data(), fields::circle::sdeg), c.sdeg, 1e-9);
    EXPECT_NEAR(Get(r.data(), fields::circle::edeg), c.edeg, 1e-9);
    EXPECT_EQ(Get(r.data(), fields::circle::r), std::fabs(c.sx));
    // A single mirror reverses the direction of travel.
    EXPECT_EQ((r[0].flag() & kFlagReversed) != 0, c.sx * c.sy < 0);
  }
  // A circle stays a circle under unequal factors: its radius takes the x factor, 2 * 2 = 4, while
  // its centre follows both, so y becomes 1 * 3 = 3.
  Records circle = Arc(1, 1, 2, 0, 360);
  circle[0].set_type(OBJ_CIRCLE);
  ScalePrimitive(circle.data(), 0, 0, 0, 2, 3, 1, 0);
  EXPECT_EQ(Get(circle.data(), fields::circle::r), 4);
  EXPECT_EQ(Get(circle.data(), fields::circle::y), 3);
}

TEST(RecordTransformTest, ScalesEllipsesToTheirTrueImage) {
  // Unrotated and unmirrored: the axes follow the factors, nothing turns.
  Records plain = Ellipse(OBJ_EARC, 3, 1, 0, 10, 200);
  ScalePrimitive(plain.data(), 0, 0, 0, 2, 3, 1, 0);
  EXPECT_EQ(Get(plain.data(), fields::ellipse::xr), 6);
  EXPECT_EQ(Get(plain.data(), fields::ellipse::yr), 3);
  EXPECT_EQ(Get(plain.data(), fields::ellipse::rotate), 0);
  EXPECT_EQ(Get(plain.data(), fields::ellipse::sdeg), 10);
  EXPECT_EQ(Get(plain.data(), fields::ellipse::edeg), 200);

  // Every point of the scaled curve is the image of a point of the old one,
  // and the start and end points are the images of the old ends (exchanged
  // by a mirror, which reverses the direction).
  const double rotations[] = {0, 30, 90, 135};
  const double factors[][2] = {{2, 1}, {-1, 1}, {1, -1}, {-1, -1}, {-2, 0.5}, {3, 3}, {0.5, 2}};
  for (double rot : rotations) {
    for (const auto& f : factors) {
      SCOPED_TRACE(testing::Message() << "rotate " << rot << " by " << f[0] << ", " << f[1]);
      // The arc runs from 20 to 130 degrees, a sweep of 110 with its middle at 75; the checks
      // below use these numbers.
      const Records before = Ellipse(OBJ_EARC, 4, 1.5, rot, 20, 130);
      Records after = before;
      ScalePrimitive(after.data(), 1, 1, 0, f[0], f[1], 1, 0);
      const bool mirror = f[0] * f[1] < 0;
      const double ends_before[2] = {20, 130};
      const double ends_after[2] = {Get(after.data(), fields::ellipse::sdeg),
                                    Get(after.data(), fields::ellipse::edeg)};
      for (int i = 0; i < 2; ++i) {
        double x, y, ex, ey;
        EllipsePoint(before, ends_before[i], &x, &y);
        x = 1 + f[0] * (x - 1);
        y = 1 + f[1] * (y - 1);
        // A mirror turns the old start into the new end, so the index is swapped: old end 0 is
        // compared with new end 1.
        EllipsePoint(after, ends_after[mirror ? 1 - i : i], &ex, &ey);
        EXPECT_NEAR(ex, x, 1e-9);
        EXPECT_NEAR(ey, y, 1e-9);
      }
      // The middle of the old arc lies on the new arc.
      double mx, my;
      EllipsePoint(before, 75, &mx, &my);
      mx = 1 + f[0] * (mx - 1);
      my = 1 + f[1] * (my - 1);
      // Scaling can turn the principal axes, which shifts every parametric angle of the curve by
      // the same amount, so the sweep must still be 110. The stored end may have wrapped past 360
      // and be smaller than the start, hence the added turn.
      double sweep = ends_after[1] - ends_after[0];
      if (sweep < 0) sweep += 360;
      EXPECT_NEAR(sweep, 110, 1e-9);
      double best = 1e9;
      // The middle's new angle isn't known in advance, so the new arc is sampled every 0.1 degree
      // and the nearest sample taken. The largest radius here is 4 * 3 = 12, which puts samples at
      // most about 0.021 apart and the nearest within about 0.0105, below the limit of 0.02.
      for (int k = 0; k <= 1100; ++k) {
        double px, py;
        EllipsePoint(after, ends_after[0] + sweep * k / 1100, &px, &py);
        best = std::min(best, std::hypot(px - mx, py - my));
      }
      EXPECT_LT(best, 0.02);
    }
  }

  // The case of rotation 30 scaled by (2, 1) no longer keeps the rotation.
  Records turned = Ellipse(OBJ_ELLIPSE, 1, 1, 30, 0, 360);
  // Two equal radii would make a circle, whose rotation has no visible meaning; radii 2 and 1 give
  // the axes a direction that the scale can turn.
  Set(turned.data(), fields::ellipse::xr, 2.0);
  ScalePrimitive(turned.data(), 0, 0, 0, 2, 1, 1, 0);
  EXPECT_GT(std::fabs(Get(turned.data(), fields::ellipse::rotate) - 30), 1);
  // A full ellipse keeps its range of 0 to 360 although its axes turned; the shift of the angles
  // matters only for partial arcs.
  EXPECT_EQ(Get(turned.data(), fields::ellipse::sdeg), 0);
  EXPECT_EQ(Get(turned.data(), fields::ellipse::edeg), 360);
}

// Each axis is scaled as a vector on its own. At 30 degrees the long axis (1.73, 1) becomes (3.46,
// 1), of length 3.61 and direction 16.1 degrees; the short one (-0.5, 0.87) becomes (-1, 0.87), of
// length 1.32. The two are no longer perpendicular, so the result differs from the true image that
// ScalePrimitive is held to above.
TEST(RecordTransformTest, ScaleEllipseAxesScalesTheAxisVectors) {
  double a = 2, b = 1, rotation = 30;
  EXPECT_EQ(ScaleEllipseAxes(2, 1, &a, &b, &rotation), 0);
  EXPECT_NEAR(a, std::hypot(4 * std::cos(kDegToRad * 30), 2 * std::sin(kDegToRad * 30)), 1e-12);
  EXPECT_NEAR(b, std::hypot(2 * std::sin(kDegToRad * 30), std::cos(kDegToRad * 30)), 1e-12);
  EXPECT_NEAR(rotation, CalcAngleDeg(4 * std::cos(kDegToRad * 30), 2 * std::sin(kDegToRad * 30)),
              1e-12);
  a = 2, b = 1, rotation = 0;
  ScaleEllipseAxes(-2, 3, &a, &b, &rotation);
  // Without rotation the factors multiply the axes directly and the sign is kept, so an axis can
  // come back negative and the rotation stays 0.
  EXPECT_EQ(a, -4);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(rotation, 0);
}

TEST(RecordTransformTest, ScalesReferencesAndTexts) {
  Records block = Head(OBJ_BLOCK, 3);
  Set(block.data(), RecordField<double>{1, 16}, 2.0);
  Set(block.data(), RecordField<double>{1, 40}, 1.0);
  Set(block.data(), RecordField<double>{1, 48}, 1.0);
  Set(block.data(), RecordField<double>{1, 56}, 45.0);
  Set(block.data(), RecordField<double>{2, 32}, 1.0);
  // A block is mirrored through the sign of its x scale, 1 to -1, while its angle stays at 45. The
  // z scale sits in record 2 and takes the z factor.
  ScalePrimitive(block.data(), 0, 0, 0, -1, 1, 2, 0);
  EXPECT_EQ(D(block, 1, 16), -2);
  EXPECT_EQ(D(block, 1, 40), -1);
  EXPECT_EQ(D(block, 1, 48), 1);
  EXPECT_EQ(D(block, 1, 56), 45);
  EXPECT_EQ(D(block, 2, 32), 2);

  Records image = Head(OBJ_IMAGE, 3);
  Set(image.data(), RecordField<double>{1, 32}, 5.0);
  Set(image.data(), RecordField<double>{2, 16}, 10.0);
  Set(image.data(), RecordField<double>{2, 24}, 20.0);
  ScalePrimitive(image.data(), 0, 0, 0, 2, -3, 4, 0);
  EXPECT_EQ(D(image, 1, 32), 5);  // z stays
  EXPECT_EQ(D(image, 2, 16), 20);
  // The image's sizes keep the sign of their factor: 20 * -3 = -60.
  EXPECT_EQ(D(image, 2, 24), -60);

  for (int keep : {0, 1}) {
    // Height, width, spacing and the pitch of its lines scale together, or
    // none of them when paper sizes are kept.
    Records text = Text(1, 1, 2);
    text[1].bytes[12] = 1;  // paper units
    Set(text.data(), fields::text::haba, 1.5);
    Set(text.data(), fields::text::kankaku, 0.25);
    Set(text.data(), fields::text::pitch, 4.5);
    ScalePrimitive(text.data(), 0, 0, 0, -3, 2, 5, keep);
    EXPECT_EQ(Get(text.data(), fields::text::x), -3);
    EXPECT_EQ(Get(text.data(), fields::text::y), 2);
    // The sizes take the magnitude of the x factor, so 2 * 3 = 6; the y factor of 2 would have
    // given 4. The position is scaled whether or not paper sizes are kept.
    EXPECT_EQ(Get(text.data(), fields::text::takasa), keep ? 2 : 6);
    EXPECT_EQ(Get(text.data(), fields::text::haba), keep ? 1.5 : 4.5);
    EXPECT_EQ(Get(text.data(), fields::text::kankaku), keep ? 0.25 : 0.75);
    EXPECT_EQ(Get(text.data(), fields::text::pitch), keep ? 4.5 : 13.5);
    EXPECT_EQ(Get(text.data(), fields::text::h), keep ? 1 : 5);
  }

  // A fitted paper text: frame width follows the direction, spacing the x factor.
  Records fitted = Text(0, 0, 1);
  fitted[1].bytes[12] = 1;
  fitted[1].bytes[15] = 1;
  Set(fitted.data(), fields::text::x1, 10.0);
  Set(fitted.data(), fields::text::kankaku, 1.0);
  Set(fitted.data(), fields::text::kaiten, 90.0);
  ScalePrimitive(fitted.data(), 0, 0, 0, 2, 3, 1, 1);
  // These two fields scale even though paper sizes are kept. The text runs at 90 degrees, along y,
  // so its frame width takes the y factor: 10 * 3 = 30. The spacing takes the x factor whatever
  // the direction.
  EXPECT_NEAR(Get(fitted.data(), fields::text::x1), 30, 1e-9);
  EXPECT_EQ(Get(fitted.data(), fields::text::kankaku), 2);

  Records dim = Concat({Head(OBJ_DIM, 1), Head(OBJ2_DIML, 1), Head(OBJ2_ARRP, 1), Text(1, 0, 1)});
  dim[0].set_nrec(static_cast<std::uint16_t>(dim.size()));
  dim[0].Set<double>(40, 1.0);
  dim[1].Set<double>(32, 4.0);
  dim[1].Set<double>(48, 1.0);
  dim[2].Set<double>(16, 1.0);
  // Positions take the signed factor, so 4 becomes -8 and the text's x becomes -2, while the
  // lengths in the head, the dimension line and the arrow take its magnitude and stay positive.
  ScalePrimitive(dim.data(), 0, 0, 0, -2, 2, 1, 0);
  EXPECT_EQ(D(dim, 0, 40), 2);
  EXPECT_EQ(D(dim, 1, 32), -8);
  EXPECT_EQ(D(dim, 1, 48), 2);
  EXPECT_EQ(D(dim, 2, 16), 2);
  EXPECT_EQ(D(dim, 3, 16), -2);
  EXPECT_EQ(D(dim, 3, fields::text::takasa.offset), 2);
}

TEST(RecordTransformTest, RotatesInThePlane) {
  const double c = std::cos(300 * kDegToRad), s = std::sin(300 * kDegToRad);
  Records text = Text(1, 0, 1);
  Set(text.data(), fields::text::kaiten, 90.0);
  RotatePrimitive(text.data(), 0, 0, 0, 300, c, s);
  // Angles are brought back into one turn: 90 + 300 = 390 gives 30. The arc below does the same at
  // both ends, 300 to 30 and 350 to 80.
  EXPECT_NEAR(Get(text.data(), fields::text::kaiten), 30, 1e-12);
  EXPECT_NEAR(Get(text.data(), fields::text::x), c, 1e-12);
  EXPECT_NEAR(Get(text.data(), fields::text::y), s, 1e-12);
  EXPECT_EQ(Get(text.data(), fields::text::h), 1);

  Records arc = Arc(2, 0, 1, 300, 350);
  RotatePrimitive(arc.data(), 1, 0, 0, 90, 0, 1);
  EXPECT_EQ(Get(arc.data(), fields::circle::x), 1);
  EXPECT_EQ(Get(arc.data(), fields::circle::y), 1);
  EXPECT_EQ(Get(arc.data(), fields::circle::sdeg), 30);
  EXPECT_EQ(Get(arc.data(), fields::circle::edeg), 80);

  Records symbol = Head(OBJ_SYMBOL, 3);
  Set(symbol.data(), RecordField<double>{1, 16}, 1.0);
  RotatePrimitive(symbol.data(), 0, 0, 0, 90, 0, 1);
  // A symbol stores its z angle in record 2 at offset 32, where a block keeps its z scale.
  EXPECT_EQ(D(symbol, 1, 24), 1);
  EXPECT_EQ(D(symbol, 2, 32), 90);

  Records dim = Concat({Head(OBJ_DIM, 1), Head(OBJ2_DIMA, 1)});
  dim[0].set_nrec(2);
  dim[1].Set<double>(40, 10.0);
  dim[1].Set<double>(48, 350.0);
  RotatePrimitive(dim.data(), 0, 0, 0, 90, 0, 1);
  EXPECT_EQ(D(dim, 1, 40), 100);
  EXPECT_EQ(D(dim, 1, 48), 80);
}

// Where a 3D reference shows a member point: scaled, turned about x, then
// y, then z, then moved to the reference's position, computed here apart
// from the program's placement.
struct Placed {
  double x, y, z;
};
struct Reference {
  double pos[3], scale[3], alpha, beta, gamma;
};
Placed PlaceMember(const Reference& r, double px, double py, double pz) {
  double p[3] = {px * r.scale[0], py * r.scale[1], pz * r.scale[2]};
  // Turns the axis u towards the axis v. Both old values are read first, since p[u] is overwritten
  // before p[v] is computed. For y the axes are given as z, x, which keeps the turn right-handed
  // like the other two.
  auto turn = [&p](int u, int v, double deg) {
    const double a = deg * kDegToRad, pu = p[u], pv = p[v];
    p[u] = pu * std::cos(a) - pv * std::sin(a);
    p[v] = pu * std::sin(a) + pv * std::cos(a);
  };
  turn(1, 2, r.alpha);
  turn(2, 0, r.beta);
  turn(0, 1, r.gamma);
  return {p[0] + r.pos[0], p[1] + r.pos[1], p[2] + r.pos[2]};
}

// Block references (z angle beside the position) and symbols (beside the
// x and y angles) in their record layouts.
Records ReferenceRecords(std::uint8_t type, const Reference& r) {
  Records rec = Head(type, type == OBJ_BLOCK ? 3 : 4);
  for (int i = 0; i < 3; ++i) rec[1].Set<double>(16 + 8 * i, r.pos[i]);
  rec[1].Set<double>(40, r.scale[0]);
  rec[1].Set<double>(48, r.scale[1]);
  rec[2].Set<double>(16, r.alpha);
  rec[2].Set<double>(24, r.beta);
  if (type == OBJ_BLOCK) {
    rec[1].Set<double>(56, r.gamma);
    rec[2].Set<double>(32, r.scale[2]);
  } else {
    rec[1].Set<double>(56, r.scale[2]);
    rec[2].Set<double>(32, r.gamma);
  }
  return rec;
}
// The inverse of ReferenceRecords. The two must agree on where gamma and the z scale lie, which
// are exchanged between blocks and symbols.
Reference ReferenceOf(const Records& rec) {
  const bool block = rec[0].type() == OBJ_BLOCK;
  Reference r{};
  for (int i = 0; i < 3; ++i) r.pos[i] = D(rec, 1, 16 + 8 * i);
  r.scale[0] = D(rec, 1, 40);
  r.scale[1] = D(rec, 1, 48);
  r.scale[2] = block ? D(rec, 2, 32) : D(rec, 1, 56);
  r.alpha = D(rec, 2, 16);
  r.beta = D(rec, 2, 24);
  r.gamma = block ? D(rec, 1, 56) : D(rec, 2, 32);
  return r;
}

TEST(RecordTransformTest, TurnedReferencesShowTheirMembersTurnedAboutTheAxis) {
  struct Case {
    int axis;  // 0 x, 1 y, 2 z
    double angle;
    Reference ref;
  } cases[] = {
      // Turned about z, on fractional scales: the figures must turn about
      // the chosen axis, not about the reference's own x or y.
      {0, 90, {{10.5, -3.25, 1.5}, {1.5, 0.75, 2.25}, 0, 0, 30}},
      {1, 90, {{10.5, -3.25, 1.5}, {1.5, 0.75, 2.25}, 0, 0, 30}},
      {0, 37.5, {{-2, 4, 0}, {-1.25, 2, 0.5}, 15, 20, 110}},
      {1, 212, {{0, 0, 0}, {1, 1, 1}, 40, 0, 300}},
      {0, 45, {{1, 2, 3}, {1, 1, 1}, 0, 90, 0}},
      // Where the angle adds, it still does.
      {0, 90, {{1, 2, 3}, {2, 2, 2}, 10, 0, 0}},
      {1, 90, {{1, 2, 3}, {2, 2, 2}, 10, 20, 0}},
      {2, 90, {{1, 2, 3}, {2, 2, 2}, 10, 20, 30}},
  };
  const double members[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2.5, -1.5, 0.75}};
  const double centre[3] = {0.5, -1.25, 2};
  for (std::uint8_t type : {OBJ_BLOCK, OBJ_SYMBOL}) {
    for (const Case& c : cases) {
      Records rec = ReferenceRecords(type, c.ref);
      const double a = c.angle * kDegToRad;
      const auto rotate = c.axis == 0 ? RotatePrimitiveX : c.axis == 1 ? RotatePrimitiveY : RotatePrimitiveZ;
      rotate(rec.data(), centre[0], centre[1], centre[2], c.angle, std::cos(a), std::sin(a));
      const Reference after = ReferenceOf(rec);
      // The places of members are compared, not the angles, because different angle triples can
      // describe the same orientation; with beta at 90, for instance, alpha and gamma turn about
      // the same line. The three unit points cover each axis and the fourth mixes them.
      for (const auto& m : members) {
        const Placed before = PlaceMember(c.ref, m[0], m[1], m[2]);
        // The member's place turned about the axis through the centre.
        double p[3] = {before.x - centre[0], before.y - centre[1], before.z - centre[2]};
        // The plane of the turn follows from the axis in cyclic order: x gives (y, z), y gives (z,
        // x) and z gives (x, y), the same directions as in PlaceMember.
        const int u = (c.axis + 1) % 3, v = (c.axis + 2) % 3;
        const double pu = p[u], pv = p[v];
        p[u] = pu * std::cos(a) - pv * std::sin(a);
        p[v] = pu * std::sin(a) + pv * std::cos(a);
        const Placed shown = PlaceMember(after, m[0], m[1], m[2]);
        SCOPED_TRACE(testing::Message() << "type " << int(type) << " axis " << c.axis << " angle "
                                        << c.angle << " gamma " << c.ref.gamma);
        EXPECT_NEAR(shown.x, p[0] + centre[0], 1e-9);
        EXPECT_NEAR(shown.y, p[1] + centre[1], 1e-9);
        EXPECT_NEAR(shown.z, p[2] + centre[2], 1e-9);
      }
      for (double angle : {after.alpha, after.beta, after.gamma}) {
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 360);
      }
    }
  }
}

// Plain lines stay untouched even by the turn about z, which would keep them in their plane; that
// turn is left to RotatePrimitive.
TEST(RecordTransformTest, RotatesAboutAxesOnly3DKinds) {
  const Records line = Line(1, 2, 3, 4);
  for (auto rotate : {RotatePrimitiveX, RotatePrimitiveY, RotatePrimitiveZ}) {
    Records r = line;
    rotate(r.data(), 0, 0, 0, 90, 0, 1);
    EXPECT_EQ(r, line);
  }
  struct Case {
    decltype(&RotatePrimitiveX) rotate;
    double in[3], out[3];
  } cases[] = {
      {RotatePrimitiveX, {0, 1, 0}, {0, 0, 1}},
      {RotatePrimitiveY, {0, 0, 1}, {1, 0, 0}},
      {RotatePrimitiveZ, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Records l3 = Head(OBJ_3DLINE, 1);
    for (int i = 0; i < 3; ++i) l3[0].Set<double>(40 + 8 * i, c.in[i]);
    c.rotate(l3.data(), 0, 0, 0, 90, 0, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(D(l3, 0, 40 + 8 * i), c.out[i]);
  }
  Records point = Head(OBJ_POINT, 1);
  Set(point.data(), fields::point::y, 1.0);
  RotatePrimitiveX(point.data(), 0, 0, 0, 90, 0, 1);
  // A point keeps its z in the field h, so y = 1 turned a quarter about x arrives there.
  EXPECT_EQ(Get(point.data(), fields::point::h), 1);

  Records block = Head(OBJ_BLOCK, 3);
  RotatePrimitiveY(block.data(), 0, 0, 0, 270, 0, -1);
  EXPECT_EQ(D(block, 2, 24), 270);
  // The same type with two records has no record 2 to hold the x and y angles. Such a block is
  // left alone here, although RotatePrimitive does turn it.
  Records block2d = Head(OBJ_BLOCK, 2);
  Set(block2d.data(), RecordField<double>{1, 16}, 1.0);
  const Records block2d_before = block2d;
  RotatePrimitiveZ(block2d.data(), 0, 0, 0, 90, 0, 1);
  EXPECT_EQ(block2d, block2d_before);

  // A package passes the turn to its 3D members only.
  Records package = Compound(OBJ_PACKAGE, Concat({Line(1, 0, 2, 0), Head(OBJ_3DLINE, 1)}));
  package[2].Set<double>(16, 1.0);
  RotatePrimitiveZ(package.data(), 0, 0, 0, 90, 0, 1);
  EXPECT_EQ(D(package, 1, 16), 1);
  EXPECT_EQ(D(package, 2, 24), 1);
}

// Kinds against the fields one operation changes: each case sets fields
// (record, offset, value) and expects others after the operation.
struct FieldValue {
  int record, offset;
  double value;
};
struct KindCase {
  const char* name;
  std::uint8_t type;
  int records;
  std::vector<FieldValue> set, expect;
};

// Fields that a case doesn't set are zero and still take part. The light in the rotation cases
// never sets its position, so (0, 0) turned about (1, 0) lands on (1, -1) and its y is expected as
// -1. Fields not listed in expect are not checked.
void RunKindCases(const std::vector<KindCase>& cases,
                  const std::function<void(PrimitiveRecord*)>& op) {
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    Records r = Head(c.type, c.records);
    for (const FieldValue& f : c.set) r[f.record].Set<double>(f.offset, f.value);
    op(r.data());
    for (const FieldValue& f : c.expect) EXPECT_NEAR(D(r, f.record, f.offset), f.value, 1e-12);
  }
}

// Positions scale from the base and lengths don't: the point's y goes from 2 to 1 - 3 * (2 - 1) =
// -2, while a thickness of 1 becomes 4. The rect item's height uses the magnitude of its factor
// and becomes 3, not -3.
TEST(RecordTransformTest, ScalesEachKind) {
  // Base (1, 1, 1), factors (2, -3, 4).
  RunKindCases(
      {
          {"point", OBJ_POINT, 1, {{0, 16, 2}, {0, 24, 2}, {0, 48, 2}},
           {{0, 16, 3}, {0, 24, -2}, {0, 48, 5}}},
          {"line", OBJ_LINE, 1, {{0, 32, 0}, {0, 56, 1}}, {{0, 32, -1}, {0, 56, 4}}},
          // Height and thickness of circles and arcs scale in z as a line's do.
          {"circle", OBJ_CIRCLE, 2, {{0, 48, 0.5}, {0, 56, 1}}, {{0, 48, -1}, {0, 56, 4}}},
          {"arc", OBJ_ARC, 2, {{0, 48, 2}, {0, 56, -0.25}}, {{0, 48, 5}, {0, 56, -1}}},
          {"symbol", OBJ_SYMBOL, 3, {{1, 40, 1}, {1, 48, 1}, {1, 56, 1}, {1, 32, 2}},
           {{1, 40, 2}, {1, 48, -3}, {1, 56, 4}, {1, 32, 5}}},
          {"rect item", OBJ_RECTITEM, 1, {{0, 16, 2}, {0, 32, 1}, {0, 40, 1}},
           {{0, 16, 3}, {0, 32, 2}, {0, 40, 3}}},
          {"camera", OBJ_CAMERA, 3, {{1, 16, 2}, {1, 56, 0}}, {{1, 16, 3}, {1, 56, -3}}},
          {"leader", OBJ_LEADER, 1, {{0, 48, 1}, {0, 56, 2}}, {{0, 48, 2}, {0, 56, 4}}},
          {"3d line", OBJ_3DLINE, 1, {{0, 24, 0}, {0, 56, 2}}, {{0, 24, 4}, {0, 56, 5}}},
      },
      [](PrimitiveRecord* r) { ScalePrimitive(r, 1, 1, 1, 2, -3, 4, 0); });
}

TEST(RecordTransformTest, RotatesEachKind) {
  // A quarter turn about (1, 0).
  RunKindCases(
      {
          {"point", OBJ_POINT, 1, {{0, 16, 2}, {0, 48, 7}}, {{0, 16, 1}, {0, 24, 1}, {0, 48, 7}}},
          {"circle", OBJ_CIRCLE, 2, {{0, 16, 2}, {1, 32, 360}}, {{0, 24, 1}, {1, 32, 360}}},
          {"ellipse", OBJ_ELLIPSE, 2, {{1, 16, 300}}, {{0, 16, 1}, {0, 24, -1}, {1, 16, 30}}},
          {"block", OBJ_BLOCK, 2, {{1, 16, 1}, {1, 24, 1}, {1, 56, 10}},
           {{1, 16, 0}, {1, 24, 0}, {1, 56, 100}}},
          {"image", OBJ_IMAGE, 3, {{1, 16, 1}, {2, 32, 0}}, {{1, 16, 1}, {2, 32, 90}}},
          {"rect item", OBJ_RECTITEM, 1, {{0, 16, 3}, {0, 32, 5}}, {{0, 24, 2}, {0, 32, 5}}},
          {"light", OBJ_LIGHT, 3, {{1, 40, 1}, {1, 48, 1}, {1, 56, 4}},
           {{1, 40, 0}, {1, 48, 0}, {1, 56, 4}, {1, 24, -1}}},
      },
      [](PrimitiveRecord* r) { RotatePrimitive(r, 1, 0, 0, 90, 0, 1); });
}

TEST(RecordTransformTest, PlacementInOneCallMatchesTheSeparateTransformsBitForBit) {
  // Signed zeros and a rounding-prone angle: any reordering of the steps
  // shows in the bytes.
  const double turn = 33.3;
  const Placement2D turned{-1.5, 0.25, turn, std::cos(turn * kDegToRad),
                           std::sin(turn * kDegToRad), -0.0, 7.125, true, -0.0};
  const Placement2D straight{1, 1, 0, 1, 0, 0.0, -0.0, false, 0};
  const Placement2D lifted{2, -3, 0, 1, 0, -4.5, 0.0, true, 2.5};
  struct Case {
    const char* name;
    Records records;
  };
  const Case cases[] = {
      {"line", Line(-0.0, 0.0, 3.5, -2.25)},
      {"line of zeros", Line(0.0, -0.0, -0.0, 0.0)},
      {"arc", Arc(1, -0.0, 2, 10, 350)},
      {"ellipse", Ellipse(OBJ_EARC, 3, 1, 20, 30, 200)},
      {"text", Text(-0.0, 4, 2.5)},
      {"polyline", Compound(OBJ_POLYLINE, Concat({Line(0, 0, 1, 1), Arc(1, 1, 1, 0, 90)}))},
      {"package", Compound(OBJ_PACKAGE, Concat({Line(-0.0, 2, 3, -0.0), Text(1, 1, 1)}))},
  };
  for (const Placement2D& p : {turned, straight, lifted}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Records one = c.records, apart = c.records;
      PlacePrimitive2D(one.data(), p);
      // These separate steps define the expected result: scale, then rotate, both about the
      // origin, then move, then lift.
      ScalePrimitive(apart.data(), 0, 0, 0, p.sx, p.sy, 1, 0);
      // A turn by 0 is skipped rather than computed, since multiplying by cosine 1 and sine 0 can
      // still change the sign of a zero: -0.0 - (-1 * 0.0) gives +0.0.
      if (p.angle != 0) RotatePrimitive(apart.data(), 0, 0, 0, p.angle, p.cos, p.sin);
      MovePrimitive(apart.data(), p.dx, p.dy, 0);
      // The lift depends on the flag, not on dz being nonzero. Even a lift by -0.0 is a second
      // move that adds 0 to x and y, and -0.0 + 0.0 gives +0.0, which the byte comparison sees.
      if (p.lift) MovePrimitive(apart.data(), 0, 0, p.dz);
      for (std::size_t i = 0; i < one.size(); ++i)
        EXPECT_EQ(0, std::memcmp(one[i].bytes, apart[i].bytes, kRecordSize)) << "record " << i;
    }
  }
}

TEST(RecordTransformTest, OverlaysAreNeverTouched) {
  Records overlay = Head(OBJ_OVERLAY, 4);
  // Every double behind the 16-byte header gets a nonzero value, such as 2 + 24 = 26 in record 2,
  // so that moving, scaling or turning one of them would show.
  for (int k = 0; k < 4; ++k)
    for (int o = 16; o < 64; o += 8) overlay[k].Set<double>(o, k + o);
  const Records before = overlay;
  const std::function<void(PrimitiveRecord*)> ops[] = {
      [](PrimitiveRecord* r) { MovePrimitive(r, 1, 2, 3); },
      [](PrimitiveRecord* r) { ScalePrimitive(r, 1, 1, 1, -2, 3, 4, 0); },
      [](PrimitiveRecord* r) { RotatePrimitive(r, 1, 1, 0, 90, 0, 1); },
      [](PrimitiveRecord* r) { RotatePrimitiveX(r, 1, 1, 0, 90, 0, 1); },
      [](PrimitiveRecord* r) { RotatePrimitiveY(r, 1, 1, 0, 90, 0, 1); },
      [](PrimitiveRecord* r) { RotatePrimitiveZ(r, 1, 1, 0, 90, 0, 1); },
  };
  for (const auto& op : ops) {
    op(overlay.data());
    EXPECT_EQ(overlay, before);
  }
}

TEST(RecordTransformTest, RunsStopAtTheEndMarkerAndTheCount) {
  Records run = Concat({Line(0, 0, 1, 0), Arc(0, 0, 1, 0, 90), Head(EMARK, 1), Line(0, 0, 1, 0)});
  run[1].set_delundo(3);  // not live: transformed all the same
  // The count passed covers all five records, yet the marker at index 3 ends the run, so the line
  // at index 4 keeps its x of 0.
  MovePrimitives(run.data(), static_cast<int>(run.size()), 5, 0, 0);
  EXPECT_EQ(Get(&run[0], fields::line::x1), 5);
  EXPECT_EQ(Get(&run[1], fields::circle::x), 5);
  EXPECT_EQ(Get(&run[4], fields::line::x1), 0);

  // A primitive whose count runs past the run is cut at its end.
  Records text = Text(0, 0, 1);
  // The head claims 40 records while the vector holds four and the call below passes a bound of 1.
  // The bound has to win, or the scale would write beyond the vector.
  text[0].set_nrec(40);
  ScalePrimitives(text.data(), 1, 0, 0, 0, 2, 2, 2, 0);
  EXPECT_EQ(Get(text.data(), fields::text::takasa), 2);
  EXPECT_EQ(text[1].Get<double>(24), 0);  // pitch in record 1 was not reached

  Records copy(3);
  Records source = Concat({Line(1, 2, 3, 4), Arc(0, 0, 1, 0, 90)});
  // The count is in records, not primitives: one for the line and two for the arc. The return
  // value is the destination.
  EXPECT_EQ(CopyPrimitiveRecords(source.data(), copy.data(), 3), copy.data());
  EXPECT_EQ(copy, source);
}

}  // namespace
}  // namespace geometry
