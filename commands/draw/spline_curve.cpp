/*
 * Builds the records of a spline polyline: a head with the record count, kind and division, then
 * line members joined end to end. Preview and storage share this function; the preview passes a
 * cursor, which adds one tentative member.
 */
#include "commands/draw/spline_curve.h"

#include <cstdint>

#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"
#include "geometry/curve_polyline.h"

namespace commands::draw {

namespace {
namespace f = geometry::fields::polyline;
constexpr std::uint8_t kMemberFlag = 8;
}  // namespace

std::vector<geometry::PrimitiveRecord> SplineCurveRecords(
    const document::COrvaneDoc* doc, const std::vector<command::Point2d>& points,
    const SplineShape& shape, std::optional<command::Point2d> cursor) {
  std::vector<geometry::PrimitiveRecord> records;
  // Returning here also keeps points.size() - 1 below from wrapping around.
  if (points.empty()) return records;
  // Four points with a cursor and a closing line give 3 + 1 + 1 = 5 members, so the head counts 6
  // records.
  const std::size_t members =
      points.size() - 1 + (cursor ? 1 : 0) + (shape.closed && shape.closing_line ? 1 : 0);
  // The count is stored in 16 bits, so 65535 records, head included, is the limit.
  if (members + 1 > 0xFFFF) return records;
  records.reserve(members + 1);
  geometry::PrimitiveRecord head;
  head.Clear();
  if (doc) doc->GetCurrentAttributes(&head);
  head.set_type(geometry::OBJ_POLYLINE);
  head.set_nrec(static_cast<std::uint16_t>(members + 1));
  geometry::Set(&head, f::polyid, shape.cubic ? geometry::kPolyCubicBSpline
                                              : geometry::kPolyQuadBSpline);
  // The field is one byte: 300 becomes 255 and -5 becomes 0, where a bare cast would store 44 and
  // 251.
  const int ndivide = shape.ndivide < 0 ? 0 : shape.ndivide > 255 ? 255 : shape.ndivide;
  geometry::Set(&head, f::ndivide, static_cast<std::uint8_t>(ndivide));
  if (shape.closed) {
    geometry::Set(&head, f::polyflag, f::kClosed);
    if (doc) {
      const auto& current = doc->current_attributes();
      geometry::Set(&head, f::fillcolor, current.fillcolor);
      if (current.fillcolor == 253) geometry::Set(&head, f::fillrgb, current.fillrgb);
    }
  }
  records.push_back(head);
  for (std::size_t k = 1; k < points.size(); ++k)
    records.push_back(CurrentLineRecord(doc, points[k - 1], points[k], kMemberFlag));
  command::Point2d last = points.back();
  if (cursor) {
    records.push_back(CurrentLineRecord(doc, last, *cursor, kMemberFlag));
    last = *cursor;
  }
  if (shape.closed && shape.closing_line)
    records.push_back(CurrentLineRecord(doc, last, points.front(), kMemberFlag));
  return records;
}

}  // namespace commands::draw
