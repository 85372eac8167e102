// Dimensions: the run, the value text's place and the generated package.
#include "document/dimensions.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace document {
namespace {

using namespace geometry;
namespace tf = fields::text;
namespace sf = text::style_field;

constexpr double kPi = 3.14159265358979323846;

// fmod keeps the sign of its argument, so a negative remainder is moved up by a turn: -30 gives
// 330 and 725 gives 5. Infinite and not-a-number input becomes 0 instead of spreading into the
// records.
double Wrap360(double a) {
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360;
  return a;
}

bool IsText(const PrimitiveRecord& r) { return r.type() == OBJ_TEXT || r.type() == OBJ_NUMTEXT; }

// A part of a dimension run: one zeroed record with nrec 1, so a walk by RecordStep goes on to the
// next part.
PrimitiveRecord SubRecord(std::uint8_t type) {
  PrimitiveRecord r{};
  r.set_type(type);
  r.set_nrec(1);
  return r;
}

// The flip rule shared by both geometries.
bool Flipped(double a, double rotate, int dimflag) {
  // Measured against the rotation, a direction above 90 and up to 270 would read upside down. The
  // wide rule moves the band to 135 to 315, with a small margin so that a computed 135 does not
  // tip over by rounding. A direction of 120 is flipped by the first rule and not by the wide one.
  const double d = Wrap360(a - rotate);
  if (dimflag & dim::kWideUpright) return d > 135.000001 && d <= 315.000001;
  return d > 90 && d <= 270;
}

// Offset of the text across the line, and the final angle.
void Across(int k, double gap, double a, bool flip, double* ox, double* oy, double* angle) {
  *ox = *oy = 0;
  // 0x30 puts the text on the left of the direction, 0x10 on the right, and 0x20 on the line with
  // no offset; other values add the gap to x alone. The flip reverses the offset, so the text
  // stays on the same side as it is read: at 180 degrees with gap 2 and 0x30 the offset is (0,-2),
  // turned to (0,2), as for a line at 0 degrees.
  if (gap != 0 && k != 0x20) {
    double dir = 0;
    bool along_axis = false;
    if (k == 0x30)
      dir = a + 90;
    else if (k == 0x10)
      dir = a - 90;
    else
      along_axis = true;
    if (along_axis) {
      *ox = gap;
    } else {
      *ox = gap * std::cos(dir * kPi / 180.0);
      *oy = gap * std::sin(dir * kPi / 180.0);
    }
    if (flip) *ox = -*ox, *oy = -*oy;
  }
  double result = flip ? a + 180 : a;
  NormalizeAngleDeg(&result);
  *angle = result;
}

// Builds a package: every made record takes the owner's attributes.
class Builder {
 public:
  // Both references are kept, so the document and the owner record must outlive the builder.
  Builder(const COrvaneDoc& doc, const PrimitiveRecord& owner) : doc_(doc), owner_(owner) {}

  bool ok() const { return ok_; }
  RecordBuffer& out() { return out_; }

  // The first failure sticks: later calls add nothing and the caller tests ok() once at the end.
  // Without the stamp the records keep their own attributes, which the dimension text needs for
  // its colour and width.
  void Append(const PrimitiveRecord* r, int n, bool stamp = true) {
    const int from = out_.count();
    if (!ok_ || !out_.Append(r, n)) {
      ok_ = false;
      return;
    }
    if (stamp) Stamp(from);
  }
  void Stamp(int from) {
    for (int i = from; i < out_.count(); ++i) {
      PrimitiveRecord& r = out_[i];
      // Records of type 0 and of the types from kFirstSystemType up are passed over, so whatever
      // they hold in these bytes stays.
      if (r.type() == 0 || r.type() >= kFirstSystemType) continue;
      r.set_attr(owner_.attr());
      r.set_color(owner_.color());
      r.set_ltype(owner_.ltype());
      r.set_width(owner_.width());
      r.set_group(owner_.group());
      r.set_material(owner_.material());
    }
  }
  // The link number is given for the main dimension line or arc; helper lines are made with 0.
  void Line(double x1, double y1, double x2, double y2, int link = 0) {
    PrimitiveRecord r[1];
    doc_.MakeLine(r, x1, y1, x2, y2, 0, 0);
    r[0].set_linkno(static_cast<std::uint16_t>(link));
    Append(r, 1);
  }
  // An arc takes two records, a head and its continuation, and the link number goes into the head.
  void Arc(double cx, double cy, double radius, double s, double e, int link = 0) {
    PrimitiveRecord r[2];
    doc_.MakeArc(r, cx, cy, radius, s, e, 0, 0);
    r[0].set_linkno(static_cast<std::uint16_t>(link));
    Append(r, 2);
  }
  void Point(double x, double y) {
    PrimitiveRecord r[1];
    doc_.MakePoint(r, x, y, 0, 1);
    Append(r, 1);
  }
  // MakeArrowRecords writes straight into the buffer, past Append, so the failure state is tested
  // here and the new records are stamped afterwards. A result of 0 means there was no mark to draw
  // and is not a failure.
  void Arrow(double x, double y, double dx, double dy, double w, double l, int shape, int code) {
    const int from = out_.count();
    if (!ok_) return;
    if (MakeArrowRecords(doc_, &out_, x, y, dx, dy, w, l, shape, code) < 0) ok_ = false;
    Stamp(from);
  }

 private:
  const COrvaneDoc& doc_;
  const PrimitiveRecord& owner_;
  RecordBuffer out_;
  bool ok_ = true;
};

// The extension line from the measured point E towards the dimension point P.
void ExtensionLine(Builder& b, const PrimitiveRecord* extl, double px, double py,
                   bool point_only) {
  const double ex = extl->Get<double>(dim::kEX), ey = extl->Get<double>(dim::kEY);
  if (!point_only) {
    const double vx = px - ex, vy = py - ey;
    const double l = std::sqrt(vx * vx + vy * vy);
    double sx = ex, sy = ey, tx = px, ty = py;
    const double offset = extl->Get<double>(dim::kOffset), ext = extl->Get<double>(dim::kExt);
    // The line begins kOffset away from E and runs kExt beyond P. With E (0,0), P (0,10), offset 2
    // and extension 3 it goes from (0,2) to (0,13). When both points coincide there is no
    // direction, and the division is skipped.
    if (l > 0 && offset != 0) sx += vx * offset / l, sy += vy * offset / l;
    if (l > 0 && ext != 0) tx += vx * ext / l, ty += vy * ext / l;
    b.Line(sx, sy, tx, ty);
  }
  // The measured point is added in either case, with or without the line.
  b.Point(ex, ey);
}

// Direction of an arc dimension's mark at P from the arc itself: the
// crossing of the circle of radius `length` round P with the dimension arc
// nearest along the arc. False when there is none (the tangent stays).
bool ArcMarkDirection(double cx, double cy, double r, double s, double e, double px, double py,
                      double length, bool counter_clockwise, double* dx, double* dy) {
  double xa, ya, xb, yb;
  const int n = IntersectCircleArc(px, py, length, cx, cy, r, s, e, &xa, &ya, &xb, &yb);
  if (n <= 0) return false;
  double qx = xa, qy = ya;
  // With two crossings, the one met first when walking into the arc from its marked end is taken.
  // Wrap360 lets the walk pass zero: from a start of 350, a crossing at 10 is 20 degrees away and
  // one at 330 is 340 away, so the first wins.
  if (n == 2) {
    const double from = counter_clockwise ? s : e;
    auto along = [&](double x, double y) {
      const double a = CalcAngleDeg(x - cx, y - cy);
      return Wrap360(counter_clockwise ? a - from : from - a);
    };
    if (along(xb, yb) < along(xa, ya)) qx = xb, qy = yb;
  }
  const double vx = px - qx, vy = py - qy;
  const double l = std::sqrt(vx * vx + vy * vy);
  // The outputs are written on success alone, so on false the caller's tangent stays in place.
  if (l == 0) return false;
  *dx = vx / l;
  *dy = vy / l;
  return true;
}

void ArcMark(Builder& b, double cx, double cy, double r, double s, double e, double px,
             double py, double tangent, double w, double l, int shape, int code,
             bool counter_clockwise) {
  if (shape == 0) return;
  double dx = std::cos(tangent * kPi / 180.0), dy = std::sin(tangent * kPi / 180.0);
  // Shapes 4 to 7 reach back from their tip by the length l. On a curve their far end would leave
  // the arc if they followed the tangent, so they are turned along the chord to the crossing.
  // Other shapes, and code 2, keep the tangent.
  if (code == 1 && shape >= 4 && shape <= 7)
    ArcMarkDirection(cx, cy, r, s, e, px, py, l, counter_clockwise, &dx, &dy);
  b.Arrow(px, py, dx, dy, w, l, shape, code);
}

// Looks up a part by its fixed place in the run. A run cut short, or another type in that place,
// gives null, and the caller then leaves the part out or gives up.
const PrimitiveRecord* At(const PrimitiveRecord* run, int n, int i, std::uint8_t type) {
  return i < n && run[i].type() == type ? run + i : nullptr;
}

}  // namespace

// Exchanges the two ends of an arc dimension in place: the end points of its dimension line and
// its two extension line records. A run without an OBJ2_DIMA part is left unchanged.
void TurnOverArcDimension(PrimitiveRecord* run, int available) {
  if (run == nullptr || available < 1 || run->type() != OBJ_DIM) return;
  // The head's own length is not trusted beyond the records handed over.
  const int n = std::min(RecordStep(*run), available);
  PrimitiveRecord* diml = nullptr;
  PrimitiveRecord* extl[2] = {nullptr, nullptr};
  bool arc = false;
  for (int i = 1; i < n; i += RecordStep(run[i])) {
    PrimitiveRecord* q = run + i;
    if (q->type() == OBJ2_DIML && diml == nullptr) diml = q;
    if (q->type() == OBJ2_DIMA) arc = true;
    if (q->type() == OBJ2_EXTL) {
      if (extl[0] == nullptr) extl[0] = q;
      else if (extl[1] == nullptr) extl[1] = q;
    }
  }
  if (!arc) return;
  if (diml != nullptr) {
    // One distance serves for x and y, so Y2 must lie as far behind Y1 as X2 lies behind X1.
    for (int o1 : {dim::kX1, dim::kY1}) {
      const int o2 = o1 + (dim::kX2 - dim::kX1);
      const double a = diml->Get<double>(o1);
      diml->Set<double>(o1, diml->Get<double>(o2));
      diml->Set<double>(o2, a);
    }
  }
  // Whole records change places, so the offset and the extension length go along with their
  // measured point.
  if (extl[0] != nullptr && extl[1] != nullptr) std::swap(*extl[0], *extl[1]);
}

// Turns the text position into alignment flags: the low four bits choose h and the next four
// choose v, which is weighted by 4. 0x13 gives h 1 and v 2, so 9; 0x23 gives 5; 0x31 gives 2.
int GetTextAlignFlags(int textpos) {
  const int n = textpos & 15, k = textpos & 0xF0;
  const int h = (n == 1 || n == 4) ? 2 : (n == 3 ? 1 : 0);
  const int v = k == 0x10 ? 2 : (k == 0x20 ? 1 : 0);
  return h + 4 * v;
}

// Places the text of a straight dimension. For a line from (0,0) to (10,0) with position 0x33 and
// gap 1 the base is the middle (5,0), the offset is (0,1) and the text lands on (5,1) at angle 0.
// Drawn from right to left the line is flipped, and the text lands on the same spot.
int CalcDimensionLineGeometry(int textpos, int dimflag, double x1, double y1, double x2,
                              double y2, double gap, double rotate, double* tx, double* ty,
                              double* angle) {
  const int n = textpos & 15, k = textpos & 0xF0;
  const double a = CalcAngleDeg(x2 - x1, y2 - y1);
  const bool flip = Flipped(a, rotate, dimflag);
  double ox, oy;
  Across(k, gap, a, flip, &ox, &oy, angle);
  double bx, by;
  if (n == 3) {
    bx = (x1 + x2) / 2, by = (y1 + y2) / 2;
  } else if (n == 1 || n == 2) {
    // Positions 1 and 2 belong to the end where reading begins, 4 and 5 to the other. On a flipped
    // line these ends change places.
    bx = flip ? x2 : x1, by = flip ? y2 : y1;
  } else if (n == 4 || n == 5) {
    bx = flip ? x1 : x2, by = flip ? y1 : y2;
  } else {
    // A position outside 1 to 5 leaves tx and ty as the caller set them, though the angle has
    // already been written.
    return 1;
  }
  *tx = bx + ox;
  *ty = by + oy;
  return 1;
}

int CalcAngularDimensionGeometry(int textpos, int dimflag, double cx, double cy, double r,
                                 double start, double end, double gap, double rotate, double* tx,
                                 double* ty, double* angle) {
  const int n = textpos & 15, k = textpos & 0xF0;
  double m = (start + end) / 2;
  // An arc whose start is not below its end passes zero, so the plain mean lies on the opposite
  // side. From 350 to 10 the mean is 180, and half a turn more gives 360, wrapped to 0. Equal
  // angles count as a full circle.
  if (start >= end) m += 180;
  m = Wrap360(m);
  // The reading direction is the tangent taken clockwise: at the top of the circle, 90 degrees, it
  // is 0, so the text runs to the right.
  double a = m - 90;
  // The flip is decided at the middle of the arc and kept for the end positions, so it does not
  // depend on where along the arc the text sits.
  const bool flip = Flipped(a, rotate, dimflag);
  // Read clockwise, the text begins at the end angle. From 45 to 135 the middle is 90 and there is
  // no flip, so positions 1 and 2 sit at 135 with direction 45. A flipped text begins at the start
  // angle.
  if (n == 1 || n == 2) a = Wrap360((flip ? start : end) - 90);
  if (n == 4 || n == 5) a = Wrap360((flip ? end : start) - 90);
  double ox, oy;
  Across(k, gap, a, flip, &ox, &oy, angle);
  double at;
  if (n == 3)
    at = m;
  else if (n == 1 || n == 2)
    at = flip ? start : end;
  else if (n == 4 || n == 5)
    at = flip ? end : start;
  else
    return 1;
  double bx, by;
  CalcPointOnCircle(cx, cy, r, at, &bx, &by);
  *tx = bx + ox;
  *ty = by + oy;
  return 1;
}

// Adds the mark for one end of a dimension. It is drawn round the origin with its tip towards
// positive x, then turned to (dx,dy) and moved to (x,y). The result is the number of records
// added, 0 when the code or shape asks for no mark, and -1 when the buffer cannot take them.
int MakeArrowRecords(const COrvaneDoc& doc, RecordBuffer* out, double x, double y, double dx,
                     double dy, double w, double l, int shape, int code) {
  if (code == 0 || shape < 1 || shape > 12) return 0;
  // Code 2 draws the same mark facing the other way.
  if (code == 2) dx = -dx, dy = -dy;
  std::vector<PrimitiveRecord> r(8);
  int n = 0;
  const double hw = w / 2;
  // One record is made per point, and each list of points repeats its first point at the end.
  // White sets both the fill colour number and the RGB value; otherwise the fill takes the colour
  // MakePolyline gave the outline.
  auto polyline = [&](std::vector<double> xs, std::vector<double> ys, bool white) {
    const int count = static_cast<int>(xs.size());
    r.resize(count);
    doc.MakePolyline(r.data(), count, xs.data(), ys.data(), 0, fields::polyline::kClosed, 0, 0, 0);
    Set(r.data(), fields::polyline::fillcolor, white ? 253 : r[0].color());
    Set(r.data(), fields::polyline::fillrgb, white ? 0xFFFFFFu : 0u);
    return count;
  };
  // The width w gives the size across for every shape, while the length l matters for shapes 4 to
  // 7 alone. Shapes 1 to 3 are circles, 4 to 7 arrowheads, 8 to 10 squares, 11 a slanting stroke
  // and 12 a pair of quarter arcs.
  switch (shape) {
    case 1:
    case 2:
    case 3:
      n = doc.MakeCircle(r.data(), 0, 0, hw, 0, 0);
      if (shape == 2) {
        Set(r.data(), fields::circle::fillcolor, 253);
        Set(r.data(), fields::circle::fillrgb, 0xFFFFFFu);
      } else if (shape == 3) {
        Set(r.data(), fields::circle::fillcolor, r[0].color());
      }
      break;
    case 4:
      doc.MakeLine(&r[0], 0, 0, -l, -hw, 0, 0);
      doc.MakeLine(&r[1], 0, 0, -l, hw, 0, 0);
      n = 2;
      break;
    case 5:
      doc.MakeLine(&r[0], 0, 0, -l, hw, 0, 0);
      doc.MakeLine(&r[1], -l, hw, -l, -hw, 0, 0);
      doc.MakeLine(&r[2], -l, -hw, 0, 0, 0, 0);
      n = 3;
      break;
    case 6:
    case 7:
      n = polyline({0, -l, -l, 0}, {0, hw, -hw, 0}, shape == 6);
      break;
    case 8:
      doc.MakeLine(&r[0], -hw, -hw, hw, -hw, 0, 0);
      doc.MakeLine(&r[1], hw, -hw, hw, hw, 0, 0);
      doc.MakeLine(&r[2], hw, hw, -hw, hw, 0, 0);
      doc.MakeLine(&r[3], -hw, hw, -hw, -hw, 0, 0);
      n = 4;
      break;
    case 9:
    case 10:
      n = polyline({-hw, hw, hw, -hw, -hw}, {-hw, -hw, hw, hw, -hw}, shape == 9);
      break;
    case 11:
      doc.MakeLine(&r[0], -hw, -hw, hw, hw, 0, 0);
      n = 1;
      break;
    case 12:
      // An arc fills two records, so the second one starts at r[2] and the count is 4. The
      // quarters meet at the origin, one coming from (hw,hw) and the other from (-hw,-hw).
      doc.MakeArc(&r[0], hw, 0, hw, 90, 180, 0, 0);
      doc.MakeArc(&r[2], -hw, 0, hw, 270, 360, 0, 0);
      n = 4;
      break;
  }
  const double degrees = CalcAngleDeg(dx, dy);
  const double radians = CalcAngleRad(dx, dy);
  // The step goes from head to head, so an arc is transformed once together with its continuation.
  // The turn is about the origin and has to come before the move.
  for (int i = 0; i < n; i += RecordStep(r[i])) {
    RotatePrimitive(&r[i], 0, 0, 0, degrees, std::cos(radians), std::sin(radians));
    MovePrimitive(&r[i], x, y, 0);
  }
  if (!out->Append(r.data(), n)) return -1;
  return n;
}

// Builds the run of a dimension in a local vector, head first, then its parts and its text, and
// appends it in one go. The result is the number of records added, or 0 when the run is too long
// or the buffer cannot take it.
int MakeDimension(const COrvaneDoc& doc, const DimensionValues& v, RecordBuffer* out) {
  const int first = out->count();
  int link = v.link;
  // A link number below 1 asks for a free one; a negative answer is raised to 0 before it is
  // stored as unsigned.
  if (link < 1) link = std::max(doc.GetFreeLinkNumber(1), 0);
  PrimitiveRecord head{};
  // The current attributes are fetched first, and the type, link and dimension fields are then set
  // over them.
  doc.GetCurrentAttributes(&head);
  head.set_type(OBJ_DIM);
  head.set_linkno(static_cast<std::uint16_t>(link));
  Set(&head, dim::dimid, v.dimid);
  Set(&head, dim::dimflag, v.dimflag);
  Set(&head, dim::dimflag2, v.dimflag2);
  Set(&head, dim::arrowstyle1, v.arrowstyle1);
  Set(&head, dim::arrowdir1, v.arrowdir1);
  Set(&head, dim::arrowstyle2, v.arrowstyle2);
  Set(&head, dim::arrowdir2, v.arrowdir2);
  Set(&head, dim::textpos, v.textpos);
  Set(&head, dim::textgap, v.textgap);
  Set(&head, dim::rotate, v.rotate);
  Set(&head, dim::oblique, v.oblique);
  std::vector<PrimitiveRecord> run{head};

  PrimitiveRecord diml = SubRecord(OBJ2_DIML);
  diml.Set<double>(dim::kX1, v.x1);
  diml.Set<double>(dim::kY1, v.y1);
  diml.Set<double>(dim::kX2, v.x2);
  diml.Set<double>(dim::kY2, v.y2);
  diml.Set<double>(dim::kExt1, v.ext1);
  diml.Set<double>(dim::kExt2, v.ext2);
  auto extl = [](double x, double y, double offset, double ext) {
    PrimitiveRecord r = SubRecord(OBJ2_EXTL);
    r.Set<double>(dim::kEX, x);
    r.Set<double>(dim::kEY, y);
    r.Set<double>(dim::kOffset, offset);
    r.Set<double>(dim::kExt, ext);
    return r;
  };
  PrimitiveRecord arrp = SubRecord(OBJ2_ARRP);
  arrp.Set<double>(dim::kW1, v.s1arr1);
  arrp.Set<double>(dim::kL1, v.s2arr1);
  arrp.Set<double>(dim::kW2, v.s1arr2);
  arrp.Set<double>(dim::kL2, v.s2arr2);
  // The radius comes from the first point; the second one adds just its angle. The three values
  // are used for dimids 3 and 6.
  const double r = std::hypot(v.x1 - v.cx, v.y1 - v.cy);
  const double s = CalcAngleDeg(v.x1 - v.cx, v.y1 - v.cy);
  const double e = CalcAngleDeg(v.x2 - v.cx, v.y2 - v.cy);
  // The order of the parts is fixed, because MakeDimensionPackage finds them by index. Dimids 1
  // and 2 have the line at 1, extension lines at 2 and 3, marks at 4 and the text at 5. Dimids 3
  // and 6 have the arc at 2, which moves the rest back by one. Dimids 4 and 5 have marks at 2 and
  // the text at 3. Other dimids have the text right behind the head.
  switch (v.dimid) {
    case 1:
    case 2:
      run.insert(run.end(), {diml, extl(v.ex1, v.ey1, v.offset1, v.extlen1),
                             extl(v.ex2, v.ey2, v.offset2, v.extlen2), arrp});
      break;
    case 3:
    case 6: {
      PrimitiveRecord dima = SubRecord(OBJ2_DIMA);
      dima.Set<double>(dim::kCX, v.cx);
      dima.Set<double>(dim::kCY, v.cy);
      dima.Set<double>(dim::kR, r);
      dima.Set<double>(dim::kS, s);
      dima.Set<double>(dim::kE, e);
      run.insert(run.end(), {diml, dima, extl(v.ex1, v.ey1, v.offset1, v.extlen1),
                             extl(v.ex2, v.ey2, v.offset2, v.extlen2), arrp});
      break;
    }
    case 4:
    case 5:
      run.insert(run.end(), {diml, arrp});
      break;
    default:
      break;
  }

  double tx = v.text_x, ty = v.text_y, angle = v.text_angle;
  int alignment = v.alignment;
  // With kKeepText the caller's position, angle and alignment are used as given. Otherwise they
  // are worked out from textpos, starting from the caller's values, which remain where the
  // geometry sets none.
  if (!(v.dimflag & dim::kKeepText)) {
    alignment = GetTextAlignFlags(v.textpos);
    if (v.dimid == 1 || v.dimid == 2 || v.dimid == 4 || v.dimid == 5)
      CalcDimensionLineGeometry(v.textpos, v.dimflag, v.x1, v.y1, v.x2, v.y2, v.textgap,
                                v.rotate, &tx, &ty, &angle);
    else if (v.dimid == 3 || v.dimid == 6)
      CalcAngularDimensionGeometry(v.textpos, v.dimflag, v.cx, v.cy, r, s, e, v.textgap,
                                   v.rotate, &tx, &ty, &angle);
  }

  TextStylesForDocument& styles = DocumentTextStyles();
  CurrentTextSetting& current = styles.CurrentSetting();
  // MakeNumericText is not passed the angle, the alignment or the style flag, so they go through
  // the shared current setting. The style is changed for this one call and put back right after
  // it.
  const TextStyle saved = current.style;
  current.angle = angle;
  current.alignment = alignment;
  // An empty string counts as no text even when has_text is set. The flag is written both ways,
  // since the shared style may hold either state.
  const bool given = v.has_text && !v.text.empty();
  if (given)
    current.style.bytes[sf::kNumericFlags] |= sf::kTextGiven;
  else
    current.style.bytes[sf::kNumericFlags] &= static_cast<std::uint8_t>(~sf::kTextGiven);
  const std::string shown = given ? v.text : std::string();
  // Room for the longest string the numeric text may show.
  std::vector<PrimitiveRecord> text(TextRecordCount(std::max<std::size_t>(shown.size(), 64)) + 64);
  int n = doc.MakeNumericText(text.data(), v.value, shown, tx, ty, 0);
  current.style = saved;
  // When no text could be made, the dimension is still added without it.
  if (n > 0) {
    text[0].set_linkno(static_cast<std::uint16_t>(link));
    Set(text.data(), tf::textflag, Get(text.data(), tf::textflag) & ~0x08);
    run.insert(run.end(), text.begin(), text.begin() + n);
  }
  // nrec is a 16-bit field, so a longer run could not be described by its head. Nothing has been
  // appended at this point.
  if (run.size() > 0xFFFF) return 0;
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  if (!out->Append(run.data(), static_cast<int>(run.size()))) return 0;
  return out->count() - first;
}

// Turns a dimension run into the primitives that draw it: a package head, the dimension line or
// arc, extension lines, marks and the text, closed by an end marker. An empty buffer is returned
// for a run that is not a dimension, that lacks a required part, or whose package cannot be built.
RecordBuffer MakeDimensionPackage(const COrvaneDoc& doc, const PrimitiveRecord* run,
                                  int available) {
  if (run == nullptr || available < 1 || run->type() != OBJ_DIM) return RecordBuffer();
  const PrimitiveRecord& head = *run;
  const int n = std::min<int>(head.nrec(), available);
  const int kind = Get(run, dim::dimid);
  const int flags = Get(run, dim::dimflag);
  int link = head.linkno();
  if (link == 0) link = std::max(doc.GetFreeLinkNumber(1), 0);

  Builder b(doc, head);
  PrimitiveRecord package{};
  package.set_type(OBJ_PACKAGE);
  package.set_nrec(1);
  package.bytes[16] = 3;
  b.Append(&package, 1);

  // For a kind outside 1 to 6 the text is looked for directly behind the head, and no line work is
  // made.
  int text_at = 1;
  bool straight = false, angular = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cx = 0, cy = 0, r = 0, s = 0, e = 0;
  if (kind >= 1 && kind <= 6) {
    // The dimension line part is required, and so is the arc part for kinds 3 and 6. Extension
    // lines and marks are optional and are left out when their place holds something else.
    const PrimitiveRecord* diml = At(run, n, 1, OBJ2_DIML);
    if (diml == nullptr) return RecordBuffer();
    x1 = diml->Get<double>(dim::kX1), y1 = diml->Get<double>(dim::kY1);
    x2 = diml->Get<double>(dim::kX2), y2 = diml->Get<double>(dim::kY2);
    const double ext1 = diml->Get<double>(dim::kExt1), ext2 = diml->Get<double>(dim::kExt2);
    if (kind == 3 || kind == 6) {
      const PrimitiveRecord* dima = At(run, n, 2, OBJ2_DIMA);
      if (dima == nullptr) return RecordBuffer();
      angular = true;
      cx = dima->Get<double>(dim::kCX), cy = dima->Get<double>(dim::kCY);
      // Radius and angles are worked out again from the end points and the centre, so a change to
      // the points takes effect even if the values stored in the arc part are older.
      r = std::hypot(x1 - cx, y1 - cy);
      s = CalcAngleDeg(x1 - cx, y1 - cy);
      e = CalcAngleDeg(x2 - cx, y2 - cy);
      if (!(flags & dim::kNoDimensionLine)) {
        b.Arc(cx, cy, r, s, e, link);
        if (r > 0) {
          // Turns a length along the arc into degrees. At radius 10 one unit is about 5.73
          // degrees, so an extension of 5 adds about 28.6 degrees. A zero radius would divide by
          // zero and is excluded above.
          const double per_length = 360 / (2 * kPi * r);
          if (ext1 > 0) b.Arc(cx, cy, r, Wrap360(s - ext1 * per_length), s);
          if (ext2 > 0) b.Arc(cx, cy, r, e, Wrap360(e + ext2 * per_length));
        }
      }
      if (const PrimitiveRecord* x = At(run, n, 3, OBJ2_EXTL))
        ExtensionLine(b, x, x1, y1, flags & dim::kPointOnly1);
      if (const PrimitiveRecord* x = At(run, n, 4, OBJ2_EXTL))
        ExtensionLine(b, x, x2, y2, flags & dim::kPointOnly2);
      if (const PrimitiveRecord* a = At(run, n, 5, OBJ2_ARRP)) {
        // The tangents point out of the arc at both ends: s - 90 is clockwise at the start, and e
        // + 90 is counter-clockwise at the end.
        ArcMark(b, cx, cy, r, s, e, x1, y1, s - 90, a->Get<double>(dim::kW1),
                a->Get<double>(dim::kL1), Get(run, dim::arrowstyle1), Get(run, dim::arrowdir1),
                true);
        ArcMark(b, cx, cy, r, s, e, x2, y2, e + 90, a->Get<double>(dim::kW2),
                a->Get<double>(dim::kL2), Get(run, dim::arrowstyle2), Get(run, dim::arrowdir2),
                false);
      }
      text_at = 6;
    } else {
      straight = true;
      const double dx = x2 - x1, dy = y2 - y1;
      const double l = std::sqrt(dx * dx + dy * dy);
      if (!(flags & dim::kNoDimensionLine)) {
        b.Line(x1, y1, x2, y2, link);
        // The extension goes outwards from its end: for a line from (0,0) to (10,0) an ext1 of 2
        // adds a line from (0,0) to (-2,0). A line of no length has no direction and gets none.
        if (l > 0 && ext1 > 0) b.Line(x1, y1, x1 - dx * ext1 / l, y1 - dy * ext1 / l);
        if (l > 0 && ext2 > 0) b.Line(x2, y2, x2 + dx * ext2 / l, y2 + dy * ext2 / l);
      }
      const bool extensions = kind == 1 || kind == 2;
      if (extensions) {
        if (const PrimitiveRecord* x = At(run, n, 2, OBJ2_EXTL))
          ExtensionLine(b, x, x1, y1, flags & dim::kPointOnly1);
        if (const PrimitiveRecord* x = At(run, n, 3, OBJ2_EXTL))
          ExtensionLine(b, x, x2, y2, flags & dim::kPointOnly2);
      }
      // Without extension lines the marks move up from place 4 to place 2. They need a direction,
      // so a line of no length has no marks.
      const PrimitiveRecord* a = At(run, n, extensions ? 4 : 2, OBJ2_ARRP);
      if (a != nullptr && l > 0) {
        const int style1 = Get(run, dim::arrowstyle1), style2 = Get(run, dim::arrowstyle2);
        if (style1 != 0)
          b.Arrow(x1, y1, -dx / l, -dy / l, a->Get<double>(dim::kW1), a->Get<double>(dim::kL1),
                  style1, Get(run, dim::arrowdir1));
        if (style2 != 0)
          b.Arrow(x2, y2, dx / l, dy / l, a->Get<double>(dim::kW2), a->Get<double>(dim::kL2),
                  style2, Get(run, dim::arrowdir2));
      }
      text_at = extensions ? 5 : 3;
    }
  }

  if (!(flags & dim::kNoText) && text_at < n && IsText(run[text_at])) {
    // A text with nrec 0 still counts as one record, and one that claims more than the run holds
    // is cut at its end.
    const int count = std::min<int>(std::max<int>(run[text_at].nrec(), 1), n - text_at);
    const int at = b.out().count();
    b.Append(run + text_at, count, false);
    if (b.ok()) {
      // The pointer is taken after the append, because growing the buffer may move its records.
      PrimitiveRecord* t = b.out().data() + at;
      t->set_attr(head.attr());
      t->set_ltype(head.ltype());
      t->set_material(head.material());
      t->set_group(head.group());
      t->set_linkno(static_cast<std::uint16_t>(link));
      // A text of fewer than three records is copied as it stands, without a new position.
      if (!(flags & dim::kKeepText) && count >= 3) {
        const int textpos = Get(run, dim::textpos);
        Set(t, tf::genten, static_cast<std::uint16_t>(GetTextAlignFlags(textpos)));
        // The stored values serve as defaults: a textpos that yields no base point leaves x and y
        // as they were.
        double tx = Get(t, tf::x), ty = Get(t, tf::y), angle = Get(t, tf::kaiten);
        const double gap = Get(run, dim::textgap), rotate = Get(run, dim::rotate);
        if (straight)
          CalcDimensionLineGeometry(textpos, flags, x1, y1, x2, y2, gap, rotate, &tx, &ty,
                                    &angle);
        if (angular)
          CalcAngularDimensionGeometry(textpos, flags, cx, cy, r, s, e, gap, rotate, &tx, &ty,
                                       &angle);
        if (straight || angular) {
          Set(t, tf::x, tx);
          Set(t, tf::y, ty);
          Set(t, tf::kaiten, angle);
        }
      }
    }
  }
  if (!b.ok() || b.out().count() > 0xFFFF) return RecordBuffer();
  RecordBuffer& out = b.out();
  // The head is given its length before the end marker is added, so the marker is not counted as
  // part of the package.
  out[0].set_nrec(static_cast<std::uint16_t>(out.count()));
  // Room is reserved first, since the result of AppendEndMarker is not tested.
  if (!out.Reserve(5)) return RecordBuffer();
  out.AppendEndMarker();
  // out is a reference to the builder's buffer, so without the move the return would call for a
  // copy.
  return std::move(out);
}

// Sets one attribute of a text head by number, narrowing the value to the width of its field: a
// colour of 256 becomes 0. The result is 0 for a null pointer or another type of record. An
// unknown number changes nothing and still gives 1.
int SetTextRecordAttribute(PrimitiveRecord* text, int number, int value) {
  if (text == nullptr || !IsText(*text)) return 0;
  switch (number) {
    case 0:
      text->set_attr(static_cast<std::uint16_t>(value));
      break;
    case 1:
      text->set_color(static_cast<std::uint8_t>(value));
      break;
    case 2:
      text->set_ltype(static_cast<std::uint8_t>(value));
      break;
    case 3:
      text->set_width(static_cast<std::uint8_t>(value));
      break;
    case 4:
      text->set_group(static_cast<std::uint16_t>(value));
      break;
    default:
      break;
  }
  return 1;
}

int SetTextRecordAttributeAt(COrvaneDoc& doc, int index, int number, int value) {
  // The index is checked against the used records before the record is fetched; whether it is a
  // text is left to the call below.
  if (index < 0 || index >= doc.used_count()) return 0;
  return SetTextRecordAttribute(doc.RecordAt(index), number, value);
}

// Applies the attribute to the text records inside a dimension run. The result is 0 when the run
// is not a dimension or holds no text.
int SetDimensionTextAttribute(PrimitiveRecord* run, int available, int number, int value) {
  if (run == nullptr || available < 1 || run->type() != OBJ_DIM) return 0;
  const int n = std::min<int>(run->nrec(), available);
  int result = 0;
  // The walk goes record by record and picks texts by type, so it does not depend on the place the
  // text has for each dimid.
  for (int i = 1; i < n; ++i)
    if (IsText(run[i])) result = SetTextRecordAttribute(run + i, number, value);
  return result;
}

}  // namespace document
