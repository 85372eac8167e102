/*
 * Fills the 32-byte items at fixed byte offsets and combines the flags word. Each maker starts
 * from a zeroed item, because items are compared byte for byte and the bytes no field covers must
 * match too.
 */
#include "display3d/perspective_items.h"

namespace display3d {

PerspectiveItem PerspectiveItem::ListHeader(int total, int objects) {
  PerspectiveItem item{};
  item.bytes[0] = kItemListHeader;
  item.set_count(total);
  item.set_objects(objects);
  return item;
}

PerspectiveItem PerspectiveItem::ObjectHeader(int kind, int count, const ItemAttributes& a,
                                              int vertices_or_holes) {
  PerspectiveItem item{};
  item.bytes[0] = static_cast<std::uint8_t>(kind);
  item.set_count(count);
  item.bytes[8] = a.layer;
  item.bytes[9] = a.color;
  item.bytes[10] = a.ltype;
  item.bytes[11] = a.width;
  item.Store<std::uint16_t>(14, a.group);
  item.set_vertices(vertices_or_holes);
  return item;
}

PerspectiveItem PerspectiveItem::Vertex(double x, double y, double z, int marker) {
  PerspectiveItem item{};
  item.bytes[0] = kItemVertex;
  // The marker sits where headers keep their item count, and x overlays their attributes, so test
  // kind() before reading.
  item.set_count(marker);
  item.Store<double>(8, x);
  item.Store<double>(16, y);
  item.Store<double>(24, z);
  return item;
}

std::uint16_t PerspectiveFlags(bool perspective, bool back_faces, bool intersections) {
  // Perspective with back faces and without intersections gives 0x0A10 + 0x0020 + 0x0008 + 0x0004
  // = 0x0A3C.
  std::uint16_t flags = kFlagAlways0800 | kFlagAlways0200 | kFlagAlways0010;
  flags |= perspective ? kFlagPerspective : kFlagParallel;
  if (back_faces) flags |= kFlagBackFaces;
  if (!intersections) flags |= kFlagNoIntersections;
  return flags;
}

}  // namespace display3d
