/*
 * Rewrites runs of 3D records as 2D records without touching the drawing. ConvertTo2D collects
 * everything in a local vector through the recursive Convert, which handles lines and polylines
 * directly and sends packages and faces with holes through ConvertMembers. Heads are written first
 * and get their record count once their members are known. HasContent walks the same nesting
 * beforehand to tell whether a primitive is worth converting. Depth is limited on both paths, and
 * a polyline is tidied just when it is the outermost primitive.
 */
#include "commands/model3d/change_2d_geometry.h"

#include <algorithm>
#include <vector>

#include "commands/edit/edit_kit.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace l3 = geometry::fields::line3d;
namespace poly = geometry::fields::polyline;

using Records = std::vector<PrimitiveRecord>;

// A primitive's record count, cut at what is readable.
int SpanOf(const PrimitiveRecord* record, int available) {
  // The lower bound of 1 keeps the member loops moving even when a record reports a step of 0.
  return std::max(1, std::min(geometry::RecordStep(*record), available));
}

void ClearLinkAndSelection(PrimitiveRecord* r) {
  r->set_linkno(0);
  r->set_flag(static_cast<std::uint8_t>(r->flag() & ~geometry::kFlagSelected));
}

double ThicknessOf(const Change2DValues& v) { return v.thickness_flag ? v.thickness : 0.0; }

// One 3D line as a 2D line at height z; nothing when its plan ends coincide.
void AppendLine(const PrimitiveRecord& src, double z, const Change2DValues& v, Records* out) {
  const double x1 = Get(&src, l3::x1), y1 = Get(&src, l3::y1);
  const double x2 = Get(&src, l3::x2), y2 = Get(&src, l3::y2);
  // The comparison is exact and ignores z: a line from (5, 5, 0) to (5, 5, 30) yields no record.
  if (x1 == x2 && y1 == y2) return;
  // Starting from a copy of the source keeps the attributes that are not rewritten below.
  PrimitiveRecord r = src;
  r.set_type(geometry::OBJ_LINE);
  ClearLinkAndSelection(&r);
  Set(&r, line::x1, x1);
  Set(&r, line::y1, y1);
  Set(&r, line::x2, x2);
  Set(&r, line::y2, y2);
  Set(&r, line::h, z);
  Set(&r, line::t, ThicknessOf(v));
  out->push_back(r);
}

// The whole polyline lies at one level, the start z of its first member unless a height is given.
// If that member climbs from 10 to 30, all members are still written at 10.
void AppendPolyline(const PrimitiveRecord* src, int count, const Change2DValues& v, bool top,
                    Records* out) {
  double z = 0;
  if (count > 1 && src[1].type() == geometry::OBJ_3DLINE) z = Get(src + 1, l3::z1);
  if (v.height_flag) z = v.height;
  Records run;
  PrimitiveRecord head = src[0];
  head.set_type(geometry::OBJ_POLYLINE);
  ClearLinkAndSelection(&head);
  head.bytes[16] = 0;
  Set(&head, poly::h, z);
  Set(&head, poly::t, ThicknessOf(v));
  run.push_back(head);
  // Members of other types are dropped here, as are vertical ones, so the run can be shorter than
  // count.
  for (int i = 1; i < count; ++i)
    if (src[i].type() == geometry::OBJ_3DLINE) AppendLine(src[i], z, v, &run);
  // A head without members is not written.
  if (run.size() < 2) return;
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  if (top) {
    // The marker closes the run for the clean-up and also provides the spare record that
    // MergeCollinearLines needs behind it. It is cut off again by the resize below.
    run.push_back(geometry::EndMarkerRecord());
    edit::RemoveDegenerateSegments(run.data());
    MergeCollinearLines(run.data());
    // The clean-up can replace the head by an end marker; the type test turns that into 0, and the
    // polyline is then dropped.
    const int n = run[0].type() == geometry::OBJ_POLYLINE ? run[0].nrec() : 0;
    if (n < 2) return;
    run.resize(n);
  }
  out->insert(out->end(), run.begin(), run.end());
}

void Convert(const PrimitiveRecord* src, int available, const Change2DValues& v, bool top,
             int depth, Records* out);

// A compound's head followed by its converted members; the head's count
// becomes what was written.
void ConvertMembers(const PrimitiveRecord& head, const PrimitiveRecord* src, int count,
                    const Change2DValues& v, int depth, Records* out) {
  // The head is remembered by index, not by pointer, because appending members can move the
  // vector's storage.
  const size_t at = out->size();
  out->push_back(head);
  for (int i = 1; i < count;) {
    const int step = SpanOf(src + i, count - i);
    // The member's own step is passed as the readable length, so a nested count cannot reach into
    // the next member. If one of three lines in a package is vertical, the 4 source records become
    // 3 and the head's count is set to 3.
    Convert(src + i, step, v, false, depth + 1, out);
    i += step;
  }
  (*out)[at].set_nrec(static_cast<std::uint16_t>(out->size() - at));
}

void Convert(const PrimitiveRecord* src, int available, const Change2DValues& v, bool top,
             int depth, Records* out) {
  const int count = SpanOf(src, available);
  switch (src->type()) {
    case geometry::OBJ_3DLINE:
      AppendLine(*src, v.height_flag ? v.height : Get(src, l3::z1), v, out);
      return;
    case geometry::OBJ_3DPOLY:
      AppendPolyline(src, count, v, top, out);
      return;
    case geometry::OBJ_3DHOLE:
      if (depth < edit::kMaxCompoundDepth) {
        PrimitiveRecord head = src[0];
        head.set_type(geometry::OBJ_PACKAGE);
        ClearLinkAndSelection(&head);
        // A package is taken as plain when byte 16 is 0, so the face's data there must not remain
        // in the new head.
        std::fill(head.bytes + 16, head.bytes + 64, 0);
        ConvertMembers(head, src, count, v, depth, out);
        return;
      }
      break;
    case geometry::OBJ_PACKAGE:
      // A package with a nonzero byte 16, or one nested too deep, is not opened; it is handled
      // whole, like any other unconvertible primitive.
      if (src->bytes[16] == 0 && depth < edit::kMaxCompoundDepth) {
        PrimitiveRecord head = src[0];
        ClearLinkAndSelection(&head);
        // Byte 17 is where the 3D conversion marks the packages it makes; the flat result does not
        // carry that mark on.
        head.bytes[17] = 0;
        ConvertMembers(head, src, count, v, depth, out);
        return;
      }
      break;
    default:
      break;
  }
  // Anything else stays as it is, unless the source itself stays.
  if (v.leave) return;
  const size_t at = out->size();
  out->insert(out->end(), src, src + count);
  (*out)[at].set_flag(static_cast<std::uint8_t>((*out)[at].flag() & ~geometry::kFlagSelected));
}

bool HasContent(const PrimitiveRecord* record, int available, int depth) {
  const int count = SpanOf(record, available);
  switch (record->type()) {
    case geometry::OBJ_3DLINE:
    case geometry::OBJ_3DPOLY:
      return true;
    case geometry::OBJ_3DHOLE:
      // A face with holes counts only as the outermost primitive. Inside a package, some 3D line
      // or 3D polyline must be present for the package to qualify.
      return depth == 0;
    case geometry::OBJ_PACKAGE:
      if (record->bytes[16] != 0 || depth >= edit::kMaxCompoundDepth) return false;
      for (int i = 1; i < count;) {
        const int step = SpanOf(record + i, count - i);
        if (HasContent(record + i, step, depth + 1)) return true;
        i += step;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

bool IsChange2DSource(std::uint8_t type) {
  return type == geometry::OBJ_3DLINE || type == geometry::OBJ_3DPOLY ||
         type == geometry::OBJ_3DHOLE || type == geometry::OBJ_PACKAGE;
}

bool HasChange2DContent(const PrimitiveRecord* record, int available) {
  return record != nullptr && available > 0 && HasContent(record, available, 0);
}

int ConvertTo2D(const PrimitiveRecord* record, int available, const Change2DValues& values,
                geometry::RecordBuffer* out) {
  if (record == nullptr || available <= 0) return 0;
  Records converted;
  Convert(record, available, values, true, 0, &converted);
  if (converted.empty()) return 0;
  // The records are handed over in a single append after the conversion is complete, so out never
  // receives part of a primitive.
  if (!out->Append(converted.data(), static_cast<int>(converted.size()))) return -1;
  return static_cast<int>(converted.size());
}

void MergeCollinearLines(PrimitiveRecord* run) {
  if (run[0].type() != geometry::OBJ_POLYLINE) return;
  int count = geometry::RecordStep(run[0]);
  auto direction = [](const PrimitiveRecord* r) {
    return geometry::CalcAngleDeg(Get(r, line::x2) - Get(r, line::x1),
                                  Get(r, line::y2) - Get(r, line::y1));
  };
  // The index stays put after a merge, so the lengthened line is compared with the following
  // member as well. Lines from 0 to 5, 5 to 9 and 9 to 12 along x end up as one from 0 to 12. The
  // last member is not compared with the first, so a closed run keeps its starting corner.
  for (int i = 1; i + 1 < count;) {
    PrimitiveRecord* a = run + i;
    PrimitiveRecord* b = run + i + 1;
    if (a->type() == geometry::OBJ_LINE && b->type() == geometry::OBJ_LINE &&
        edit::AnglesEqual(direction(a), direction(b))) {
      // The later line takes over the earlier one's start before the shift overwrites the earlier
      // one. Its other attributes survive, those of the earlier line are lost.
      Set(b, line::x1, Get(a, line::x1));
      Set(b, line::y1, Get(a, line::y1));
      std::copy(run + i + 1, run + count, run + i);
      --count;
    } else {
      ++i;
    }
  }
  if (count < 2) {
    run[0] = geometry::EndMarkerRecord();
    return;
  }
  run[0].set_nrec(static_cast<std::uint16_t>(count));
  // When nothing was merged this lands one past the original run, hence the spare record the
  // caller must supply.
  run[count] = geometry::EndMarkerRecord();
}

}  // namespace commands::model3d
