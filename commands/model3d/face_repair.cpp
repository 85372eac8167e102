/*
 * Checks and repairs whole figures: closed polygons, faces with holes, and packages of them nested
 * to any depth. CheckFigure merges the distortion bits of the faces it reaches, while RepairFigure
 * appends a repaired copy to an output vector, either split into triangles or flattened. Packages
 * are handled by recursion, and their heads get new counts because a repair can change the number
 * of records. A face without a normal makes the repair of the entire figure fail, in which case
 * the output keeps its earlier contents and the caller's counters do not move.
 */
#include "commands/model3d/face_repair.h"

#include <algorithm>

#include "commands/model3d/face_distortion.h"
#include "commands/model3d/solid_kit.h"
#include "geometry/record_walk.h"
#include "geometry/triangulation.h"

namespace commands::model3d {

namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

// The most records a package head keeps counting after a repair; beyond
// it the head is freed and its members stand alone.
constexpr int kMaxRepairedPackage = 65534;

bool IsClosedPolygon(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_3DPOLY &&
         (Get(&r, f::poly3d::polyflag) & f::polyline::kClosed) != 0;
}

bool IsPlainPackage(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE && Get(&r, f::package::packageid) == 0;
}

// Keeps the count within the readable records and at least 1, so a head is never treated as empty.
int Span(const PrimitiveRecord* head, int available) {
  return std::max(1, std::min(geometry::RecordStep(*head), available));
}

// The records must not lie inside the output vector itself, because inserting may move its
// storage.
void Append(std::vector<PrimitiveRecord>* out, const PrimitiveRecord* records, int count) {
  out->insert(out->end(), records, records + count);
}

// One face (closed polygon or face with holes) repaired into `out`.
bool RepairFace(const PrimitiveRecord* head, int count, int repair_type,
                std::vector<PrimitiveRecord>* out, FaceCounters* counters) {
  const bool hole_face = head->type() == geometry::OBJ_3DHOLE;
  const int bits = hole_face ? CheckHoleFace(head, count) : CheckPolygon(head, count);
  // A flat face is copied unchanged and still counts as success, so callers learn from the
  // counters, not from the return value, whether anything was altered.
  if (bits == 0) {
    Append(out, head, count);
    return true;
  }
  // Returns before anything is appended, so a failed single face leaves the output as it was.
  if (bits & kZeroNormal) return false;
  int& counter = hole_face ? counters->hole_faces : counters->polygons;
  if (repair_type == kRepairIntoTriangles) {
    std::optional<geometry::RecordBuffer> triangles = geometry::TriangulatePolygon(head, count, 0, 0);
    if (!triangles || triangles->count() == 0) {
      // Nothing to split it into: it stays as it is, uncounted.
      Append(out, head, count);
      return true;
    }
    Append(out, triangles->data(), triangles->count());
    ++counter;
    return true;
  }
  const std::vector<PrimitiveRecord> flat = FlattenFace(head, count);
  // No corner had a plane to project onto, so the face is kept as it is and not counted.
  if (flat.empty()) {
    Append(out, head, count);
    return true;
  }
  out->insert(out->end(), flat.begin(), flat.end());
  ++counter;
  return true;
}

bool RepairPackage(const PrimitiveRecord* head, int count, int repair_type,
                   std::vector<PrimitiveRecord>* out, FaceCounters* counters) {
  // Remembers where this package begins, both for undoing a failure and for finding the head again
  // after the vector has grown.
  const std::size_t at = out->size();
  PrimitiveRecord copy = *head;
  copy.set_flag(copy.flag() & ~geometry::kFlagSelected);
  // A provisional count; the real one is known only after the members have been written.
  copy.set_nrec(1);
  // Triangles or moved corners no longer promise a closed solid.
  copy.bytes[17] = static_cast<std::uint8_t>(copy.bytes[17] & ~0x02);
  out->push_back(copy);
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count)) {
    const PrimitiveRecord* member = head + m.index;
    bool repaired = true;
    if (IsClosedPolygon(*member) || member->type() == geometry::OBJ_3DHOLE)
      repaired = RepairFace(member, m.count, repair_type, out, counters);
    else if (IsPlainPackage(*member))
      repaired = RepairPackage(member, m.count, repair_type, out, counters);
    else
      Append(out, member, m.count);  // other members are carried over as they are
    if (!repaired) {
      // Drops the head and the members already written. An enclosing package does the same in
      // turn, so a failure deep inside removes everything up to the outermost head.
      out->resize(at);
      return false;
    }
  }
  const std::size_t records = out->size() - at;
  // The reference is taken only now, because appending members could have moved the storage and
  // left an earlier one dangling.
  PrimitiveRecord& h = (*out)[at];
  // A face of one polygon may become many triangle records, so a package can outgrow the limit
  // even if it fitted before. The freed head counts just itself, and the members after it are then
  // walked as separate figures.
  if (records > static_cast<std::size_t>(kMaxRepairedPackage)) {
    h.set_type(geometry::OBJ_FREE);
    h.set_nrec(1);
  } else {
    h.set_nrec(static_cast<std::uint16_t>(records));
  }
  return true;
}

// Recurses through nested plain packages and ignores other members. Each distorted face raises a
// counter once, however many bits it has.
int CheckPackage(const PrimitiveRecord* head, int count, FaceCounters* counters) {
  int bits = 0;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count)) {
    const PrimitiveRecord* member = head + m.index;
    if (IsClosedPolygon(*member) || member->type() == geometry::OBJ_3DHOLE)
      bits |= CheckFigure(member, m.count, counters);
    else if (IsPlainPackage(*member))
      bits |= CheckPackage(member, m.count, counters);
  }
  return bits;
}

}  // namespace

bool IsFaceFigure(const PrimitiveRecord& head) {
  return IsClosedPolygon(head) || head.type() == geometry::OBJ_3DHOLE ||
         (IsPlainPackage(head) && (head.bytes[17] & kFacePackage) != 0);
}

int CheckFigure(const PrimitiveRecord* head, int available, FaceCounters* counters) {
  if (!head || available < 1) return 0;
  FaceCounters ignored;
  // Callers may pass no counters; a local set stands in so the helpers can count without testing
  // for null.
  if (!counters) counters = &ignored;
  const int count = Span(head, available);
  if (IsClosedPolygon(*head)) {
    const int bits = CheckPolygon(head, count);
    if (bits) ++counters->polygons;
    return bits;
  }
  if (head->type() == geometry::OBJ_3DHOLE) {
    const int bits = CheckHoleFace(head, count);
    if (bits) ++counters->hole_faces;
    return bits;
  }
  if (IsPlainPackage(*head)) return CheckPackage(head, count, counters);
  return 0;
}

bool RepairFigure(const PrimitiveRecord* head, int available, int repair_type,
                  std::vector<PrimitiveRecord>* out, FaceCounters* counters) {
  if (!head || available < 1 || !out) return false;
  FaceCounters ignored;
  if (!counters) counters = &ignored;
  const int count = Span(head, available);
  // Counters rise only for a figure that is repaired whole.
  FaceCounters local;
  bool repaired = false;
  if (IsClosedPolygon(*head) || head->type() == geometry::OBJ_3DHOLE)
    repaired = RepairFace(head, count, repair_type, out, &local);
  else if (IsPlainPackage(*head))
    repaired = RepairPackage(head, count, repair_type, out, &local);
  // Also reached for a figure that is neither a face nor a plain package: nothing is appended and
  // false is returned.
  if (!repaired) return false;
  counters->polygons += local.polygons;
  counters->hole_faces += local.hole_faces;
  return true;
}

}  // namespace commands::model3d
