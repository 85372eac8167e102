// The two ends of an OBJ_3DLINE record as points, for the 3D displays that
// walk the edges of faces.
#pragma once

#include <array>

#include "geometry/primitive_record.h"

namespace display3d {

inline std::array<double, 3> Line3DStart(const geometry::PrimitiveRecord* e) {
  namespace f = geometry::fields::line3d;
  return {geometry::Get(e, f::x1), geometry::Get(e, f::y1), geometry::Get(e, f::z1)};
}

inline std::array<double, 3> Line3DEnd(const geometry::PrimitiveRecord* e) {
  namespace f = geometry::fields::line3d;
  return {geometry::Get(e, f::x2), geometry::Get(e, f::y2), geometry::Get(e, f::z2)};
}

}  // namespace display3d
