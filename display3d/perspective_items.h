// The 32-byte items the hidden-line engine reads and writes: the face list
// (the model as flat objects), the window list (the visible window as one
// closed polygon) and the result list (the visible edges). Every list starts
// with a header item (kind 0: total items, header included, and the number
// of objects); an object is a header item followed by its vertices; a face
// with holes is its header followed by its loops, the outer one first.
// Little-endian, no pointers, so a list can be kept, compared and replayed
// byte for byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "geometry/primitive_record.h"

namespace display3d {

enum PerspectiveKind : std::uint8_t {
  kItemListHeader = 0,
  kItemOpenPolyline = 1,
  kItemClosedPolygon = 2,
  kItemFaceWithHoles = 3,
  kItemVertex = 4,
  kItemSegment = 11,  // result only: a lone visible piece
};

// Layer, colour, line type, width and group an object carries.
struct ItemAttributes {
  std::uint8_t layer = 0, color = 0, ltype = 0, width = 0;
  std::uint16_t group = 0;
  bool operator==(const ItemAttributes&) const = default;
};

struct PerspectiveItem {
  std::uint8_t bytes[32];

  std::uint8_t kind() const { return bytes[0]; }
  // List header: total items; object header: items of the object (kind 3:
  // the source's record count); vertex: 0 (face list) or 1 (window list).
  std::int32_t count() const { return Load<std::int32_t>(4); }
  std::int32_t objects() const { return Load<std::int32_t>(8); }  // list header
  ItemAttributes attributes() const {
    return {bytes[8], bytes[9], bytes[10], bytes[11], Load<std::uint16_t>(14)};
  }
  // Vertices (kinds 1, 2) or holes (kind 3) of an object.
  std::int32_t vertices() const { return Load<std::int32_t>(24); }
  double x() const { return Load<double>(8); }
  double y() const { return Load<double>(16); }
  double z() const { return Load<double>(24); }

  static PerspectiveItem ListHeader(int total, int objects);
  static PerspectiveItem ObjectHeader(int kind, int count, const ItemAttributes& a,
                                      int vertices_or_holes);
  static PerspectiveItem Vertex(double x, double y, double z, int marker = 0);

  void set_count(std::int32_t v) { Store<std::int32_t>(4, v); }
  void set_objects(std::int32_t v) { Store<std::int32_t>(8, v); }
  void set_vertices(std::int32_t v) { Store<std::int32_t>(24, v); }

  bool operator==(const PerspectiveItem& o) const {
    return std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
  }

 private:
  template <typename T>
  T Load(int offset) const { return geometry::le::Load<T>(bytes + offset); }
  template <typename T>
  void Store(int offset, T v) { geometry::le::Store<T>(bytes + offset, v); }
};
static_assert(sizeof(PerspectiveItem) == 32);

using PerspectiveList = std::vector<PerspectiveItem>;

// The flags word of the parameters.
enum PerspectiveFlag : std::uint16_t {
  kFlagParallel = 0x0001,
  kFlagNoIntersections = 0x0004,
  kFlagBackFaces = 0x0008,
  kFlagAlways0010 = 0x0010,
  kFlagPerspective = 0x0020,
  kFlagAlways0200 = 0x0200,
  kFlagAlways0800 = 0x0800,
};

// The flags for a view: perspective or parallel, back faces considered,
// intersection lines wanted.
std::uint16_t PerspectiveFlags(bool perspective, bool back_faces, bool intersections);

}  // namespace display3d
