// The two ends of an OBJ_3DLINE record (an edge of a face) as points, read
// and written by the modelling commands.
#pragma once

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace commands::model3d::line3d {

inline command::Point3d Start(const geometry::PrimitiveRecord& r) {
  namespace l3 = geometry::fields::line3d;
  return {geometry::Get(&r, l3::x1), geometry::Get(&r, l3::y1), geometry::Get(&r, l3::z1)};
}

inline command::Point3d End(const geometry::PrimitiveRecord& r) {
  namespace l3 = geometry::fields::line3d;
  return {geometry::Get(&r, l3::x2), geometry::Get(&r, l3::y2), geometry::Get(&r, l3::z2)};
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
