/*
 * Finds the two face lines of a wall near the opening, replaces them by trimmed copies and redraws
 * the jamb lines between the cut ends. CutWalls has Prepare look up and split the face at K1 and
 * at K2, then passes each face to CutFace. CutFace assembles the pieces in the shared buffer
 * piece_, adds them to the drawing and deletes the original after that. Faces are held as indexes
 * and offsets, because adding a primitive may move the drawing's records. The lines j0 and j1 are
 * input to the lookup and the split, so they are overwritten last.
 */
#include "commands/arch/door_wall_cut.h"

#include <algorithm>
#include <cmath>

#include "command/command_picks.h"
#include "commands/arch/door_geometry.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"

namespace commands::arch {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

// A direction in degrees with 360 counted as 0.
double Direction(double dx, double dy) {
  const double a = geometry::CalcAngleDeg(dx, dy);
  return a >= 360 ? 0 : a;
}

// Exact comparison without a tolerance, so a very short piece still counts as a piece.
bool Same(Point2d a, Point2d b) { return a.x == b.x && a.y == b.y; }

// The face line's member to split: the line itself, or the polyline member.
const PrimitiveRecord* SegmentOf(const document::COrvaneDoc& doc, const WallLine& w) {
  // The result points into the drawing's own array, so it must be used before the next primitive
  // is added.
  const PrimitiveRecord* head = doc.RecordAt(w.index);
  if (!head) return nullptr;
  return w.type == geometry::OBJ_LINE ? head : head + w.offset;
}

}  // namespace

int IsCrossingLine(Point2d k1, Point2d k2, const PrimitiveRecord& l) {
  const double e = Direction(k2.x - k1.x, k2.y - k1.y);
  const Point2d s = LineStartOf(l), t = LineEndOf(l);
  const double g = Direction(t.x - s.x, t.y - s.y);
  // Opposite directions count as parallel too, hence the second band around 180. With the cut at
  // 90 degrees, a line at 0 gives 90 and crosses; a line at 265 gives 175 and does not.
  const double h = std::fabs(e - g);
  return (h >= 10 && h <= 350 && !(h > 170 && h < 190)) ? 1 : 0;
}

WallLine FindWallLine(const document::COrvaneDoc& doc, command::CommandPicks& picks, Point2d at,
                      Point2d k1, Point2d k2) {
  WallLine none;
  if (!doc.records() || doc.used_count() == 0) return none;
  picks.FindNearestEntity(command::kPickLines | command::kPickPolylines, at, 3, 1);
  const double aperture = picks.PickTolerance();
  WallLine found;
  for (const command::CommandPicks::Hit& hit : picks.NearestHits()) {
    // A negative index marks the end of the hits that were filled in.
    if (hit.index < 0) break;
    const PrimitiveRecord* head = doc.RecordAt(hit.index);
    // Written as a negated less-than so that a distance that is not a number is rejected as well.
    if (!head || !(hit.distance < aperture)) continue;
    const PrimitiveRecord* segment = nullptr;
    int offset = 0;
    if (head->type() == geometry::OBJ_LINE) {
      segment = head;
    } else if (head->type() == geometry::OBJ_POLYLINE) {
      // Values of polyid other than 0 (plain) and 1 (generated from a curve) are passed over.
      const int id = Get(head, poly::polyid);
      if (id != 0 && id != 1) continue;
      double distance = 0;
      if (picks.PickPolylineSegment(head, at.x, at.y, &distance, &offset) != 1) continue;
      // Offset 0 would be the head and nrec or more would lie behind the polyline; both are
      // refused before the pointer is formed.
      if (offset <= 0 || offset >= head->nrec()) continue;
      segment = head + offset;
      // Arc members cannot be split here, so the search moves on to the next hit.
      if (segment->type() != geometry::OBJ_LINE) continue;
    } else {
      continue;
    }
    if (!IsCrossingLine(k1, k2, *segment)) continue;
    found.type = head->type();
    found.index = hit.index;
    found.offset = offset;
    if (found.type == geometry::OBJ_LINE) {
      const Point2d s = LineStartOf(*segment), e = LineEndOf(*segment);
      // A crossing line without length ends the whole search with no result; hits further away are
      // not tried in its place.
      if (std::fabs(s.x - e.x) < 1e-6 && std::fabs(s.y - e.y) < 1e-6) return none;
    } else if (Get(head, poly::polyid) == 1) {
      // The curve's index is kept because CutFace must delete the curve along with its generated
      // polyline. If the curve is not found, the face counts as not found.
      found.curve = doc.FindCurvePolyline(Get(head, poly::refno), 0);
      if (found.curve < 0) return none;
    }
    return found;
  }
  return none;
}

bool IntersectJambs(const PrimitiveRecord& seg, const PrimitiveRecord& j0,
                    const PrimitiveRecord& j1, Point2d* i0, Point2d* i1) {
  const Point2d s = LineStartOf(seg), e = LineEndOf(seg);
  const PrimitiveRecord* jambs[2] = {&j0, &j1};
  Point2d* out[2] = {i0, i1};
  for (int k = 0; k < 2; ++k) {
    const Point2d a = LineStartOf(*jambs[k]), b = LineEndOf(*jambs[k]);
    // Parallel lines are sorted out first; on any failure the output points may be partly filled,
    // so callers use them only after true.
    if (geometry::IsParallelByAngle(s.x, s.y, e.x, e.y, a.x, a.y, b.x, b.y)) return false;
    if (geometry::IntersectLineLine(s.x, s.y, e.x, e.y, a.x, a.y, b.x, b.y, &out[k]->x,
                                    &out[k]->y) == 0)
      return false;
  }
  return true;
}

bool SplitWallSegment(const PrimitiveRecord& seg, const PrimitiveRecord& j0,
                      const PrimitiveRecord& j1, Point2d k, Point2d out[4]) {
  Point2d i0, i1;
  if (!IntersectJambs(seg, j0, j1, &i0, &i1)) return false;
  const Point2d s = LineStartOf(seg), e = LineEndOf(seg);
  // Seen from k, the start and its own cut point lie in the same direction, so the difference is
  // near 0 or 360; near 180 means i0 is on the other side. For a segment from x = 0 to 1000 with k
  // at 500 and i0 at 900, the directions are 180 and 0, so the points are swapped and the order
  // becomes 0, 100, 900, 1000 for jambs at 100 and 900.
  const double diff =
      std::fabs(Direction(s.x - k.x, s.y - k.y) - Direction(i0.x - k.x, i0.y - k.y));
  if (diff > 90 && diff < 270) std::swap(i0, i1);
  out[0] = s;
  out[1] = i0;
  out[2] = i1;
  out[3] = e;
  return true;
}

// Works in place: kept never passes i, so no member is overwritten before it is read. The buffer
// needs one entry beyond the head's count for the end marker, even when nothing is dropped.
int CompactPolylineSegments(PrimitiveRecord* buffer) {
  const int n = std::max<int>(1, buffer[0].nrec());
  int kept = 1;
  for (int i = 1; i < n;) {
    const PrimitiveRecord& r = buffer[i];
    // An arc takes two records, which are kept or dropped together.
    const int step = r.type() == geometry::OBJ_ARC ? 2 : 1;
    bool drop = false;
    if (r.type() == geometry::OBJ_LINE) {
      drop = Same(LineStartOf(r), LineEndOf(r));
    } else if (r.type() == geometry::OBJ_ARC && i + 1 < n) {
      drop = geometry::AnglesEqual(Get(&r, circle::sdeg), Get(&r, circle::edeg)) ||
             !(Get(&r, circle::r) > 0);
    }
    if (!drop) {
      for (int k = 0; k < step && i + k < n; ++k) buffer[kept++] = buffer[i + k];
    }
    i += step;
  }
  buffer[0].set_nrec(static_cast<std::uint16_t>(kept));
  buffer[kept] = geometry::EndMarkerRecord();
  return kept;
}

Point2d WallCut::K1() const {
  const Point2d a = LineStartOf(*j0), b = LineStartOf(*j1);
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}
Point2d WallCut::K2() const {
  const Point2d a = LineEndOf(*j0), b = LineEndOf(*j1);
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

bool WallCut::CheckWalls() const {
  if (!doc || !picks) return false;
  const Point2d k1 = K1(), k2 = K2();
  const WallLine a = FindWallLine(*doc, *picks, k1, k1, k2);
  if (a.type == 0) return false;
  const WallLine b = FindWallLine(*doc, *picks, k2, k1, k2);
  if (b.type == 0) return false;
  // The index alone is not enough, since both faces can be members of one polyline; they are then
  // told apart by their offsets.
  return a.index != b.index || a.offset != b.offset;
}

bool WallCut::Prepare(Point2d k, Face* face) const {
  face->line = FindWallLine(*doc, *picks, k, K1(), K2());
  if (face->line.type == 0) return false;
  const PrimitiveRecord* segment = SegmentOf(*doc, face->line);
  return segment && SplitWallSegment(*segment, *j0, *j1, k, face->split);
}

WallCut::Result WallCut::CutWalls() {
  if (!doc || !picks || !j0 || !j1) return Result::kNotCut;
  // Both faces are found and split before either changes: a wall whose
  // second face cannot be split keeps both faces whole.
  Face faces[2];
  if (!Prepare(K1(), &faces[0]) || !Prepare(K2(), &faces[1])) return Result::kNotCut;
  if (faces[0].line.index == faces[1].line.index &&
      faces[0].line.offset == faces[1].line.offset)
    return Result::kNotCut;
  // The piece buffer is there before anything changes.
  int most = 1;
  // A closed polyline of n records becomes an open piece of up to n + 1, and cutting that piece
  // again needs n + 3 entries with its extra member and end marker. Reserving this now keeps
  // CutFace from having to grow the buffer between the two faces.
  for (const Face& face : faces) most = std::max<int>(most, doc->RecordAt(face.line.index)->nrec());
  if (piece_.capacity() < most + 3 && !piece_.Reallocate(most + 3)) return Result::kNoMemory;
  const Result first = CutFace(faces[0]);
  if (first != Result::kCut) return first;
  // Both faces in one polyline: the second is found again in the piece
  // the first cut left.
  if (faces[1].line.index == faces[0].line.index && !Prepare(K2(), &faces[1]))
    return Result::kNotCut;
  // The jamb lines take the attributes of the second face.
  const PrimitiveRecord second_head = *doc->RecordAt(faces[1].line.index);
  const Result second = CutFace(faces[1]);
  if (second != Result::kCut) return second;
  for (PrimitiveRecord* j : {j0, j1}) {
    *j = second_head;
    // The copied head may be that of a polyline with many members, so type, count, flag and linkno
    // are reset to those of a single line.
    j->set_type(geometry::OBJ_LINE);
    j->set_nrec(1);
    j->set_flag(0);
    j->set_linkno(0);
    Set(j, line::h, 0.0);
    Set(j, line::t, 0.0);
  }
  SetLinePoints(j0, faces[0].split[1], faces[1].split[1]);
  SetLinePoints(j1, faces[0].split[2], faces[1].split[2]);
  doc->SetModifiedFlag(true);
  return Result::kCut;
}

WallCut::Result WallCut::CutFace(const Face& face) {
  const int index = face.line.index;
  const PrimitiveRecord* head = doc->RecordAt(index);
  // The record count is saved here because it is needed again after pieces were added, when head
  // may no longer be valid.
  const int n = std::max<int>(1, head->nrec());
  if (piece_.capacity() < n + 2 && !piece_.Reallocate(n + 2)) return Result::kNoMemory;
  if (show) {
    show(index, false);
    if (face.line.curve >= 0) show(face.line.curve, false);
  }
  // Comes before the first change to the drawing and runs once per face, so twice for a whole
  // wall.
  if (open_undo_step) open_undo_step();
  const bool selected = (head->flag() & geometry::kFlagSelected) != 0;
  const bool polyline = face.line.type == geometry::OBJ_POLYLINE;
  const bool closed = polyline && (Get(head, poly::polyflag) & poly::kClosed);
  const int offset = face.line.offset;
  const Point2d* p = face.split;
  // Copies of the face with the split member set to the piece's points
  // (the face is read anew: adding a piece may move the drawing's array).
  auto make_piece = [&](Point2d a, Point2d b) {
    const PrimitiveRecord* source = doc->RecordAt(index);
    std::copy(source, source + n, piece_.data());
    PrimitiveRecord* segment = piece_.data() + (polyline ? offset : 0);
    SetLinePoints(segment, a, b);
    segment->set_linkno(0);
  };
  auto finish_polyline = [&](int count) {
    PrimitiveRecord& h = piece_[0];
    h.set_nrec(static_cast<std::uint16_t>(count));
    // A cut polyline has a gap and can no longer be closed. A piece of a generated polyline also
    // becomes a plain one, since its curve is deleted below; a second cut in it then finds no
    // curve to delete.
    Set(&h, poly::polyflag, static_cast<std::uint8_t>(Get(&h, poly::polyflag) & ~poly::kClosed));
    if (Get(&h, poly::polyid) == 1) {
      Set(&h, poly::polyid, std::uint8_t{0});
      Set(&h, poly::refno, std::uint16_t{0});
    }
    piece_[count] = geometry::EndMarkerRecord();
    return CompactPolylineSegments(piece_.data());
  };
  int added = 0;
  auto add = [&](int count) {
    piece_[0].set_linkno(0);
    const int at = doc->AddPrimitive(count, piece_.data());
    if (at < 0) return false;
    ++added;
    if (show) show(at, true);
    doc->MarkPrimitiveCreated(at);
    return true;
  };
  if (!polyline) {
    for (int k = 0; k < 2; ++k) {
      const Point2d a = p[2 * k], b = p[2 * k + 1];
      // When a jamb falls exactly on an end of the line, that side has no length and gets no
      // piece.
      if (Same(a, b)) continue;
      make_piece(a, b);
      if (!add(1)) return Result::kFull;
    }
  } else if (!closed) {
    // The first piece keeps the head and members 1 to offset, the last one ending at the near cut
    // point. With n = 5 and offset = 2 that is 3 records, and the second piece has the head and
    // members 2 to 4, 4 records.
    make_piece(p[0], p[1]);
    if (!add(finish_polyline(offset + 1))) return Result::kFull;
    // The buffer is filled afresh, because finishing the first piece changed its head and may have
    // moved its members.
    make_piece(p[2], p[3]);
    // The head, then the split member and every member after it.
    std::copy(piece_.data() + offset, piece_.data() + n, piece_.data() + 1);
    if (!add(finish_polyline(n - offset + 1))) return Result::kFull;
  } else {
    // One open piece from the far cut point round to the near one.
    const PrimitiveRecord* source = doc->RecordAt(index);
    // The split member appears twice, as first and as last member. With n = 5 and offset = 2 the
    // order is head, 2 (far part), 3, 4, 1, 2 (near part): 6 records, or n + 1, and the end marker
    // fills entry n + 2.
    PrimitiveRecord* out = piece_.data();
    out[0] = source[0];
    int k = 1;
    out[k] = source[offset];
    SetLinePoints(&out[k], p[2], p[3]);
    out[k++].set_linkno(0);
    for (int i = offset + 1; i < n; ++i) out[k++] = source[i];
    for (int i = 1; i < offset; ++i) out[k++] = source[i];
    out[k] = source[offset];
    SetLinePoints(&out[k], p[0], p[1]);
    out[k++].set_linkno(0);
    if (!add(finish_polyline(k))) return Result::kFull;
  }
  // The pieces copy the head's selected flag, so they join the selection and the original leaves
  // it: two pieces raise the count by 1.
  if (selected) doc->set_selected_count(doc->selected_count() + added - 1);
  // The original goes last, as the pieces are copied from it.
  doc->DeletePrimitive(index, 1);
  doc->set_live_count(std::max(0, doc->live_count() - n));
  doc->SetPrimitiveFlags(index, geometry::kFlagSelected, 0);
  if (face.line.curve >= 0) {
    const PrimitiveRecord* curve = doc->RecordAt(face.line.curve);
    const int cn = curve ? std::max<int>(1, curve->nrec()) : 0;
    doc->DeletePrimitive(face.line.curve, 1);
    doc->set_live_count(std::max(0, doc->live_count() - cn));
    doc->SetPrimitiveFlags(face.line.curve, geometry::kFlagSelected, 0);
  }
  return Result::kCut;
}

}  // namespace commands::arch
