#include "commands/arch/wall_outline.h"

#include <cmath>
#include <utility>

#include "geometry/angles.h"
#include "geometry/chain.h"
#include "geometry/chain_offset.h"
#include "geometry/chain_sort.h"
#include "geometry/intersections.h"

namespace commands::arch {

namespace {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

bool Reversed(const PrimitiveRecord* arc) { return (arc->flag() & geometry::kFlagReversed) != 0; }

void ArcPoint(const PrimitiveRecord* arc, double angle, double* x, double* y) {
  const double a = angle * M_PI / 180.0;
  const double r = Get(arc, circle::r);
  *x = Get(arc, circle::x) + r * std::cos(a);
  *y = Get(arc, circle::y) + r * std::sin(a);
}

// An arc pair must give two arcs or circles with a radius above 0 (and arcs
// with different angles).
bool PairUsable(const PrimitiveRecord* pair, bool arcs) {
  for (int k = 0; k < 2; ++k) {
    const PrimitiveRecord* c = pair + 2 * k;
    if (!(Get(c, circle::r) > 0)) return false;
    if (arcs && Get(c, circle::sdeg) == Get(c, circle::edeg)) return false;
  }
  return true;
}

// Moves an arc end along the arc: the end at `angle` (the start angle when
// `start_field`) goes to where the arc meets the radial line shifted by
// `gap` along (tx, ty).
bool CutBackArcEndAt(PrimitiveRecord* arc, double gap, bool start_field, bool towards_ccw) {
  const double cx = Get(arc, circle::x), cy = Get(arc, circle::y), r = Get(arc, circle::r);
  const double s = Get(arc, circle::sdeg), e = Get(arc, circle::edeg);
  const double angle = start_field ? s : e;
  double ex, ey;
  ArcPoint(arc, angle, &ex, &ey);
  const double a = angle * M_PI / 180.0;
  const double tx = towards_ccw ? -std::sin(a) : std::sin(a);
  const double ty = towards_ccw ? std::cos(a) : -std::cos(a);
  double xa = 0, ya = 0, xb = 0, yb = 0;
  const int n = geometry::IntersectLineArc(cx, cy, r, s, e, cx + gap * tx, cy + gap * ty,
                                           ex + gap * tx, ey + gap * ty, &xa, &ya, &xb, &yb);
  if (n <= 0) return false;
  if (n >= 2 && std::hypot(xb - ex, yb - ey) < std::hypot(xa - ex, ya - ey)) {
    xa = xb;
    ya = yb;
  }
  const double moved = geometry::CalcAngleDeg(xa - cx, ya - cy);
  Set(arc, start_field ? circle::sdeg : circle::edeg, moved);
  return true;
}

// The element at `index` of a run, a polyline head skipped to its first
// member.
int SkipHead(const RecordBuffer& run, int index) {
  return run[index].type() == geometry::OBJ_POLYLINE ? index + 1 : index;
}
// The head of the element whose last record is at `index`.
int HeadOfLast(const RecordBuffer& run, int index) {
  return run[index].type() == geometry::CMARK && index > 0 ? index - 1 : index;
}

PrimitiveRecord CapLine(PrimitiveRecord header, double x1, double y1, double x2, double y2) {
  header.set_type(geometry::OBJ_LINE);
  header.set_flag(header.flag() & ~(geometry::kFlagMember | geometry::kFlagReversed |
                                    geometry::kFlagSelected | geometry::kFlagTaken));
  header.set_nrec(1);
  Set(&header, line::x1, x1);
  Set(&header, line::y1, y1);
  Set(&header, line::x2, x2);
  Set(&header, line::y2, y2);
  return header;
}

}  // namespace

// ----- Edge operations

void CutBackLineStart(PrimitiveRecord* l, double gap) {
  double x = 0, y = 0;
  geometry::CalcPointAlongLine(Get(l, line::x1), Get(l, line::y1), Get(l, line::x2),
                               Get(l, line::y2), &x, &y, gap);
  Set(l, line::x1, x);
  Set(l, line::y1, y);
}

void CutBackLineEnd(PrimitiveRecord* l, double gap) {
  double x = 0, y = 0;
  geometry::CalcPointAlongLine(Get(l, line::x2), Get(l, line::y2), Get(l, line::x1),
                               Get(l, line::y1), &x, &y, gap);
  Set(l, line::x2, x);
  Set(l, line::y2, y);
}

bool CutBackArcStart(PrimitiveRecord* arc, double gap) {
  // The first end of a clockwise arc is at its end angle; the rest of the
  // arc lies clockwise from it.
  return Reversed(arc) ? CutBackArcEndAt(arc, gap, false, false)
                       : CutBackArcEndAt(arc, gap, true, true);
}

bool CutBackArcEnd(PrimitiveRecord* arc, double gap) {
  return Reversed(arc) ? CutBackArcEndAt(arc, gap, true, true)
                       : CutBackArcEndAt(arc, gap, false, false);
}

void ElementFirstEnd(const PrimitiveRecord* e, double* x, double* y) {
  if (e->type() == geometry::OBJ_ARC) {
    ArcPoint(e, Reversed(e) ? Get(e, circle::edeg) : Get(e, circle::sdeg), x, y);
    return;
  }
  *x = Get(e, line::x1);
  *y = Get(e, line::y1);
}

void ElementLastEnd(const PrimitiveRecord* e, double* x, double* y) {
  if (e->type() == geometry::OBJ_ARC) {
    ArcPoint(e, Reversed(e) ? Get(e, circle::sdeg) : Get(e, circle::edeg), x, y);
    return;
  }
  *x = Get(e, line::x2);
  *y = Get(e, line::y2);
}

// ----- The builders

double WallOutline::ProbeDistance(double distance) const {
  const double divisor = std::isfinite(shape.search_err) && shape.search_err > 0
                             ? shape.search_err
                             : kDefaultSearchErr;
  return distance - distance / divisor;
}

bool WallOutline::MakeRoom() {
  const int s = source.count();
  if (s <= 0) return false;
  if (!source.Reserve(1)) return false;
  // A long chain collected from the drawing can need more than any first
  // allocation: both buffers grow before every build.
  if (wall.capacity() < 4 * s + 8 && !wall.Reallocate(4 * s + 8)) return false;
  if (probes.capacity() < 4 * s + 2 && !probes.Reallocate(4 * s + 2)) return false;
  wall.set_count(0);
  probes.set_count(0);
  return true;
}

void WallOutline::OpenUndo(bool undo) {
  if (undo && open_undo_step) open_undo_step();
}

bool WallOutline::CleanJunctions(WallKind kind) {
  if (!shape.envelope || !junctions) return true;
  return junctions->CleanUp(kind, *this);
}

void WallOutline::EndWall(int count) {
  wall.set_count(count);
  wall.AppendEndMarker();
}

bool WallOutline::BuildWall(int reference, bool undo) {
  const int s = source.count();
  if (s <= 0) return false;
  const PrimitiveRecord& first = source[0];
  if (s == 1 && first.type() == geometry::OBJ_LINE) return BuildSegmentWall(undo);
  if (s == 2 && first.type() == geometry::OBJ_ARC) return BuildArcWall(undo);
  if (s == 2 && first.type() == geometry::OBJ_CIRCLE) return BuildCircleWall(undo);
  if (first.type() == geometry::OBJ_POLYLINE && (Get(&first, poly::polyflag) & poly::kClosed))
    return BuildClosedWall(undo);
  const int closed = geometry::IsChainClosed(source.data(), 0, s - 1, shape.tolerance);
  if (!shape.polylines) return closed == 0 ? BuildChainWall(reference, undo) : BuildClosedWall(undo);
  // Making polylines flattens the source; the caller keeps its source.
  RecordBuffer kept = RecordBuffer::CopyOf(source.data(), s);
  if (kept.capacity() < s) return false;
  kept.set_count(s);
  const bool built =
      closed == 0 ? BuildChainWall(reference, undo) : BuildClosedPolylineWall(reference, undo);
  if (source.capacity() >= s) {
    std::copy(kept.data(), kept.data() + s, source.data());
    source.set_count(s);
  }
  return built;
}

bool WallOutline::BuildSegmentWall(bool undo) {
  if (source.count() < 1 || source[0].type() != geometry::OBJ_LINE || !MakeRoom()) return false;
  geometry::MakeOffsetLinePairFromRecord(source[0], half(), wall.data());
  geometry::MakeOffsetLinePairFromRecord(source[0], ProbeDistance(half()), probes.data());
  int n = 2;
  if (shape.interval_on) {
    geometry::MakeOffsetLinePairFromRecord(source[0], half_interval(), wall.data() + 2);
    geometry::MakeOffsetLinePairFromRecord(source[0], ProbeDistance(half_interval()),
                                           probes.data() + 2);
    n = 4;
  }
  wall.set_count(n);
  probes.set_count(n);
  OpenUndo(undo);
  if (!CleanJunctions(WallKind::kSegment)) return false;
  if (shape.end_gap_on && !CutBackChains(1)) return false;
  if (shape.caps) AddCaps(WallKind::kSegment);
  if (shape.polylines && !JoinIntoPolylines(true)) return false;
  EndWall(wall.count());
  return true;
}

bool WallOutline::BuildArcWall(bool undo) {
  if (source.count() < 2 || source[0].type() != geometry::OBJ_ARC || !MakeRoom()) return false;
  geometry::MakeOffsetArcPair(&source[0], half(), wall.data());
  if (!PairUsable(wall.data(), true)) return false;
  geometry::MakeOffsetArcPair(&source[0], ProbeDistance(half()), probes.data());
  int n = 4;
  if (shape.interval_on) {
    geometry::MakeOffsetArcPair(&source[0], half_interval(), wall.data() + 4);
    if (!PairUsable(wall.data() + 4, true)) return false;
    geometry::MakeOffsetArcPair(&source[0], ProbeDistance(half_interval()), probes.data() + 4);
    n = 8;
  }
  wall.set_count(n);
  probes.set_count(n);
  OpenUndo(undo);
  if (!CleanJunctions(WallKind::kArc)) return false;
  if (shape.end_gap_on && !CutBackChains(2)) return false;
  if (shape.caps) AddCaps(WallKind::kArc);
  if (shape.polylines && !JoinIntoPolylines(true)) return false;
  EndWall(wall.count());
  return true;
}

bool WallOutline::BuildCircleWall(bool undo) {
  if (source.count() < 2 || source[0].type() != geometry::OBJ_CIRCLE || !MakeRoom()) return false;
  geometry::MakeOffsetCirclePair(&source[0], half(), wall.data());
  if (!PairUsable(wall.data(), false)) return false;
  int n = 4;
  if (shape.interval_on) {
    geometry::MakeOffsetCirclePair(&source[0], half_interval(), wall.data() + 4);
    if (!PairUsable(wall.data() + 4, false)) return false;
    n = 8;
  }
  OpenUndo(undo);
  EndWall(n);
  return true;
}

bool WallOutline::OffsetSourceChain(RecordBuffer* out, int start, int reference, double d) {
  const int s = source.count();
  const PrimitiveRecord* element = &source[0];
  int picked = 0;
  if (element->type() == geometry::OBJ_POLYLINE) {
    picked = reference <= 0 ? 1 : reference;
    if (picked >= s) return false;
    element = &source[picked];
  }
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  PrimitiveRecord pair[4];
  switch (element->type()) {
    case geometry::OBJ_LINE:
      geometry::MakeOffsetLinePairFromRecord(*element, d, pair);
      geometry::CalcLineMidPoint(&pair[0], &p1x, &p1y);
      geometry::CalcLineMidPoint(&pair[1], &p2x, &p2y);
      break;
    case geometry::OBJ_ARC: {
      geometry::MakeOffsetArcPair(element, d, pair);
      const bool first_larger = Get(&pair[0], circle::r) >= Get(&pair[2], circle::r);
      geometry::CalcArcMidPoint(&pair[first_larger ? 0 : 2], &p1x, &p1y);
      geometry::CalcArcMidPoint(&pair[first_larger ? 2 : 0], &p2x, &p2y);
      break;
    }
    case geometry::OBJ_CIRCLE:
      geometry::MakeOffsetCirclePair(element, d, pair);
      p1x = p2x = Get(&pair[0], circle::x);
      p1y = p2y = Get(&pair[0], circle::y);
      break;
    default:
      return false;
  }
  if (out->capacity() < start + 2 * s + 1) return false;
  const double side[2][2] = {{p1x, p1y}, {p2x, p2y}};
  for (int k = 0; k < 2; ++k) {
    PrimitiveRecord* run = out->data() + start + k * s;
    std::copy(source.data(), source.data() + s, run);
    run[s] = geometry::EndMarkerRecord();
    if (geometry::OffsetChain(run, picked, s, d, side[k][0], side[k][1], shape.tolerance) != s)
      return false;
  }
  out->set_count(start + 2 * s);
  return true;
}

bool WallOutline::BuildClosedWall(bool undo) {
  if (!MakeRoom()) return false;
  const int s = source.count();
  source.AppendEndMarker();
  if (!OffsetSourceChain(&wall, 0, 1, half())) return false;
  if (shape.interval_on && !OffsetSourceChain(&wall, 2 * s, 1, half_interval())) return false;
  OpenUndo(undo);
  EndWall(wall.count());
  return true;
}

bool WallOutline::BuildClosedPolylineWall(int reference, bool undo) {
  int count = source.count();
  if (count <= 0 || !source.Reserve(1)) return false;
  if (!geometry::FlattenPolylines(source.data(), &count, &reference)) return false;
  source.set_count(count);
  if (!MakeRoom()) return false;
  source.AppendEndMarker();
  if (!OffsetSourceChain(&wall, 0, reference, half())) return false;
  if (shape.interval_on && !OffsetSourceChain(&wall, 2 * count, reference, half_interval()))
    return false;
  OpenUndo(undo);
  if (!JoinIntoPolylines(false)) return false;
  EndWall(wall.count());
  return true;
}

bool WallOutline::BuildChainWall(int reference, bool undo) {
  int count = source.count();
  if (count <= 0 || !source.Reserve(1)) return false;
  if (shape.polylines) {
    if (!geometry::FlattenPolylines(source.data(), &count, &reference)) return false;
    source.set_count(count);
  }
  if (!MakeRoom()) return false;
  source.AppendEndMarker();
  if (!OffsetSourceChain(&wall, 0, reference, half())) return false;
  if (!OffsetSourceChain(&probes, 0, reference, ProbeDistance(half()))) return false;
  if (shape.interval_on) {
    if (!OffsetSourceChain(&wall, 2 * count, reference, half_interval())) return false;
    if (!OffsetSourceChain(&probes, 2 * count, reference, ProbeDistance(half_interval())))
      return false;
  }
  OpenUndo(undo);
  if (!CleanJunctions(WallKind::kChain)) return false;
  if (shape.end_gap_on && !CutBackChains(count)) return false;
  if (shape.caps) AddCaps(WallKind::kChain);
  if (shape.polylines && !JoinIntoPolylines(true)) return false;
  EndWall(wall.count());
  return true;
}

bool WallOutline::CutBackChains(int s) {
  const double gap = shape.end_gap;
  for (int i = 0; i < edge_count(); ++i) {
    PrimitiveRecord* first = &wall[SkipHead(wall, i * s)];
    if (first->type() == geometry::OBJ_LINE) {
      CutBackLineStart(first, gap);
    } else if (first->type() == geometry::OBJ_ARC && !CutBackArcStart(first, gap)) {
      return false;
    }
    PrimitiveRecord* last = &wall[HeadOfLast(wall, i * s + s - 1)];
    if (last->type() == geometry::OBJ_LINE) {
      CutBackLineEnd(last, gap);
    } else if (last->type() == geometry::OBJ_ARC && !CutBackArcEnd(last, gap)) {
      return false;
    }
  }
  return true;
}

int WallOutline::AddCaps(WallKind) {
  const int s = source.count();
  const int count = wall.count();
  if (count < 2 * s || !geometry::GrowRecordBuffer(&wall, count + 3)) return count;
  PrimitiveRecord* w = wall.data();
  const PrimitiveRecord start_header = w[0];
  // Left edges and what follows move up by two, the right edges by one.
  std::copy_backward(w + s, w + count, w + count + 2);
  std::copy_backward(w, w + s, w + s + 1);
  wall.set_count(count + 2);
  const PrimitiveRecord* first_right = &w[SkipHead(wall, 1)];
  const PrimitiveRecord* first_left = &w[SkipHead(wall, s + 2)];
  const PrimitiveRecord* last_right = &w[HeadOfLast(wall, s)];
  const PrimitiveRecord* last_left = &w[HeadOfLast(wall, 2 * s + 1)];
  double lx, ly, rx, ry;
  ElementFirstEnd(first_left, &lx, &ly);
  ElementFirstEnd(first_right, &rx, &ry);
  const PrimitiveRecord start_cap = CapLine(start_header, lx, ly, rx, ry);
  ElementLastEnd(last_right, &rx, &ry);
  ElementLastEnd(last_left, &lx, &ly);
  // The end cap carries the attributes of the last right element.
  const PrimitiveRecord end_cap = CapLine(*last_right, rx, ry, lx, ly);
  w[0] = start_cap;
  w[s + 1] = end_cap;
  return count + 2;
}

bool WallOutline::JoinIntoPolylines(bool set_closed) {
  return geometry::JoinRecordsIntoPolylines(&wall, shape.tolerance, shape.fill, shape.fill_rgb,
                                            set_closed) == 1;
}

}  // namespace commands::arch
