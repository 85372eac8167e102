/*
 * Scales one primitive's records in place about a base point. ScalePrimitive3D turns away unusable
 * input, cuts the record count to what can be read and hands over to Scaler, whose One picks the
 * fields to change by primitive type. Compound types go through Members, which calls One again for
 * each member, so nested compounds are followed too. Nothing is reported back to the caller.
 */
#include "commands/model3d/scale3d_primitive.h"

#include <algorithm>
#include <cmath>

#include "geometry/record_walk.h"

namespace commands::model3d {

using geometry::PrimitiveRecord;

namespace {

namespace f = geometry::fields;

// Fields of the references that have no named table: the insertion point,
// the scales and a symbol's Z scale (second record), a block's Z scale
// (third record).
constexpr f::f64 kRefX{1, 16}, kRefY{1, 24}, kRefZ{1, 32}, kRefXScale{1, 40}, kRefYScale{1, 48},
    kSymbolZScale{1, 56}, kBlockZScale{2, 32};

struct Scaler {
  command::Point3d b;
  double sx, sy, sz;

  // The base is the fixed point: with b.x 10 and sx 2, an x of 13 becomes 16 and an x of 10 stays.
  void X(PrimitiveRecord* r, f::f64 field) const { Set(r, field, b.x + sx * (Get(r, field) - b.x)); }
  void Y(PrimitiveRecord* r, f::f64 field) const { Set(r, field, b.y + sy * (Get(r, field) - b.y)); }
  void Z(PrimitiveRecord* r, f::f64 field) const { Set(r, field, b.z + sz * (Get(r, field) - b.z)); }
  // A size has no position, so the base does not enter; a size of 5 with factor -2 becomes 10.
  static void Size(PrimitiveRecord* r, f::f64 field, double factor) {
    Set(r, field, std::fabs(Get(r, field) * factor));
  }
  // An elevation about the base and a height by the Z factor; a height
  // turned negative keeps the same body standing on its lower end.
  void Extent(PrimitiveRecord* r, f::f64 h, f::f64 t) const {
    // The elevation is scaled first, because a negative height is then added to the new value.
    // With base 0 and sz -1, a body at 2 with height 3 gets elevation -2, then -5, and height 3,
    // so it spans -5 to -2.
    Z(r, h);
    const double height = Get(r, t) * sz;
    if (height < 0) {
      Set(r, h, Get(r, h) + height);
      Set(r, t, -height);
    } else {
      Set(r, t, height);
    }
  }

  void Members(PrimitiveRecord* head, int count) const {
    // Record 0 is the compound's head, so the walk starts at 1. The step is cut to the records
    // left, which keeps a member from reaching past its compound.
    for (int i = 1; i < count;) {
      PrimitiveRecord* m = head + i;
      const int step = std::min(geometry::RecordStep(*m), count - i);
      One(m, step);
      i += step;
    }
  }

  void One(PrimitiveRecord* r, int count) const {
    switch (r->type()) {
      case geometry::OBJ_POINT:
        X(r, f::point::x);
        Y(r, f::point::y);
        Z(r, f::point::h);
        return;
      case geometry::OBJ_LINE:
        X(r, f::line::x1);
        Y(r, f::line::y1);
        X(r, f::line::x2);
        Y(r, f::line::y2);
        Extent(r, f::line::h, f::line::t);
        return;
      case geometry::OBJ_CIRCLE:
      case geometry::OBJ_ARC:
        if (count < 2) return;
        X(r, f::circle::x);
        Y(r, f::circle::y);
        // One radius cannot take two factors: with sx 2 and sy 3 the circle stays round at twice
        // the radius, while its centre moves by both.
        Size(r, f::circle::r, sx);
        Extent(r, f::circle::h, f::circle::t);
        return;
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT:
        if (count < 2) return;
        X(r, f::text::x);
        Y(r, f::text::y);
        Size(r, f::text::takasa, sx);
        Size(r, f::text::haba, sx);
        Size(r, f::text::kankaku, sx);
        Size(r, f::text::pitch, sx);
        if (Get(r, f::text::rectflag) != 0) {
          Size(r, f::text::x1, sx);
          Size(r, f::text::y1, sy);
        }
        return;
      case geometry::OBJ_BLOCK:
        if (count < 2) return;
        X(r, kRefX);
        Y(r, kRefY);
        Z(r, kRefZ);
        // Reference scales keep their sign, unlike sizes: a scale of 2 with factor -1 becomes -2.
        Set(r, kRefXScale, Get(r, kRefXScale) * sx);
        Set(r, kRefYScale, Get(r, kRefYScale) * sy);
        // The Z scale sits in the third record, so it is touched only when the head counts three
        // records and all of them can be read.
        if (r->nrec() == 3 && count >= 3) Set(r, kBlockZScale, Get(r, kBlockZScale) * sz);
        return;
      case geometry::OBJ_SYMBOL:
        if (count < 2) return;
        X(r, kRefX);
        Y(r, kRefY);
        Z(r, kRefZ);
        Set(r, kRefXScale, Get(r, kRefXScale) * sx);
        Set(r, kRefYScale, Get(r, kRefYScale) * sy);
        Set(r, kSymbolZScale, Get(r, kSymbolZScale) * sz);
        return;
      case geometry::OBJ_POLYLINE:
        Extent(r, f::polyline::h, f::polyline::t);
        Members(r, count);
        return;
      case geometry::OBJ_3DPOLY:
      case geometry::OBJ_3DHOLE:
      case geometry::OBJ_PACKAGE:
        Members(r, count);
        return;
      case geometry::OBJ_3DLINE:
        X(r, f::line3d::x1);
        Y(r, f::line3d::y1);
        Z(r, f::line3d::z1);
        X(r, f::line3d::x2);
        Y(r, f::line3d::y2);
        Z(r, f::line3d::z2);
        return;
      case geometry::OBJ_RECTITEM:
        X(r, f::rectitem::x1);
        Y(r, f::rectitem::y1);
        // x2 and y2 are handled as a width and a height, not as a second corner, so they are not
        // taken about the base.
        Size(r, f::rectitem::x2, sx);
        Size(r, f::rectitem::y2, sy);
        return;
      case geometry::OBJ_CAMERA:
      case geometry::OBJ_LIGHT:
        if (count < 2) return;
        // Lights go through the camera's field table. Both points are scaled, so the line between
        // them follows.
        X(r, f::camera::ex);
        Y(r, f::camera::ey);
        Z(r, f::camera::ez);
        X(r, f::camera::tx);
        Y(r, f::camera::ty);
        Z(r, f::camera::tz);
        return;
      default:
        return;
    }
  }
};

}  // namespace

void ScalePrimitive3D(PrimitiveRecord* record, int available, command::Point3d base, double sx,
                      double sy, double sz) {
  if (record == nullptr || available < 1) return;
  // Factors that are not finite would write infinite coordinates.
  if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sz)) return;
  const int count = std::min(geometry::RecordStep(*record), available);
  Scaler{base, sx, sy, sz}.One(record, count);
}

}  // namespace commands::model3d
