// The scene's table by record: one entry for every record of the drawing a
// rendering reads, holding the record's point in its face's 2D frame and
// its share of the values of the face it belongs to. Where the build may
// spend the records of the rendering's own copy of the drawing, the table
// lies over them (see RenderEngine::BuildScene), one entry behind each
// 64-byte record, so an entry is kept to 48 bytes: the packed grid is laid
// in the same block after the table.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/engine/packed_room.h"
#include "render/engine/rt_values.h"

namespace render::engine {

struct SceneEntry {
  // The record's point in its face's frame, (u, 0, v), or the frame's own
  // values (see RenderEngine::projected).
  CRtVector projected;
  // Three of the values of the face whose head is this record or one of
  // the three before it (see FaceShares).
  CRtVector share;
};
static_assert(sizeof(SceneEntry) == 48, "an entry must stay well inside a record");

using SceneTable = std::vector<SceneEntry, InPlaceAllocator<SceneEntry>>;

// Where a converted face's values lie: in the shares of its first four
// entries (a converted face has four records at least), so that they take
// no room of their own. `face` points at the entry of the face's head.
struct FaceShares {
  // The plane's unit normal, as tracing uses it (turned toward the eye for
  // a back face that is drawn).
  static constexpr int kNormal = 0;
  // The plane's offset w (n·p + w = 0), the bounding sphere's radius and
  // the head's bits (RenderEngine::FaceHead).
  static constexpr int kOffsetRadiusHead = 1;
  // The frame's origin: the first point of the face's first edge.
  static constexpr int kOrigin = 2;
  // The bounding sphere's centre.
  static constexpr int kCentre = 3;

  static CRtPlane Plane(const SceneEntry* face) {
    const CRtVector& n = face[kNormal].share;
    return {n.x, n.y, n.z, face[kOffsetRadiusHead].share.x};
  }
  static void SetPlane(SceneEntry* face, const CRtPlane& plane) {
    face[kNormal].share.Set(plane.x, plane.y, plane.z);
    face[kOffsetRadiusHead].share.x = plane.w;
  }
  static CRtPlane Sphere(const SceneEntry* face) {
    const CRtVector& c = face[kCentre].share;
    return {c.x, c.y, c.z, face[kOffsetRadiusHead].share.y};
  }
  static void SetSphere(SceneEntry* face, const CRtPlane& sphere) {
    face[kCentre].share.Set(sphere.x, sphere.y, sphere.z);
    face[kOffsetRadiusHead].share.y = sphere.w;
  }
  static const CRtVector& Origin(const SceneEntry* face) { return face[kOrigin].share; }
  static void SetOrigin(SceneEntry* face, const CRtVector& origin) {
    face[kOrigin].share = origin;
  }
  // Kept as the bits of the double they lie in, never as its value: they
  // take more than a double's mantissa.
  static std::uint64_t HeadBits(const SceneEntry* face) {
    return std::bit_cast<std::uint64_t>(face[kOffsetRadiusHead].share.z);
  }
  static void SetHeadBits(SceneEntry* face, std::uint64_t bits) {
    face[kOffsetRadiusHead].share.z = std::bit_cast<double>(bits);
  }
};

// The `projected` part of every entry, read and written by record as a
// table of its own. It refers to the table, which its owner keeps in
// place for as long as the column.
class ProjectedColumn {
 public:
  explicit ProjectedColumn(SceneTable* table) : table_(table) {}
  ProjectedColumn(const ProjectedColumn&) = delete;
  ProjectedColumn& operator=(const ProjectedColumn&) = delete;
  CRtVector& operator[](std::size_t record) const { return (*table_)[record].projected; }
  std::size_t size() const { return table_->size(); }

 private:
  SceneTable* table_;
};

}  // namespace render::engine
