/*
 * Turns one block reference into loose line records that outline the block's stored extents.
 * BlockFrameEdges reads the name and placement out of the reference's records, fetches the
 * definition's box from the document, and builds each edge in the block's own coordinates. Each
 * edge then goes through the document's record transforms, so the frame follows the placement
 * rules used for block contents. Every check that fails returns the still empty vector, so a
 * caller gets a whole frame or nothing.
 */
#include "document/block_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "geometry/matrix.h"

namespace document {

namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// A zeroed edge record with the reference's attribute word, colour, line
// type, width and group.
PrimitiveRecord EdgeRecord(const PrimitiveRecord* ref, std::uint8_t type) {
  PrimitiveRecord e{};
  e.set_type(type);
  e.set_nrec(1);
  // Only these bytes come from the reference; the rest of the edge stays zero, so the block name
  // at byte 32 is not carried along.
  for (int b : {2, 3, 4, 5, 6, 10, 11}) e.bytes[b] = ref->bytes[b];
  return e;
}

// The twelve edges of a box: the bottom face, the top face, then the four
// upright edges from the bottom.
void BoxEdges(const double box[6], double edges[12][6]) {
  // The corners run round the rectangle, and j wraps to the first one: for i = 3 the edge goes
  // from (box[0], box[4]) back to (box[0], box[1]).
  const double x[4] = {box[0], box[3], box[3], box[0]};
  const double y[4] = {box[1], box[1], box[4], box[4]};
  int k = 0;
  for (double z : {box[2], box[5]})
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      const double e[6] = {x[i], y[i], z, x[j], y[j], z};
      std::copy(e, e + 6, edges[k++]);
    }
  for (int i = 0; i < 4; ++i) {
    const double e[6] = {x[i], y[i], box[2], x[i], y[i], box[5]};
    std::copy(e, e + 6, edges[k++]);
  }
}

}  // namespace

std::vector<PrimitiveRecord> BlockFrameEdges(const COrvaneDoc& doc, const PrimitiveRecord* r,
                                             int available) {
  std::vector<PrimitiveRecord> edges;
  if (r == nullptr || available < 2) return edges;
  const bool box3d = r->nrec() == 3;
  if (box3d && available < 3) return edges;
  // One byte longer than the stored field, so a name that fills all 32 bytes still ends in a zero.
  char name[33] = {};
  std::memcpy(name, r->bytes + 32, 32);
  const BlockDefinition* def = doc.FindBlock(name);
  if (def == nullptr) return edges;
  double box[6];
  GetBlockExtents(*def, box);
  // A minimum above its maximum in x or y gives no rectangle to draw.
  if (!Finite({box[0], box[1], box[2], box[3], box[4], box[5]}) || box[0] > box[3] ||
      box[1] > box[4])
    return edges;
  const double x = r[1].Get<double>(16), y = r[1].Get<double>(24), z = r[1].Get<double>(32);
  const double xscale = r[1].Get<double>(40), yscale = r[1].Get<double>(48);
  const double rotate = r[1].Get<double>(56);
  if (!Finite({x, y, z, xscale, yscale, rotate})) return edges;
  if (box3d) {
    const double xrotate = r[2].Get<double>(16), yrotate = r[2].Get<double>(24);
    const double zscale = r[2].Get<double>(32);
    if (!Finite({xrotate, yrotate, zscale})) return edges;
    geometry::Matrix4x4 m;
    // The matrix builders multiply onto what m already holds, so it has to start as identity.
    geometry::SetIdentity4x4(&m);
    COrvaneDoc::BuildPlacementMatrix(&m, x, y, z, xscale, yscale, rotate, xrotate, yrotate,
                                     zscale);
    double e[12][6];
    BoxEdges(box, e);
    for (const auto& p : e) {
      PrimitiveRecord line = EdgeRecord(r, geometry::OBJ_3DLINE);
      Set(&line, f::line3d::x1, p[0]); Set(&line, f::line3d::y1, p[1]);
      Set(&line, f::line3d::z1, p[2]); Set(&line, f::line3d::x2, p[3]);
      Set(&line, f::line3d::y2, p[4]); Set(&line, f::line3d::z2, p[5]);
      doc.TransformRecord(&line, m, xscale, yscale, rotate, xrotate, yrotate, zscale);
      edges.push_back(line);
    }
  } else {
    geometry::Matrix3x3 m;
    geometry::SetIdentity3x3(&m);
    COrvaneDoc::TransformRecordMatrix3x3(&m, x, y, z, xscale, yscale, rotate);
    // The fifth corner repeats the first, so edge i can read i + 1 without wrapping.
    const double xs[5] = {box[0], box[3], box[3], box[0], box[0]};
    const double ys[5] = {box[1], box[1], box[4], box[4], box[1]};
    for (int i = 0; i < 4; ++i) {
      PrimitiveRecord line = EdgeRecord(r, geometry::OBJ_LINE);
      Set(&line, f::line::x1, xs[i]); Set(&line, f::line::y1, ys[i]);
      Set(&line, f::line::x2, xs[i + 1]); Set(&line, f::line::y2, ys[i + 1]);
      doc.TransformRecord2D(&line, m, xscale, yscale, rotate);
      edges.push_back(line);
    }
  }
  return edges;
}

}  // namespace document
