/*
 * Turns drawing records into the building faces, plane polygons and measurement points of a shadow
 * calculation. One pass over the records picks the primitives to use, converts those that are not
 * yet 3D faces, and hands the polygons to a collector that sorts them by layer; points are taken
 * on a branch of their own. The document version runs this pass while references are expanded, and
 * when points are wanted, runs it again afterwards for them alone. Each pass builds its result
 * locally and hands it over only on success.
 */
#include "analysis/sunshadow/shadow_shapes.h"

#include <algorithm>

#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace analysis::sunshadow {
namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

// The start points of the 3D lines of a 3D polygon's records 1 .. n - 1.
Ring3 LoopOf(const PrimitiveRecord* head, int available) {
  // Takes start points only, as each line starts where the one before ends and the ring closes
  // implicitly: a head with nrec 5 and four 3D lines gives four points. The count is held to the
  // records available.
  Ring3 ring;
  const int n = std::min<int>(head->nrec(), available);
  for (int k = 1; k < n; ++k) {
    const PrimitiveRecord* r = head + k;
    if (r->type() != geometry::OBJ_3DLINE) continue;
    ring.push_back({geometry::Get(r, f::line3d::x1), geometry::Get(r, f::line3d::y1),
                    geometry::Get(r, f::line3d::z1)});
  }
  return ring;
}

// The layer is passed in rather than read from the head, because primitives inside a package count
// as being on the package's layer.
BuildingPolygon Attributed(const PrimitiveRecord& head, int layer) {
  BuildingPolygon p;
  p.layer = static_cast<std::uint8_t>(layer);
  p.colour = head.color();
  p.line_type = head.ltype();
  p.line_width = head.width();
  p.group = head.group();
  return p;
}

// A face with holes is consistent when its loops (hole count + 1 3D
// polygons following the head) fill its record count exactly.
bool ConsistentFace(const PrimitiveRecord* head, int available) {
  const int n = head->nrec();
  const int holes = geometry::Get(head, f::hole3d::nHole);
  if (n < 3 || holes == 0xFFFF || n > available) return false;
  // Starts at 1 for the head itself. An outline of 5 records and one hole of 4 need a record count
  // of 1 + 5 + 4 = 10. Loops of zero records are refused, so the sum grows with each loop.
  int sum = 1;
  for (int loop = 0; loop <= holes; ++loop) {
    if (sum >= n) return false;
    const PrimitiveRecord& l = head[sum];
    if (l.type() != geometry::OBJ_3DPOLY || l.nrec() == 0) return false;
    sum += l.nrec();
    if (sum > n) return false;
  }
  return sum == n;
}

// Keeps a reference to the settings and a pointer to the output, so both must outlive it.
class Collector {
 public:
  Collector(const ShapeCollection& how, ShadowShapes* out) : how_(how), out_(out) {}

  // The polygons of one primitive's records (a package is stepped into).
  bool AddShapePolygons(const PrimitiveRecord* records, int available, int layer) {
    int i = 0;
    while (i < available) {
      const PrimitiveRecord& r = records[i];
      if (r.type() == geometry::EMARK) break;
      const int step = std::min(geometry::RecordStep(r), available - i);
      if (r.type() == geometry::OBJ_3DPOLY) {
        // Closed flag; a polygon of one record has no vertex and adds nothing.
        if (r.nrec() > 1 && (geometry::Get(&r, f::poly3d::polyflag) & 1)) {
          BuildingPolygon p = Attributed(r, layer);
          p.outline = LoopOf(&r, available - i);
          Add(std::move(p), layer);
        }
      } else if (r.type() == geometry::OBJ_3DHOLE) {
        // An inconsistent face fails the whole collection, not just this face. The walk over the
        // loops below relies on this check to stay within the records.
        if (!ConsistentFace(&r, available - i)) return false;
        BuildingPolygon p = Attributed(r, layer);
        int at = 1;
        const int holes = geometry::Get(&r, f::hole3d::nHole);
        for (int loop = 0; loop <= holes; ++loop) {
          Ring3 ring = LoopOf(&r + at, available - i - at);
          if (loop == 0) {
            p.outline = std::move(ring);
          } else {
            p.holes.push_back(std::move(ring));
          }
          at += (&r + at)->nrec();
        }
        Add(std::move(p), layer);
      } else if (r.type() == geometry::OBJ_PACKAGE) {
        // Steps over the package's head only, so its contents come up as the next records.
        ++i;
        continue;
      }
      // Moves on by at least one record, so a step of zero cannot stall the loop.
      i += std::max(step, 1);
    }
    return true;
  }

 private:
  // A plane polygon keeps its outline alone; holes and attributes are dropped.
  void Add(BuildingPolygon p, int layer) {
    if (how_.planes_from_layer && layer == how_.plane_layer) {
      out_->planes.push_back(std::move(p.outline));
    } else {
      out_->buildings.push_back(std::move(p));
    }
  }
  const ShapeCollection& how_;
  ShadowShapes* out_;
};

// The measurement points of a point, a polyline (its segments' starts and,
// when open, the last end; arcs give none) or a 3D polyline. Records that
// do not hold together give no point.
void AddMeasurePointsOf(const PrimitiveRecord* r, int available, std::vector<Point3>* out) {
  const int type = r->type();
  if (type == geometry::OBJ_POINT) {
    out->push_back({geometry::Get(r, f::point::x), geometry::Get(r, f::point::y),
                    geometry::Get(r, f::point::h)});
    return;
  }
  const int n = std::min<int>(r->nrec(), available);
  if (n < 2) return;
  if (type == geometry::OBJ_POLYLINE) {
    const double h = geometry::Get(r, f::polyline::h);
    const bool closed = geometry::Get(r, f::polyline::polyflag) & f::polyline::kClosed;
    const PrimitiveRecord* last = nullptr;
    for (int k = 1; k < n; ++k) {
      const PrimitiveRecord* s = r + k;
      if (s->type() != geometry::OBJ_LINE) {
        last = nullptr;
        continue;
      }
      out->push_back({geometry::Get(s, f::line::x1), geometry::Get(s, f::line::y1), h});
      last = s;
    }
    // Any record other than a line clears last, so the end point is added only when the final
    // record is a line. An open polyline of two lines gives two starts and one end, three points.
    if (!closed && last && last == r + n - 1) {
      out->push_back({geometry::Get(last, f::line::x2), geometry::Get(last, f::line::y2), h});
    }
    return;
  }
  if (type == geometry::OBJ_3DPOLY) {
    const bool closed = geometry::Get(r, f::poly3d::polyflag) & 1;
    const PrimitiveRecord* last = nullptr;
    for (int k = 1; k < n; ++k) {
      const PrimitiveRecord* s = r + k;
      if (s->type() != geometry::OBJ_3DLINE) continue;
      out->push_back({geometry::Get(s, f::line3d::x1), geometry::Get(s, f::line3d::y1),
                      geometry::Get(s, f::line3d::z1)});
      last = s;
    }
    // Unlike in the 2D case, other records do not clear last, so the end comes from the last 3D
    // line found.
    if (!closed && last) {
      out->push_back({geometry::Get(last, f::line3d::x2), geometry::Get(last, f::line3d::y2),
                      geometry::Get(last, f::line3d::z2)});
    }
  }
}

}  // namespace

int CollectShadowShapes(const PrimitiveRecord* records, int count, const ShapeCollection& how,
                        ShadowShapes* out) {
  ShadowShapes shapes;
  Collector collector(how, &shapes);
  // Index just past the outermost package being read; i below it means the record is inside.
  int package_end = -1, package_layer = 0;
  int i = 0;
  while (i < count) {
    const PrimitiveRecord& r = records[i];
    const int type = r.type();
    if (type == geometry::EMARK) break;
    const bool inside = i < package_end;
    const int step = std::min(geometry::RecordStep(r), count - i);
    bool taken;
    if (inside) {
      // Contents of a package are taken by type alone. The tests for live records and hidden
      // layers were made on the package's head, which is skipped if it fails them.
      taken = type >= 1 && type < geometry::kFirstSystemType;
    } else {
      taken = geometry::IsLive(r) && !(how.layer_hidden && how.layer_hidden(r.layer()));
    }
    if (!taken) {
      i += std::max(step, 1);
      continue;
    }
    const int layer = inside ? package_layer : r.layer();
    if (type == geometry::OBJ_PACKAGE) {
      // A nested package keeps the outer one's end and layer.
      if (!inside) {
        package_end = i + r.nrec();
        package_layer = r.layer();
      }
      ++i;
      continue;
    }
    // Comes before the building branches, so points, polylines and 3D polygons on this layer cast
    // no shadow, even if it is also the plane layer. Other types on it still become buildings.
    if (how.points_from_layer && layer == how.point_layer &&
        (type == geometry::OBJ_POINT || type == geometry::OBJ_POLYLINE ||
         type == geometry::OBJ_3DPOLY)) {
      AddMeasurePointsOf(&r, count - i, &shapes.points);
    } else if (type == geometry::OBJ_POINT) {
      // A point is no building.
    } else if (type == geometry::OBJ_3DPOLY || type == geometry::OBJ_3DHOLE) {
      // Passing the step rather than the remaining count confines the collector to this one
      // primitive.
      if (!collector.AddShapePolygons(&r, step, layer)) return -1;
    } else if (type != geometry::OBJ_3DLINE) {
      // The buffer must stay alive while the collector reads it. An empty conversion adds nothing
      // and is no failure.
      const geometry::RecordBuffer form = document::ConvertTo3D(&r, count - i, 0);
      if (form.count() > 0 && !collector.AddShapePolygons(form.data(), form.count(), layer)) {
        return -1;
      }
    }
    i += std::max(step, 1);
  }
  *out = std::move(shapes);
  return 0;
}

int CollectShadowShapes(document::COrvaneDoc& doc, const ShapeCollection& how,
                        ShadowShapes* out) {
  doc.Compact();
  if (!doc.BeginReferenceExpansion(0, 1, 0, 0)) return -1;
  // Works on a copy, so the caller's settings stay as they are. The default layer test refers to
  // doc and is used only during this call.
  ShapeCollection with_layers = how;
  if (!with_layers.layer_hidden) {
    with_layers.layer_hidden = [&doc](int layer) { return doc.IsLayerHidden(layer); };
  }
  const int result = CollectShadowShapes(doc.records(), doc.used_count(), with_layers, out);
  // Ends the expansion before the result is looked at, so a failed pass ends it too.
  doc.EndReferenceExpansion(1);
  if (result != 0 || !how.points_from_layer) return result;
  // The expanded copy may leave plane primitives out: the measurement
  // points are read from the drawing's own records.
  ShadowShapes own;
  // A full second pass of which only the points are kept; planes and buildings stay those of the
  // expanded records.
  if (CollectShadowShapes(doc.records(), doc.used_count(), with_layers, &own) != 0) return -1;
  out->points = std::move(own.points);
  return 0;
}

}  // namespace analysis::sunshadow
