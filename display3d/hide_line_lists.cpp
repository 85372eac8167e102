/*
 * Builds the two flat item lists for the hidden-line engine: the view's window as one closed
 * polygon in world coordinates, and the drawing's visible objects as headers followed by vertices.
 * Begin must come before Build, which walks the document, converts other objects to 3D form and
 * passes them to AddRecords; that uses AddPolygonItems and calls itself for packages. All of them
 * store through Append, whose refusal at the capacity limit travels up and fails the build.
 */
#include "display3d/hide_line_lists.h"

#include <algorithm>

#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"

namespace display3d {

namespace {

namespace fields = geometry::fields;
using geometry::PrimitiveRecord;

ItemAttributes AttributesOf(const PrimitiveRecord& r) {
  return {static_cast<std::uint8_t>(r.layer() & 0xFF), r.color(), r.ltype(), r.width(), r.group()};
}

}  // namespace

PerspectiveList MakeWindowList(const view::ViewTransform& t, int group) {
  PerspectiveList list;
  // Counts include the header itself: an object header and four vertices make 5, and the list
  // header makes 6.
  list.push_back(PerspectiveItem::ListHeader(6, 1));
  const ItemAttributes attributes{1, 1, 1, 1, static_cast<std::uint16_t>(group)};
  list.push_back(PerspectiveItem::ObjectHeader(kItemClosedPolygon, 5, attributes, 4));
  const double corners[4][2] = {{t.m_WinXMin, t.m_WinYMax},
                                {t.m_WinXMin, t.m_WinYMin},
                                {t.m_WinXMax, t.m_WinYMin},
                                {t.m_WinXMax, t.m_WinYMax}};
  for (const auto& c : corners) {
    double u = c[0], v = c[1], d = 0;
    if (t.m_nProjection == view::kPerspective) {
      // The plane at the projection's own depth: dividing brings the
      // corner back to the window.
      d = t.m_PerspA;
      // With m_PerspA 10 and m_Proj3DScaleA 2, a corner at 6 becomes 6 * 10 / 20 = 3. A zero
      // divisor leaves the coordinate unchanged.
      const double a = t.m_PerspA * t.m_Proj3DScaleA;
      u = a != 0 ? c[0] * d / a : c[0];
      v = t.m_PerspB != 0 ? c[1] * d / t.m_PerspB : c[1];
    }
    double x, y, z;
    if (t.m_nProjection == view::kPlan2D) {
      x = u;
      y = v;
      z = 0;
    } else {
      t.UnprojectFromView(u, v, d, &x, &y, &z);
    }
    if (t.DrafterRotates()) t.RotateToWorld(x, y, &x, &y);
    list.push_back(PerspectiveItem::Vertex(x, y, z, 1));
  }
  return list;
}

// The capacity is a figure the builder keeps, not the memory taken: at most 65536 items are
// reserved here and the vector grows as needed.
bool FaceListBuilder::Begin(int capacity) {
  items_.clear();
  objects_ = 0;
  failed_at_ = 0;
  if (capacity <= 0 || capacity > capacity_limit) return false;
  capacity_ = capacity;
  items_.reserve(std::min(capacity, 1 << 16));
  return true;
}

// The item is stored before the check, so false means that the limit is reached and the list is to
// be given up, not that the item is absent. Capacity grows as soon as fewer than kSpareItems
// places would remain.
bool FaceListBuilder::Append(const PerspectiveItem& item) {
  items_.push_back(item);
  if (capacity_ < used() + kSpareItems) {
    const int grown = used() + kGrowth;
    if (grown > capacity_limit) return false;
    capacity_ = grown;
  }
  return true;
}

// Answers 1 when added, 0 when there are too few records and -1 at the capacity limit. Each edge
// gives its start point; an open polyline also needs the end of its last edge. Three edges thus
// make 3 vertices when closed and 4 when open.
int FaceListBuilder::AddPolygonItems(const PrimitiveRecord* poly, int available,
                                     const ItemAttributes& attributes) {
  const int n = std::min<int>(poly->nrec(), available);
  if (n < 2) return 0;
  const bool closed = (geometry::Get(poly, fields::poly3d::polyflag) & 1) != 0;
  // Kept as an index, because Append may move the items in memory before the counts are filled in.
  const int header = used();
  if (!Append(PerspectiveItem::ObjectHeader(closed ? kItemClosedPolygon : kItemOpenPolyline, 0,
                                            attributes, 0)))
    return -1;
  int vertices = 0;
  const PrimitiveRecord* last = nullptr;
  for (int i = 1; i < n; ++i) {
    const PrimitiveRecord* e = poly + i;
    if (e->type() != geometry::OBJ_3DLINE) continue;
    if (!Append(PerspectiveItem::Vertex(geometry::Get(e, fields::line3d::x1),
                                        geometry::Get(e, fields::line3d::y1),
                                        geometry::Get(e, fields::line3d::z1))))
      return -1;
    ++vertices;
    last = e;
  }
  if (!closed && last != nullptr) {
    if (!Append(PerspectiveItem::Vertex(geometry::Get(last, fields::line3d::x2),
                                        geometry::Get(last, fields::line3d::y2),
                                        geometry::Get(last, fields::line3d::z2))))
      return -1;
    ++vertices;
  }
  items_[header].set_vertices(vertices);
  items_[header].set_count(vertices + 1);
  return 1;
}

// False means the capacity limit alone. A malformed object drops the rest of the buffer but still
// answers true, so the build goes on with the next object.
bool FaceListBuilder::AddRecords(const PrimitiveRecord* records, int count,
                                 const ItemAttributes* override_attributes) {
  for (int j = 0; j < count;) {
    const PrimitiveRecord* r = records + j;
    const int n = std::min(geometry::RecordStep(*r), count - j);
    const ItemAttributes attributes = override_attributes ? *override_attributes : AttributesOf(*r);
    switch (r->type()) {
      case geometry::OBJ_3DPOLY: {
        const int added = AddPolygonItems(r, n, attributes);
        if (added < 0) return false;
        if (added == 0) return true;  // the rest of the buffer is dropped
        ++objects_;
        break;
      }
      case geometry::OBJ_3DLINE: {
        if (!Append(PerspectiveItem::ObjectHeader(kItemOpenPolyline, 3, attributes, 2)) ||
            !Append(PerspectiveItem::Vertex(geometry::Get(r, fields::line3d::x1),
                                            geometry::Get(r, fields::line3d::y1),
                                            geometry::Get(r, fields::line3d::z1))) ||
            !Append(PerspectiveItem::Vertex(geometry::Get(r, fields::line3d::x2),
                                            geometry::Get(r, fields::line3d::y2),
                                            geometry::Get(r, fields::line3d::z2))))
          return false;
        ++objects_;
        break;
      }
      case geometry::OBJ_3DHOLE: {
        const int total = r->nrec();
        const int holes = geometry::Get(r, fields::hole3d::nHole);
        if (total <= 2 || holes == 0xFFFF || total > count - j) return true;
        // A first pass checks the members before anything is appended. There is one polygon more
        // than nHole, and the counts must add up to the header's: two holes with polygons of 5, 5
        // and 4 records need 1 + 5 + 5 + 4 = 15.
        int sum = 1, at = j + 1;
        for (int k = 0; k <= holes; ++k) {
          if (at >= count || records[at].type() != geometry::OBJ_3DPOLY || records[at].nrec() == 0) {
            sum = -1;
            break;
          }
          sum += records[at].nrec();
          at += records[at].nrec();
        }
        if (sum != total) return true;
        const std::size_t mark = items_.size();
        if (!Append(PerspectiveItem::ObjectHeader(kItemFaceWithHoles, total, attributes, holes)))
          return false;
        at = j + 1;
        for (int k = 0; k <= holes; ++k) {
          const int added = AddPolygonItems(records + at, total - (at - j), attributes);
          if (added < 0) return false;
          if (added == 0) {
            items_.resize(mark);  // the face is taken back whole
            return true;
          }
          at += records[at].nrec();
        }
        // One object, however many polygons it holds.
        ++objects_;
        break;
      }
      case geometry::OBJ_PACKAGE: {
        // The members carry the package's layer and group.
        const ItemAttributes package = AttributesOf(*r);
        // Attributes handed in win over the package's own, so in nested packages the outermost
        // decides.
        if (!AddRecords(r + 1, n - 1, override_attributes ? override_attributes : &package))
          return false;
        break;
      }
      default: break;
    }
    j += n;
  }
  return true;
}

bool FaceListBuilder::Build(const document::COrvaneDoc& doc) {
  // Stays -1 while the list header is added, then follows the index of the record being added, and
  // is 0 after success.
  failed_at_ = -1;
  if (!Append(PerspectiveItem::ListHeader(0, 0))) return false;
  const PrimitiveRecord* records = doc.records();
  const int used_count = doc.used_count();
  // The open package: its layer byte, group and the records still to come.
  bool in_package = false;
  ItemAttributes package;
  int package_left = 0;
  for (int i = 0; i < used_count;) {
    const PrimitiveRecord& r = records[i];
    if (r.type() == geometry::EMARK) break;
    int step = geometry::RecordStep(r);
    const int type = r.type();
    const bool member = in_package;
    if (type == 0 || type >= geometry::kFirstSystemType) {
      // Hidden or undone objects are stepped over whole. Members are not tested, since their
      // package's header has already passed.
      step = 1;
    } else if (!member && (doc.IsLayerHidden(r.layer()) || r.creundo() < 0 || r.delundo() > 0)) {
      // skipped, stepping by its count
    } else if (type == geometry::OBJ_PACKAGE) {
      // Stepping by one enters the package, so its members are visited by this same loop. A
      // package inside another opens nothing of its own.
      step = 1;
      if (!member) {
        in_package = true;
        package = AttributesOf(r);
        package_left = r.nrec();  // the header counts as its first record
      }
    } else {
      failed_at_ = i;
      const int available = std::min(step, used_count - i);
      ItemAttributes attributes = AttributesOf(r);
      if (member) {
        // Only layer and group come from the package; colour, line type and width stay the
        // member's own.
        attributes.layer = package.layer;
        attributes.group = package.group;
      }
      if (type == geometry::OBJ_3DPOLY || type == geometry::OBJ_3DLINE ||
          type == geometry::OBJ_3DHOLE) {
        if (!AddRecords(&r, available, &attributes)) return false;
      } else {
        geometry::RecordBuffer form = document::ConvertTo3D(&r, available, 0);
        // An object whose conversion yields no records is left out without failing the build.
        if (form.count() > 0) {
          PrimitiveRecord& first = *form.data();
          first.set_attr(member ? static_cast<std::uint16_t>((r.attr() & 0xFF00) | package.layer)
                                : r.attr());
          first.set_color(r.color());
          first.set_ltype(r.ltype());
          first.set_width(r.width());
          first.set_material(r.material());
          first.set_group(member ? package.group : r.group());
          // No override is passed: AddRecords reads the attributes just set on the first record,
          // and if that is a package its members take them too.
          if (!AddRecords(form.data(), form.count(), nullptr)) return false;
        }
      }
    }
    if (in_package) {
      // With a count of 4 the header leaves 3, and a member of three records brings it to 0 and
      // closes the package.
      package_left -= step;
      if (package_left <= 0) in_package = false;
    }
    i += step;
  }
  // Known only now. The count includes the list header, so a drawing with nothing to show gives 1
  // item and 0 objects.
  items_[0].set_count(used());
  items_[0].set_objects(objects_);
  failed_at_ = 0;
  return true;
}

}  // namespace display3d
