/*
 * Turns a click on a dimension or a leader into a grip, and a new cursor position into changed
 * records for that grip. The choosing functions measure the pick against the points a figure
 * offers and fill the grip; the deforming functions take that grip, the records as picked and the
 * target point, and write the work copy. Geometry starts from the picked records, so repeated
 * calls during a drag do not add up, but both copies must have the same record layout. A leader
 * split first gets a copy with one line doubled, whose new joint is then moved. The closing tests
 * tell whether a result still has a usable length.
 */
#include "commands/edit/tweezers_dimensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/scale_primitive.h"
#include "commands/edit/stretch_annotations.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"

namespace commands::edit {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace dim = document::dim;
namespace tf = geometry::fields::text;

// One tolerance for coordinates, degrees and small offsets; tests on squared distances have to
// square it as well, unless they compare two squares with each other.
constexpr double kSame = 1e-6;
// Text position codes in counter-clockwise order around the dimension. Both code choosers index
// this table, one by 60-degree sectors and one by candidate points, so its order must match both.
constexpr int kCodes[6] = {0x35, 0x33, 0x31, 0x11, 0x13, 0x15};

double D2(Point2d a, Point2d b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }
Point2d Mid(Point2d a, Point2d b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
Point2d LineP1(const PrimitiveRecord* l) {
  return {l->Get<double>(dim::kX1), l->Get<double>(dim::kY1)};
}
Point2d LineP2(const PrimitiveRecord* l) {
  return {l->Get<double>(dim::kX2), l->Get<double>(dim::kY2)};
}
Point2d ExtPoint(const PrimitiveRecord* e) {
  return {e->Get<double>(dim::kEX), e->Get<double>(dim::kEY)};
}
void SetP(PrimitiveRecord* r, int x, int y, Point2d p) {
  r->Set<double>(x, p.x);
  r->Set<double>(y, p.y);
}

// The foot of q on the infinite line through a in direction d; a itself
// for a line without direction.
Point2d Foot(Point2d q, Point2d a, Point2d d) {
  // The direction need not be of unit length, because t is already divided by its squared length.
  const double len2 = d.x * d.x + d.y * d.y;
  if (len2 == 0) return a;
  const double t = ((q.x - a.x) * d.x + (q.y - a.y) * d.y) / len2;
  return {a.x + t * d.x, a.y + t * d.y};
}

Point2d Direction(double angle) {
  return {std::cos(angle * geometry::kDegToRad), std::sin(angle * geometry::kDegToRad)};
}

// Where the line through q in direction d meets the line through a in
// direction e; `fallback` when they are parallel.
Point2d Meet(Point2d q, Point2d d, Point2d a, Point2d e, Point2d fallback) {
  double x = 0, y = 0;
  if (geometry::IntersectLineLine(q.x, q.y, q.x + d.x, q.y + d.y, a.x, a.y, a.x + e.x, a.y + e.y,
                                  &x, &y) == 0)
    return fallback;
  return {x, y};
}

// The text's centre as the view lays it out, or its insertion point.
Point2d TextCentre(command::CommandView* view, const PrimitiveRecord* text, int count) {
  // Points 0 and 2 of the outline are opposite corners, so their midpoint is the centre even for
  // turned text. Without a view, or when no outline comes back, the insertion point stands in.
  double xs[5], ys[5];
  if (view && view->GetTextOutline(text, count, xs, ys)) return Mid({xs[0], ys[0]}, {xs[2], ys[2]});
  return {Get(text, tf::x), Get(text, tf::y)};
}

// Clamped to the records left, so that a record claiming a longer span than the figure has cannot
// carry a walk or a text count past its end.
int Step(const PrimitiveRecord& r, int available) {
  return std::min(geometry::RecordStep(r), available);
}

Point2d ArcCentre(const PrimitiveRecord* a) {
  return {a->Get<double>(dim::kCX), a->Get<double>(dim::kCY)};
}

// The direction of p seen from c, 360 counting as 0.
double AngleFrom(Point2d c, Point2d p) {
  double a = geometry::CalcAngleDeg(p.x - c.x, p.y - c.y);
  if (a >= 360) a = 0;
  return a;
}

Point2d PointAt(Point2d c, double r, double angle) {
  const Point2d d = Direction(angle);
  return {c.x + r * d.x, c.y + r * d.y};
}

// The angle halfway from a1 counter-clockwise to a2.
double MiddleAngle(double a1, double a2) {
  // Lifting the end by 360 keeps the middle on the arc: 350 to 30 becomes 350 to 390 and gives
  // 370, not 190. The result may exceed 360, which the sine and cosine accept but a plain
  // comparison would not.
  if (a2 < a1) a2 += 360;
  return (a1 + a2) / 2;
}

// The sweep from a1 counter-clockwise to a2 in degrees; a sweep below
// 1e-6 is a full turn.
double SweepDeg(double a1, double a2) {
  // For example 350 to 30 gives 40, while equal angles give 360 rather than 0.
  if (a2 < a1) a2 += 360;
  const double sweep = a2 - a1;
  return sweep < kSame ? 360.0 : sweep;
}

bool IsArcKind(int kind) { return kind == 3 || kind == 6; }

// The reading direction of a dimension line P1-P2 (0 to 360): vertical
// lines read at 90, lines pointing left are turned, by the drafter's frame
// unless "DimDraft" is on, and by flag 0x40 once more in the steep quarter.
double ReadingDirection(int dimflag, Point2d p1, Point2d p2, double drafter_angle) {
  double reading =
      std::fabs(p1.x - p2.x) < kSame ? 90.0 : geometry::CalcAngleDeg(p2.x - p1.x, p2.y - p1.y);
  if (reading >= 360) reading = 0;
  double relative = reading;
  // Without application settings the drafter's angle is ignored, as it is with "DimDraft" on.
  const bool by_drafter = TheAppSettings() && TheAppSettings()->DimDraft == 0;
  if (!by_drafter) {
    if (reading > 90 && reading <= 270) reading += 180;
  } else {
    double delta = drafter_angle;
    geometry::NormalizeAngleDeg(&delta);
    // The half-turn test is made on the angle as seen in the drafter's frame. With the frame at
    // 30, a line at 110 is seen at 80 and stays, though without the frame it would be turned to
    // 290.
    double from = reading - delta;
    geometry::NormalizeAngleDeg(&from);
    if (from > 90 && from <= 270) reading += 180;
    relative = reading - delta;
  }
  geometry::NormalizeAngleDeg(&relative);
  // The small margin leaves an exact 270 out. With a frame at 0 a line at 300 and the flag set
  // becomes 480, which normalises to 120.
  if ((dimflag & dim::kWideUpright) && relative > 270.000001 && relative <= 315.000001)
    reading += 180;
  geometry::NormalizeAngleDeg(&reading);
  if (reading >= 360) reading = 0;
  return reading;
}

// The value text of an angle or arc-length dimension about c through p1
// and p2, placed by its code.
void PlaceArcDimensionText(const PrimitiveRecord* d, PrimitiveRecord* text, int textpos, Point2d c,
                           Point2d p1, Point2d p2) {
  // The radius is the distance of p1 from c, so the new ends have to be passed, not the picked
  // ones. The alignment is stored with the place because both come from the same code.
  double tx = Get(text, tf::x), ty = Get(text, tf::y), angle = Get(text, tf::kaiten);
  document::CalcAngularDimensionGeometry(textpos, Get(d, dim::dimflag), c.x, c.y,
                                         std::sqrt(D2(p1, c)), AngleFrom(c, p1), AngleFrom(c, p2),
                                         Get(d, dim::textgap), Get(d, dim::rotate), &tx, &ty,
                                         &angle);
  Set(text, tf::x, tx);
  Set(text, tf::y, ty);
  Set(text, tf::kaiten, angle);
  Set(text, tf::genten, static_cast<std::uint16_t>(document::GetTextAlignFlags(textpos)));
}

}  // namespace

// Fills the grip with 0 or 1 for an end of the dimension line, 2 or 3 for an extension point, 4
// for the text and -1 for the line as a whole. DeformDimension switches on these numbers. On false
// the grip is left untouched.
bool ChooseDimensionGrip(command::CommandView* view, const PrimitiveRecord* d, int count,
                         Point2d pick, DimensionGrip* grip) {
  const int kind = Get(d, dim::dimid);
  if (kind < 1 || kind > 6) return false;
  const DimensionParts parts = FindDimensionParts(d, count);
  // Without a dimension line (or the arc of an angle dimension) there is
  // nothing the grips are measured on.
  if (parts.line < 0 || (IsArcKind(kind) && parts.arc < 0)) return false;
  const Point2d p1 = LineP1(d + parts.line), p2 = LineP2(d + parts.line);
  Point2d end2 = p2, middle = Mid(p1, p2);
  if (IsArcKind(kind)) {
    // The ends of the arc at P1's radius, and the point halfway along it.
    const Point2d c = ArcCentre(d + parts.arc);
    const double r = std::sqrt(D2(p1, c)), a1 = AngleFrom(c, p1), a2 = AngleFrom(c, p2);
    end2 = PointAt(c, r, a2);
    middle = PointAt(c, r, MiddleAngle(a1, a2));
  }
  const double inf = std::numeric_limits<double>::infinity();
  // Squared distances are enough for comparing. Parts the dimension lacks stay at infinity and so
  // cannot win against the two ends.
  double dist[5] = {D2(pick, p1), D2(pick, end2), inf, inf, inf};
  if (parts.ext1 >= 0) dist[2] = D2(pick, ExtPoint(d + parts.ext1));
  if (parts.ext2 >= 0) dist[3] = D2(pick, ExtPoint(d + parts.ext2));
  if (parts.text >= 0)
    dist[4] = D2(pick, TextCentre(view, d + parts.text, Step(d[parts.text], count - parts.text)));
  // The strict comparison gives a tie to the lower number, so an end of the line wins over an
  // extension point lying on it.
  int best = 0;
  for (int k = 1; k < 5; ++k)
    if (dist[k] < dist[best]) best = k;
  // The middle wins ties, also against a text centred on it. On a line from (0,0) to (10,0) a pick
  // at (4,1) has squared distances 17 and 37 to the ends but 2 to the middle, so the whole line is
  // grabbed.
  if (D2(pick, middle) <= dist[best]) {
    grip->grip = -1;
    grip->point = middle;
    // Remembers the nearer end, P2 on a tie. The deformation uses it to decide which end goes to
    // the cursor when the line moves rigidly or a diameter is swung.
    grip->end_flag = D2(pick, end2) <= D2(pick, p1);
    return true;
  }
  grip->grip = best;
  grip->end_flag = false;
  switch (best) {
    case 0: grip->point = p1; break;
    case 1: grip->point = p2; break;
    case 2: grip->point = ExtPoint(d + parts.ext1); break;
    case 3: grip->point = ExtPoint(d + parts.ext2); break;
    default:
      // A text with its own place is held at its insertion point. Otherwise its place follows from
      // a code, and the middle of the dimension serves as the reference.
      grip->point = (Get(d, dim::dimflag) & dim::kKeepText)
                        ? Point2d{Get(d + parts.text, tf::x), Get(d + parts.text, tf::y)}
                        : middle;
      break;
  }
  return true;
}

// Divides the surroundings of the line's middle into six sectors counted from the reading
// direction. For a line from (0,0) to (10,0) read at 0, the point (5,4) is seen from (5,0) at 90,
// sector 1, code 0x33; (5,-4) is at 270, sector 4, code 0x13.
int DimensionTextCode(int dimflag, Point2d p1, Point2d p2, Point2d point, double drafter_angle) {
  const Point2d m = Mid(p1, p2);
  const double reading = ReadingDirection(dimflag, p1, p2, drafter_angle);
  // The middle itself has no direction to measure, so it gets the code of the sector straight
  // above the line.
  if (point.x == m.x && point.y == m.y) return 0x33;
  double sector = geometry::CalcAngleDeg(point.x - m.x, point.y - m.y) - reading;
  geometry::NormalizeAngleDeg(&sector);
  if (sector >= 360) sector = 0;
  return kCodes[std::clamp(static_cast<int>(sector / 60), 0, 5)];
}

// Picks the nearest of six points just outside and just inside the arc. With c at (0,0), r 10, an
// arc from 45 to 135 and a drafter angle of 0, the point (0,12) is nearest the outer middle, code
// 0x33, and (0,8) the inner middle, code 0x13.
int ArcDimensionTextCode(int dimflag, Point2d c, double r, double start, double end,
                         Point2d point, double drafter_angle) {
  const double middle = MiddleAngle(start, end);
  // The end must lie beyond the start before the small offset is taken off; equal angles count as
  // a full turn here.
  const double end_ = end <= start ? end + 360 : end;
  // Outside at the start, middle and end, then inside back from the end.
  Point2d candidates[6] = {
      PointAt(c, r + kSame, start + kSame), PointAt(c, r + kSame, middle),
      PointAt(c, r + kSame, end_ - kSame),  PointAt(c, r - kSame, end_ - kSame),
      PointAt(c, r - kSame, middle),        PointAt(c, r - kSame, start + kSame)};
  // Read the other way round, outside and inside trade places.
  const double reading = ReadingDirection(dimflag, PointAt(c, r, middle - 90),
                                          PointAt(c, r, middle + 90), drafter_angle);
  // The candidate order assumes reading along middle - 90. An arc from 225 to 315 has its middle
  // at 270 but reads at 0 instead of 180, so its outer side is below the text and the halves are
  // exchanged.
  if (!AnglesEqual(reading, middle - 90))
    for (int k = 0; k < 3; ++k) std::swap(candidates[k], candidates[k + 3]);
  int best = 0;
  for (int k = 1; k < 6; ++k)
    if (D2(point, candidates[k]) < D2(point, candidates[best])) best = k;
  return kCodes[best];
}

// Writes the dimension for grip g carried to q into d. Part offsets are found in d but also
// applied to picked, so the two must match record for record. The line, arc and extension points
// are settled first, since the text's place and value are worked out from them.
void DeformDimension(document::COrvaneDoc& doc, const PrimitiveRecord* picked, PrimitiveRecord* d,
                     int count, const DimensionGrip& g, Point2d q, bool ctrl, bool text_follows,
                     double drafter_angle) {
  const DimensionParts parts = FindDimensionParts(d, count);
  if (parts.line < 0) return;
  const int kind = Get(d, dim::dimid);
  const std::uint8_t flag = Get(d, dim::dimflag);
  PrimitiveRecord* line = d + parts.line;
  PrimitiveRecord* e1r = parts.ext1 >= 0 ? d + parts.ext1 : nullptr;
  PrimitiveRecord* e2r = parts.ext2 >= 0 ? d + parts.ext2 : nullptr;
  // Everything is worked out from the dimension as grabbed.
  const Point2d p1 = LineP1(picked + parts.line), p2 = LineP2(picked + parts.line);
  // The zero point for a missing extension line is a mere placeholder; it is not written back,
  // because the write below tests the record pointer.
  const Point2d e1 = e1r ? ExtPoint(picked + parts.ext1) : Point2d{};
  const Point2d e2 = e2r ? ExtPoint(picked + parts.ext2) : Point2d{};
  const Point2d dv{p2.x - p1.x, p2.y - p1.y};
  Point2d n1 = p1, n2 = p2, ne1 = e1, ne2 = e2;

  if (kind == 1 || kind == 2) {
    // a1 and a2 are the extension directions to fall back on when an extension point lies on its
    // line end and gives none itself. They are perpendicular to the dimension line unless a
    // dimension of kind 1 has a slanted extension line to take them from.
    const double theta = geometry::CalcAngleDeg(dv.x, dv.y);
    double a1 = theta + 90, a2 = theta + 90;
    if (kind == 1) {
      if (e1r && (std::fabs(e1.x - p1.x) > kSame || std::fabs(e1.y - p1.y) > kSame))
        a1 = geometry::CalcAngleDeg(p1.x - e1.x, p1.y - e1.y);
      if (e2r && (std::fabs(e2.x - p2.x) > kSame || std::fabs(e2.y - p2.y) > kSame))
        a2 = geometry::CalcAngleDeg(p2.x - e2.x, p2.y - e2.y);
      // Directions equal within tolerance are made identical, so that later feet and intersections
      // do not differ by rounding.
      if (AnglesEqual(a1, a2)) a2 = a1;
    }
    // Holds when both extension lines have the same offset, so that the four points form a
    // parallelogram. A constrained drag then moves the pair of line ends or the pair of extension
    // points by one displacement, and the length stays.
    const bool constrained = kind == 1 && ctrl && e1r && e2r &&
                             std::fabs((e1.x - p1.x) - (e2.x - p2.x)) < kSame &&
                             std::fabs((e1.y - p1.y) - (e2.y - p2.y)) < kSame;
    // The extension lines: through P and E, or from P in its direction
    // when E lies on P.
    const bool e1_on_p1 = !e1r || D2(e1, p1) < kSame * kSame;
    const bool e2_on_p2 = !e2r || D2(e2, p2) < kSame * kSame;
    const Point2d dir1 = e1_on_p1 ? Direction(a1) : Point2d{p1.x - e1.x, p1.y - e1.y};
    const Point2d dir2 = e2_on_p2 ? Direction(a2) : Point2d{p2.x - e2.x, p2.y - e2.y};
    switch (g.grip) {
      case 0:
        // The end slides along the dimension line and its extension point goes by the same
        // displacement. With P1 (0,5), P2 (10,5) and E1 (0,0), a cursor at (-2,7) gives P1 (-2,5)
        // and E1 (-2,0), length 12. Constrained, P2 becomes (8,5) and the extension points stay.
        n1 = Foot(q, p1, dv);
        if (constrained) {
          n2 = {n1.x + dv.x, n1.y + dv.y};
        } else if (e1r) {
          ne1 = {e1.x + n1.x - p1.x, e1.y + n1.y - p1.y};
        }
        break;
      case 1:
        n2 = Foot(q, p1, dv);
        if (constrained) {
          n1 = {n2.x - dv.x, n2.y - dv.y};
        } else if (e2r) {
          ne2 = {e2.x + n2.x - p2.x, e2.y + n2.y - p2.y};
        }
        break;
      case 2:
        if (!e1r) break;
        if (constrained) {
          ne1 = q;
          ne2 = {q.x + dv.x, q.y + dv.y};
        } else {
          // The extension point slides along its own extension line, so the dimension line keeps
          // its place. If it lies on the line end, the direction of the other extension line is
          // borrowed.
          ne1 = Foot(q, p1, e1_on_p1 ? Direction(a2) : dir1);
        }
        break;
      case 3:
        if (!e2r) break;
        if (constrained) {
          ne2 = q;
          ne1 = {q.x - dv.x, q.y - dv.y};
        } else {
          ne2 = Foot(q, p2, e2_on_p2 ? Direction(a1) : dir2);
        }
        break;
      case -1:
        if (constrained) {
          if (g.end_flag) {
            n2 = q;
            n1 = {q.x - dv.x, q.y - dv.y};
          } else {
            n1 = q;
            n2 = {q.x + dv.x, q.y + dv.y};
          }
        } else {
          // Each end travels on its own extension line to the parallel through q. With vertical
          // extension lines at x = 0 and x = 10, a cursor at (4,8) puts the ends at (0,8) and
          // (10,8).
          if (e1r) n1 = Meet(q, dv, p1, dir1, p1);
          if (e2r) n2 = Meet(q, dv, p2, dir2, p2);
        }
        break;
      default:
        break;
    }
  } else if (IsArcKind(kind)) {
    if (parts.arc < 0) return;
    // Angle (3) and arc-length (6) dimensions about C; kind 6 always keeps
    // its extension lines equal.
    const Point2d c = ArcCentre(picked + parts.arc);
    const double r = std::sqrt(D2(p1, c));
    const double a1 = AngleFrom(c, p1), a2 = AngleFrom(c, p2), a = AngleFrom(c, q);
    // The cursor gives only the angle; a dragged end stays on the circle of the picked P1.
    const Point2d rq = PointAt(c, r, a);
    const bool constrained = kind == 6 || ctrl;
    auto at_centre = [&](Point2d e) {
      return std::fabs(e.x - c.x) < kSame && std::fabs(e.y - c.y) < kSame;
    };
    // A point at `distance` from C along `dir`, or opposite when `e` lay on
    // the other side of C from the dimension's end at `old_dir`.
    auto along = [&](Point2d e, double old_dir, double dir, double distance) {
      // An extension point opposite its end must stay opposite. With the end at 30 and the point
      // at 210, turning the end to 50 takes the point to 230. A point on the centre has no angle
      // and counts as on the same side.
      const bool same_side = at_centre(e) || AnglesEqual(AngleFrom(c, e), old_dir);
      return PointAt(c, distance, same_side ? dir : dir + 180);
    };
    switch (g.grip) {
      case 0:
        n1 = rq;
        if (e1r && !at_centre(e1)) ne1 = along(e1, a1, a, std::sqrt(D2(e1, c)));
        break;
      case 1:
        n2 = rq;
        if (e2r && !at_centre(e2)) ne2 = along(e2, a2, a, std::sqrt(D2(e2, c)));
        break;
      case 2:
        if (!e1r) break;
        // The extension point moves on the line through the centre and its end, so the measured
        // angle is unchanged. When constrained, the other point takes over the new distance from
        // the centre.
        ne1 = Foot(q, c, {p1.x - c.x, p1.y - c.y});
        if (constrained && e2r) ne2 = along(e2, a2, a2, std::sqrt(D2(ne1, c)));
        break;
      case 3:
        if (!e2r) break;
        ne2 = Foot(q, c, {p2.x - c.x, p2.y - c.y});
        if (constrained && e1r) ne1 = along(e1, a1, a1, std::sqrt(D2(ne2, c)));
        break;
      case -1: {
        // Only the radius follows the cursor; both angles are kept.
        const double radius = std::sqrt(D2(q, c));
        n1 = PointAt(c, radius, a1);
        n2 = PointAt(c, radius, a2);
        break;
      }
      default:
        break;
    }
    PrimitiveRecord* arc = d + parts.arc;
    // The arc record repeats what the line ends say, so it has to be rewritten from them after
    // every grip or the two would disagree.
    arc->Set<double>(dim::kR, std::sqrt(D2(n1, c)));
    arc->Set<double>(dim::kS, AngleFrom(c, n1));
    arc->Set<double>(dim::kE, AngleFrom(c, n2));
  } else {
    // Radius (4, about P1) and diameter (5, about the middle) dimensions.
    const Point2d c = kind == 4 ? p1 : Mid(p1, p2);
    auto mirror = [&](Point2d p) { return Point2d{2 * c.x - p.x, 2 * c.y - p.y}; };
    switch (g.grip) {
      case 0:
        // Without Ctrl the end slides along the line and the direction is kept; with Ctrl it goes
        // to the cursor freely.
        n1 = ctrl ? q : Foot(q, p1, dv);
        if (kind == 5) n2 = mirror(n1);
        break;
      case 1:
        n2 = ctrl ? q : Foot(q, p1, dv);
        if (kind == 5) n1 = mirror(n2);
        break;
      case 4:
        break;
      default: {
        // Swung about the centre at the same radius.
        const double r = std::sqrt(D2(p2, c));
        const double len = std::sqrt(D2(q, c));
        // A cursor on the centre gives no direction and would divide by zero, so the line stays as
        // picked. Otherwise, for a centre (0,0) and radius 5, a cursor at (0,9) gives the end
        // (0,5).
        if (len == 0) break;
        const Point2d rp{c.x + (q.x - c.x) * r / len, c.y + (q.y - c.y) * r / len};
        if (kind == 4) {
          n2 = rp;
        } else if (g.end_flag) {
          n2 = rp;
          n1 = mirror(rp);
        } else {
          n1 = rp;
          n2 = mirror(rp);
        }
        break;
      }
    }
  }
  // Written before the text is handled, since the placing functions receive d along with the new
  // ends.
  SetP(line, dim::kX1, dim::kY1, n1);
  SetP(line, dim::kX2, dim::kY2, n2);
  if (e1r) SetP(e1r, dim::kEX, dim::kEY, ne1);
  if (e2r) SetP(e2r, dim::kEX, dim::kEY, ne2);

  if (parts.text < 0) return;
  PrimitiveRecord* text = d + parts.text;
  const PrimitiveRecord* old_text = picked + parts.text;
  const int text_count = Step(*text, count - parts.text);
  // Three separate decisions: reposition places the text anew, revalue rewrites its number, and
  // follow shifts a text with its own place along with the line.
  bool reposition = true, revalue = true, follow = false;
  const bool arc_kind = IsArcKind(kind) && parts.arc >= 0;
  const Point2d c = arc_kind ? ArcCentre(d + parts.arc) : Point2d{};
  if (g.grip == -1) revalue = false;
  if (g.grip == 2 || g.grip == 3) {
    reposition = false;
    // An arc length measured on equal extension lines follows them.
    revalue = kind == 6 && e1r && e2r && std::fabs(D2(ne1, c) - D2(ne2, c)) < kSame;
  }
  // Dragging the text changes no measurement, and bit 1 of the flags keeps the value text from
  // being rebuilt.
  if (g.grip == 4 || (flag & 1)) revalue = false;
  const bool own_place = (flag & dim::kKeepText) != 0;
  if (own_place && g.grip >= 0 && g.grip <= 3) {
    reposition = false;
    if ((kind == 1 || kind == 2) && text_follows) follow = true;
  }
  // The text starts from where it was grabbed.
  Set(text, tf::x, Get(old_text, tf::x));
  Set(text, tf::y, Get(old_text, tf::y));
  Set(text, tf::kaiten, Get(old_text, tf::kaiten));
  Set(text, tf::genten, Get(old_text, tf::genten));
  // Leaves only after the text has been put back, so a placement from an earlier call on the same
  // work copy does not remain.
  if (!reposition && !revalue && !follow) return;
  auto place = [&](int textpos) {
    if (arc_kind)
      PlaceArcDimensionText(d, text, textpos, c, n1, n2);
    else
      PlaceDimensionText(d, text, textpos, n1, n2);
  };
  if (follow) {
    // The text goes with whichever of middle, P1 and P2 it was nearest to; the index must match
    // the order of the two arrays below. If P2 moves by 4, a text near the middle moves by 2.
    const int k = NearestDimensionPoint({Get(old_text, tf::x), Get(old_text, tf::y)}, p1, p2);
    const Point2d olds[3] = {Mid(p1, p2), p1, p2}, news[3] = {Mid(n1, n2), n1, n2};
    Set(text, tf::x, Get(old_text, tf::x) + news[k].x - olds[k].x);
    Set(text, tf::y, Get(old_text, tf::y) + news[k].y - olds[k].y);
  } else if (g.grip == 4) {
    if (own_place) {
      Set(text, tf::x, q.x);
      Set(text, tf::y, q.y);
    } else {
      const int code =
          arc_kind ? ArcDimensionTextCode(flag, c, std::sqrt(D2(n1, c)), AngleFrom(c, n1),
                                          AngleFrom(c, n2), q, drafter_angle)
                   : DimensionTextCode(flag, n1, n2, q, drafter_angle);
      // The code is stored in the dimension as well as used, since later edits place the text from
      // the stored code. The text thus jumps between six places instead of following the cursor.
      Set(d, dim::textpos, code);
      place(code);
    }
  } else if (g.grip == -1 && own_place) {
    if (kind == 1 || kind == 2) {
      // When the line is moved as a whole, a text with its own place takes the displacement of P1.
      Set(text, tf::x, Get(old_text, tf::x) + n1.x - p1.x);
      Set(text, tf::y, Get(old_text, tf::y) + n1.y - p1.y);
    }
  } else if (reposition && !own_place) {
    place(Get(d, dim::textpos));
  }
  if (!revalue) return;
  double value = LengthValue(doc, std::sqrt(D2(n1, n2)));
  if (arc_kind && kind == 3) {
    value = SweepDeg(AngleFrom(c, n1), AngleFrom(c, n2));
  } else if (arc_kind) {
    // The arc length on the measured points (on the dimension arc without
    // extension lines).
    const Point2d m1 = e1r ? ne1 : n1, m2 = e2r ? ne2 : n2;
    // Radius times sweep in radians: 10 and 90 degrees give about 15.708 before LengthValue is
    // applied. The radius is that of the first measured point.
    value = LengthValue(doc, std::sqrt(D2(m1, c)) * SweepDeg(AngleFrom(c, m1), AngleFrom(c, m2)) *
                                 geometry::kDegToRad);
  }
  RebuildDimensionValueText(doc, text, text_count, value);
}

// Rejects a dimension without its line, an angle or arc-length dimension with an end on the
// centre, where no angle exists, and a straight one whose ends coincide in both coordinates. Other
// kinds pass as long as they have a line.
bool DimensionStillMeasures(const PrimitiveRecord* d, int count) {
  const DimensionParts parts = FindDimensionParts(d, count);
  if (parts.line < 0) return false;
  const Point2d p1 = LineP1(d + parts.line), p2 = LineP2(d + parts.line);
  const int kind = Get(d, dim::dimid);
  if (IsArcKind(kind)) {
    if (parts.arc < 0) return false;
    const Point2d c = ArcCentre(d + parts.arc);
    auto on_centre = [&](Point2d p) {
      return std::fabs(p.x - c.x) < kSame && std::fabs(p.y - c.y) < kSame;
    };
    return !on_centre(p1) && !on_centre(p2);
  }
  if (kind < 1 || kind > 6) return true;
  return std::fabs(p1.x - p2.x) >= kSame || std::fabs(p1.y - p2.y) >= kSame;
}

namespace {

namespace lead = document::lead;

// The number of lines of a leader whose lines are all there, else 0.
int LeaderLines(const PrimitiveRecord* l, int count) {
  // The lines must directly follow the head as records 1 to nLine. A result of 0 makes the callers
  // refuse the leader or leave it alone, so the vertex access after it stays within the records.
  const int lines = Get(l, lead::nLine);
  if (lines < 1 || 1 + lines > count) return 0;
  for (int i = 1; i <= lines; ++i)
    if (l[i].type() != geometry::OBJ2_LEADL) return 0;
  return lines;
}

Point2d Vertex(const PrimitiveRecord* l, int k) {
  return k == 0 ? Point2d{l[1].Get<double>(lead::kX1), l[1].Get<double>(lead::kY1)}
                : Point2d{l[k].Get<double>(lead::kX2), l[k].Get<double>(lead::kY2)};
}

// The leader's text (-1 when none).
int LeaderText(const PrimitiveRecord* l, int count, int lines) {
  // The search begins behind the lines and advances by whole record spans, so the later records of
  // a longer item are not mistaken for items.
  if (Get(l, lead::ledadflag) & lead::kNoText) return -1;
  for (int i = 1 + lines; i < count; i += Step(l[i], count - i))
    if (l[i].type() == geometry::OBJ_TEXT || l[i].type() == geometry::OBJ_NUMTEXT) return i;
  return -1;
}

}  // namespace

// Fills the grip with a vertex, a line or the text, whichever is nearest to the pick. A split
// considers lines only. On false the grip keeps its old content.
bool ChooseLeaderGrip(command::CommandView* view, const PrimitiveRecord* l, int count, Point2d pick,
                      bool split, LeaderGrip* grip) {
  const int lines = LeaderLines(l, count);
  if (lines == 0) return false;
  const double inf = std::numeric_limits<double>::infinity();
  auto has_length = [&](int k) { return D2(Vertex(l, k - 1), Vertex(l, k)) > kSame * kSame; };
  // The nearest vertex.
  int vertex = -1;
  double vertex_d = inf;
  if (!split)
    for (int k = 0; k <= lines; ++k)
      if (D2(pick, Vertex(l, k)) < vertex_d) vertex = k, vertex_d = D2(pick, Vertex(l, k));
  // The nearest line: by its middle when stretching, by its nearest point
  // when splitting.
  int segment = -1;
  double segment_d = inf;
  Point2d segment_point;
  if (split || lines >= 2)
    for (int k = 1; k <= lines; ++k) {
      // A line without length has no direction to move along and would make the split's projection
      // divide by zero.
      if (!has_length(k)) continue;
      const Point2d a = Vertex(l, k - 1), b = Vertex(l, k);
      Point2d p = Mid(a, b);
      if (split) {
        const Point2d d{b.x - a.x, b.y - a.y};
        // Clamping keeps the split point on the line: between (0,0) and (10,0) a pick at (13,2)
        // gives t = 1.3, cut to 1, so the point is (10,0).
        const double t = std::clamp(((pick.x - a.x) * d.x + (pick.y - a.y) * d.y) /
                                        (d.x * d.x + d.y * d.y),
                                    0.0, 1.0);
        p = {a.x + t * d.x, a.y + t * d.y};
      }
      if (D2(pick, p) < segment_d) segment = k, segment_d = D2(pick, p), segment_point = p;
    }
  const int text = split ? -1 : LeaderText(l, count, lines);
  const double text_d =
      text >= 0 ? D2(pick, TextCentre(view, l + text, Step(l[text], count - text))) : inf;
  if (vertex < 0 && segment < 0 && text < 0) return false;
  *grip = LeaderGrip{};
  if (vertex >= 0 && vertex_d < segment_d && vertex_d < text_d) {
    grip->vertex = vertex;
    grip->point = Vertex(l, vertex);
  } else if (segment >= 0 && segment_d < vertex_d && segment_d < text_d) {
    grip->segment = segment;
    grip->point = segment_point;
    // Tells which end of the line is nearer to the pick, its far one on a tie, so that this end
    // can go to the cursor.
    grip->end_flag = D2(pick, Vertex(l, segment)) <= D2(pick, Vertex(l, segment - 1));
  } else if (text >= 0) {
    grip->text = true;
    grip->point = {Get(l + text, tf::x), Get(l + text, tf::y)};
  } else {
    // A tie between a vertex and a line without a text to fall to: the
    // vertex is grabbed.
    grip->vertex = vertex;
    grip->point = Vertex(l, vertex);
  }
  return true;
}

// Writes the leader for grip g carried to q into l. The whole picked leader is copied first, so a
// return for an impossible move leaves it as it was picked. With Ctrl the grabbed part goes
// freely; without it the lines keep to their picked directions.
void DeformLeader(const PrimitiveRecord* picked, PrimitiveRecord* l, int count,
                  const LeaderGrip& g, Point2d q, bool ctrl) {
  const int lines = LeaderLines(picked, count);
  if (lines == 0) return;
  std::copy(picked, picked + count, l);
  auto line_dir = [&](int i) {
    return Point2d{picked[i].Get<double>(lead::kX2) - picked[i].Get<double>(lead::kX1),
                   picked[i].Get<double>(lead::kY2) - picked[i].Get<double>(lead::kY1)};
  };
  auto line_start = [&](int i) {
    return Point2d{picked[i].Get<double>(lead::kX1), picked[i].Get<double>(lead::kY1)};
  };
  // The displacement for the frame and the text. It stays zero unless the text itself, the last
  // vertex or the last line is moved.
  Point2d follow{0, 0};
  if (g.text) {
    const int text = LeaderText(picked, count, lines);
    if (text >= 0) follow = {q.x - Get(picked + text, tf::x), q.y - Get(picked + text, tf::y)};
  } else if (g.segment >= 1 && g.segment <= lines) {
    const int k = g.segment;
    const Point2d a = Vertex(picked, k - 1), b = Vertex(picked, k);
    const Point2d v = line_dir(k);
    auto parallel_to = [&](int other) {
      if (other < 1 || other > lines) return false;
      const Point2d s = line_start(other), d = line_dir(other);
      return geometry::IsParallelByAngle(a.x, a.y, b.x, b.y, s.x, s.y, s.x + d.x, s.y + d.y) != 0;
    };
    Point2d na = a, nb = b;
    // The line is carried rigidly by its nearer end, keeping length and direction; the neighbours
    // change to meet it.
    if (ctrl) {
      if (g.end_flag) {
        nb = q;
        na = {q.x - v.x, q.y - v.y};
      } else {
        na = q;
        nb = {q.x + v.x, q.y + v.y};
      }
    } else {
      // A neighbour parallel to the line would never cross its shifted copy, so the move is
      // refused and the picked state stands.
      if (parallel_to(k - 1) || parallel_to(k + 1)) return;
      if (lines == 1) {
        // The nearer end goes to q, the other to its foot on the new line.
        if (g.end_flag) {
          nb = q;
          na = Foot(a, q, v);
        } else {
          na = q;
          nb = Foot(b, q, v);
        }
      } else {
        // Joined ends meet their neighbours on the line through q.
        if (k > 1) na = Meet(q, v, line_start(k - 1), line_dir(k - 1), a);
        if (k < lines) nb = Meet(q, v, line_start(k + 1), line_dir(k + 1), b);
        if (k == 1) na = g.end_flag ? Point2d{nb.x - v.x, nb.y - v.y} : q;
        if (k == lines) nb = g.end_flag ? q : Point2d{na.x + v.x, na.y + v.y};
      }
    }
    SetP(l + k, lead::kX1, lead::kY1, na);
    SetP(l + k, lead::kX2, lead::kY2, nb);
    // The shared vertices are written into the neighbouring lines too, or the leader would come
    // apart at the joints.
    if (k > 1) SetP(l + k - 1, lead::kX2, lead::kY2, na);
    if (k < lines) SetP(l + k + 1, lead::kX1, lead::kY1, nb);
    if (k == lines) follow = {nb.x - b.x, nb.y - b.y};
  } else if (g.vertex == 0) {
    // Without Ctrl the first vertex only lengthens or shortens its line.
    const Point2d p = ctrl ? q : Foot(q, line_start(1), line_dir(1));
    SetP(l + 1, lead::kX1, lead::kY1, p);
  } else if (g.vertex >= 1) {
    const int k = g.vertex;
    Point2d p = q;
    if (!ctrl) {
      if (k == lines) {
        p = Foot(q, line_start(k), line_dir(k));
      } else {
        // Onto the line before or after the vertex, whichever passes nearer.
        const Point2d before = Foot(q, line_start(k), line_dir(k));
        const Point2d after = Foot(q, line_start(k + 1), line_dir(k + 1));
        // Sliding along one of the two lines keeps that line's direction and turns the other. On a
        // tie the line after the vertex is used.
        p = D2(q, before) < D2(q, after) ? before : after;
      }
    }
    SetP(l + k, lead::kX2, lead::kY2, p);
    if (k < lines) SetP(l + k + 1, lead::kX1, lead::kY1, p);
    if (k == lines) {
      const Point2d old = Vertex(picked, k);
      follow = {p.x - old.x, p.y - old.y};
    }
  }
  if (follow.x == 0 && follow.y == 0) return;
  // The frame and the text go with the last vertex.
  for (int i = 1 + lines; i < count; i += Step(l[i], count - i)) {
    const int type = l[i].type();
    if (type == geometry::OBJ2_RECT || type == geometry::OBJ2_ELLIPSE)
      SetP(l + i, lead::kFrameX, lead::kFrameY,
           {picked[i].Get<double>(lead::kFrameX) + follow.x,
            picked[i].Get<double>(lead::kFrameY) + follow.y});
    if (type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT) {
      Set(l + i, tf::x, Get(picked + i, tf::x) + follow.x);
      Set(l + i, tf::y, Get(picked + i, tf::y) + follow.y);
      // The walk ends at the first text, so a frame is moved only if it comes before it.
      break;
    }
  }
}

// Writes the leader with the given line doubled; out needs room for count + 1 records and must not
// overlap l. The limits keep the line count within 8 bits and the record count within 16 after
// adding one.
bool MakeLeaderSplitCopy(const PrimitiveRecord* l, int count, int segment, PrimitiveRecord* out) {
  const int lines = LeaderLines(l, count);
  if (lines == 0 || segment < 1 || segment > lines || lines >= 255 || count >= 0xFFFF)
    return false;
  std::copy(l, l + segment + 1, out);
  std::copy(l + segment, l + count, out + segment + 1);
  Set(out, lead::nLine, static_cast<std::uint8_t>(lines + 1));
  out[0].set_nrec(static_cast<std::uint16_t>(count + 1));
  return true;
}

// Works on the doubled copy, so count is that copy's record count and segment the first half. The
// last line is refused because it has no second half after it.
void MoveLeaderSplitVertex(PrimitiveRecord* l, int count, int segment, Point2d q) {
  const int lines = LeaderLines(l, count);
  if (segment < 1 || segment >= lines) return;
  SetP(l + segment, lead::kX2, lead::kY2, q);
  SetP(l + segment + 1, lead::kX1, lead::kY1, q);
}

// Only a leader of a single line is tested for length; with more lines it passes even if one of
// them has shrunk to a point.
bool LeaderStillPoints(const PrimitiveRecord* l, int count) {
  const int lines = LeaderLines(l, count);
  if (lines == 0) return false;
  if (lines > 1) return true;
  return D2(Vertex(l, 0), Vertex(l, 1)) >= kSame * kSame;
}

}  // namespace commands::edit
