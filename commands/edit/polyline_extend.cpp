/*
 * Moves one end of a polyline run in two steps. A click is first resolved to an end segment and to
 * the field of it that holds the polyline's end, and a copy of the run is then rebuilt with that
 * field moved to the target. ExtendedEnd carries the choice between the steps as a record offset,
 * so the run must keep its layout in between. The source records are only read.
 */
#include "commands/edit/polyline_extend.h"

#include <vector>

#include "commands/edit/edit_kit.h"
#include "geometry/angles.h"
#include "geometry/feet_tangents.h"

namespace commands::edit {

namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace polyline = geometry::fields::polyline;

bool Clockwise(const PrimitiveRecord* segment) {
  return (segment->flag() & geometry::kFlagReversed) != 0;
}

}  // namespace

bool ChooseExtendedEnd(const command::CommandView* view, const PrimitiveRecord* head, int n,
                       int hit_segment, command::Point2d click, ExtendedEnd* end) {
  std::vector<int> segs;
  if (!ListSegments(head, n, &segs)) return false;
  const bool at_start = ChoosePolylineEnd(view, head, n, hit_segment, click) == kPolylineStart;
  const PrimitiveRecord* seg = head + (at_start ? segs.front() : segs.back());
  end->segment = static_cast<int>(seg - head);
  // An arc run clockwise enters at its end angle and leaves at its start.
  const bool first_field = at_start != (seg->type() == geometry::OBJ_ARC && Clockwise(seg));
  // An arc picked at the polyline's start moves its start angle when it runs counter-clockwise
  // (true != false) and its end angle when it runs clockwise (true != true). At the polyline's end
  // the two cases swap.
  end->side = first_field ? kSideFirst : kSideSecond;
  switch (seg->type()) {
    case geometry::OBJ_ARC:
      end->reference = {Get(seg, circle::x), Get(seg, circle::y), Get(seg, circle::h)};
      break;
    case geometry::OBJ_3DLINE:
      end->reference = first_field
                           ? Point3d{Get(seg, line3d::x1), Get(seg, line3d::y1), Get(seg, line3d::z1)}
                           : Point3d{Get(seg, line3d::x2), Get(seg, line3d::y2), Get(seg, line3d::z2)};
      break;
    default:
      end->reference = first_field ? Point3d{Get(seg, line::x1), Get(seg, line::y1), Get(seg, line::h)}
                                   : Point3d{Get(seg, line::x2), Get(seg, line::y2), Get(seg, line::h)};
  }
  return true;
}

RecordRun ExtendPolylineEnd(const PrimitiveRecord* head, int n, const ExtendedEnd& end,
                            Point3d target) {
  std::vector<int> segs;
  if (!ListSegments(head, n, &segs) || end.segment < 1 || end.segment >= head->nrec()) return {};
  // Copies only the polyline's own records; n may reach far beyond them.
  RecordRun out(head, head + head->nrec());
  if (out[0].type() == geometry::OBJ_POLYLINE && Get(out.data(), polyline::polyid) == 1) {
    Set(out.data(), polyline::polyid, 0);
    Set(out.data(), polyline::refno, 0);
  }
  Set(out.data(), polyline::polyflag, 0);
  PrimitiveRecord* seg = out.data() + end.segment;
  const bool first = end.side == kSideFirst;
  if (seg->type() == geometry::OBJ_ARC) {
    // Only the target's direction from the centre counts, so the radius stays and the end remains
    // on the circle.
    const double a = geometry::CalcAngleDeg(target.x - Get(seg, circle::x),
                                            target.y - Get(seg, circle::y));
    Set(seg, first ? circle::sdeg : circle::edeg, a);
  } else if (seg->type() == geometry::OBJ_3DLINE) {
    Point3d f;
    // For a line from (0, 0, 0) to (10, 0, 0), a target at (14, 3, 0) has its foot at (14, 0, 0)
    // and lengthens it; one at (6, 3, 0) shortens it to 6.
    if (!geometry::CalcPerpendicularFoot3D(target.x, target.y, target.z, Get(seg, line3d::x1),
                                           Get(seg, line3d::y1), Get(seg, line3d::z1),
                                           Get(seg, line3d::x2), Get(seg, line3d::y2),
                                           Get(seg, line3d::z2), &f.x, &f.y, &f.z))
      return {};
    Set(seg, first ? line3d::x1 : line3d::x2, f.x);
    Set(seg, first ? line3d::y1 : line3d::y2, f.y);
    Set(seg, first ? line3d::z1 : line3d::z2, f.z);
  } else {
    const double h = Get(seg, line::h);
    Point3d f;
    // Both ends are given the same height, so the foot has that height too, whatever the target's
    // z.
    if (!geometry::CalcPerpendicularFoot3D(target.x, target.y, target.z, Get(seg, line::x1),
                                           Get(seg, line::y1), h, Get(seg, line::x2),
                                           Get(seg, line::y2), h, &f.x, &f.y, &f.z))
      return {};
    Set(seg, first ? line::x1 : line::x2, f.x);
    Set(seg, first ? line::y1 : line::y2, f.y);
    Set(seg, line::h, f.z);
  }
  // The cleaners get only a pointer, so the run needs a marker after its last record. Growing the
  // vector may move it, so seg must not be used from here on.
  out.push_back(geometry::EndMarkerRecord());
  if (out[0].type() == geometry::OBJ_3DPOLY)
    RemoveDegenerate3DSegments(out.data());
  else
    RemoveDegenerateSegments(out.data());
  // The head counts itself in nrec, so less than 2 means that no segment is left. The resize then
  // drops the marker and the records freed by the cleaning.
  if (out[0].type() == geometry::EMARK || out[0].nrec() < 2) return {};
  out.resize(out[0].nrec());
  return out;
}

}  // namespace commands::edit
