// The two ends of an OBJ_3DLINE record (an edge of a face) as the modelling
// commands' points, read and written.
#pragma once

#include "command/input_request.h"
#include "geometry/line3d_ends.h"
#include "geometry/primitive_record.h"

namespace commands::model3d::line3d {

inline command::Point3d Start(const geometry::PrimitiveRecord& r) {
  return geometry::Line3DStart<command::Point3d>(&r);
}

inline command::Point3d End(const geometry::PrimitiveRecord& r) {
  return geometry::Line3DEnd<command::Point3d>(&r);
}

inline void SetEnds(geometry::PrimitiveRecord* r, const command::Point3d& a, const command::Point3d& b) {
  namespace l3 = geometry::fields::line3d;
  geometry::Set(r, l3::x1, a.x);
  geometry::Set(r, l3::y1, a.y);
  geometry::Set(r, l3::z1, a.z);
  geometry::Set(r, l3::x2, b.x);
  geometry::Set(r, l3::y2, b.y);
  geometry::Set(r, l3::z2, b.z);
}

}  // namespace commands::model3d::line3d
