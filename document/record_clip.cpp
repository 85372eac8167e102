/*
 * Divides one primitive at a closed polygon and sends each part to an output buffer or back into
 * the drawing. The public entry points check their arguments, open a journal and call the internal
 * versions, which work with the caller's journal so that a linked text is rolled back together
 * with its primitive. Clipper holds the state for one primitive: Run fills it, then chooses
 * between splitting (lines and curves) and an all-or-nothing test (other kinds). Parts are copied
 * before the source is deleted, because they are built from its records. EraseLinkedRecord stands
 * apart and changes the drawing without a journal.
 */
#include "document/record_clip.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "document/clip_view.h"
#include "document/cut_journal.h"
#include "document/document_view.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "document/record_measures.h"
#include "geometry/angles.h"
#include "geometry/clip_crossings.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"

namespace document {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
using namespace geometry;

namespace {

// Room for `needed` more records behind the count, grown by the clipper's
// rule: at least one step of 1024 records, rounded up to whole steps.
bool EnsureRoom(RecordBuffer* out, int needed) {
  // Counted in long long so that the sums below can't overflow int before the limit is checked.
  const long long count = out->count(), capacity = out->capacity();
  if (capacity - count >= needed) return true;
  const long long step = RecordBuffer::kGrowthStep;
  // With 1000 records, a capacity of 1024 and 3000 needed, 4000 / 1024 + 1 gives 4 steps, so 4096
  // wins over 1024 + 1024.
  const long long grown =
      std::max(capacity + step, ((count + needed) / step + 1) * step);
  // Reallocate takes an int, so a larger size is refused here instead of being narrowed to a wrong
  // one.
  if (grown > 0x7FFFFFFF) return false;
  return out->Reallocate(static_cast<int>(grown));
}

// Appends records under the handed-over rules.
bool HandOver(RecordBuffer* out, const PrimitiveRecord* records, int count, bool piece) {
  if (!EnsureRoom(out, count + 1)) return false;
  // The index of the first new record has to be read before Append moves the count; a pointer
  // taken before EnsureRoom could be stale after it.
  const int at = out->count();
  if (!out->Append(records, count)) return false;
  ClearCopiedRecordState(out->data() + at, count);
  PrimitiveRecord& head = (*out)[at];
  // Several pieces can come from one primitive, so none of them may carry its link number on.
  // Primitives handed over whole come with piece false and keep theirs.
  if (piece && count > 0 && head.type() >= 1 && head.type() < kFirstSystemType)
    head.set_linkno(0);
  return true;
}

// Number of records of the primitive at `index`, cut off at the end of the used records so that a
// step stored too large can't lead a copy beyond them.
int SpanOf(const COrvaneDoc& doc, int index) {
  const PrimitiveRecord& r = doc.records()[index];
  return std::min(RecordStep(r), doc.used_count() - index);
}

// True as soon as one polygon edge meets the segment. The n points make n - 1 edges, the last
// point being the first repeated, so no closing edge is added here.
bool PolygonCrossesSegment(double x1, double y1, double x2, double y2, const double* px,
                           const double* py, int n) {
  for (int i = 0; i + 1 < n; ++i) {
    double x, y;
    if (IntersectLineLine(x1, y1, x2, y2, px[i], py[i], px[i + 1], py[i + 1], &x, &y) == 1)
      return true;
  }
  return false;
}

// Works on one primitive per Run. The polygon arrays, buffer and journal are borrowed and must
// outlive the object. The private methods rely on index_, count_ and the scratch arrays that Run
// sets up.
class Clipper {
 public:
  Clipper(ClipView* view, COrvaneDoc* doc, const double* px, const double* py, int n,
          RecordBuffer* out, bool cut, CutJournal* journal)
      : view_(view), doc_(doc), px_(px), py_(py), n_(n), out_(out), cut_(cut),
        journal_(journal) {}

  bool Run(int index);

 private:
  bool Inside(double x, double y) const { return IsPointInPolygon(x, y, px_, py_, n_) == 1; }
  // The source primitive's records, read afresh (the array may have moved).
  const PrimitiveRecord* Source() const { return doc_->RecordAt(index_); }
  // Takes the primitive off the screen only; its record stays until the journal deletes it. Used
  // in cut mode alone.
  void Erase(int index) const { doc_->HighlightPrimitive(index, 0, kR2CopyPen); }

  // The bool results below mean "no failure", not "something was clipped": a primitive left alone
  // also gives true.
  bool SplitLine();
  bool SplitCurve(bool ellipse, bool closed);
  bool Piece(const std::vector<PrimitiveRecord>& piece, bool inside);
  bool Finish();
  bool Untouched();
  bool Whole(bool with_partner);
  bool WholeOrNothing();
  bool RemoveWhole(bool text_and_partner);

  ClipView* view_;
  COrvaneDoc* doc_;
  const double* px_;
  const double* py_;
  int n_;
  RecordBuffer* out_;
  bool cut_;
  CutJournal* journal_;
  int index_ = 0;
  int count_ = 0;
  // Index of the text that shares the primitive's link number, or negative when there is none.
  int linked_text_ = -1;
  // Scratch output of the crossing functions: the points and, for curves, their angles in degrees
  // along the primitive. Each crossing test overwrites them.
  std::vector<double> xs_, ys_, positions_;
};

// Must run before any other method. It sizes the scratch arrays and the buffer, looks up the
// linked text and dispatches on the type.
bool Clipper::Run(int index) {
  index_ = index;
  count_ = SpanOf(*doc_, index);
  // An edge can meet a circle or ellipse twice, so two slots per polygon point cover all n - 1
  // edges; max keeps the arrays from being empty when n is 0.
  const std::size_t room = 2 * static_cast<std::size_t>(std::max(n_, 1));
  xs_.resize(room);
  ys_.resize(room);
  positions_.resize(room);
  if (!EnsureRoom(out_, 2 * count_ + 16)) return false;
  const PrimitiveRecord* head = Source();
  const int type = head->type();
  // Only these kinds are asked for a linked text, and link number 0 means not linked, so no search
  // is made for it.
  if ((type == OBJ_LINE || type == OBJ_CIRCLE || type == OBJ_ARC || type == OBJ_ELLIPSE ||
       type == OBJ_EARC || type == OBJ_POLYLINE) &&
      head->linkno() != 0)
    linked_text_ = doc_->FindTextByLink(head->linkno(), 0);
  switch (type) {
    case OBJ_LINE:
      return SplitLine();
    case OBJ_CIRCLE:
      // Curves are copied as two records, so one that has fewer is left alone and reported as
      // success.
      return count_ >= 2 ? SplitCurve(false, true) : true;
    case OBJ_ARC:
      return count_ >= 2 ? SplitCurve(false, false) : true;
    case OBJ_ELLIPSE:
      return count_ >= 2 ? SplitCurve(true, true) : true;
    case OBJ_EARC:
      return count_ >= 2 ? SplitCurve(true, false) : true;
    default:
      return WholeOrNothing();
  }
}

// Takes one part of a split primitive. An inside part goes to the buffer; an outside part is
// dropped when copying and returned to the drawing as a new primitive when cutting.
bool Clipper::Piece(const std::vector<PrimitiveRecord>& piece, bool inside) {
  if (inside) return HandOver(out_, piece.data(), static_cast<int>(piece.size()), true);
  if (!cut_) return true;
  // The copy still has the source's link and undo levels. They are cleared because this is a new,
  // unlinked primitive that has no undo history of its own yet.
  std::vector<PrimitiveRecord> back = piece;
  back[0].set_linkno(0);
  back[0].set_delundo(0);
  back[0].set_creundo(0);
  const int added = journal_->Add(back.data(), static_cast<int>(back.size()));
  if (added < 0) return false;
  // Add returns the index of the new records, and they are drawn from there because the source has
  // already been erased from the screen.
  doc_->DrawRecord(doc_->RecordAt(added), 1);
  return true;
}

// Ends a successful split or whole hand-over. Copying changes nothing in the drawing, so there the
// work is already done.
bool Clipper::Finish() {
  if (!cut_) return true;
  // Side 0 with keep_whole 1 means that only a text whose frame crosses the polygon is replaced;
  // one wholly inside or outside stays as it is.
  if (linked_text_ >= 0 &&
      !internal::ClipTextByPolygon(view_, linked_text_, px_, py_, n_, 0, 1, journal_))
    return false;
  return journal_->Delete(index_);
}

// The splitters erase the primitive before they know the result, so one that turns out to lie
// outside has to be drawn again.
bool Clipper::Untouched() {
  if (cut_) doc_->DrawRecord(Source(), 1);
  return true;
}

// Splits a line at its crossings and judges each part by its midpoint. A line from (0,0) to (10,0)
// that crosses at x = 2 and 5 gives parts with midpoints 1, 3.5 and 7.5: the middle one is handed
// over and, in cut mode, the two others go back.
bool Clipper::SplitLine() {
  namespace l = fields::line;
  if (cut_) Erase(index_);
  // A copy by value, since adding pieces to the drawing can move its record array while the loop
  // still needs the source.
  const PrimitiveRecord source = *Source();
  const int found = CalcLinePolygonCrossings(&source, px_, py_, n_, xs_.data(), ys_.data(),
                                             positions_.data());
  const double x1 = Get(&source, l::x1), y1 = Get(&source, l::y1);
  const double x2 = Get(&source, l::x2), y2 = Get(&source, l::y2);
  // Without a crossing the whole line lies on one side, so its midpoint decides for all of it.
  if (found < 1) {
    if (!Inside((x1 + x2) / 2, (y1 + y2) / 2)) return Untouched();
    return Whole(false) && Finish();
  }
  // Neighbouring points become the ends of a piece, so the crossings have to come in order from
  // the first end to the second.
  std::vector<double> xs = {x1}, ys = {y1};
  for (int k = 0; k < found; ++k) xs.push_back(xs_[k]), ys.push_back(ys_[k]);
  xs.push_back(x2);
  ys.push_back(y2);
  for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
    std::vector<PrimitiveRecord> piece = {source};
    Set(piece.data(), l::x1, xs[k]);
    Set(piece.data(), l::y1, ys[k]);
    Set(piece.data(), l::x2, xs[k + 1]);
    Set(piece.data(), l::y2, ys[k + 1]);
    if (!Piece(piece, Inside((xs[k] + xs[k + 1]) / 2, (ys[k] + ys[k + 1]) / 2))) return false;
  }
  return Finish();
}

// Splits a circle, arc, ellipse or elliptic arc by angle. `ellipse` selects the field layout and
// crossing function, `closed` says whether the curve has ends of its own. The pieces are always
// arcs or elliptic arcs.
bool Clipper::SplitCurve(bool ellipse, bool closed) {
  if (cut_) Erase(index_);
  // Both records are copied, which Run has checked to exist; head points into this copy and so
  // stays valid when the drawing's array moves.
  const std::vector<PrimitiveRecord> source(Source(), Source() + 2);
  const PrimitiveRecord* head = source.data();
  int found;
  double cx, cy, a, b = 0, rotation = 0, start, end;
  if (ellipse) {
    namespace e = fields::ellipse;
    cx = Get(head, e::x), cy = Get(head, e::y), a = Get(head, e::xr), b = Get(head, e::yr);
    rotation = Get(head, e::rotate), start = Get(head, e::sdeg), end = Get(head, e::edeg);
    found = closed ? CalcEllipsePolygonCrossings(head, px_, py_, n_, xs_.data(), ys_.data(),
                                                 positions_.data())
                   : CalcEllipticArcPolygonCrossings(head, px_, py_, n_, xs_.data(),
                                                     ys_.data(), positions_.data());
  } else {
    namespace c = fields::circle;
    cx = Get(head, c::x), cy = Get(head, c::y), a = Get(head, c::r);
    start = Get(head, c::sdeg), end = Get(head, c::edeg);
    found = closed ? CalcCirclePolygonCrossings(head, px_, py_, n_, xs_.data(), ys_.data(),
                                                positions_.data())
                   : CalcArcPolygonCrossings(head, px_, py_, n_, xs_.data(), ys_.data(),
                                             positions_.data());
  }
  // Turns a position in degrees into a point. Positions above 360 are fine for the circle branch,
  // as cosine and sine repeat.
  auto point_at = [&](double angle, double* x, double* y) {
    if (ellipse) {
      CalcPointOnEllipse(cx, cy, a, b, rotation, angle, x, y);
    } else {
      *x = cx + a * std::cos(angle * kDegToRad);
      *y = cy + a * std::sin(angle * kDegToRad);
    }
  };
  NormalizeAngleDeg(&start);
  NormalizeAngleDeg(&end);
  // An arc through 0 degrees gets an end beyond 360, so that positions rise along it: 350 to 20
  // becomes 350 to 380, with its middle at 365, which is 5 degrees.
  const double end_position = start > end ? end + 360 : end;
  // A single crossing divides an open arc in two, but a closed curve needs two before it falls
  // into separate pieces.
  const int enough = closed ? 2 : 1;
  if (found < enough) {
    double x = cx, y = cy;
    // An unsplit arc is judged by the point halfway along it, a closed curve by its centre.
    if (!closed) point_at((start + end_position) / 2, &x, &y);
    if (!Inside(x, y)) return Untouched();
    return Whole(false) && Finish();
  }
  // Piece limits along the primitive, in positions.
  std::vector<double> limits;
  if (!closed) limits.push_back(start);
  for (int k = 0; k < found; ++k) limits.push_back(positions_[k]);
  // A closed curve has no ends, so its last piece runs from the last crossing round to the first.
  // Crossings at 30 and 100 give limits 30, 100 and 390, hence the pieces 30 to 100 and 100 to
  // 390.
  limits.push_back(closed ? positions_[0] + 360 : end_position);
  const std::uint8_t piece_type = ellipse ? OBJ_EARC : OBJ_ARC;
  const RecordField<double> sdeg = ellipse ? fields::ellipse::sdeg : fields::circle::sdeg;
  const RecordField<double> edeg = ellipse ? fields::ellipse::edeg : fields::circle::edeg;
  for (std::size_t k = 0; k + 1 < limits.size(); ++k) {
    std::vector<PrimitiveRecord> piece = source;
    // A piece of a circle is an arc and a piece of an ellipse an elliptic arc; centre, radii and
    // the rest come unchanged from the source.
    piece[0].set_type(piece_type);
    double s = limits[k], e = limits[k + 1];
    // The first and last pieces of an arc keep its own angles as stored.
    if (!closed && k == 0) s = Get(head, sdeg);
    if (!closed && k + 2 == limits.size()) e = Get(head, edeg);
    // Limits may exceed 360 but stored angles are brought back into range: the piece 100 to 390 is
    // stored as 100 to 30.
    NormalizeAngleDeg(&s);
    NormalizeAngleDeg(&e);
    Set(piece.data(), sdeg, s);
    Set(piece.data(), edeg, e);
    double x, y;
    // The midpoint comes from the limits, not from s and e. For 100 to 390 it is 245, while the
    // wrapped 100 and 30 would give 65, a point on the other piece.
    point_at((limits[k] + limits[k + 1]) / 2, &x, &y);
    if (!Piece(piece, Inside(x, y))) return false;
  }
  return Finish();
}

// Copies the primitive unchanged, link number included, and on request its partner behind it. A
// partner that can't be found is no failure.
bool Clipper::Whole(bool with_partner) {
  if (!HandOver(out_, Source(), count_, false)) return false;
  if (!with_partner) return true;
  const int partner = FindLinkedRecord(*doc_, index_);
  if (partner < 0) return true;
  const int n = SpanOf(*doc_, partner);
  // The partner has its own record count, which the room made in Run didn't allow for.
  return EnsureRoom(out_, 2 * n + 16) && HandOver(out_, doc_->RecordAt(partner), n, false);
}

// Deletes a primitive handed over whole: its linked text made independent
// and its partner removed first where the kind has them.
bool Clipper::RemoveWhole(bool text_and_partner) {
  if (!cut_) return true;
  if (text_and_partner) {
    if (linked_text_ >= 0 &&
        !internal::ClipTextByPolygon(view_, linked_text_, px_, py_, n_, 0, 1, journal_))
      return false;
    // The partner is found through the primitive's own kind and reference number, so this comes
    // before the primitive is deleted.
    const int partner = FindLinkedRecord(*doc_, index_);
    if (partner >= 0) {
      Erase(partner);
      if (!journal_->Delete(partner)) return false;
    }
  }
  Erase(index_);
  return journal_->Delete(index_);
}

// Each case sets `crosses` and a test point (tx, ty); the common end then hands the primitive over
// or leaves it alone. Nothing is erased or changed before that decision, so an early return needs
// no redraw.
bool Clipper::WholeOrNothing() {
  const PrimitiveRecord* head = Source();
  const int type = head->type();
  bool crosses = false;
  double tx = 0, ty = 0;
  bool partner_kind = false;
  namespace l3 = fields::line3d;
  // The crossing function wants a line record, so one is built on the stack. This lets 3D lines,
  // cameras and lights be tested in plan by their x and y.
  auto line_crosses = [&](double x1, double y1, double x2, double y2) {
    PrimitiveRecord line{};
    line.set_type(OBJ_LINE);
    Set(&line, fields::line::x1, x1);
    Set(&line, fields::line::y1, y1);
    Set(&line, fields::line::x2, x2);
    Set(&line, fields::line::y2, y2);
    return CalcLinePolygonCrossings(&line, px_, py_, n_, xs_.data(), ys_.data(),
                                    positions_.data()) > 0;
  };
  // The outer loop of a face, or the 3D polyline itself.
  auto loop_crosses = [&](const PrimitiveRecord* loop, int bound, bool* have_point) {
    *have_point = false;
    for (PrimitiveSpan m : WalkMembers(loop, 0, bound)) {
      const PrimitiveRecord* r = loop + m.index;
      if (r->type() != OBJ_3DLINE) continue;
      // The start of the first 3D line serves as test point; z is ignored.
      if (!*have_point) tx = Get(r, l3::x1), ty = Get(r, l3::y1), *have_point = true;
      if (PolygonCrossesSegment(Get(r, l3::x1), Get(r, l3::y1), Get(r, l3::x2), Get(r, l3::y2),
                                px_, py_, n_))
        return true;
    }
    return false;
  };
  switch (type) {
    case OBJ_POINT:
      tx = Get(head, fields::point::x), ty = Get(head, fields::point::y);
      break;
    case OBJ_POLYLINE: {
      // A polyline of one record has no segments to judge and is left alone.
      if (count_ < 2) return true;
      for (PrimitiveSpan m : WalkMembers(head, 0, count_)) {
        const PrimitiveRecord* r = head + m.index;
        if (r->type() == OBJ_LINE) {
          tx = Get(r, fields::line::x1), ty = Get(r, fields::line::y1);
          crosses |= CalcLinePolygonCrossings(r, px_, py_, n_, xs_.data(), ys_.data(),
                                              positions_.data()) > 0;
        } else if (r->type() == OBJ_ARC && m.count >= 2) {
          namespace c = fields::circle;
          // Arc data need two records. The test point is the arc's start, as for lines, since its
          // centre may lie on the other side of the polygon's edge.
          const double s = Get(r, c::sdeg) * kDegToRad;
          tx = Get(r, c::x) + Get(r, c::r) * std::cos(s);
          ty = Get(r, c::y) + Get(r, c::r) * std::sin(s);
          crosses |= CalcArcPolygonCrossings(r, px_, py_, n_, xs_.data(), ys_.data(),
                                             positions_.data()) > 0;
        }
        if (crosses) break;
      }
      // Only a generated polyline has a curve behind it that must travel with it.
      partner_kind = head->bytes[kKindOffset] == kGeneratedPolyline;
      break;
    }
    case OBJ_3DPOLY: {
      bool have_point;
      crosses = loop_crosses(head, count_, &have_point);
      break;
    }
    case OBJ_3DHOLE: {
      bool have_point = false;
      for (PrimitiveSpan m : WalkMembers(head, 0, count_)) {
        if (head[m.index].type() != OBJ_3DPOLY) continue;
        crosses = loop_crosses(head + m.index, m.count, &have_point);
        // Only the first loop is tested: it is the outer one, and the holes lie within it.
        break;
      }
      break;
    }
    case OBJ_PACKAGE: {
      for (PrimitiveSpan m : WalkMembers(head, 0, count_)) {
        const PrimitiveRecord* r = head + m.index;
        bool hit = false;
        switch (r->type()) {
          case OBJ_LINE:
            tx = Get(r, fields::line::x1), ty = Get(r, fields::line::y1);
            hit = line_crosses(tx, ty, Get(r, fields::line::x2), Get(r, fields::line::y2));
            break;
          case OBJ_CIRCLE:
          case OBJ_ARC: {
            if (m.count < 2) continue;
            namespace c = fields::circle;
            if (r->type() == OBJ_CIRCLE) {
              tx = Get(r, c::x), ty = Get(r, c::y);
              hit = CalcCirclePolygonCrossings(r, px_, py_, n_, xs_.data(), ys_.data(),
                                               positions_.data()) > 0;
            } else {
              const double s = Get(r, c::sdeg) * kDegToRad;
              tx = Get(r, c::x) + Get(r, c::r) * std::cos(s);
              ty = Get(r, c::y) + Get(r, c::r) * std::sin(s);
              hit = CalcArcPolygonCrossings(r, px_, py_, n_, xs_.data(), ys_.data(),
                                            positions_.data()) > 0;
            }
            break;
          }
          case OBJ_3DLINE:
            tx = Get(r, l3::x1), ty = Get(r, l3::y1);
            hit = line_crosses(tx, ty, Get(r, l3::x2), Get(r, l3::y2));
            break;
          case OBJ_CAMERA:
          case OBJ_LIGHT: {
            if (m.count < 2) continue;
            const bool camera = r->type() == OBJ_CAMERA;
            tx = camera ? Get(r, fields::camera::ex) : Get(r, fields::light::x0);
            ty = camera ? Get(r, fields::camera::ey) : Get(r, fields::light::y0);
            hit = line_crosses(tx, ty,
                               camera ? Get(r, fields::camera::tx) : Get(r, fields::light::x1),
                               camera ? Get(r, fields::camera::ty) : Get(r, fields::light::y1));
            break;
          }
          default:
            // Continues the member loop, not the switch: kinds not listed here, texts for example,
            // neither cross nor supply a test point.
            continue;
        }
        if (hit) {
          crosses = true;
          break;
        }
      }
      const int kind = head->bytes[kKindOffset];
      // Packages generated from a block reference, dimension or leader take that record along;
      // other packages go alone.
      partner_kind = kind == kBlockPackage || kind == kDimensionPackage || kind == kLeaderPackage;
      break;
    }
    default: {
      double ox[5], oy[5];
      const int points = GetRecordOutline(view_, index_, ox, oy);
      // No outline means that there is nothing to test, so the record stays where it is and the
      // call succeeds.
      if (points == 0) return true;
      // The outline has one segment fewer than points: four for a frame of 5, one for a 3D line,
      // camera or light.
      for (int k = 0; k + 1 < points && !crosses; ++k)
        crosses = PolygonCrossesSegment(ox[k], oy[k], ox[k + 1], oy[k + 1], px_, py_, n_);
      tx = ox[0], ty = oy[0];
      break;
    }
  }
  if (crosses || !Inside(tx, ty)) return true;
  // The records are copied out before the removal below, which starts from the same index.
  if (!Whole(partner_kind)) return false;
  if (!cut_) return true;
  if (type == OBJ_POINT) return journal_->Delete(index_);
  return RemoveWhole(type == OBJ_POLYLINE || type == OBJ_PACKAGE);
}

// Replaces a text by an independent copy, or removes it, per the boundary
// test that `crossing` and `inside` report.
bool TreatText(COrvaneDoc* doc, int index, bool crossing, bool inside, int side, int keep_whole,
               CutJournal* journal) {
  // A crossing text is replaced whatever `side` and `keep_whole` say. The records are copied to a
  // vector first because Add can move the array they are in.
  if (crossing) {
    const int n = SpanOf(*doc, index);
    std::vector<PrimitiveRecord> copy(doc->RecordAt(index), doc->RecordAt(index) + n);
    copy[0].set_delundo(0);
    copy[0].set_creundo(0);
    copy[0].set_linkno(0);
    if (journal->Add(copy.data(), n) < 0) return false;
    return journal->Delete(index);
  }
  if (keep_whole) return true;
  // Side 0 clears the inside and side 1 the outside; with another value the text stays.
  if ((side == 0 && inside) || (side == 1 && !inside)) {
    doc->HighlightPrimitive(index, 0, kR2CopyPen);
    return journal->Delete(index);
  }
  return true;
}

// Guards the text functions: false for a missing drawing, an index out of range or a record that
// isn't a text.
bool IsTextAt(COrvaneDoc* doc, int index) {
  if (doc == nullptr || index < 0 || index >= doc->used_count()) return false;
  const int type = doc->records()[index].type();
  return type == OBJ_TEXT || type == OBJ_NUMTEXT;
}

template <typename Treat>
void WithOwnJournal(COrvaneDoc* doc, Treat treat) {
  // Runs one treatment as a unit: a false result or running out of memory takes back everything
  // the journal noted. The caller isn't told, as the text functions return nothing.
  CutJournal journal(*doc);
  try {
    if (!treat(&journal)) journal.Rollback();
  } catch (const std::bad_alloc&) {
    journal.Rollback();
  }
}

}  // namespace

namespace internal {

bool ClipRecordByPolygon(ClipView* view, int index, const double* px, const double* py, int n,
                         RecordBuffer* out, bool cut, CutJournal* journal) {
  COrvaneDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc == nullptr || out == nullptr || journal == nullptr) return false;
  // An index beyond the drawing, or a type outside 1 to kFirstSystemType - 1, counts as nothing to
  // clip, so a caller that walks many records doesn't stop there.
  if (index < 0 || index >= doc->used_count()) return true;
  const int type = doc->records()[index].type();
  if (type < 1 || type >= kFirstSystemType) return true;
  Clipper clipper(view, doc, px, py, n, out, cut, journal);
  return clipper.Run(index);
}

bool ClipTextByPolygon(ClipView* view, int index, const double* px, const double* py, int n,
                       int side, int keep_whole, CutJournal* journal) {
  COrvaneDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (!IsTextAt(doc, index)) return true;
  double ox[5], oy[5];
  // A text without a frame can't be placed against the polygon, so it is kept.
  if (!view->GetTextOutline(index, ox, oy)) return true;
  bool crossing = false;
  // The frame has 5 points with the first repeated, so k + 1 reaches at most 4.
  for (int k = 0; k < 4 && !crossing; ++k)
    crossing = PolygonCrossesSegment(ox[k], oy[k], ox[k + 1], oy[k + 1], px, py, n);
  // When no edge crosses, one corner speaks for the whole frame.
  const bool inside = !crossing && IsPointInPolygon(ox[0], oy[0], px, py, n) == 1;
  return TreatText(doc, index, crossing, inside, side, keep_whole, journal);
}

}  // namespace internal

bool ClipRecordByPolygon(ClipView* view, int index, const double* px, const double* py, int n,
                         RecordBuffer* out, bool cut) {
  COrvaneDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc == nullptr || out == nullptr) return false;
  // The count is noted before clipping, so that records appended by a run that fails halfway can
  // be dropped.
  const int count_before = out->count();
  CutJournal journal(*doc);
  bool ok = false;
  try {
    ok = internal::ClipRecordByPolygon(view, index, px, py, n, out, cut, &journal);
  } catch (const std::bad_alloc&) {
    // The clipper's vectors can throw; here that becomes an ordinary failure, so the rollback
    // below covers it as well.
    ok = false;
  }
  if (!ok) {
    journal.Rollback();
    // The buffer may have been regrown meanwhile, so the restored count is held within its present
    // capacity.
    out->set_count(std::min(count_before, out->capacity()));
  }
  return ok;
}

void ClipTextByPolygon(ClipView* view, int index, const double* px, const double* py, int n,
                       int side, int keep_whole) {
  COrvaneDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  // Checked before the journal is opened; the internal version checks again because the clipper
  // calls it directly.
  if (!IsTextAt(doc, index)) return;
  WithOwnJournal(doc, [&](CutJournal* journal) {
    return internal::ClipTextByPolygon(view, index, px, py, n, side, keep_whole, journal);
  });
}

void ClipTextByCircle(ClipView* view, int index, double cx, double cy, double r, int side,
                      int keep_whole) {
  COrvaneDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (!IsTextAt(doc, index)) return;
  double ox[5], oy[5];
  if (!view->GetTextOutline(index, ox, oy)) return;
  // Same scheme as for the polygon, with the frame's four edges tested against the circle. The
  // result is settled before the journal opens, so the treatment only has to act on it.
  bool crossing = false;
  for (int k = 0; k < 4 && !crossing; ++k) {
    double xa, ya, xb, yb;
    crossing = IntersectSegmentCircle(cx, cy, r, ox[k], oy[k], ox[k + 1], oy[k + 1], &xa, &ya,
                                      &xb, &yb) >= 1;
  }
  // IsWithinDistance includes the limit, so a corner exactly on the circle counts as inside.
  const bool inside = !crossing && IsWithinDistance(ox[0], oy[0], cx, cy, r) == 1;
  WithOwnJournal(doc, [&](CutJournal* journal) {
    return TreatText(doc, index, crossing, inside, side, keep_whole, journal);
  });
}

int GetRecordOutline(ClipView* view, int index, double x[5], double y[5]) {
  COrvaneDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc == nullptr || index < 0 || index >= doc->used_count()) return 0;
  const PrimitiveRecord* r = doc->RecordAt(index);
  const int available = SpanOf(*doc, index);
  switch (r->type()) {
    case OBJ_TEXT:
    case OBJ_NUMTEXT:
      return view->GetTextOutline(index, x, y) ? 5 : 0;
    case OBJ_BLOCK:
      // Any result other than a full closed frame of 5 points is treated as no outline.
      return view->GetBlockReferenceOutline(index, x, y) == 5 ? 5 : 0;
    case OBJ_3DLINE:
      x[0] = Get(r, fields::line3d::x1), y[0] = Get(r, fields::line3d::y1);
      x[1] = Get(r, fields::line3d::x2), y[1] = Get(r, fields::line3d::y2);
      return 2;
    case OBJ_RECTITEM: {
      namespace ri = fields::rectitem;
      // x2 and y2 are a width and a height measured right and down from the top left corner (x1,
      // y1). With x1 10, y1 50, x2 30 and y2 20 the frame spans 10 to 40 in x and 30 to 50 in y.
      const double left = Get(r, ri::x1), top = Get(r, ri::y1);
      const double right = left + Get(r, ri::x2), bottom = top - Get(r, ri::y2);
      const double xs[5] = {left, right, right, left, left};
      const double ys[5] = {bottom, bottom, top, top, bottom};
      std::copy(xs, xs + 5, x);
      std::copy(ys, ys + 5, y);
      return 5;
    }
    case OBJ_CAMERA:
      // The points are read only if the second record is there too.
      if (available < 2) return 0;
      x[0] = Get(r, fields::camera::ex), y[0] = Get(r, fields::camera::ey);
      x[1] = Get(r, fields::camera::tx), y[1] = Get(r, fields::camera::ty);
      return 2;
    case OBJ_LIGHT:
      if (available < 2) return 0;
      x[0] = Get(r, fields::light::x0), y[0] = Get(r, fields::light::y0);
      x[1] = Get(r, fields::light::x1), y[1] = Get(r, fields::light::y1);
      return 2;
    default:
      return 0;
  }
}

int FindLinkedRecord(const COrvaneDoc& doc, int index) {
  if (index < 0 || index >= doc.used_count()) return -1;
  const PrimitiveRecord& r = doc.records()[index];
  if (!MayHavePartner(r)) return -1;
  const int kind = r.bytes[kKindOffset];
  // The reference number is a 16-bit value in the record. The kind byte decides which sort of
  // record it is searched among.
  const int refno = r.Get<std::uint16_t>(kRefNoOffset);
  if (r.type() == OBJ_POLYLINE && kind == kGeneratedPolyline) return doc.FindCurvePolyline(refno, 0);
  if (r.type() != OBJ_PACKAGE) return -1;
  switch (kind) {
    case kBlockPackage:
      return doc.FindReference(geometry::OBJ_BLOCK, refno, 0);
    case kDimensionPackage:
      return doc.FindReference(geometry::OBJ_DIM, refno, 0);
    case kLeaderPackage:
      return doc.FindReference(geometry::OBJ_LEADER, refno, 0);
    default:
      return -1;
  }
}

// Deletes directly in the drawing, so no journal of this file can take it back. The drawing is
// marked modified only if a partner was found.
int EraseLinkedRecord(COrvaneDoc& doc, int index) {
  const int partner = FindLinkedRecord(doc, index);
  if (partner < 0) return -1;
  doc.HighlightPrimitive(partner, 0, kR2CopyPen);
  doc.DeletePrimitive(partner, 1);
  doc.SetModifiedFlag();
  return partner;
}

}  // namespace document
