/*
 * Builds the 3D form of 2D records in a local vector and appends it to the caller's buffer only
 * when the whole primitive succeeded. Convert opens plain packages recursively, passes each
 * convertible member to the document's ConvertTo3D and copies the rest unless the source stays.
 * HasContent applies the same package rules as a test before the conversion.
 */
#include "commands/model3d/change_3d_geometry.h"

#include <algorithm>
#include <vector>

#include "commands/edit/edit_kit.h"
#include "document/form_3d.h"
#include "geometry/record_attributes.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
namespace poly = geometry::fields::polyline;
using Records = std::vector<PrimitiveRecord>;

int SpanOf(const PrimitiveRecord* record, int available) {
  // At least 1, so that the loops over members advance whatever count a record holds.
  return std::max(1, std::min(geometry::RecordStep(*record), available));
}

bool IsClosedSource(const PrimitiveRecord& r) {
  if (r.type() == geometry::OBJ_CIRCLE || r.type() == geometry::OBJ_ELLIPSE) return true;
  return r.type() == geometry::OBJ_POLYLINE && (Get(&r, poly::polyflag) & poly::kClosed) != 0;
}

bool HasContent(const PrimitiveRecord* record, int available, int depth) {
  // The type alone decides, so a curve polyline counts as content too; IsConvertedTo3D is the
  // separate test that excludes it.
  if (geometry::HasElevation(record->type())) return true;
  if (record->type() != geometry::OBJ_PACKAGE || record->bytes[16] != 0 ||
      depth >= edit::kMaxCompoundDepth)
    return false;
  const int count = SpanOf(record, available);
  for (int i = 1; i < count;) {
    const int step = SpanOf(record + i, count - i);
    if (HasContent(record + i, step, depth + 1)) return true;
    i += step;
  }
  return false;
}

int Convert(const PrimitiveRecord* src, int available, int leave, int depth, Records* out) {
  const int count = SpanOf(src, available);
  const std::uint8_t type = src->type();
  if (type == geometry::OBJ_PACKAGE && src->bytes[16] == 0 && depth < edit::kMaxCompoundDepth) {
    const size_t at = out->size();
    out->push_back(src[0]);
    for (int i = 1; i < count;) {
      const int step = SpanOf(src + i, count - i);
      const int r = Convert(src + i, step, leave, depth + 1, out);
      // A single member without a 3D form fails the whole package. What was gathered so far is in
      // the caller's local vector and is discarded with it.
      if (r < 0) return r;
      i += step;
    }
    (*out)[at].set_nrec(static_cast<std::uint16_t>(out->size() - at));
    return 0;
  }
  if (geometry::HasElevation(type) && IsConvertedTo3D(*src)) {
    // The changes below are made on a copy, since src can point straight into the drawing. The
    // head gets the cut count, so it does not claim more records than the copy holds.
    Records copy(src, src + count);
    copy[0].set_nrec(static_cast<std::uint16_t>(count));
    // A polyline of kind 1 is converted as one of kind 0, with its reference number cleared as
    // well.
    if (type == geometry::OBJ_POLYLINE && Get(src, poly::polyid) == 1) {
      Set(copy.data(), poly::polyid, 0);
      Set(copy.data(), poly::refno, 0);
    }
    geometry::RecordBuffer form = document::ConvertTo3D(copy.data(), count, 0);
    if (form.empty()) return kChange3DNoForm;
    const size_t at = out->size();
    out->insert(out->end(), form.data(), form.data() + form.count());
    PrimitiveRecord& head = (*out)[at];
    // Only a package takes the mark. One made from a circle gets 1 | 2 = 3, one made from an open
    // polyline gets 1; a result of another type is left alone.
    if (head.type() == geometry::OBJ_PACKAGE)
      head.bytes[17] = static_cast<std::uint8_t>(1 | (IsClosedSource(*src) ? 2 : 0));
    return 0;
  }
  // Anything else (a curve polyline inside a package too) stays as it is,
  // unless the source itself stays.
  if (!leave) out->insert(out->end(), src, src + count);
  return 0;
}

}  // namespace

bool IsChange3DSource(std::uint8_t type) {
  return geometry::HasElevation(type) || type == geometry::OBJ_PACKAGE;
}

bool HasChange3DContent(const PrimitiveRecord* record, int available) {
  return record != nullptr && available > 0 && HasContent(record, available, 0);
}

bool IsConvertedTo3D(const PrimitiveRecord& record) {
  // Kinds 0 and 1 pass; the kind is read only for polylines, as the field has no such meaning in
  // other records.
  return record.type() != geometry::OBJ_POLYLINE || Get(&record, poly::polyid) <= 1;
}

int ConvertTo3DForm(const PrimitiveRecord* record, int available, int leave,
                    geometry::RecordBuffer* out) {
  if (record == nullptr || available <= 0) return 0;
  Records converted;
  const int r = Convert(record, available, leave, 0, &converted);
  if (r < 0) return r;
  if (converted.empty()) return 0;
  if (!out->Append(converted.data(), static_cast<int>(converted.size()))) return kChange3DNoMemory;
  return static_cast<int>(converted.size());
}

}  // namespace commands::model3d
