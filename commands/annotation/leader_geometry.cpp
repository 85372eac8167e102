/*
 * Works out the plane geometry of a leader, with angles in degrees, and writes the records of its
 * classic start mark. CalcLeaderPoints takes the direction of the first segment from
 * CalcLeaderAngle, crosses it with the shelf line to find the bend, and leaves text_dir and d,
 * from which PlaceLeaderText sets the text. The kind from ClassicLeaderMarkKind gives the record
 * count in ClassicMarkRecordCount and the branch in MakeClassicMark, so these must agree on each
 * kind. The one value kept between calls is the side flag.
 */
#include "commands/annotation/leader_geometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/angles.h"
#include "geometry/intersections.h"

namespace commands::annotation {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

double Normalized(double a) { return geometry::NormalizeAngleDeg(&a); }
// Normalised, with a full turn read as none.
double NormalizedNoFull(double a) {
  a = Normalized(a);
  return a == 360.0 ? 0.0 : a;
}
LeaderPoint Along(LeaderPoint p, double degrees, double length) {
  return {p.x + length * std::cos(degrees * kDegree), p.y + length * std::sin(degrees * kDegree)};
}
double Direction(LeaderPoint from, LeaderPoint to) {
  return geometry::CalcAngleDeg(to.x - from.x, to.y - from.y);
}
// The foot of p on the line a-b; `fallback` when the line has no length.
LeaderPoint Foot(LeaderPoint p, LeaderPoint a, LeaderPoint b, LeaderPoint fallback) {
  LeaderPoint f;
  if (!geometry::CalcPerpendicularFoot(p.x, p.y, a.x, a.y, b.x, b.y, &f.x, &f.y)) return fallback;
  return f;
}

PrimitiveRecord Line(const PrimitiveRecord& pen, LeaderPoint a, LeaderPoint b, std::uint8_t flag) {
  // Copying the pen first carries its attributes over; type, count, flag and end points are then
  // overwritten.
  PrimitiveRecord r = pen;
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_flag(flag);
  Set(&r, line::x1, a.x);
  Set(&r, line::y1, a.y);
  Set(&r, line::x2, b.x);
  Set(&r, line::y2, b.y);
  return r;
}

// A closed, filled polyline of three members a -> b -> c -> a.
void Triangle(const PrimitiveRecord& pen, LeaderPoint a, LeaderPoint b, LeaderPoint c,
              PrimitiveRecord* out) {
  out[0] = pen;
  out[0].set_type(geometry::OBJ_POLYLINE);
  // The count takes in the header itself: 1 + 3 member lines = 4, the number
  // ClassicMarkRecordCount gives for kinds 3 and 5.
  out[0].set_nrec(4);
  Set(out, poly::polyid, 0);
  Set(out, poly::polyflag, poly::kClosed);
  Set(out, poly::fillcolor, pen.color());
  out[1] = Line(pen, a, b, geometry::kFlagMember);
  out[2] = Line(pen, b, c, geometry::kFlagMember);
  out[3] = Line(pen, c, a, geometry::kFlagMember);
}

void Circle(const PrimitiveRecord& pen, LeaderPoint c, double r, int fill, PrimitiveRecord* out) {
  out[0] = pen;
  out[0].set_type(geometry::OBJ_CIRCLE);
  out[0].set_nrec(2);
  // A circle takes two records, the second a blank one typed CMARK. RemoveZeroPackageMembers
  // relies on this pairing when it steps over circles.
  out[1] = PrimitiveRecord{};
  out[1].set_type(geometry::CMARK);
  Set(out, circle::x, c.x);
  Set(out, circle::y, c.y);
  Set(out, circle::r, r);
  Set(out, circle::sdeg, 0.0);
  Set(out, circle::edeg, 360.0);
  Set(out, circle::fillcolor, fill);
}

}  // namespace

double FoldLeaderAngle(double angle) {
  // The sign goes before the folding, so -60 and 60 both give 60; 240 also gives 60, and 180 gives
  // 0.
  double a = NormalizedNoFull(std::fabs(angle));
  while (a >= 180.0) a -= 180.0;
  return a;
}

double LeaderBaseAngle(bool drafter_on, double drafter_angle, bool base_flag, double base_angle) {
  double base = drafter_on ? Normalized(drafter_angle) : 0.0;
  if (base_flag) base += base_angle;
  return base == 360.0 ? 0.0 : base;
}

double LeaderShape::effective() const { return Normalized(folded + base); }

int& LeaderSideFlag() {
  static int side = 1;
  return side;
}

LeaderAngle CalcLeaderAngle(const LeaderShape& s, LeaderPoint start, LeaderPoint p, bool shift,
                            int* side) {
  LeaderAngle result{s.effective(), false};
  // A cursor on the start has no direction, so the effective angle stands and *side stays as it
  // was.
  if (p.x == start.x && p.y == start.y) return result;
  // Measured from the base, so the quadrant tests below also hold for a turned leader: with base
  // 30 and a cursor at 100 degrees, r is 70.
  const double r = Normalized(Direction(start, p) - s.base);
  const double a = s.folded;
  double angle = result.angle;
  if (s.fixed_angle) {
    if (r < 90) {
      angle = s.base + a;
      *side = 1;
    } else if (r < 180) {
      // The folded angle is mirrored into the cursor's quadrant. With folded 60 and base 0, r =
      // 120 gives 120, r = 200 gives 240, and r = 300 gives -60, which the last step normalises to
      // 300.
      angle = s.base + 180 - a;
      if (r < 90.000001) {
        result.boundary = true;
        if (*side == 1) angle = s.base + a;
      }
      *side = 0;
    } else if (r <= 270) {
      angle = s.base + a + 180;
      if (r > 269.999999) {
        result.boundary = true;
        if (*side == 1) angle = s.base - a;
      }
      *side = 0;
    } else {
      angle = s.base - a;
      *side = 1;
    }
  } else if (shift && s.increment > 0) {
    // Half an increment is added before truncating, which rounds to the nearest step, and the sum
    // is normalised so that it wraps at the full turn. With a step of 15, r = 20 gives 27.5 and n
    // = 1; r = 355 gives 362.5, wrapped to 2.5, and n = 0.
    const double n = std::trunc(Normalized(r + s.increment / 2) / s.increment);
    angle = n * s.increment + s.base;
  } else {
    angle = Direction(start, p);
  }
  result.angle = Normalized(angle);
  return result;
}

LeaderPoint IntersectLeaderLines(LeaderPoint p1, LeaderPoint p2, LeaderPoint p3, LeaderPoint p4) {
  // Tested first, so that two equal points are not passed on as a line.
  const bool lines = !(p1.x == p2.x && p1.y == p2.y) && !(p3.x == p4.x && p3.y == p4.y);
  LeaderPoint x;
  if (!lines ||
      !geometry::IntersectLineLine(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, &x.x, &x.y) ||
      geometry::IsParallelByAngle(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y))
    return p1;
  return x;
}

LeaderPoint ClipLeaderToCircle(LeaderPoint centre, double r, LeaderPoint p1, LeaderPoint p2) {
  LeaderPoint a, b;
  if (geometry::IntersectLineCircle(centre.x, centre.y, r, p1.x, p1.y, p2.x, p2.y, &a.x, &a.y,
                                    &b.x, &b.y) != 2)
    return centre;
  const double da = std::hypot(a.x - p2.x, a.y - p2.y), db = std::hypot(b.x - p2.x, b.y - p2.y);
  return db < da ? b : a;
}

LeaderPoints CalcLeaderPoints(const LeaderShape& s, bool bend_step, LeaderPoint start,
                              LeaderPoint g, LeaderPoint c, bool shift, int* side,
                              double* leader_angle, LeaderPoint* free_bend) {
  LeaderPoints p;
  p.start = start;
  bool boundary = false;
  if (bend_step) {
    const LeaderAngle a = CalcLeaderAngle(s, start, g, shift, side);
    *leader_angle = a.angle;
    boundary = a.boundary;
  }
  const double base = s.base;
  const double folded = s.folded;
  // Here the first segment runs along the base direction, parallel to the shelf, and has no single
  // crossing with it, so the bend falls on the start.
  if (s.fixed_angle && (folded == 0 || folded == 180 || folded == 360)) {
    p.bend = start;
  } else {
    // The 1000 serves to give each line a second point. From start (0, 0) at 60 degrees with base
    // 0, a cursor at (500, 100) puts the bend at about (57.7, 100): the cursor sets the height,
    // the angle sets x.
    p.bend =
        IntersectLeaderLines(start, Along(start, *leader_angle, 1000), g, Along(g, base, 1000));
  }
  const double e = Normalized(Direction(p.bend, c) - base);
  // The shelf runs along the base when the cursor lies ahead of the bend, and against it
  // otherwise.
  double t = (e <= 90 || e > 270) ? base : base + 180;
  // With the cursor straight above the start at (0, 100) and the angle 60, the bend at x = 57.7 is
  // right of the cursor, so t came out as 180. The extra half turn sends the shelf right, away
  // from the start.
  if (bend_step && s.fixed_length && boundary) t += 180;
  t = NormalizedNoFull(t);
  p.text_dir = t;
  if (bend_step && !s.fixed_angle) {
    *free_bend = p.bend;
    p.end = p.bend;
  } else if (s.fixed_length) {
    p.end = Along(p.bend, t, s.length);
  } else {
    p.end = Foot(c, p.bend, Along(p.bend, base, 1000), g);
  }
  // For a base from 0 to below 360 this is 0 or 180, give or take rounding: base 200 turned round
  // gives 380, brought to 20, and |20 - 200| = 180. The text functions read 180 as a shelf running
  // left.
  p.d = std::fabs(t - base);
  return p;
}

int LeaderTextAlignment(int text_pos, int x_origin, int y_origin, double d) {
  int vertical = 0;
  // The vertical origin counts for text beside the line alone; text on the line keeps the base
  // line. Position 1 with y_origin 0 and x_origin 3 gives 2 + 4 * 2 = 10.
  if (text_pos == 1) vertical = y_origin == 0 ? 2 : y_origin == 2 ? 0 : 1;
  const bool left = d > 90 && d <= 270;
  int horizontal = 0;
  switch (x_origin) {
    // The automatic origin aligns the text so that it grows away from the bend on either side.
    case 0: horizontal = left ? 2 : 0; break;
    case 1: horizontal = 0; break;
    case 2: horizontal = 1; break;
    case 3: horizontal = 2; break;
    default: return 0;
  }
  return horizontal + 4 * vertical;
}

LeaderTextPlace PlaceLeaderText(const LeaderPoints& p, const LeaderTextValues& v,
                                bool first_segment_only) {
  LeaderTextPlace place;
  const double t = p.text_dir, d = p.d, w = v.width;
  LeaderPoint anchor = p.end;
  place.shelf_end = p.end;
  if (first_segment_only) {
    place.alignment = LeaderTextAlignment(v.text_pos, v.x_origin, v.y_origin, 0);
  } else {
    place.alignment = LeaderTextAlignment(v.text_pos, v.x_origin, v.y_origin, d);
    const bool left = d > 90 && d <= 270;
    double move = 0;
    // The anchor moves along the shelf so that the text covers the same stretch of length w
    // whatever its origin. Left-aligned text on a shelf running left must therefore be anchored at
    // the far end.
    if (v.x_origin == 1 && left) move = w;
    else if (v.x_origin == 2) move = w / 2;
    else if (v.x_origin == 3 && !left) move = w;
    anchor = Along(anchor, t, move);
    if (v.text_pos == 0) place.shelf_end = Along(p.end, t, w);
  }
  // For a shelf running left, t + 90 points down in the base frame; the negative sign turns a
  // positive rise upwards again.
  const double s = (d > 90 && d <= 270) ? -1.0 : 1.0;
  anchor = Along(anchor, t, v.offset);
  place.text = Along(anchor, t + 90, s * v.rise);
  return place;
}

int ClassicLeaderMarkKind(bool arrow_flag, int mark_type, double arrow_length,
                          double arrow_angle) {
  if (!arrow_flag || mark_type < 0 || mark_type > 9 || !(arrow_length > 0)) return 0;
  const bool round = mark_type >= 5 && mark_type <= 7;
  // An opening of 0 or 180 leaves no usable arrow. Round marks skip this test because their
  // records do not use the angle.
  if (!round && (geometry::AnglesEqual(arrow_angle, 0) || geometry::AnglesEqual(arrow_angle, 180)))
    return 0;
  return mark_type + 1;
}

int FigureLeaderMarkCode(bool arrow_flag, int v, double size1, double size2) {
  static constexpr int kCodes[12] = {5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 11, 12};
  if (!arrow_flag || v < 0 || v > 11 || !(size1 > 0)) return 0;
  // These are the marks with codes 5, 6, 7 and 4, the same ones for which FigureLeaderMarkSizes
  // passes on the second size.
  if ((v == 0 || v == 1 || v == 2 || v == 9) && !(size2 > 0)) return 0;
  return kCodes[v];
}

void FigureLeaderMarkSizes(int code, double s1, double s2, double* sa1, double* sa2) {
  if (code == 0) {
    *sa1 = *sa2 = 0;
    return;
  }
  *sa1 = s1;
  *sa2 = code >= 4 && code <= 7 ? s2 : s1;
}

int ClassicMarkRecordCount(int kind) {
  switch (kind) {
    case 1: case 2: return 3;
    case 3: case 5: return 4;
    case 4: case 9: return 2;
    case 6: case 7: case 8: return 2;
    case 10: return 1;
    default: return 0;
  }
}

void MakeClassicMark(int kind, LeaderPoint S, double L, double base, double arrow_length,
                     double arrow_angle, const PrimitiveRecord& pen, int fill_colour,
                     LeaderPoint* h_start, LeaderPoint h_end, PrimitiveRecord* out) {
  const double h = arrow_angle / 2;
  const double cos_h = std::cos(h * kDegree);
  // The slant side, so that arrow_length is the depth measured along the leader: length 10 with
  // opening 60 gives 10 / cos 30 = 11.55.
  const double b = cos_h == 0 ? 0 : arrow_length / cos_h;
  const LeaderPoint pa = Along(S, L - h, b), pb = Along(S, L + h, b);
  const double side = Normalized(L - base);
  // Puts the half mark on the upper side of the leader as seen from the base: with base 0 and h =
  // 15, a leader at 60 uses 75 and one at 120 uses 105.
  const double a = (side <= 90 || side >= 270) ? L + h : L - h;
  const LeaderPoint P = Along(S, a, b);
  const LeaderPoint F = Foot(P, *h_start, h_end, P);
  const double radius = arrow_length * 0.5;
  switch (kind) {
    case 1:
    case 2:
      out[0] = Line(pen, S, pa, 0);
      out[1] = Line(pen, S, pb, 0);
      out[2] = Line(pen, pa, pb, 0);
      // The leader now begins at the back edge of the triangle, leaving its inside open. If no
      // crossing is found, *h_start keeps its value.
      if (kind == 2) *h_start = IntersectLeaderLines(*h_start, h_end, pa, pb);
      break;
    case 3: Triangle(pen, S, pa, pb, out); break;
    case 4:
      out[0] = Line(pen, S, P, 0);
      out[1] = Line(pen, P, F, 0);
      break;
    case 5: Triangle(pen, S, P, F, out); break;
    case 6: Circle(pen, S, radius, 0, out); break;
    case 7:
      Circle(pen, S, radius, 0, out);
      *h_start = ClipLeaderToCircle(S, radius, *h_start, h_end);
      break;
    case 8: Circle(pen, S, radius, fill_colour, out); break;
    case 9:
      out[0] = Line(pen, S, pa, 0);
      out[1] = Line(pen, S, pb, 0);
      break;
    case 10: out[0] = Line(pen, S, P, 0); break;
    default: break;
  }
}

int RemoveZeroPackageMembers(PrimitiveRecord* package) {
  if (!package || package->type() != geometry::OBJ_PACKAGE) return 0;
  const int total = package->nrec();
  int kept = 1;
  // Record 0 is the package header, so members start at 1. Each pass finds how many records the
  // member spans before deciding whether to keep it.
  for (int i = 1; i < total;) {
    const PrimitiveRecord& r = package[i];
    const int type = r.type();
    int n = 1;
    bool drop = false;
    if (type == geometry::OBJ_FREE) {
      // The lower bound of 1 keeps the loop moving when a free record has count 0; the upper bound
      // keeps it inside the run.
      n = std::clamp<int>(r.nrec(), 1, total - i);
      drop = true;
    } else if (type == geometry::OBJ_LINE) {
      drop = std::fabs(Get(&r, line::x1) - Get(&r, line::x2)) < 1e-6 &&
             std::fabs(Get(&r, line::y1) - Get(&r, line::y2)) < 1e-6;
    } else if ((type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC) && i + 1 < total) {
      n = 2;
      drop = Get(&r, circle::r) <= 1e-6;
    } else if (type != geometry::CMARK && r.nrec() > 1) {
      // A member with its own count, such as a polyline, is kept whole, so lines of no length
      // inside it are not removed.
      n = std::min<int>(r.nrec(), total - i);
    }
    if (!drop) {
      // kept never passes i, so copying forwards does not overwrite a record still to be read.
      for (int k = 0; k < n; ++k) package[kept + k] = package[i + k];
      kept += n;
    }
    i += n;
  }
  for (int i = kept; i < total; ++i) package[i] = PrimitiveRecord{};
  const bool shows_nothing =
      kept < 2 || (kept == 2 && package[1].type() != geometry::OBJ_LINE);
  if (shows_nothing) {
    // The tail is already blank from the loop above, so this clears what is left, the header
    // included.
    for (int i = 0; i < kept; ++i) package[i] = PrimitiveRecord{};
    return 0;
  }
  package->set_nrec(static_cast<std::uint16_t>(kept));
  return kept;
}

}  // namespace commands::annotation
