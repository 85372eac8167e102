/*
 * Turns two points and the options into drawable records, strokes or arc pairs closed by an end
 * marker. BuildFigure does the stroke geometry and hands figure 3 to BuildArcFigure;
 * BuildWithRecordAttributes and BuildOnLineRecord wrap it for a line that the symbol replaces, and
 * SplitPolyline builds on the latter to cut a polyline in two. Nothing is kept between calls, but
 * a shape passed by pointer can come back with its width option switched on. Apart from
 * SplitPolyline, the builders write into an array of the caller.
 */
#include "commands/draw/break_line.h"

#include <cmath>

#include "geometry/angles.h"
#include "geometry/attribute_word.h"

namespace commands::draw {

namespace {

using geometry::PrimitiveRecord;

Point2d Mid(Point2d u, Point2d v) { return {(u.x + v.x) / 2, (u.y + v.y) / 2}; }
// The left normal of u->v, as long as u-v.
Point2d LeftNormal(Point2d u, Point2d v) { return {-(v.y - u.y), v.x - u.x}; }
double Distance(Point2d u, Point2d v) { return std::hypot(v.x - u.x, v.y - u.y); }
// The unit direction from u to v (along x when they coincide); along the
// axes it is exact, so an end reached exactly is recognised.
Point2d Direction(Point2d u, Point2d v) {
  const double d = Distance(u, v);
  return d > 0 ? Point2d{(v.x - u.x) / d, (v.y - u.y) / d} : Point2d{1, 0};
}

// Copies attributes alone; type, record count and coordinates are left to the caller, which starts
// from a zeroed record.
void TakePen(const PrimitiveRecord& pen, PrimitiveRecord* r) {
  r->set_attr(pen.attr());
  r->set_color(pen.color());
  r->set_ltype(pen.ltype());
  r->set_width(pen.width());
  r->set_material(pen.material());
  r->set_group(pen.group());
}

PrimitiveRecord Stroke(const PrimitiveRecord& pen, Point2d a, Point2d b) {
  namespace f = geometry::fields::line;
  PrimitiveRecord r{};
  TakePen(pen, &r);
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  Set(&r, f::x1, a.x);
  Set(&r, f::y1, a.y);
  Set(&r, f::x2, b.x);
  Set(&r, f::y2, b.y);
  return r;
}

// The direction of `p` seen from `c`, in degrees 0 up to 360.
double AngleFrom(Point2d c, Point2d p) {
  return geometry::CalcAngleRad(p.x - c.x, p.y - c.y) * geometry::kRadToDeg;
}

// An arc pair at out[0] and out[1], counter-clockwise from the direction of
// `from` to that of `to`.
void WriteArc(const PrimitiveRecord& pen, Point2d centre, double radius, Point2d from, Point2d to,
              PrimitiveRecord* out) {
  namespace f = geometry::fields::circle;
  // An arc takes two records in a row: the count of 2 on the first includes the CMARK record
  // behind it.
  out[0] = PrimitiveRecord{};
  out[1] = PrimitiveRecord{};
  TakePen(pen, &out[0]);
  out[0].set_type(geometry::OBJ_ARC);
  out[0].set_nrec(2);
  out[1].set_type(geometry::CMARK);
  Set(out, f::x, centre.x);
  Set(out, f::y, centre.y);
  Set(out, f::r, radius);
  Set(out, f::sdeg, AngleFrom(centre, from));
  Set(out, f::edeg, AngleFrom(centre, to));
}

// An open polyline head without fill.
void OpenUnfilled(PrimitiveRecord* head) {
  namespace f = geometry::fields::polyline;
  Set(head, f::polyflag, static_cast<std::uint8_t>(Get(head, f::polyflag) & ~f::kClosed));
  if (Get(head, f::fillcolor) != 0) {
    Set(head, f::fillcolor, std::uint8_t{0});
    Set(head, f::fillrgb, std::uint32_t{0});
  }
}

// New strokes start with a zero flag, so one that becomes part of a polyline gets its member marks
// here.
void MakeMember(PrimitiveRecord* r) {
  r->set_flag(8);
  r->set_linkno(0);
}

}  // namespace

int BreakLineFigures::BuildFigure(BreakLineShape* shape, const PrimitiveRecord& pen,
                                  PrimitiveRecord* out, Point2d p1, Point2d p2) {
  const double s = shape->unit_ratio;
  const Point2d m = shape->primitive_mode ? shape->foot : Mid(p1, p2);
  if (Distance(p1, p2) / 2 == 0) return -1;
  if (shape->figure >= 3) return BuildArcFigure(*shape, pen, out, shape->direction, p1, p2);
  const bool with_length = shape->length_on != 0 && shape->length > 0;
  Point2d a = p1, b = p2;
  if (with_length) {
    shape->width_on = 1;
    // The symbol covers the length centred on m, half to each side. With ends (0,0) and (100,0), m
    // at (50,0), a length of 20 and a unit ratio of 1, a is (40,0) and b is (60,0).
    const double half = s * shape->length / 2;
    const Point2d to_p1 = Direction(m, p1), to_p2 = Direction(m, p2);
    a = {m.x + half * to_p1.x, m.y + half * to_p1.y};
    b = {m.x + half * to_p2.x, m.y + half * to_p2.y};
  }
  double v = Distance(a, b) / 2;
  // A foot beyond one end gives the same direction to both ends, so a and b coincide and the
  // symbol is refused here.
  if (v == 0) return -1;
  // Without a usable width the peaks stand off by half the distance from a to b. A negative width
  // makes v negative, which mirrors the symbol about the line.
  if (shape->width_on != 0 && shape->width != 0) v = s * shape->width / 2;
  if (v == 0 || !std::isfinite(v)) return -1;
  const double span = Distance(p1, p2);
  const Point2d n{-(p2.y - p1.y) / span, (p2.x - p1.x) / span};
  Point2d t1{a.x + v * n.x, a.y + v * n.y}, t2{b.x - v * n.x, b.y - v * n.y};
  // Figure 1 moves each peak along by half of a-b, figure 2 by a quarter. From (0,0) to (100,0)
  // with v = 20, figure 0 peaks at (0,20) and (100,-20), figure 1 at (50,20) and (50,-20), figure
  // 2 at (25,20) and (75,-20).
  if (shape->figure == 1 || shape->figure == 2) {
    const double f = 2.0 * shape->figure;
    t1 = {t1.x + (b.x - a.x) / f, t1.y + (b.y - a.y) / f};
    t2 = {t2.x - (b.x - a.x) / f, t2.y - (b.y - a.y) / f};
  }
  int count = 0;
  if (with_length && !(a.x == p1.x && a.y == p1.y)) out[count++] = Stroke(pen, p1, a);
  out[count++] = Stroke(pen, a, t1);
  out[count++] = Stroke(pen, t1, t2);
  out[count++] = Stroke(pen, t2, b);
  if (with_length && !(b.x == p2.x && b.y == p2.y)) out[count++] = Stroke(pen, b, p2);
  out[count] = geometry::EndMarkerRecord();
  return count;
}

// Each arc spans one half of p1-p2, a chord of length h, with radius ratio x h. The midpoint is
// used even in primitive mode, so the foot has no effect on this figure.
int BreakLineFigures::BuildArcFigure(const BreakLineShape& shape, const PrimitiveRecord& pen,
                                     PrimitiveRecord* out, Point2d d, Point2d p1, Point2d p2) {
  const Point2d m = Mid(p1, p2);
  const double h = Distance(p1, m);
  const double ratio = shape.arc_ratio;
  const double radius = ratio * h;
  const double e2 = 4 * ratio * ratio - 1;
  // Written as a negation so that a ratio that is not a number ends here too.
  if (!(e2 >= 0)) {
    out[0] = geometry::EndMarkerRecord();
    return 0;
  }
  // By Pythagoras the centre lies e/2 x h off the chord's middle. For h = 50 and a ratio of 0.8,
  // the radius is 40, e is about 1.249 and the offset about 31.2; at 0.5 the offset is 0 and the
  // arcs are semicircles.
  const double e = std::sqrt(e2);
  const double sigma =
      (p2.x - p1.x) * (d.y - p1.y) - (p2.y - p1.y) * (d.x - p1.x) >= 0 ? 1.0 : -1.0;
  // The centre of an arc over u-v, `side` of the chord.
  auto centre = [&](Point2d u, Point2d v, double side) {
    const Point2d mid = Mid(u, v), w = LeftNormal(u, v);
    return Point2d{mid.x + side * (e / 2) * w.x, mid.y + side * (e / 2) * w.y};
  };
  // Arcs run counter-clockwise, so when d is on the right and the centres change sides, the ends
  // must be swapped too; otherwise the long way round would be drawn.
  auto arc = [&](Point2d c, Point2d from, Point2d to, PrimitiveRecord* at) {
    if (sigma > 0) {
      WriteArc(pen, c, radius, from, to, at);
    } else {
      WriteArc(pen, c, radius, to, from, at);
    }
  };
  arc(centre(p1, m, sigma), p1, m, out);
  arc(centre(m, p2, -sigma), p2, m, out + 2);
  // The first two arcs form a wave, and the third closes one half of it into a loop. That is the
  // half away from d: a point nearer p1 puts the loop on m-p2.
  const bool on_p1_half = (d.x - m.x) * (p2.x - p1.x) + (d.y - m.y) * (p2.y - p1.y) <= 0;
  const Point2d q = on_p1_half ? p2 : p1;
  arc(centre(m, q, sigma), m, q, out + 4);
  out[6] = geometry::EndMarkerRecord();
  return 6;
}

int BreakLineFigures::BuildWithRecordAttributes(BreakLineShape* shape, PrimitiveRecord pen,
                                                PrimitiveRecord* out, Point2d p1, Point2d p2) {
  if (shape->primitive_mode) {
    // The line's attributes must be read before BuildFigure runs, because the symbol overwrites
    // out[0].
    const PrimitiveRecord& line = out[0];
    std::uint16_t attr = pen.attr();
    geometry::SetLayerBits(line.attr() & geometry::kLayerMask, &attr);
    pen.set_attr(attr);
    pen.set_color(line.color());
    pen.set_ltype(line.ltype());
    pen.set_width(line.width());
    pen.set_group(line.group());
  }
  const int result = BuildFigure(shape, pen, out, p1, p2);
  return result < 0 ? -1 : result;
}

int BreakLineFigures::BuildOnLineRecord(BreakLineShape* shape, const PrimitiveRecord& pen,
                                        const PrimitiveRecord& line, PrimitiveRecord* out) {
  namespace f = geometry::fields::line;
  out[0] = line;
  const Point2d a{Get(&line, f::x1), Get(&line, f::y1)};
  const Point2d b{Get(&line, f::x2), Get(&line, f::y2)};
  const int result = BuildWithRecordAttributes(shape, pen, out, a, b);
  if (result < 0) return -1;
  // An end marker in first place means that no stroke was written, which counts as no symbol here.
  for (int i = 0; i < kBreakLineRecords; ++i) {
    if (out[i].type() != geometry::EMARK) continue;
    return i == 0 ? -1 : result;
  }
  return -1;
}

std::vector<PrimitiveRecord> BreakLineFigures::SplitPolyline(BreakLineShape* shape,
                                                             const PrimitiveRecord& pen,
                                                             const PrimitiveRecord* polyline,
                                                             int count, int k) {
  if (shape->figure >= 3 || k < 1 || k >= count ||
      polyline[k].type() != geometry::OBJ_LINE) {
    return {};
  }
  const int after = count - k - 1;
  // The result needs at most count + 6 records: five strokes and a second head replace one
  // segment, and an end marker follows.
  std::vector<PrimitiveRecord> buffer(count + kBreakLineRecords, geometry::EndMarkerRecord());
  for (int i = 0; i <= k; ++i) buffer[i] = polyline[i];
  // The symbol is written over the copy of segment k, so its first stroke already sits where the
  // first polyline's last member belongs.
  const int n = BuildOnLineRecord(shape, pen, polyline[k], &buffer[k]);
  if (n < 1) return {};
  // The first polyline ends with the symbol's first stroke.
  buffer[0].set_nrec(static_cast<std::uint16_t>(k + 1));
  OpenUnfilled(&buffer[0]);
  MakeMember(&buffer[k]);
  // The second starts with its last stroke.
  const int r = k + n - 1;
  // The last stroke moves up one place to make room for the second head. With count 5, k 2 and
  // three strokes, the first polyline fills 0 to 2, the middle stroke is 3, the second head is 4,
  // the last stroke 5 and the old members 3 and 4 land at 6 and 7.
  buffer[r + 1] = buffer[r];
  buffer[r] = polyline[0];
  for (int i = 0; i < after; ++i) buffer[r + 2 + i] = polyline[k + 1 + i];
  buffer[r].set_nrec(static_cast<std::uint16_t>(after + 2));
  OpenUnfilled(&buffer[r]);
  MakeMember(&buffer[r + 1]);
  buffer.resize(r + 2 + after);
  buffer.push_back(geometry::EndMarkerRecord());
  return buffer;
}

}  // namespace commands::draw
