// The two ends of an OBJ_3DLINE record (an edge of a face) as points: of
// three doubles, or of any point type made from its three coordinates in
// braces.
#pragma once

#include <array>

#include "geometry/primitive_record.h"

namespace geometry {

template <class Point = std::array<double, 3>>
Point Line3DStart(const PrimitiveRecord* e) {
  namespace f = fields::line3d;
  return Point{Get(e, f::x1), Get(e, f::y1), Get(e, f::z1)};
}

template <class Point = std::array<double, 3>>
Point Line3DEnd(const PrimitiveRecord* e) {
  namespace f = fields::line3d;
  return Point{Get(e, f::x2), Get(e, f::y2), Get(e, f::z2)};
}

}  // namespace geometry
