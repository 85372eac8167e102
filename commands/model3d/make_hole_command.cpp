/*
 * Turns selected closed outlines into one face with holes. Process first has PrepareLoops replace
 * flat polylines and circles by 3D loops, then picks the outer loop and drops the loops that lie
 * in another plane, cross, or reach outside it. What is still selected after these tests goes to
 * BuildFaceWithHoles, which stores the face and deletes the loops. The selection flag is thus the
 * working state between the steps: Drop clears it, and later steps skip what it cleared. work_ is
 * scratch memory that lives from Start to End.
 */
#include "commands/model3d/make_hole_command.h"

#include <algorithm>
#include <array>
#include <new>
#include <cmath>

#include "command/command_view.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/solid_kit.h"
#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "geometry/intersections.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
namespace l3 = geometry::fields::line3d;

// The live test comes first, so a deleted primitive that still carries the flag does not count.
bool IsSelected(const PrimitiveRecord& r) {
  return geometry::IsLive(r) && (r.flag() & geometry::kFlagSelected);
}

bool IsClosedPolygon(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_3DPOLY && (r.bytes[17] & kClosedFace);
}

// The records of the primitive at `index` that lie in the drawing.
int Available(const document::COrvaneDoc& doc, int index) {
  // A head near the end may claim more than is there: 8 records at index 95 of 100 give 5.
  return std::min<int>(geometry::RecordStep(doc.records()[index]), doc.used_count() - index);
}

// A closed 3D polygon that can bound a face: its count within the drawing,
// at least 3 edges, finite coordinates and a normal that is not zero.
bool IsUsableLoop(const document::COrvaneDoc& doc, int index) {
  const PrimitiveRecord* head = doc.RecordAt(index);
  // Tested before the edges are read, so that the loop below stays within the drawing.
  if (!IsClosedPolygon(*head) || head->nrec() > doc.used_count() - index) return false;
  int edges = 0;
  for (int k = 1; k < head->nrec(); ++k) {
    const PrimitiveRecord* e = head + k;
    if (e->type() != geometry::OBJ_3DLINE) continue;
    for (auto f : {l3::x1, l3::y1, l3::z1, l3::x2, l3::y2, l3::z2})
      if (!std::isfinite(geometry::Get(e, f))) return false;
    ++edges;
  }
  if (edges < 3) return false;
  double nx = 0, ny = 0, nz = 0;
  geometry::CalcPolylineNormal(head, head->nrec(), &nx, &ny, &nz);
  const double len2 = nx * nx + ny * ny + nz * nz;
  // Corners on one line give a zero normal and are refused, and so is a length that overflowed or
  // is not a number.
  return len2 > 0 && std::isfinite(len2);
}

bool UnitNormal(const PrimitiveRecord* head, int available, double n[3]) {
  geometry::CalcPolylineNormal(head, available, &n[0], &n[1], &n[2]);
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Written as a negation so that a length that is not a number fails too. After false, n is not a
  // unit vector and must not be used.
  if (!(len > 0)) return false;
  for (int c = 0; c < 3; ++c) n[c] /= len;
  return true;
}

// A flat outline that becomes a loop: a closed polyline or a circle, of
// height 0.
bool IsFlatOutline(const PrimitiveRecord& r) {
  if (r.type() == geometry::OBJ_POLYLINE)
    return (r.bytes[17] & geometry::fields::polyline::kClosed) &&
           geometry::Get(&r, geometry::fields::polyline::t) == 0;
  if (r.type() == geometry::OBJ_CIRCLE) return geometry::Get(&r, geometry::fields::circle::t) == 0;
  return false;
}

// Layer word, colour, line type, width, material and group of `from`.
void CopyAttributes(const PrimitiveRecord& from, PrimitiveRecord* to) {
  // Byte 17, which holds the closed bit tested by IsClosedPolygon, is not in the list, so a loop
  // stays closed when it takes over another's attributes.
  for (int b : {2, 3, 4, 5, 6, 7, 10, 11}) to->bytes[b] = from.bytes[b];
}

// A loop copied into a face: not selected, no undo levels, no link.
void ClearLoopHead(PrimitiveRecord* head) {
  head->set_flag(static_cast<std::uint8_t>((head->flag() & ~geometry::kFlagSelected) |
                                           geometry::kFlagMember));
  for (int b = 12; b < 16; ++b) head->bytes[b] = 0;
}

}  // namespace

int CMakeHole::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) return 0;
  command::CCommand::Start(view, document, mode);
  state = 0;
  // Both buffers get their working size here; EdgesCross and BuildFaceWithHoles enlarge them when
  // a loop needs more.
  for (auto& w : work_) w.assign(kWorkRecords, geometry::ZeroRecord());
  if (document->selected_count() > 0) {
    ConfirmAndRun();
    return 0;
  }
  RequestSelection();
  return 0;
}

int CMakeHole::End() {
  edit::ReleaseSelectionAtEnd(document());
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  for (auto& w : work_) std::vector<PrimitiveRecord>().swap(w);
  return command::CCommand::End();
}

int CMakeHole::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc || doc->selected_count() <= 0) {
    if (result == 2) End();
    else RequestSelection();
    return 1;
  }
  SetView(view);
  SetDocument(doc);
  ConfirmAndRun();
  return 1;
}

void CMakeHole::ConfirmAndRun() {
  document::COrvaneDoc* doc = document();
  if (!doc) return;
  // The answer is available on return, so the work follows directly. A cancelled question skips
  // Process, but the selection is still released, or the command ends with KeepSel.
  const bool cancelled = !ConfirmSelection(*this, *doc, kPromptConfirm);
  if (!cancelled && !Process()) {
    EndForMemory(*this);
    return;
  }
  if (edit::KeepSelOn()) {
    End();
    return;
  }
  doc->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
  RequestSelection();
}

// May be called before each change: only the first call of a run opens a step, as Process resets
// undo_open_. A run that just drops loops opens none.
void CMakeHole::OpenUndoStep() {
  if (undo_open_) return;
  document()->BeginUndoStep();
  undo_open_ = true;
}

// Takes a loop out of the run without changing its geometry. The flag and the selected count are
// changed together, and the count stops at 0.
void CMakeHole::Drop(int index) {
  document::COrvaneDoc* doc = document();
  if (edit::HighLightOn()) {
    doc->HighlightPrimitive(index, 0, document::kR2CopyPen);
    doc->DrawPrimitive(index, 1);
  }
  doc->SetPrimitiveFlags(index, geometry::kFlagSelected, 0);
  doc->set_selected_count(std::max(0, doc->selected_count() - 1));
}

int CMakeHole::PrepareLoops(int first) {
  document::COrvaneDoc* doc = document();
  // Taken before the conversions, so that loops added behind it are not visited as well.
  const int end = doc->used_count();
  int loops = 0;
  for (int i = first; i < end;) {
    const PrimitiveRecord& r = doc->records()[i];
    if (r.type() == geometry::EMARK) break;
    // The step is worked out now because AddPrimitive below changes the record array; `r` is not
    // read after that call.
    const int step = std::min(geometry::RecordStep(r), end - i);
    if (!IsSelected(r)) {
      i += step;
      continue;
    }
    if (IsClosedPolygon(r)) {
      if (IsUsableLoop(*doc, i)) ++loops;
      else Drop(i);
    } else if (IsFlatOutline(r)) {
      geometry::RecordBuffer loop = document::ConvertTo3D(&r, step, 0);
      // The conversion must yield exactly one closed polygon that fills the whole buffer;
      // otherwise nothing is added and the outline is dropped.
      const bool closed_face = loop.count() > 0 && IsClosedPolygon(loop[0]) &&
                               loop[0].nrec() == loop.count();
      int added = -1;
      if (closed_face) {
        OpenUndoStep();
        added = doc->AddPrimitive(loop.count(), loop.data());
      }
      // The flat outline is deleted only after its 3D loop has been stored and found usable. If
      // the loop fails the test, it is removed again and the outline stays, deselected.
      if (added >= 0 && IsUsableLoop(*doc, added)) {
        doc->SetPrimitiveFlags(added, geometry::kFlagSelected, 1);
        doc->MarkPrimitiveCreated(added, 1);
        doc->DeletePrimitive(i, 1);
        ++loops;
      } else {
        if (added >= 0) doc->DeletePrimitive(added, 1);
        Drop(i);
      }
    } else {
      Drop(i);
    }
    i += step;
  }
  // Flags were set and primitives deleted one by one above, so the count is taken anew.
  doc->CountSelected();
  return loops;
}

// The indexes come in ascending order. Process relies on it for "first" among equal normals and
// "later" among crossing loops.
std::vector<int> CMakeHole::SelectedLoops(int first) const {
  std::vector<int> loops;
  const document::COrvaneDoc* doc = document();
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc->records(), doc->used_count(), first))
    if (IsSelected(doc->records()[p.index]) && IsClosedPolygon(doc->records()[p.index]))
      loops.push_back(p.index);
  return loops;
}

bool CMakeHole::EdgesCross(int b, int d) {
  const document::COrvaneDoc* doc = document();
  // Both loops projected onto the coordinate plane across the dominant axis.
  std::vector<std::array<double, 4>> edges[2];
  const int loops[2] = {b, d};
  for (int k = 0; k < 2; ++k) {
    const int n = Available(*doc, loops[k]);
    if (static_cast<int>(work_[k].size()) < n) {
      try {
        work_[k].resize(n + 10);
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
    std::copy(doc->records() + loops[k], doc->records() + loops[k] + n, work_[k].begin());
    for (int m = 1; m < n; ++m) {
      const PrimitiveRecord* e = &work_[k][m];
      if (e->type() != geometry::OBJ_3DLINE) continue;
      const double p1[3] = {Get(e, l3::x1), Get(e, l3::y1), Get(e, l3::z1)};
      const double p2[3] = {Get(e, l3::x2), Get(e, l3::y2), Get(e, l3::z2)};
      // The dominant axis is left out: axis_ 1 keeps x and y, 2 keeps x and z, 3 keeps y and z.
      // Leaving out another one could squeeze the loops into a line, where crossings cannot be
      // told.
      const int u = axis_ == 3 ? 1 : 0, v = axis_ == 1 ? 1 : 2;
      edges[k].push_back({p1[u], p1[v], p2[u], p2[v]});
    }
  }
  for (const auto& e : edges[0])
    for (const auto& f : edges[1]) {
      double x = 0, y = 0;
      if (geometry::IntersectLineLine(e[0], e[1], e[2], e[3], f[0], f[1], f[2], f[3], &x, &y) == 1)
        return true;
    }
  return false;
}

bool CMakeHole::Process() {
  document::COrvaneDoc* doc = document();
  int first = 0, count = 0;
  undo_open_ = false;
  if (doc->MoveSelectionToEnd(&first, &count) != 1) return true;
  // A face with holes needs an outer loop and at least one more. Outlines already converted stay
  // converted.
  if (PrepareLoops(first) < 2) return true;
  // Converted loops were added and others dropped, so the selection is gathered again and `first`
  // is read anew.
  if (doc->MoveSelectionToEnd(&first, &count) != 1) return true;
  const std::vector<int> loops = SelectedLoops(first);
  // The outer loop: the largest normal, the first of equal ones.
  int outer = -1;
  double best = -1;
  for (int i : loops) {
    double n[3];
    geometry::CalcPolylineNormal(doc->RecordAt(i), Available(*doc, i), &n[0], &n[1], &n[2]);
    const double len2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    // The strict comparison keeps the first of equal normals; starting at -1 lets even a zero
    // length be taken.
    if (len2 > best) {
      best = len2;
      outer = i;
    }
  }
  double n[3];
  if (outer < 0 || !UnitNormal(doc->RecordAt(outer), Available(*doc, outer), n)) return true;
  const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
  // 3 stands for x, 2 for y and 1 for z: a normal of (0.1, 0.2, 0.97) gives 1. With ties the
  // chosen component is still the largest one, so it is not zero and can be divided by below.
  axis_ = (ax > ay && ax > az) ? 3 : (ay > az ? 2 : 1);
  auto first_vertex = [&](int i) {
    const PrimitiveRecord* e = doc->RecordAt(i + 1);
    return std::array<double, 3>{Get(e, l3::x1), Get(e, l3::y1), Get(e, l3::z1)};
  };
  auto selected = [&](int i) { return IsSelected(doc->records()[i]); };
  // Loops in the outer loop's plane stay; the loop may run either way.
  const auto p0 = first_vertex(outer);
  // The distance of the outer loop's plane from the origin, measured along n.
  const double u = n[0] * p0[0] + n[1] * p0[1] + n[2] * p0[2];
  for (int i : loops) {
    if (i == outer) continue;
    double m[3];
    if (!UnitNormal(doc->RecordAt(i), Available(*doc, i), m)) {
      Drop(i);
      continue;
    }
    const double dot = n[0] * m[0] + n[1] * m[1] + n[2] * m[2];
    // The absolute value accepts loops running either way. The tolerance allows a tilt of about
    // 0.8 degrees.
    if (std::fabs(1 - std::fabs(dot)) > 0.0001) {
      Drop(i);
      continue;
    }
    const auto q = first_vertex(i);
    const double v = m[0] * q[0] + m[1] * q[1] + m[2] * q[2];
    if (std::fabs(u - v) < 0.0001) continue;
    if (std::fabs(u) >= 0.0001) {
      // g is about 1 for a loop running the same way and -1 for an opposite one, which cancels the
      // sign of v. With u = 5, an opposite loop in the plane has v = -5 and g = -1, giving 1, and
      // stays; a parallel one at 8 gives 1.6 and goes. The test on u above avoids dividing by
      // almost zero.
      const double g = axis_ == 1 ? m[2] / n[2] : axis_ == 2 ? m[1] / n[1] : m[0] / n[0];
      if (std::fabs(1 - v / u / g) <= 0.001) continue;
    }
    Drop(i);
  }
  // Loops that cross: one touching the outer loop goes, and of two inner
  // loops the later one.
  for (int b : loops) {
    if (b == outer || !selected(b)) continue;
    for (int d : loops) {
      // Both flags are looked at each time because Drop changes them during these loops, while the
      // list itself keeps its length.
      if (d == b || !selected(d) || !selected(b)) continue;
      if (!EdgesCross(b, d)) continue;
      if (d == outer) {
        Drop(b);
        break;
      }
      Drop(d);
    }
  }
  // Loops with a vertex outside the outer loop.
  for (int i : loops) {
    if (i == outer || !selected(i)) continue;
    const PrimitiveRecord* head = doc->RecordAt(i);
    for (int k = 1; k < Available(*doc, i); ++k) {
      const PrimitiveRecord* e = head + k;
      if (e->type() != geometry::OBJ_3DLINE) continue;
      // Start points are enough, since in a closed loop each corner starts an edge. Loops crossing
      // the outer one must be gone already: otherwise an edge could leave a concave outline
      // between two corners that lie inside.
      if (!geometry::IsPointInPolygon3D(Get(e, l3::x1), Get(e, l3::y1), Get(e, l3::z1),
                                        doc->RecordAt(outer), Available(*doc, outer), 0)) {
        Drop(i);
        break;
      }
    }
  }
  return BuildFaceWithHoles(outer, n);
}

bool CMakeHole::BuildFaceWithHoles(int outer, const double n[3]) {
  document::COrvaneDoc* doc = document();
  const int first = SelectedLoops(0).empty() ? outer : std::min(outer, SelectedLoops(0).front());
  // An upper bound: the loops are separate runs of records between `first` and the end, and the 10
  // leave room for the new head. Used count 120 and first 100 give 30 for at most 21 records.
  const int needed = doc->used_count() - first + 10;
  if (static_cast<int>(work_[0].size()) < needed) work_[0].resize(needed + 90);
  std::vector<PrimitiveRecord>& face = work_[0];
  const PrimitiveRecord& outer_head = doc->records()[outer];
  int used = 0;
  face[used] = geometry::ZeroRecord();
  face[used].set_type(geometry::OBJ_3DHOLE);
  CopyAttributes(outer_head, &face[used]);
  ++used;
  // Copies a loop behind what is there and returns where it starts. With the head at 0 and an
  // outer loop of 5 records at 1, the next loop starts at 6.
  auto append = [&](int index) {
    const int count = Available(*doc, index);
    std::copy(doc->records() + index, doc->records() + index + count, face.begin() + used);
    ClearLoopHead(&face[used]);
    used += count;
    return used - count;
  };
  append(outer);
  int holes = 0;
  std::vector<int> hole_loops;
  for (int i : SelectedLoops(0)) {
    if (i == outer) continue;
    const int at = append(i);
    const int count = used - at;
    // Edges as well as the head take the outer loop's attributes, so the finished face has one
    // look.
    for (int k = 0; k < count; ++k) CopyAttributes(outer_head, &face[at + k]);
    double m[3];
    // A positive product means the hole runs the same way as the outer loop; it is reversed so
    // that holes run against it.
    if (UnitNormal(&face[at], count, m) && n[0] * m[0] + n[1] * m[1] + n[2] * m[2] > 0)
      geometry::ReversePolyline(&face[at], count);
    hole_loops.push_back(i);
    ++holes;
  }
  face[0].set_nrec(static_cast<std::uint16_t>(used));
  Set(&face[0], geometry::fields::hole3d::nHole, static_cast<std::uint16_t>(holes));
  // Checked on the int, before anything is stored, so a face too long for its head does not reach
  // the drawing and the loops stay.
  if (used > kMaxHeadRecords) return false;
  // The face goes in before any loop is deleted, so a drawing that cannot
  // take it keeps its loops as they were.
  OpenUndoStep();
  const int added = doc->AddPrimitive(used, face.data());
  if (added < 0) return false;
  const bool highlight = edit::HighLightOn();
  if (highlight) doc->HighlightPrimitive(outer, 0, document::kR2CopyPen);
  else doc->DrawPrimitive(outer, 0);
  doc->DeletePrimitive(outer, 1);
  for (int i : hole_loops) {
    doc->DrawPrimitive(i, 0);
    doc->DeletePrimitive(i, 1);
  }
  // Must come before the new face gets its flag below, or the face would be deselected with the
  // rest. The count is then raised by hand for the one face.
  doc->SelectAll(0, 0, 1);
  doc->MarkPrimitiveCreated(added, 1);
  if (edit::KeepSelOn()) {
    doc->SetPrimitiveFlags(added, geometry::kFlagSelected, 1);
    doc->set_selected_count(doc->selected_count() + 1);
    if (highlight) doc->HighlightPrimitive(added, 1, document::kR2CopyPen);
    else doc->DrawPrimitive(added, 1);
  } else {
    doc->DrawPrimitive(added, 1);
  }
  doc->SetModifiedFlag(true);
  return true;
}

}  // namespace commands::model3d
