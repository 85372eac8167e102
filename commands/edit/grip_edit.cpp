/*
 * Computes the grips of a figure from its records, reshapes a copy of those records when one grip
 * is carried to a new point, and runs the interactive drag on top of both. Grab picks the nearest
 * grip among selected figures and copies the figure's records; Follow rebuilds the working copy
 * from that untouched copy; Drop adds the result as a new primitive and deletes the old one in one
 * undo step. Until Drop the drawing itself is not written to. The part number of a grip is the
 * contract between the function that lists grips and the one that drags them, so both must change
 * together.
 */
#include "commands/edit/grip_edit.h"

#include <algorithm>
#include <cmath>

#include "commands/edit/edit_kit.h"
#include "commands/edit/polyline_vertex.h"
#include "commands/edit/tweezers_geometry.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace point = geometry::fields::point;
namespace polyline = geometry::fields::polyline;

constexpr int kDrawingFull = 51280;

// Squared, so limits compared with it are squares too: 1e-12 stands for a distance of 1e-6.
double Distance2(Point2d a, Point2d b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

Point2d OnCircle(const PrimitiveRecord* c, double angle) {
  Point2d p;
  geometry::CalcPointOnCircle(Get(c, circle::x), Get(c, circle::y), Get(c, circle::r), angle, &p.x,
                              &p.y);
  return p;
}

Point2d OnEllipse(const PrimitiveRecord* e, double parametric) {
  Point2d p;
  geometry::CalcPointOnEllipse(Get(e, ellipse::x), Get(e, ellipse::y), Get(e, ellipse::xr),
                               Get(e, ellipse::yr), Get(e, ellipse::rotate), parametric, &p.x,
                               &p.y);
  return p;
}

// Start, end and the middle of the sweep of an arc record.
void ArcPoints(const PrimitiveRecord* arc, Point2d out[3]) {
  const double s = Get(arc, circle::sdeg), e = Get(arc, circle::edeg);
  // Normalising keeps the middle on the arc when it crosses 0 degrees: from 350 to 10 the
  // difference -340 becomes 20, and the middle lies at 360, not at 180.
  double sweep = e - s;
  geometry::NormalizeAngleDeg(&sweep);
  out[0] = OnCircle(arc, s);
  out[1] = OnCircle(arc, e);
  out[2] = OnCircle(arc, s + sweep / 2);
}

// A polyline with a nonzero polyid gets no grips.
bool PlainPolyline(const PrimitiveRecord* head) {
  return head->type() == geometry::OBJ_3DPOLY ||
         (head->type() == geometry::OBJ_POLYLINE && Get(head, polyline::polyid) == 0);
}

bool Closed(const PrimitiveRecord* head) {
  return (Get(head, polyline::polyflag) & polyline::kClosed) != 0;
}

void AddPolylineGrips(const PrimitiveRecord* head, int count, std::vector<GripSpot>* grips) {
  std::vector<int> segs;
  if (!PlainPolyline(head) || !ListSegments(head, count, &segs)) return;
  for (int s : segs) {
    Point3d a, e;
    SegmentTravelEnds(head + s, &a, &e);
    // Doubling the record offset leaves the low bit free to tell start from end. An open run with
    // segments at offsets 1 and 2 gives parts 2 and 4, then 5 for its far end.
    grips->push_back({s * 2, {a.x, a.y}, false});
  }
  // In a closed run the last segment ends where the first one starts, so that vertex already has
  // its grip.
  if (!Closed(head)) {
    Point3d a, e;
    SegmentTravelEnds(head + segs.back(), &a, &e);
    grips->push_back({segs.back() * 2 + 1, {e.x, e.y}, false});
  }
}

}  // namespace

std::vector<GripSpot> GripsOf(const PrimitiveRecord* head, int count) {
  std::vector<GripSpot> grips;
  if (!head || count < 1) return grips;
  switch (head->type()) {
    case geometry::OBJ_POINT:
      grips.push_back({0, {Get(head, point::x), Get(head, point::y)}, true});
      break;
    case geometry::OBJ_LINE:
    case geometry::OBJ_3DLINE: {
      Point3d a, b;
      SegmentTravelEnds(head, &a, &b);
      grips.push_back({1, {a.x, a.y}, false});
      grips.push_back({2, {b.x, b.y}, false});
      grips.push_back({0, {(a.x + b.x) / 2, (a.y + b.y) / 2}, true});
      break;
    }
    case geometry::OBJ_CIRCLE:
      if (count < 2) break;
      grips.push_back({0, {Get(head, circle::x), Get(head, circle::y)}, true});
      for (int q = 0; q < 4; ++q) grips.push_back({q + 1, OnCircle(head, 90.0 * q), false});
      break;
    case geometry::OBJ_ARC: {
      if (count < 2) break;
      grips.push_back({0, {Get(head, circle::x), Get(head, circle::y)}, true});
      Point2d p[3];
      ArcPoints(head, p);
      for (int i = 0; i < 3; ++i) grips.push_back({i + 1, p[i], false});
      break;
    }
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (count < 2) break;
      grips.push_back({0, {Get(head, ellipse::x), Get(head, ellipse::y)}, true});
      if (head->type() == geometry::OBJ_ELLIPSE) {
        for (int q = 0; q < 4; ++q) grips.push_back({q + 1, OnEllipse(head, 90.0 * q), false});
      } else {
        // Where its marks stand: the start, the end and the middle of the
        // sweep, parametric.
        const double s = Get(head, ellipse::sdeg), e = Get(head, ellipse::edeg);
        grips.push_back({1, OnEllipse(head, s), false});
        grips.push_back({2, OnEllipse(head, e), false});
        // The plain mean lands on the wrong side when the sweep crosses 0: from 300 to 60 it is
        // 180, and the added 180 gives 360, the true middle.
        grips.push_back({3, OnEllipse(head, (s + e) / 2 + (s >= e ? 180 : 0)), false});
      }
      break;
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY:
      AddPolylineGrips(head, count, &grips);
      break;
    default:
      break;
  }
  return grips;
}

bool DragGrip(const RecordRun& picked, const GripSpot& grip, Point2d to, RecordRun* work) {
  *work = picked;
  if (picked.empty()) return false;
  PrimitiveRecord* w = work->data();
  const int n = static_cast<int>(work->size());
  // Handled before the switch because the centre and middle grips have part 0, which the arc case
  // below would turn into index -1.
  if (grip.moves_figure) {
    geometry::MovePrimitive(w, to.x - grip.at.x, to.y - grip.at.y, 0.0);
    return true;
  }
  switch (w->type()) {
    case geometry::OBJ_LINE:
      Set(w, grip.part == 1 ? line::x1 : line::x2, to.x);
      Set(w, grip.part == 1 ? line::y1 : line::y2, to.y);
      return true;
    case geometry::OBJ_3DLINE:
      Set(w, grip.part == 1 ? line3d::x1 : line3d::x2, to.x);
      Set(w, grip.part == 1 ? line3d::y1 : line3d::y2, to.y);
      return true;
    case geometry::OBJ_CIRCLE: {
      const double r = std::sqrt(Distance2({Get(w, circle::x), Get(w, circle::y)}, to));
      // Written as a negation so that a radius that is not a number is refused as well.
      if (!(r > 1e-9)) break;
      Set(w, circle::r, r);
      return true;
    }
    case geometry::OBJ_ARC: {
      Point2d p[3];
      ArcPoints(w, p);
      // Parts 1 to 3 map to start, end and middle in the order ArcPoints fills them; the two
      // points not dragged stay fixed while centre, radius and both angles are recomputed.
      p[grip.part - 1] = to;
      // The arc from the start to the end that passes the middle.
      double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
      if (Distance2(p[0], p[1]) < 1e-12 || Distance2(p[0], p[2]) < 1e-12 ||
          Distance2(p[1], p[2]) < 1e-12 ||
          !geometry::CalcArcFrom3Points(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, &cx, &cy,
                                        &r, &a1, &a2))
        break;
      Set(w, circle::x, cx);
      Set(w, circle::y, cy);
      Set(w, circle::r, r);
      Set(w, circle::sdeg, a1);
      Set(w, circle::edeg, a2);
      return true;
    }
    case geometry::OBJ_ELLIPSE: {
      // The axis of the grip takes the distance from the centre.
      if (Distance2({Get(w, ellipse::x), Get(w, ellipse::y)}, to) < 1e-18) break;
      // Odd parts are the axis ends at 0 and 180 degrees and pass 1; even parts, at 90 and 270,
      // pass 2.
      StretchEllipseAxes(w, grip.part % 2 == 1 ? 1 : 2, to.x, to.y);
      return true;
    }
    case geometry::OBJ_EARC: {
      // The middle sizes the arc, an end turns to the point.
      if (Distance2({Get(w, ellipse::x), Get(w, ellipse::y)}, to) < 1e-18) break;
      StretchEllipticArc(w, grip.part == 3 ? 0 : grip.part, to.x, to.y);
      double sweep = Get(w, ellipse::edeg) - Get(w, ellipse::sdeg);
      // The stretch has already been written to the work run here; a refusal leaves the switch and
      // the copy at the end takes it back.
      geometry::NormalizeAngleDeg(&sweep);
      // An end brought onto the other would leave no arc.
      if (!(sweep > 1e-9 && sweep < 360 - 1e-9)) break;
      return true;
    }
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY: {
      // Undoes the part encoding: part 5 is the end of the segment at offset 2, part 4 its start.
      const PolyVertex v = VertexOf(picked.data(), n, grip.part / 2, (grip.part & 1) != 0);
      const Point3d p{to.x, to.y, 0.0};
      if (MoveDestinationRefused(picked, v, p)) break;
      MoveVertexInRun(picked, v, {to.x - grip.at.x, to.y - grip.at.y, 0.0}, work);
      return true;
    }
    default:
      break;
  }
  *work = picked;
  // Reached by every refusal, after the run has been restored, so no half-made change gets out.
  return false;
}

bool FigureGripDrag::Grab(document::COrvaneDoc* doc, Point2d p, double tolerance) {
  Cancel();
  if (!doc) return false;
  const PrimitiveRecord* records = doc->records();
  // Starting from the squared tolerance makes it exclusive: with tolerance 5, a grip 3 across and
  // 4 up gives 25, which is not below 25 and is not taken.
  double best = tolerance * tolerance;
  int best_index = -1, best_count = 0;
  GripSpot best_grip;
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(records, doc->used_count())) {
    const PrimitiveRecord* head = records + s.index;
    // A figure whose layer was hidden after it was selected shows no grips,
    // so a press where one would lie must not reshape what cannot be seen.
    if (!(head->flag() & geometry::kFlagSelected) || doc->IsLayerLocked(head->layer()) ||
        doc->IsLayerHidden(head->layer()))
      continue;
    for (const GripSpot& g : GripsOf(head, s.count)) {
      const double d = Distance2(g.at, p);
      // The nearer grip wins; between equally near ones the reshaping one,
      // as a line's middle may lie on another figure's end.
      if (d < best || (d == best && best_index >= 0 && best_grip.moves_figure && !g.moves_figure)) {
        best = d;
        best_index = s.index;
        best_count = s.count;
        best_grip = g;
      }
    }
  }
  if (best_index < 0) return false;
  doc_ = doc;
  index_ = best_index;
  grip_ = best_grip;
  // A copy, since Drop later compares it with the drawing to learn whether the figure changed
  // during the drag.
  picked_.assign(records + best_index, records + best_index + best_count);
  work_ = picked_;
  changed_ = false;
  return true;
}

void FigureGripDrag::Follow(Point2d p) {
  if (!doc_) return;
  // DragGrip stands first so that the working copy is refreshed on every move, even back at the
  // grip's own place. Starting from the picked records each time keeps moves from adding up, and a
  // refused point shows the figure as picked.
  changed_ = DragGrip(picked_, grip_, p, &work_) && Distance2(p, grip_.at) > 0;
}

bool FigureGripDrag::StillThere() const {
  // The range test must come before the comparison, which would otherwise read past the used
  // records.
  if (!doc_ || index_ < 0 || index_ + static_cast<int>(picked_.size()) > doc_->used_count())
    return false;
  return std::equal(picked_.begin(), picked_.end(), doc_->records() + index_);
}

int FigureGripDrag::Drop(Point2d p) {
  Follow(p);
  document::COrvaneDoc* doc = doc_;
  const int old = index_;
  // StillThere needs the document, index and picked records, and the result is taken from the
  // working copy, so all of this precedes Cancel, which clears them.
  const bool changed = changed_ && StillThere();
  RecordRun result = work_;
  Cancel();
  if (!changed) return -1;
  doc->BeginUndoStep();
  // Added before the old figure is deleted, so a drawing without room keeps the original.
  const int made = doc->AddPrimitive(static_cast<int>(result.size()), result.data());
  if (made < 0) {
    platform::ShowMessage(kDrawingFull);
    return -1;
  }
  doc->MarkPrimitiveCreated(made, 1);
  doc->DrawPrimitive(old, 0);
  // The new index is used again after this call, so the code relies on the deletion leaving later
  // records in place.
  DeleteReplacedPrimitive(doc, old);
  // The reshaped figure stays selected, its grips at their new places.
  doc->SetPrimitiveFlags(made, geometry::kFlagSelected, 1);
  doc->CountSelected();
  doc->SetModifiedFlag(true);
  doc->DrawPrimitive(made, 1);
  return made;
}

// A null document is what marks the drag as inactive. The last grip is kept, so grip_point still
// returns its place afterwards.
void FigureGripDrag::Cancel() {
  doc_ = nullptr;
  index_ = -1;
  picked_.clear();
  work_.clear();
  changed_ = false;
}

}  // namespace commands::edit
