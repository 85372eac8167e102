// Records of faces for the 3D display tests: closed (or open) 3D polygons
// through given points, and a plain material.
#pragma once

#include <cstdint>
#include <vector>

#include "document/orvane_doc.h"
#include "document/render_records.h"

namespace display3d {

struct Pt {
  double x, y, z;
};

// The records of a 3D polygon through the points (the first repeated at
// the end), counter-clockwise seen from the side its normal points to;
// flag 1 closes it.
inline std::vector<geometry::PrimitiveRecord> Face(const document::COrvaneDoc& doc,
                                                   std::vector<Pt> pts, int flag = 1) {
  pts.push_back(pts.front());
  std::vector<double> xs, ys, zs;
  for (const Pt& p : pts) {
    xs.push_back(p.x);
    ys.push_back(p.y);
    zs.push_back(p.z);
  }
  std::vector<geometry::PrimitiveRecord> r(pts.size());
  doc.Make3DPolyline(r.data(), static_cast<int>(pts.size()), xs.data(), ys.data(), zs.data(),
                     static_cast<std::uint8_t>(flag));
  return r;
}

// A face with holes: the head, the outer contour, the holes.
inline std::vector<geometry::PrimitiveRecord> HoleFace(
    const std::vector<geometry::PrimitiveRecord>& outer,
    const std::vector<geometry::PrimitiveRecord>& inner) {
  std::vector<geometry::PrimitiveRecord> hole(1);
  hole[0].set_type(geometry::OBJ_3DHOLE);
  hole[0].set_nrec(static_cast<std::uint16_t>(1 + outer.size() + inner.size()));
  geometry::Set(&hole[0], geometry::fields::hole3d::nHole, 1);
  hole.insert(hole.end(), outer.begin(), outer.end());
  hole.insert(hole.end(), inner.begin(), inner.end());
  return hole;
}

// A material of one diffuse colour, half ambient, no highlight, opaque.
inline render::MaterialRecord Plain(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  render::MaterialRecord m;
  render::InitMaterial(&m);
  m.Diffuse = {0, r, g, b};
  m.Specular = {0, 0, 0, 0};
  m.Ambient = 0.5;
  m.Transparency = 0;
  return m;
}

}  // namespace display3d
