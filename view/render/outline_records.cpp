/*
 * Builds temporary records in memory: RecordLike copies the look of a given record, SideLike adds
 * a line's end points, and ClosedOutlineLike strings a head and four sides into one run.
 */
#include "view/render/outline_records.h"

#include <cmath>

namespace view {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

PrimitiveRecord RecordLike(const PrimitiveRecord& from, int type, int count) {
  PrimitiveRecord r{};
  r.set_type(static_cast<std::uint8_t>(type));
  r.set_nrec(count);
  r.set_attr(from.attr());
  r.set_color(from.color());
  r.set_ltype(from.ltype());
  r.set_width(from.width());
  r.bytes[7] = from.bytes[7];  // material
  r.bytes[10] = from.bytes[10], r.bytes[11] = from.bytes[11];  // group
  return r;
}

PrimitiveRecord SideLike(const PrimitiveRecord& from, double x1, double y1, double x2, double y2,
                         bool member) {
  PrimitiveRecord r = RecordLike(from, geometry::OBJ_LINE, 1);
  if (member) r.set_flag(geometry::kFlagMember);
  Set(&r, f::line::x1, x1);
  Set(&r, f::line::y1, y1);
  Set(&r, f::line::x2, x2);
  Set(&r, f::line::y2, y2);
  return r;
}

std::vector<PrimitiveRecord> ClosedOutlineLike(const PrimitiveRecord& from, const double xs[4],
                                               const double ys[4]) {
  // Checked before anything is built, so a bad corner gives an empty run and never a partial
  // outline.
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return {};
  std::vector<PrimitiveRecord> run;
  run.reserve(5);
  run.push_back(RecordLike(from, geometry::OBJ_POLYLINE, 5));
  // The modulo closes the outline: at i = 3 the side runs from corner 3 back to corner 0.
  for (int i = 0; i < 4; ++i)
    run.push_back(SideLike(from, xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4], true));
  return run;
}

}  // namespace view
