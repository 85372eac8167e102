/*
 * Reflects the records of one figure in place about a line in the xy plane. MirrorPrimitive checks
 * the type and limits the run of records, then Mirror picks the treatment by type; compound
 * figures pass their members on through ForEachMember, some of them back into Mirror. Points go
 * through MirrorPoint and angles through MirrorAngle, whose kind says how the angle is measured.
 * The result is 1 when the figure holds derived geometry that the caller has to regenerate, and 0
 * otherwise.
 */
#include "commands/edit/mirror_primitive.h"

#include <cmath>
#include <utility>

#include "document/dimensions.h"
#include "document/leaders.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"

namespace commands::edit {

using geometry::PrimitiveRecord;

namespace {

using geometry::kDegToRad;

// Offsets of the fields mirrored here, by record within the primitive.
constexpr int kX = 16, kY = 24, kX2 = 32, kY2 = 40;
constexpr int kArcStart = 24, kArcEnd = 32;        // record 1 of arcs
constexpr int kEllipseRotate = 16;                 // record 1 of ellipses
constexpr int kEllipseStart = 24, kEllipseEnd = 32;
constexpr int kLine3DX2 = 40, kLine3DY2 = 48;
constexpr int kTextAlign = 18;                     // record 1, u16
constexpr int kTextAngle = 16;                     // record 2
constexpr int kBlockXScale = 40, kBlockYScale = 48, kBlockRotate = 56;  // record 1
constexpr int kSymbolRotate = 32;                  // record 2
constexpr int kImageWidth = 16, kImageHeight = 24, kImageRotate = 32;  // record 2
constexpr int kRectItemWidth = 32, kRectItemHeight = 40;
constexpr int kDimArcStart = 40, kDimArcEnd = 48;
constexpr int kPackageRefNo = 20;
// An index of the record that holds both points, not a number of points; the same goes for the
// light.
constexpr int kCameraRecordPoints = 1;             // eye and target in record 1
constexpr int kLightRecordPoints = 1;

// Brings an angle into the range below 360, with a full turn stored as 0.
double Normalized(double angle) {
  geometry::NormalizeAngleDeg(&angle);
  return angle >= 360.0 ? 0.0 : angle;
}

// A view of n consecutive records that it does not own. In Get and Set, k counts records and
// offset counts bytes within that record. Neither checks k, so callers test Has first where a
// record may be absent. The const methods still write to the records.
struct Prim {
  PrimitiveRecord* r;
  int n;
  bool Has(int k) const { return k < n; }
  double Get(int k, int offset) const { return r[k].Get<double>(offset); }
  void Set(int k, int offset, double v) const { r[k].Set<double>(offset, v); }
};

void MirrorXY(const Prim& p, int k, int ox, int oy, const MirrorLine& line) {
  if (!p.Has(k)) return;
  // Both coordinates are read before either is written, since each mirrored one depends on both. A
  // record beyond the run is skipped.
  double x = p.Get(k, ox), y = p.Get(k, oy);
  MirrorPoint(line, &x, &y);
  p.Set(k, ox, x);
  p.Set(k, oy, y);
}

void MirrorAngleField(const Prim& p, int k, int offset, int kind, const MirrorLine& line) {
  if (p.Has(k)) p.Set(k, offset, MirrorAngle(kind, p.Get(k, offset), line.angle));
}

// Start and end angles mirrored by `kind`, then exchanged, so that the
// counter-clockwise sweep covers the mirrored figure.
void MirrorSweep(const Prim& p, int k, int start, int end, int kind, const MirrorLine& line) {
  if (!p.Has(k)) return;
  const double s = MirrorAngle(kind, p.Get(k, start), line.angle);
  const double e = MirrorAngle(kind, p.Get(k, end), line.angle);
  // An arc from 0 to 90 degrees about a vertical axis gives 180 and 90; exchanged, it runs from 90
  // to 180. Without the exchange it would sweep the remaining 270 degrees.
  p.Set(k, start, e);
  p.Set(k, end, s);
}

// A rectangle placed by its corner, width, height and a turn about the
// corner: its centre is mirrored, its angle mirrored by `kind`, and the
// corner found again from the new centre and angle.
void MirrorTurnedRect(double* cx, double* cy, double w, double h, double* angle, int kind,
                      const MirrorLine& line) {
  // Example with the corner at (1,0), width 4, height 2, angle 0, about the y axis and kind 2: the
  // centre (3,1) goes to (-3,1), the angle becomes 360 and so 0, and the corner is found at
  // (-5,0). Mirroring the corner itself would give (-1,0), which is the wrong corner for an
  // unturned rectangle.
  const double a = *angle * kDegToRad;
  double mx = *cx + (w / 2) * std::cos(a) - (h / 2) * std::sin(a);
  double my = *cy + (w / 2) * std::sin(a) + (h / 2) * std::cos(a);
  MirrorPoint(line, &mx, &my);
  *angle = MirrorAngle(kind, *angle, line.angle);
  const double b = *angle * kDegToRad;
  *cx = mx - (w / 2) * std::cos(b) + (h / 2) * std::sin(b);
  *cy = my - (w / 2) * std::sin(b) - (h / 2) * std::cos(b);
}

// The position in record 0 is always mirrored; the angle in record 2 and the alignment in record 1
// change just as the options ask. With all options off the text moves but keeps its angle and
// alignment.
void MirrorText(const Prim& p, const MirrorLine& line, const MirrorOptions& o) {
  if (o.text_angle) MirrorAngleField(p, 2, kTextAngle, 2, line);
  if (p.Has(1)) {
    const int code = p.r[1].Get<std::uint16_t>(kTextAlign);
    p.r[1].Set<std::uint16_t>(
        kTextAlign,
        static_cast<std::uint16_t>(FlipTextAlignment(code, o.text_left_right, o.text_top_bottom)));
  }
  MirrorXY(p, 0, kX, kY, line);
}

// The members of a compound (polyline, face, package), each by its step.
template <typename F>
void ForEachMember(const Prim& p, F&& f) {
  // Record 0 is the header, so members start at 1. A step is cut to the records left, which keeps
  // a member from reaching past the end of its compound.
  for (int i = 1; i < p.n;) {
    PrimitiveRecord* m = p.r + i;
    const int step = std::min(geometry::RecordStep(*m), p.n - i);
    f(Prim{m, step});
    i += step;
  }
}

void MirrorPolylineMember(const Prim& m, const MirrorLine& line) {
  switch (m.r->type()) {
    case geometry::OBJ_LINE:
      MirrorXY(m, 0, kX, kY, line);
      MirrorXY(m, 0, kX2, kY2, line);
      break;
    case geometry::OBJ_3DLINE:
      MirrorXY(m, 0, kX, kY, line);
      MirrorXY(m, 0, kLine3DX2, kLine3DY2, line);
      break;
    case geometry::OBJ_ARC:
      // Exchanging the angles also exchanges the arc's ends. A segment run from 0 to 90 becomes 90
      // to 180 about a vertical axis, and its first point now lies at 180, the end angle; toggling
      // the flag keeps it joined to its neighbours in order. A single arc has no such order and
      // needs no toggle.
      MirrorXY(m, 0, kX, kY, line);
      MirrorSweep(m, 1, kArcStart, kArcEnd, 0, line);
      // The segment now runs the other way round its circle.
      m.r->set_flag(m.r->flag() ^ geometry::kFlagReversed);
      break;
    default:
      MirrorXY(m, 0, kX, kY, line);
      break;
  }
}

int MirrorDimension(const Prim& p, const MirrorLine& line, const MirrorOptions& o) {
  // The position code is flipped before the members are visited, because the text placement below
  // reads it back from the header.
  const int textpos = Get(p.r, document::dim::textpos);
  Set(p.r, document::dim::textpos,
      FlipDimensionPosition(textpos, o.text_left_right, o.text_top_bottom));
  // Set as the members are passed. The text is placed from the mirrored dimension line or arc, so
  // this relies on those members coming before the text.
  PrimitiveRecord* diml = nullptr;
  PrimitiveRecord* dima = nullptr;
  ForEachMember(p, [&](const Prim& m) {
    switch (m.r->type()) {
      case geometry::OBJ2_DIML: {
        MirrorXY(m, 0, document::dim::kX1, document::dim::kY1, line);
        MirrorXY(m, 0, document::dim::kX2, document::dim::kY2, line);
        diml = m.r;
        break;
      }
      case geometry::OBJ2_DIMA:
        MirrorXY(m, 0, document::dim::kCX, document::dim::kCY, line);
        MirrorSweep(m, 0, kDimArcStart, kDimArcEnd, 0, line);
        dima = m.r;
        break;
      case geometry::OBJ2_EXTL:
        MirrorXY(m, 0, document::dim::kEX, document::dim::kEY, line);
        break;
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT: {
        const std::uint8_t flags = Get(p.r, document::dim::dimflag);
        // With this flag the text keeps a position of its own, so that position is mirrored.
        // Otherwise position and angle are calculated afresh from the dimension line or arc
        // already mirrored.
        if (flags & document::dim::kKeepText) {
          MirrorXY(m, 0, kX, kY, line);
          if (o.text_angle) MirrorAngleField(m, 2, kTextAngle, 2, line);
        } else if (diml != nullptr && m.Has(2)) {
          double tx = m.Get(0, kX), ty = m.Get(0, kY), angle = m.Get(2, kTextAngle);
          const double gap = Get(p.r, document::dim::textgap);
          const double rotate = Get(p.r, document::dim::rotate);
          const int pos = Get(p.r, document::dim::textpos);
          // An arc takes precedence over the plain line when both have been met.
          if (dima != nullptr) {
            document::CalcAngularDimensionGeometry(
                pos, flags, dima->Get<double>(document::dim::kCX),
                dima->Get<double>(document::dim::kCY), dima->Get<double>(document::dim::kR),
                dima->Get<double>(kDimArcStart), dima->Get<double>(kDimArcEnd), gap, rotate, &tx,
                &ty, &angle);
          } else {
            document::CalcDimensionLineGeometry(
                pos, flags, diml->Get<double>(document::dim::kX1),
                diml->Get<double>(document::dim::kY1), diml->Get<double>(document::dim::kX2),
                diml->Get<double>(document::dim::kY2), gap, rotate, &tx, &ty, &angle);
          }
          m.Set(0, kX, tx);
          m.Set(0, kY, ty);
          m.Set(2, kTextAngle, Normalized(angle));
        }
        if (m.Has(1)) {
          const int code = m.r[1].Get<std::uint16_t>(kTextAlign);
          m.r[1].Set<std::uint16_t>(kTextAlign,
                                    static_cast<std::uint16_t>(FlipTextAlignment(
                                        code, o.text_left_right, o.text_top_bottom)));
        }
        break;
      }
      default:
        break;
    }
  });
  // Comes after the loop because it works on the whole dimension, with its members already
  // mirrored.
  document::TurnOverArcDimension(p.r, p.n);
  return 1;
}

// Takes no text options: the angle of a leader's text is always mirrored and its alignment always
// flipped left to right, so that the text matches the mirrored leader line.
int MirrorLeader(const Prim& p, const MirrorLine& line) {
  ForEachMember(p, [&](const Prim& m) {
    switch (m.r->type()) {
      case geometry::OBJ2_LEADL:
        MirrorXY(m, 0, document::lead::kX1, document::lead::kY1, line);
        MirrorXY(m, 0, document::lead::kX2, document::lead::kY2, line);
        break;
      case geometry::OBJ2_RECT: {
        double x = m.Get(0, document::lead::kFrameX), y = m.Get(0, document::lead::kFrameY);
        double angle = m.Get(0, document::lead::kFrameRotate);
        MirrorTurnedRect(&x, &y, m.Get(0, document::lead::kFrameW),
                         m.Get(0, document::lead::kFrameH), &angle, 2, line);
        m.Set(0, document::lead::kFrameX, x);
        m.Set(0, document::lead::kFrameY, y);
        m.Set(0, document::lead::kFrameRotate, angle);
        break;
      }
      case geometry::OBJ2_ELLIPSE:
        // The ellipse frame is mirrored by its point directly; the rectangle above is placed by a
        // corner and needs the way through its centre.
        MirrorXY(m, 0, document::lead::kFrameX, document::lead::kFrameY, line);
        MirrorAngleField(m, 0, document::lead::kFrameRotate, 0, line);
        break;
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT:
        MirrorXY(m, 0, kX, kY, line);
        MirrorAngleField(m, 2, kTextAngle, 2, line);
        if (m.Has(1)) {
          // The centre column (1, 5, 9) stays where it is.
          const int code = m.r[1].Get<std::uint16_t>(kTextAlign);
          // The left column code 4 becomes 6, the right column in the same row, and 6 becomes 4.
          m.r[1].Set<std::uint16_t>(
              kTextAlign, static_cast<std::uint16_t>(FlipTextAlignment(code, true, false)));
        }
        break;
      default:
        break;
    }
  });
  return 1;
}

// Declared ahead because Mirror and MirrorMembers call each other for nested compounds.
int Mirror(const Prim& p, const MirrorLine& line, const MirrorOptions& o);

int MirrorMembers(const Prim& p, const MirrorLine& line, const MirrorOptions& o) {
  int rebuilt = 0;
  // The results are combined so that one member needing a rebuild is enough, while the remaining
  // members are still mirrored.
  ForEachMember(p, [&](const Prim& m) { rebuilt |= Mirror(m, line, o); });
  return rebuilt;
}

int Mirror(const Prim& p, const MirrorLine& line, const MirrorOptions& o) {
  switch (p.r->type()) {
    case geometry::OBJ_POINT:
    case geometry::OBJ_CIRCLE:
      MirrorXY(p, 0, kX, kY, line);
      return 0;
    case geometry::OBJ_LINE:
      MirrorXY(p, 0, kX, kY, line);
      MirrorXY(p, 0, kX2, kY2, line);
      return 0;
    case geometry::OBJ_3DLINE:
      MirrorXY(p, 0, kX, kY, line);
      MirrorXY(p, 0, kLine3DX2, kLine3DY2, line);
      return 0;
    case geometry::OBJ_ARC:
      MirrorXY(p, 0, kX, kY, line);
      MirrorSweep(p, 1, kArcStart, kArcEnd, 0, line);
      return 0;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      MirrorText(p, line, o);
      return 0;
    case geometry::OBJ_BLOCK: {
      if (!p.Has(1)) return 0;
      MirrorXY(p, 1, kX, kY, line);
      // Mirroring a turned block equals turning it by twice the axis angle less its own angle,
      // with the y scale negated. A block at 30 degrees about an axis at 90 comes to 150.
      double rotate = MirrorAngle(0, p.Get(1, kBlockRotate), line.angle);
      // Negating the x scale and adding half a turn gives the same outline as negating the y
      // scale: 150 with y negated equals 330 with x negated. The two differ in the signs and angle
      // stored.
      if (o.block_upside) {
        p.Set(1, kBlockXScale, -p.Get(1, kBlockXScale));
        rotate += 180.0;
      } else {
        p.Set(1, kBlockYScale, -p.Get(1, kBlockYScale));
      }
      p.Set(1, kBlockRotate, Normalized(rotate));
      return 1;
    }
    case geometry::OBJ_ELLIPSE:
      MirrorXY(p, 0, kX, kY, line);
      MirrorAngleField(p, 1, kEllipseRotate, 0, line);
      return 0;
    case geometry::OBJ_EARC:
      MirrorXY(p, 0, kX, kY, line);
      MirrorAngleField(p, 1, kEllipseRotate, 0, line);
      // These angles count from the ellipse's own axis, which the line above has already mirrored,
      // so they are merely negated and exchanged. A sweep from 10 to 50 becomes 310 to 350.
      MirrorSweep(p, 1, kEllipseStart, kEllipseEnd, 1, line);
      return 0;
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY:
      ForEachMember(p, [&](const Prim& m) {
        // Members take the group of their header, so the whole polyline carries one number after a
        // group change.
        m.r->set_group(p.r->group());
        MirrorPolylineMember(m, line);
      });
      return 0;
    case geometry::OBJ_3DHOLE:
      return MirrorMembers(p, line, o);
    case geometry::OBJ_PACKAGE:
      // A generated package is built again from its owner.
      if (p.r->Get<std::uint16_t>(kPackageRefNo) != 0) return 0;
      return MirrorMembers(p, line, o);
    case geometry::OBJ_SYMBOL:
      if (!p.Has(1)) return 0;
      MirrorXY(p, 1, kX, kY, line);
      // Same rule as a block without the upside option: the y scale changes sign and the angle in
      // record 2 is mirrored. That angle is skipped if the run has no third record.
      p.Set(1, kBlockYScale, -p.Get(1, kBlockYScale));
      MirrorAngleField(p, 2, kSymbolRotate, 0, line);
      return 0;
    case geometry::OBJ_IMAGE: {
      if (!p.Has(2)) return 0;
      // The frame moves to its mirrored place and angle while width and height keep their values,
      // so the picture itself is not turned into its mirror image.
      double x = p.Get(1, kX), y = p.Get(1, kY), angle = p.Get(2, kImageRotate);
      MirrorTurnedRect(&x, &y, p.Get(2, kImageWidth), p.Get(2, kImageHeight), &angle, 2, line);
      p.Set(1, kX, x);
      p.Set(1, kY, y);
      p.Set(2, kImageRotate, angle);
      return 0;
    }
    case geometry::OBJ_DIM:
      return MirrorDimension(p, line, o);
    case geometry::OBJ_LEADER:
      return MirrorLeader(p, line);
    case geometry::OBJ_RECTITEM: {
      // The rectangle keeps its size; its centre is mirrored.
      const double w = p.Get(0, kRectItemWidth), h = p.Get(0, kRectItemHeight);
      // The stored point is the upper left corner, hence plus half the width and minus half the
      // height. At (1,5) with size 4 by 2 the centre is (3,4); about the y axis it goes to (-3,4)
      // and the corner to (-5,5).
      double cx = p.Get(0, kX) + w / 2, cy = p.Get(0, kY) - h / 2;
      MirrorPoint(line, &cx, &cy);
      p.Set(0, kX, cx - w / 2);
      p.Set(0, kY, cy + h / 2);
      return 0;
    }
    case geometry::OBJ_CAMERA:
      MirrorXY(p, kCameraRecordPoints, 16, 24, line);
      MirrorXY(p, kCameraRecordPoints, 40, 48, line);
      return 0;
    case geometry::OBJ_LIGHT:
      MirrorXY(p, kLightRecordPoints, 16, 24, line);
      MirrorXY(p, kLightRecordPoints, 40, 48, line);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

MirrorLine MakeMirrorLine(double x1, double y1, double x2, double y2) {
  // An axis has no direction, so its angle is kept below 180: a line drawn downwards at 270 counts
  // as 90. Mirrored angles do not change by this, since doubling turns the 180 into a full turn.
  MirrorLine line{x1, y1, x2, y2, geometry::CalcAngleDeg(x2 - x1, y2 - y1)};
  while (line.angle >= 180.0) line.angle -= 180.0;
  return line;
}

// Kind 0 mirrors a direction, kind 1 an angle measured from an axis that is itself mirrored, and
// kind 2 a direction with half a turn added, as used for text, images and framed rectangles. For
// an angle of 30 and an axis at 90 they give 150, 330 and 330.
double MirrorAngle(int kind, double x, double line_angle) {
  double result = 0;
  switch (kind) {
    case 1:
      result = -x;
      break;
    case 2:
      result = 2 * line_angle - x + 180.0;
      break;
    default:
      result = 2 * line_angle - x;
      break;
  }
  return Normalized(result);
}

void MirrorPoint(const MirrorLine& line, double* x, double* y) {
  double fx = 0, fy = 0;
  // The foot of the perpendicular lies halfway between a point and its image: (5,1) about the line
  // x = 3 has its foot at (3,1) and goes to (1,1). If no foot can be found the point stays as it
  // is.
  if (!geometry::CalcPerpendicularFoot(*x, *y, line.x1, line.y1, line.x2, line.y2, &fx, &fy))
    return;
  *x = 2 * fx - *x;
  *y = 2 * fy - *y;
}

int FlipTextAlignment(int code, bool left_right, bool top_bottom) {
  // The code is the column plus four times the row. Columns 0 and 2 change places, as do rows 0
  // and 2; the middle ones and the value 3 stay. Code 2 flipped left to right gives 0, and code 9
  // flipped top to bottom gives 1.
  int column = code % 4, row = code / 4;
  if (left_right && column != 1 && column <= 2) column = 2 - column;
  if (top_bottom && row != 1 && row <= 2) row = 2 - row;
  return column + 4 * row;
}

int FlipDimensionPosition(int code, bool left_right, bool top_bottom) {
  // The low four bits hold the place along the line, where 1 changes with 5 and 2 with 4; the next
  // four bits hold the side, where 1 changes with 3. With both flips 0x31 becomes 0x15. Other
  // values, and the bits above these eight, are kept.
  int low = code & 0x0F, high = (code >> 4) & 0x0F;
  if (left_right) {
    if (low == 1 || low == 5) low = 6 - low;
    else if (low == 2 || low == 4) low = 6 - low;
  }
  if (top_bottom && (high == 1 || high == 3)) high = 4 - high;
  return (code & ~0xFF) | (high << 4) | low;
}

// Used to filter the selection and to guard MirrorPrimitive. The list must stay in step with the
// cases of Mirror: a type added here alone would be accepted and then left unchanged.
bool IsMirrorable(int type) {
  switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 10:
    case 18: case 19: case 20: case 22: case 23: case 25: case 26: case 27:
    case 32: case 48: case 49: case 50:
      return true;
    default:
      return false;
  }
}

int MirrorPrimitive(PrimitiveRecord* record, int available, const MirrorLine& line,
                    const MirrorOptions& options) {
  // Null, an empty run and an unsupported type all give 0, the same result as a figure mirrored
  // without need of a rebuild, so 0 does not tell whether something was changed.
  if (record == nullptr || available <= 0 || !IsMirrorable(record->type())) return 0;
  // The figure's own length is limited to the records the caller offers, so a shortened run is not
  // read or written past its end.
  const int n = std::min(geometry::RecordStep(*record), available);
  return Mirror(Prim{record, n}, line, options);
}

}  // namespace commands::edit
