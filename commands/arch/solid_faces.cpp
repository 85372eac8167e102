/*
 * Turns corner points into closed faces, faces into drawing records and records into one undoable
 * primitive. ColumnFaces or SlabFromPolygon comes first, then SolidRecords, then AddSolid. An
 * empty result of one stage passes through the next and ends as -1 from AddSolid. The work-plane
 * helpers take a null view as the world's own axes.
 */
#include "commands/arch/solid_faces.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/utilities.h"

namespace commands::arch {

using command::Point3d;
using geometry::PrimitiveRecord;

// The corners are taken as they come: the faces point outwards only if b runs counter-clockwise
// seen from the t side. SlabFromPolygon, by contrast, turns its polygon round itself.
std::vector<SolidFace> ColumnFaces(const Point3d (&b)[4], const Point3d (&t)[4], bool flat) {
  if (flat) return {{b[0], b[1], b[2], b[3], b[0]}};
  std::vector<SolidFace> faces;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    faces.push_back({b[i], b[j], t[j], t[i], b[i]});
  }
  faces.push_back({b[0], b[3], b[2], b[1], b[0]});
  faces.push_back({t[0], t[1], t[2], t[3], t[0]});
  return faces;
}

std::vector<SolidFace> SlabFaces(const std::vector<Point3d>& bottom,
                                 const std::vector<Point3d>& top, bool flat) {
  if (flat) return {bottom};
  // `bottom` must not be empty, or this unsigned count wraps round, and `top` needs as many
  // points. A square has 5 points, so n is 4 and the slab gets 4 sides, a bottom and a top.
  const std::size_t n = bottom.size() - 1;
  std::vector<SolidFace> faces;
  for (std::size_t i = 0; i < n; ++i)
    faces.push_back({bottom[i], bottom[i + 1], top[i + 1], top[i], bottom[i]});
  // Reversing keeps the face closed, because the first and last points are equal.
  faces.emplace_back(bottom.rbegin(), bottom.rend());
  faces.push_back(top);
  return faces;
}

std::vector<SolidFace> SlabFromPolygon(const command::CommandView* view,
                                       std::vector<Point3d> polygon, double thickness) {
  if (polygon.size() < 2) return {};
  const int n = static_cast<int>(polygon.size());
  std::vector<double> xs(n), ys(n), zs(n);
  for (int i = 0; i < n; ++i) {
    xs[i] = polygon[i].x;
    ys[i] = polygon[i].y;
    zs[i] = polygon[i].z;
  }
  // A normal component of -2 with a thickness of 100 gives -200 and the polygon is reversed; with
  // a thickness of -100 the product is 200 and it stays.
  Point3d normal;
  geometry::CalcPolygonNormal(n, xs.data(), ys.data(), zs.data(), &normal.x, &normal.y,
                              &normal.z);
  // Only the sign matters: the normal is never normalised, so a polygon
  // without area (a zero normal) cannot turn into coordinates that are not
  // numbers.
  if (AlongWorkPlaneNormal(view, normal) * thickness < 0)
    std::reverse(polygon.begin(), polygon.end());
  // Made after the reversal, so that top[i] lies over polygon[i] and the sides do not twist.
  std::vector<Point3d> top;
  top.reserve(polygon.size());
  for (const Point3d& p : polygon) {
    Point3d q = ToWorkPlane(view, p);
    q.z += thickness;
    top.push_back(FromWorkPlane(view, q));
  }
  return SlabFaces(polygon, top, thickness == 0);
}

std::vector<PrimitiveRecord> SolidRecords(const document::COrvaneDoc& doc,
                                          const std::vector<SolidFace>& faces) {
  std::vector<PrimitiveRecord> records;
  const bool package = faces.size() > 1;
  if (package) {
    // The head goes in first with its count still open; the count is written at the end, when all
    // faces are in.
    PrimitiveRecord head{};
    doc.GetCurrentAttributes(&head);
    head.set_type(geometry::OBJ_PACKAGE);
    Set(&head, geometry::fields::package::packageid, std::uint8_t{0});
    head.bytes[17] = kSolidPackageFlag;
    records.push_back(head);
  }
  for (const SolidFace& face : faces) {
    const int n = static_cast<int>(face.size());
    // The point count must fit the 16-bit record count of the polyline head.
    if (n < 2 || n > 0xFFFF) return {};
    std::vector<double> xs, ys, zs;
    for (const Point3d& p : face) {
      xs.push_back(p.x);
      ys.push_back(p.y);
      zs.push_back(p.z);
    }
    const std::size_t at = records.size();
    // Resized before data() is taken, since growing may move the records. A face of n points fills
    // n records, a head and n - 1 lines: a column box has 6 faces of 5 records and the package
    // head, 31 in all.
    records.resize(at + static_cast<std::size_t>(n));
    doc.Make3DPolyline(records.data() + at, n, xs.data(), ys.data(), zs.data(), 1);
  }
  if (package) {
    if (records.size() > 0xFFFF) return {};
    records[0].set_nrec(static_cast<std::uint16_t>(records.size()));
  }
  return records;
}

int AddSolid(document::COrvaneDoc* doc, const std::vector<PrimitiveRecord>& records) {
  if (!doc || records.empty()) return -1;
  const int index = doc->AddPrimitive(static_cast<int>(records.size()), records.data());
  if (index < 0) return -1;
  // The step opens once the solid is in, so a refused one leaves none.
  doc->BeginUndoStep();
  doc->MarkPrimitiveCreated(index);
  doc->DrawPrimitive(index, 1);
  doc->SetModifiedFlag(true);
  return index;
}

Point3d ToWorkPlane(const command::CommandView* view, Point3d world) {
  return view ? view->WorldToWorkPlane(world) : world;
}

Point3d FromWorkPlane(const command::CommandView* view, Point3d plane) {
  return view ? view->WorkPlaneToWorld(plane) : plane;
}

// A direction cannot be converted like a point, so it is set off from the plane's origin; this
// cancels the plane's shift. Without a view, (1, 2, 3) gives 3.
double AlongWorkPlaneNormal(const command::CommandView* view, Point3d vector) {
  const Point3d origin = FromWorkPlane(view, {0, 0, 0});
  return ToWorkPlane(view, {origin.x + vector.x, origin.y + vector.y, origin.z + vector.z}).z;
}

bool LooksAlongWorkPlaneNormal(const command::CommandView* view) {
  Point3d d = view ? view->ViewDirection() : Point3d{0, 0, -1};
  const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The negated test also turns away a length that is not a number.
  if (!(length > 0) || !std::isfinite(length)) return false;
  geometry::NormalizeVector3(&d.x, &d.y, &d.z);
  const double along = AlongWorkPlaneNormal(view, d);
  // Looking from either side counts, hence the inner fabs: straight down gives -1 and a difference
  // of 0, while a tilt of one degree gives about 0.00015 and fails.
  return !(std::fabs(1 - std::fabs(along)) > 1e-10);
}

PrimitiveRecord Edge3D(const document::COrvaneDoc& doc, Point3d a, Point3d b) {
  PrimitiveRecord r{};
  doc.Make3DLine(&r, a.x, a.y, a.z, b.x, b.y, b.z);
  return r;
}

}  // namespace commands::arch
