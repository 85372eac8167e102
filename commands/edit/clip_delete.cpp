#include "commands/edit/clip_delete.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>
#include <cmath>
#include <vector>

#include "commands/edit/document_clip_view.h"
#include "document/clip_view.h"
#include "document/cut_journal.h"
#include "document/orvane_doc.h"
#include "document/record_clip.h"
#include "document/record_measures.h"
#include "geometry/angles.h"
#include "geometry/clip_crossings.h"
#include "geometry/curve_points.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace line3d = geometry::fields::line3d;

bool ClipRegion::Inside(double x, double y) const {
  if (circle()) return document::IsWithinDistance(x, y, cx, cy, r) != 0;
  return document::IsPointInPolygon(x, y, px.data(), py.data(), static_cast<int>(px.size())) != 0;
}

ClipRegion ClipRegion::Rectangle(double x1, double y1, double x2, double y2) {
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  ClipRegion region;
  region.px = {xmin, xmax, xmax, xmin, xmin};
  region.py = {ymin, ymin, ymax, ymax, ymin};
  return region;
}

ClipRegion ClipRegion::Circle(double cx, double cy, double r) {
  ClipRegion region;
  region.cx = cx;
  region.cy = cy;
  region.r = r;
  return region;
}

namespace {

// Room for the crossings of one figure with the boundary.
struct Crossings {
  explicit Crossings(const ClipRegion& region) {
    const std::size_t n = region.circle() ? 4 : 2 * region.px.size() + 4;
    xs.resize(n);
    ys.resize(n);
    at.resize(n);
  }
  std::vector<double> xs, ys, at;
};

// The inside test of a walk's cuts. A rectangle (four edges, each along an
// axis) decides a point clearly inside or outside by comparisons; a point
// near its edges, and every other region, goes to the region's own test,
// which alone decides points on the boundary. The margin lies far above the
// rounding of that test's ray crossings, so both agree wherever the
// comparisons decide.
class InsideTest {
 public:
  explicit InsideTest(const ClipRegion& region) : region_(region) {
    const std::vector<double>& x = region.px;
    const std::vector<double>& y = region.py;
    if (x.size() != 5 || y.size() != 5 || x[4] != x[0] || y[4] != y[0]) return;
    double extent = 0;
    bool along_x[4];
    for (int k = 0; k < 4; ++k) {
      if (!std::isfinite(x[k]) || !std::isfinite(y[k])) return;
      along_x[k] = y[k] == y[k + 1] && x[k] != x[k + 1];
      const bool along_y = x[k] == x[k + 1] && y[k] != y[k + 1];
      // Every edge lies along one axis, and the edges take turns.
      if (!along_x[k] && !along_y) return;
      if (k > 0 && along_x[k] == along_x[k - 1]) return;
      extent = std::max({extent, std::fabs(x[k]), std::fabs(y[k])});
    }
    if (extent > 1e150) return;
    const double margin = 1e-9 * (1.0 + extent);
    const double xmin = *std::min_element(x.begin(), x.end());
    const double xmax = *std::max_element(x.begin(), x.end());
    const double ymin = *std::min_element(y.begin(), y.end());
    const double ymax = *std::max_element(y.begin(), y.end());
    inner_ = {xmin + margin, ymin + margin, xmax - margin, ymax - margin};
    outer_ = {xmin - margin, ymin - margin, xmax + margin, ymax + margin};
    rectangle_ = true;
  }

  bool operator()(double x, double y) const {
    if (rectangle_) {
      if (x > inner_[0] && x < inner_[2] && y > inner_[1] && y < inner_[3]) return true;
      if (x < outer_[0] || x > outer_[2] || y < outer_[1] || y > outer_[3]) return false;
    }
    return region_.Inside(x, y);
  }

 private:
  const ClipRegion& region_;
  bool rectangle_ = false;
  std::array<double, 4> inner_{}, outer_{};  // xmin, ymin, xmax, ymax
};

// Whether the point lies on the side the clip deletes (side 0: inside).
bool OnDeletedSide(const InsideTest& inside, int side, double x, double y) { return inside(x, y) == (side == 0); }

class PendingDeletions;
// Hands the deletion of a cut figure's `count` records from `index` over to
// the pending deletions of the walk.
void DeferDeletion(PendingDeletions* pending, int index, int count);

// What the cuts of one walk share, so that cut after cut allocates nothing:
// the crossings, the cut parameters, the figure's copy, its kept pieces (one
// after another, with their record counts) and the journal.
struct CutScratch {
  CutScratch(const ClipRegion& region, document::COrvaneDoc& doc)
      : inside(region), crossings(region), journal(doc) {}
  InsideTest inside;
  Crossings crossings;
  std::vector<double> params, kept_params;
  std::vector<PrimitiveRecord> original, pieces;
  std::vector<int> piece_counts;
  document::CutJournal journal;
  // Where the next cut hands its figure's deletion, when set: the cut is
  // of a figure with no partner and no linked text, and the undo buffer
  // has room for every deletion of the walk, so the deletion cannot fail.
  PendingDeletions* deferred = nullptr;
};

int Points(const ClipRegion& region) { return static_cast<int>(region.px.size()); }

using PolygonCalc = int (*)(const PrimitiveRecord*, const double*, const double*, int, double*,
                            double*, double*);
using CircleCalc = int (*)(const PrimitiveRecord*, double, double, double, double*, double*,
                           double*);

// The crossings of a figure with the region's boundary, by the calculator
// of its kind for a polygon or a circle.
int CrossingsOf(const ClipRegion& region, const PrimitiveRecord* p, Crossings& c,
                PolygonCalc polygon, CircleCalc circle) {
  if (region.circle())
    return circle(p, region.cx, region.cy, region.r, c.xs.data(), c.ys.data(), c.at.data());
  return polygon(p, region.px.data(), region.py.data(), Points(region), c.xs.data(), c.ys.data(),
                 c.at.data());
}

int LineCrossings(const ClipRegion& region, const PrimitiveRecord* p, Crossings& c) {
  return CrossingsOf(region, p, c, geometry::CalcLinePolygonCrossings,
                     geometry::CalcLineCircleCuts);
}
int CircleCrossings(const ClipRegion& region, const PrimitiveRecord* p, Crossings& c) {
  return CrossingsOf(region, p, c, geometry::CalcCirclePolygonCrossings,
                     geometry::CalcCircleCircleCuts);
}
int ArcCrossings(const ClipRegion& region, const PrimitiveRecord* p, Crossings& c) {
  return CrossingsOf(region, p, c, geometry::CalcArcPolygonCrossings,
                     geometry::CalcArcCircleCuts);
}

// A segment of a compound or an outline touches the boundary.
bool SegmentCrosses(const ClipRegion& region, Crossings& c, double x1, double y1, double x2,
                    double y2) {
  PrimitiveRecord l{};
  l.set_type(geometry::OBJ_LINE);
  Set(&l, line::x1, x1);
  Set(&l, line::y1, y1);
  Set(&l, line::x2, x2);
  Set(&l, line::y2, y2);
  return LineCrossings(region, &l, c) > 0;
}

// A text linked to a deleted figure, at the boundary with the deleted side.
void TreatLinkedText(document::ClipView* view, document::COrvaneDoc& doc, int link,
                     const ClipRegion& region, int side) {
  if (link == 0) return;
  const int text = doc.FindTextByLink(link, 0);
  if (text < 0) return;
  if (region.circle())
    document::ClipTextByCircle(view, text, region.cx, region.cy, region.r, side, 0);
  else
    document::ClipTextByPolygon(view, text, region.px.data(), region.py.data(), Points(region),
                                side, 0);
}

// The cut of one figure: its kept pieces go in together; a failure takes
// every change of this figure back and keeps it whole.
class FigureCut {
 public:
  FigureCut(document::ClipView* view, document::COrvaneDoc& doc, int index,
            const ClipRegion& region, int side, CutScratch& scratch)
      : view_(view),
        doc_(doc),
        index_(index),
        region_(region),
        side_(side),
        scratch_(scratch),
        journal_(scratch.journal),
        original_(scratch.original) {
    const PrimitiveRecord* head = doc.records() + index;
    const int n = std::min(geometry::RecordStep(*head), doc.used_count() - index);
    original_.assign(head, head + n);
    scratch_.pieces.clear();
    scratch_.piece_counts.clear();
    journal_.Restart();
  }

  bool Deleted(double x, double y) const { return OnDeletedSide(scratch_.inside, side_, x, y); }
  const PrimitiveRecord* head() const { return original_.data(); }
  int count() const { return static_cast<int>(original_.size()); }
  Crossings& crossings() { return scratch_.crossings; }
  std::vector<double>& params() { return scratch_.params; }
  std::vector<double>& kept_params() { return scratch_.kept_params; }
  const InsideTest& inside() const { return scratch_.inside; }
  int side() const { return side_; }

  // A piece: a copy of the figure with `edit` applied, unselected, new and
  // unlinked.
  template <typename Edit>
  void Keep(Edit edit) {
    std::vector<PrimitiveRecord>& pieces = scratch_.pieces;
    const std::size_t first = pieces.size();
    pieces.insert(pieces.end(), original_.begin(), original_.end());
    PrimitiveRecord* piece = pieces.data() + first;
    for (int k = 0; k < count(); ++k) {
      PrimitiveRecord& r = piece[k];
      if (r.type() >= 1 && r.type() < geometry::kFirstSystemType) {
        r.set_flag(0);
        r.set_delundo(0);
        r.set_creundo(0);
        r.set_linkno(0);
      }
    }
    edit(piece);
    scratch_.piece_counts.push_back(count());
  }

  // Deletes the figure (after adding its pieces) with its linked text and
  // partner. False, with everything taken back, when the drawing cannot
  // take a piece or the deletion.
  bool Commit(bool delete_partner) {
    // The figure leaves the screen before its pieces are drawn where it
    // was; the screen then shows the drawing without a repaint.
    const bool drawn = doc_.DrawsAnywhere();
    if (drawn) doc_.DrawPrimitive(index_, 0);
    const PrimitiveRecord* piece = scratch_.pieces.data();
    for (const int n : scratch_.piece_counts) {
      const int added = journal_.Add(piece, n);
      if (added < 0) return Fail();
      if (drawn) doc_.DrawPrimitive(added, 1);
      piece += n;
    }
    if (scratch_.deferred != nullptr) {
      DeferDeletion(scratch_.deferred, index_, count());
      doc_.SetModifiedFlag(true);
      return true;
    }
    // The partner is found while the figure is still there.
    const int partner = delete_partner ? document::FindLinkedRecord(doc_, index_) : -1;
    if (!journal_.Delete(index_)) return Fail();
    if (partner >= 0 && drawn) doc_.DrawPrimitive(partner, 0);
    if (partner >= 0 && !journal_.Delete(partner)) return Fail();
    TreatLinkedText(view_, doc_, original_[0].linkno(), region_, side_);
    doc_.SetModifiedFlag(true);
    return true;
  }

 private:
  bool Fail() {
    // The rollback erases the pieces and draws what it brings back; the
    // figure itself, erased first, stays and is drawn again.
    journal_.Rollback();
    if (doc_.DrawsAnywhere()) doc_.DrawPrimitive(index_, 1);
    platform::ErrorBeep();
    return false;
  }
  document::ClipView* view_;
  document::COrvaneDoc& doc_;
  int index_;
  const ClipRegion& region_;
  int side_;
  CutScratch& scratch_;
  document::CutJournal& journal_;
  std::vector<PrimitiveRecord>& original_;
};

double Mid(double a, double b) { return (a + b) / 2.0; }

// A line cut at the crossings of the boundary: its pieces between them, each
// dropped or kept by its middle point. The kept ones go to `kept` as pairs
// of parameters along the line, in order; true when a piece is dropped (a
// line the boundary crosses nowhere between its ends is one piece).
bool SplitLine(const ClipRegion& region, const InsideTest& inside, int side, const PrimitiveRecord* l,
               Crossings& c, std::vector<double>& t, std::vector<double>& kept) {
  const double x1 = Get(l, line::x1), y1 = Get(l, line::y1), x2 = Get(l, line::x2),
               y2 = Get(l, line::y2);
  const int n = LineCrossings(region, l, c);
  t.assign(1, 0.0);
  for (int i = 0; i < n; ++i)
    if (c.at[i] > 0.0 && c.at[i] < 1.0) t.push_back(c.at[i]);
  t.push_back(1.0);
  kept.clear();
  bool any_dropped = false;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    const double tm = Mid(t[i], t[i + 1]);
    if (OnDeletedSide(inside, side, x1 + (x2 - x1) * tm, y1 + (y2 - y1) * tm)) {
      any_dropped = true;
    } else {
      kept.push_back(t[i]);
      kept.push_back(t[i + 1]);
    }
  }
  return any_dropped;
}

// Makes `piece`, a copy of the line `l`, its piece from parameter a to b.
void SetLinePiece(PrimitiveRecord* piece, const PrimitiveRecord* l, double a, double b) {
  const double x1 = Get(l, line::x1), y1 = Get(l, line::y1), x2 = Get(l, line::x2),
               y2 = Get(l, line::y2);
  Set(piece, line::x1, x1 + (x2 - x1) * a);
  Set(piece, line::y1, y1 + (y2 - y1) * a);
  Set(piece, line::x2, x1 + (x2 - x1) * b);
  Set(piece, line::y2, y1 + (y2 - y1) * b);
}

bool CutLine(FigureCut& cut, const ClipRegion& region) {
  const PrimitiveRecord* l = cut.head();
  std::vector<double>& kept = cut.kept_params();
  if (!SplitLine(region, cut.inside(), cut.side(), l, cut.crossings(), cut.params(), kept)) return false;
  for (std::size_t i = 0; i < kept.size(); i += 2)
    cut.Keep([&](PrimitiveRecord* p) { SetLinePiece(p, l, kept[i], kept[i + 1]); });
  return cut.Commit(false);
}

// Circles, arcs, ellipses and elliptic arcs: pieces between the crossing
// angles, each kept or dropped by its middle point.
bool CutCurve(FigureCut& cut, const ClipRegion& region) {
  const PrimitiveRecord* p = cut.head();
  const int type = p->type();
  const bool elliptic = type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC;
  const bool closed = type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ELLIPSE;
  const double cx = Get(p, circle::x), cy = Get(p, circle::y);
  const double r = Get(p, circle::r);
  const double xr = Get(p, ellipse::xr), yr = Get(p, ellipse::yr), rot = Get(p, ellipse::rotate);
  auto point = [&](double a, double* x, double* y) {
    if (elliptic)
      geometry::CalcPointOnEllipse(cx, cy, xr, yr, rot, a, x, y);
    else
      geometry::CalcPointOnCircle(cx, cy, r, a, x, y);
  };
  Crossings& c = cut.crossings();
  int n = 0;
  if (type == geometry::OBJ_CIRCLE) n = CircleCrossings(region, p, c);
  if (type == geometry::OBJ_ARC) n = ArcCrossings(region, p, c);
  if (type == geometry::OBJ_ELLIPSE)
    n = CrossingsOf(region, p, c, geometry::CalcEllipsePolygonCrossings,
                    geometry::CalcEllipseCircleCuts);
  if (type == geometry::OBJ_EARC)
    n = CrossingsOf(region, p, c, geometry::CalcEllipticArcPolygonCrossings,
                    geometry::CalcEllipticArcCircleCuts);

  std::vector<double>& angles = cut.params();
  angles.clear();
  if (closed) {
    if (n < 2) {
      // Nothing to cut at: the centre decides.
      if (!cut.Deleted(cx, cy)) return false;
      return cut.Commit(false);
    }
    for (int i = 0; i < n; ++i) angles.push_back(c.at[i]);
    angles.push_back(c.at[0] + 360.0);
  } else {
    // The crossings come counted from the start brought into one turn; an
    // arc may be stored past 0 or a full turn (-60 to 60).
    double start = Get(p, circle::sdeg), end = Get(p, circle::edeg);
    geometry::NormalizeAngleDeg(&start);
    geometry::NormalizeAngleDeg(&end);
    if (end < start) end += 360.0;
    angles.push_back(start);
    for (int i = 0; i < n; ++i)
      if (c.at[i] > start && c.at[i] < end) angles.push_back(c.at[i]);
    angles.push_back(end);
  }
  if (angles.size() == 2 && !closed) {
    double x, y;
    point(Mid(angles[0], angles[1]), &x, &y);
    if (!cut.Deleted(x, y)) return false;
    return cut.Commit(false);
  }
  const int piece_type = elliptic ? geometry::OBJ_EARC : geometry::OBJ_ARC;
  bool any_deleted = false;
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    if (angles[i + 1] - angles[i] <= 0.0) continue;
    double x, y;
    point(Mid(angles[i], angles[i + 1]), &x, &y);
    if (cut.Deleted(x, y)) {
      any_deleted = true;
      continue;
    }
    double a = angles[i], b = angles[i + 1];
    geometry::NormalizeAngleDeg(&a);
    geometry::NormalizeAngleDeg(&b);
    cut.Keep([&](PrimitiveRecord* q) {
      q[0].set_type(static_cast<std::uint8_t>(piece_type));
      Set(q, circle::sdeg, a);
      Set(q, circle::edeg, b);
    });
  }
  return any_deleted && cut.Commit(false);
}

// A compound or outlined figure is deleted or kept whole: any crossing of
// its segments with the boundary keeps it; otherwise `decider` decides.
bool WholeFigure(FigureCut& cut, bool crosses, bool has_decider, double dx, double dy,
                 bool partner) {
  if (crosses || !has_decider || !cut.Deleted(dx, dy)) return false;
  return cut.Commit(partner);
}

bool CutPolyline(FigureCut& cut, const ClipRegion& region) {
  const PrimitiveRecord* p = cut.head();
  bool decided = false;
  double dx = 0, dy = 0;
  Crossings& c = cut.crossings();
  for (int i = 1; i < cut.count();) {
    const PrimitiveRecord* m = p + i;
    if (m->type() == geometry::OBJ_LINE) {
      if (LineCrossings(region, m, c) > 0) return false;
      dx = Get(m, line::x1), dy = Get(m, line::y1), decided = true;
      ++i;
    } else if (m->type() == geometry::OBJ_ARC && i + 1 < cut.count()) {
      if (ArcCrossings(region, m, c) > 0) return false;
      geometry::CalcPointOnCircle(Get(m, circle::x), Get(m, circle::y), Get(m, circle::r),
                                  Get(m, circle::sdeg), &dx, &dy);
      decided = true;
      i += 2;
    } else {
      ++i;
    }
  }
  return WholeFigure(cut, false, decided, dx, dy, true);
}

bool Cut3DPolygon(FigureCut& cut, const ClipRegion& region) {
  const PrimitiveRecord* p = cut.head();
  const int first = p->type() == geometry::OBJ_3DHOLE ? 2 : 1;
  bool decided = false;
  double dx = 0, dy = 0;
  for (int i = first; i < cut.count(); ++i) {
    const PrimitiveRecord* e = p + i;
    if (e->type() != geometry::OBJ_3DLINE) continue;
    const double x1 = Get(e, line3d::x1), y1 = Get(e, line3d::y1);
    if (SegmentCrosses(region, cut.crossings(), x1, y1, Get(e, line3d::x2), Get(e, line3d::y2)))
      return false;
    if (!decided) dx = x1, dy = y1, decided = true;
  }
  return WholeFigure(cut, false, decided, dx, dy, false);
}

bool CutPackage(FigureCut& cut, const ClipRegion& region) {
  const PrimitiveRecord* p = cut.head();
  bool decided = false;
  double dx = 0, dy = 0;
  Crossings& c = cut.crossings();
  for (int i = 1; i < cut.count();) {
    const PrimitiveRecord* m = p + i;
    const int step = std::max(1, std::min(geometry::RecordStep(*m), cut.count() - i));
    switch (m->type()) {
      case geometry::OBJ_LINE:
        if (LineCrossings(region, m, c) > 0) return false;
        dx = Get(m, line::x1), dy = Get(m, line::y1), decided = true;
        break;
      case geometry::OBJ_CIRCLE:
        if (step < 2) break;
        if (CircleCrossings(region, m, c) > 0) return false;
        dx = Get(m, circle::x), dy = Get(m, circle::y), decided = true;
        break;
      case geometry::OBJ_ARC:
        if (step < 2) break;
        if (ArcCrossings(region, m, c) > 0) return false;
        geometry::CalcPointOnCircle(Get(m, circle::x), Get(m, circle::y), Get(m, circle::r),
                                    Get(m, circle::sdeg), &dx, &dy);
        decided = true;
        break;
      case geometry::OBJ_3DLINE:
      case geometry::OBJ_CAMERA:
      case geometry::OBJ_LIGHT: {
        const double x1 = Get(m, line3d::x1), y1 = Get(m, line3d::y1);
        if (SegmentCrosses(region, c, x1, y1, Get(m, line3d::x2), Get(m, line3d::y2))) return false;
        dx = x1, dy = y1, decided = true;
        break;
      }
      default:
        break;
    }
    i += step;
  }
  return WholeFigure(cut, false, decided, dx, dy, true);
}

bool CutOutlined(FigureCut& cut, document::ClipView* view, int index, const ClipRegion& region) {
  double x[5], y[5];
  const int n = document::GetRecordOutline(view, index, x, y);
  if (n <= 0) return false;  // no outline: kept
  for (int i = 0; i + 1 < n; ++i)
    if (SegmentCrosses(region, cut.crossings(), x[i], y[i], x[i + 1], y[i + 1])) return false;
  return WholeFigure(cut, false, true, x[0], y[0], false);
}

bool NeverTouched(int type) {
  return type == geometry::OBJ_OVERLAY || type == geometry::OBJ_DIM ||
         type == geometry::OBJ_LEADER || type == geometry::OBJ_PROPERTY;
}

}  // namespace

namespace {

bool CutWithScratch(document::ClipView* view, document::COrvaneDoc* doc, int index,
                    const ClipRegion& region, int side, CutScratch& scratch) {
  FigureCut cut(view, *doc, index, region, side, scratch);
  const PrimitiveRecord* p = cut.head();
  switch (p->type()) {
    case geometry::OBJ_POINT: {
      namespace point = geometry::fields::point;
      if (!cut.Deleted(Get(p, point::x), Get(p, point::y))) return false;
      return cut.Commit(false);
    }
    case geometry::OBJ_LINE:
      return CutLine(cut, region);
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (cut.count() < 2) return false;
      return CutCurve(cut, region);
    case geometry::OBJ_POLYLINE:
      return CutPolyline(cut, region);
    case geometry::OBJ_3DPOLY:
    case geometry::OBJ_3DHOLE:
      return Cut3DPolygon(cut, region);
    case geometry::OBJ_PACKAGE:
      return CutPackage(cut, region);
    default:
      return CutOutlined(cut, view, index, region);
  }
}

}  // namespace

bool CutAtRegion(document::ClipView* view, int index, const ClipRegion& region, int side) {
  document::COrvaneDoc* doc = view ? view->GetDocument() : nullptr;
  if (!doc || index < 0 || index >= doc->used_count()) return false;
  CutScratch scratch(region, *doc);
  return CutWithScratch(view, doc, index, region, side, scratch);
}

namespace {

// Figures deleted whole with nothing else to treat (no partner, no linked
// text) wait here as runs of the array and go to the undo buffer together,
// before anything else changes the drawing: the undo buffer receives them
// in the order of the walk, as deleting them one by one would. They go
// whenever a few thousand records wait, while the walk has just read them
// and they are still in the processor's cache: flushed only at the walk's
// end, a large clip would read half the drawing from memory once more.
class PendingDeletions {
 public:
  explicit PendingDeletions(document::COrvaneDoc& doc) : doc_(doc) {}

  // Erases the figures of the `count` records from `first` and keeps them
  // for the next flush.
  void Add(int first, int count) {
    if (doc_.DrawsAnywhere()) {
      const PrimitiveRecord* records = std::as_const(doc_).records();
      for (int k = first; k < first + count; k = geometry::NextRecordIndex(k, records[k]))
        doc_.DrawPrimitive(k, 0);
    }
    Keep(first, count);
    // Only between figures: a cut hands its figure over to Keep in the
    // middle of its commit.
    if (waiting_records_ >= kFlushAtRecords) Flush();
  }

  // Keeps the figures of the `count` records from `first` for the next
  // flush without erasing them: a cut figure, which its cut has erased.
  void Keep(int first, int count) {
    if (!runs_.empty() && runs_.back().index + runs_.back().count == first)
      runs_.back().count += count;
    else
      runs_.push_back({first, count});
    waiting_records_ += count;
  }

  void Flush() {
    if (runs_.empty()) return;
    const int refused = doc_.DeletePrimitiveRuns(runs_, 1);
    // What the undo buffer could not take stays in the array, not live,
    // and Undo still brings it back.
    for (int k = 0; k < refused; ++k) platform::ErrorBeep();
    doc_.SetModifiedFlag(true);
    runs_.clear();
    waiting_records_ = 0;
  }

 private:
  // 256 KB of records: well inside the cache the walk has just filled.
  static constexpr long long kFlushAtRecords = 4096;

  document::COrvaneDoc& doc_;
  std::vector<geometry::PrimitiveSpan> runs_;
  long long waiting_records_ = 0;
};

void DeferDeletion(PendingDeletions* pending, int index, int count) { pending->Keep(index, count); }

// The whole deletion of a figure: no pieces to add, so no journal.
bool DeleteWhole(document::ClipView* view, int index, const ClipRegion& region, int side) {
  document::COrvaneDoc& doc = *view->GetDocument();
  const int link = doc.records()[index].linkno();
  const int partner = document::FindLinkedRecord(doc, index);
  doc.DrawPrimitive(index, 0);
  if (doc.DeletePrimitive(index, 1) < 0) {
    // The undo buffer could not take it: it stays in the array, not live,
    // and Undo still brings it back.
    platform::ErrorBeep();
  }
  if (partner >= 0) {
    doc.DrawPrimitive(partner, 0);
    doc.DeletePrimitive(partner, 1);
  }
  TreatLinkedText(view, doc, link, region, side);
  doc.SetModifiedFlag(true);
  return true;
}

// What the box pre-test says of a figure: whether its box touches the
// rectangle, and (asked only for a rectangle clip) whether it lies wholly
// inside. Handed back as values, so that the walk keeps them in registers.
struct BoxContact {
  int contact;
  bool inside;
};

// A line of one record that is live and carries no undo level, no linked
// text (header bytes 12-15 all zero) and a record count of 0 or 1.
inline bool IsPlainLineRecord(const PrimitiveRecord& r) {
  constexpr std::uint64_t kCountAboveOneLevelsAndLink = 0xFFFFFFFF0000FFFEull;
  return r.type() == geometry::OBJ_LINE && (r.Get<std::uint64_t>(8) & kCountAboveOneLevelsAndLink) == 0;
}

// What a clip does with a line tested by the box of its ends: keeps it,
// deletes it whole or cuts it, by the rules of LineBoxContact and the walk's
// decision. The box need not be formed: it lies inside the rectangle when
// both ends do, and clear of it when both ends lie beyond the same bound;
// the x and y bounds are compared side by side, as pairs. A line with a
// coordinate that is not a number touches and is not inside, as its box
// does. A drawing's lines are most of a clip's walk: four comparisons
// serve both questions, each true for a coordinate beyond its bound or not
// a number, and one more tells whether every coordinate is a number.
// (kNotPlain: the record is no plain line, and the walk's general tests
// decide it.)
enum class LineAction { kKeep, kDelete, kCut, kNotPlain };
inline LineAction PlainLineAction(const PrimitiveRecord& line, __m128d low, __m128d high, bool rectangle,
                                  int side) {
  namespace f = geometry::fields::line;
  // Each end's x and y lie side by side in the record.
  static_assert(f::y1.offset == f::x1.offset + 8 && f::y2.offset == f::x2.offset + 8);
  const __m128d a = _mm_loadu_pd(reinterpret_cast<const double*>(line.bytes + f::x1.offset));
  const __m128d b = _mm_loadu_pd(reinterpret_cast<const double*>(line.bytes + f::x2.offset));
  const __m128d below_a = _mm_cmpnge_pd(a, low), below_b = _mm_cmpnge_pd(b, low);
  const __m128d above_a = _mm_cmpnle_pd(a, high), above_b = _mm_cmpnle_pd(b, high);
  const __m128d out = _mm_or_pd(_mm_or_pd(below_a, below_b), _mm_or_pd(above_a, above_b));
  const bool inside = rectangle && _mm_movemask_pd(out) == 0;
  // Both ends beyond one bound; a coordinate that is not a number looks
  // beyond every bound here, and the last test drops it.
  const __m128d beyond = _mm_or_pd(_mm_and_pd(below_a, below_b), _mm_and_pd(above_a, above_b));
  const bool clear = _mm_movemask_pd(beyond) != 0 && _mm_movemask_pd(_mm_cmpord_pd(a, b)) == 3;
  if (inside || clear) return side == (inside ? 0 : 1) ? LineAction::kDelete : LineAction::kKeep;
  return LineAction::kCut;
}

BoxContact LineBoxContact(const PrimitiveRecord& line, double xmin, double ymin, double xmax,
                          double ymax, bool ask_inside) {
  double bx0, by0, bx1, by1;
  LineEndsBox(&line, &bx0, &by0, &bx1, &by1);
  bool inside = false;
  const int contact =
      BoxHitTests(bx0, by0, bx1, by1, xmin, ymin, xmax, ymax, ask_inside ? &inside : nullptr);
  return {contact, inside};
}

BoxContact ViewBoxContact(document::ClipView* view, int index, double xmin, double ymin,
                          double xmax, double ymax, bool ask_inside) {
  bool inside = false;
  const int contact =
      view->RectHitTests(index, xmin, ymin, xmax, ymax, ask_inside ? &inside : nullptr);
  return {contact, inside};
}

// The changes of one clip to the figures its walk hands over: deleted whole
// (with the pending ones, or on their own when a partner or linked text
// must go too) or cut at the boundary.
class ClipChanges {
 public:
  // `room_for_all`: the undo buffer has room for every record of the array.
  ClipChanges(document::ClipView* view, const ClipRegion& region, int side, bool room_for_all)
      : view_(view), doc_(*view->GetDocument()), region_(region), side_(side),
        room_for_all_(room_for_all), scratch_(region, doc_), pending_(doc_) {}

  // True when the figure at `index` (`step` records) changed. Kept out of
  // line: the walk calling it visits every record and leaves most alone,
  // and its own values then stay in registers.
  [[gnu::noinline]] bool Change(int index, int step, bool whole) {
    const PrimitiveRecord& r = std::as_const(doc_).records()[index];
    if (!whole) {
      // A cut figure deleted with nothing else joins the pending deletions,
      // where it keeps its place in the walk's order; any other deletion
      // goes to the undo buffer at once, behind those pending.
      const bool defer = room_for_all_ && r.linkno() == 0 && !document::MayHavePartner(r);
      if (!defer) pending_.Flush();
      scratch_.deferred = defer ? &pending_ : nullptr;
      return CutWithScratch(view_, &doc_, index, region_, side_, scratch_);
    }
    if (r.linkno() == 0 &&
        (!document::MayHavePartner(r) || document::FindLinkedRecord(doc_, index) < 0)) {
      pending_.Add(index, std::min(step, doc_.used_count() - index));
      return true;
    }
    pending_.Flush();
    return DeleteWhole(view_, index, region_, side_);
  }

  // A plain line (one record, live, no undo level, no linked text) that
  // the boundary crosses, cut as CutLine cuts it, but without the general
  // cut's copies of the figure and of its pieces: the walk meets tens of
  // thousands of them in a large clip. Its deletion joins the pending ones,
  // so a piece the drawing refuses takes back only the pieces before it.
  // Only while the undo buffer has room for every deletion of the walk.
  [[gnu::noinline]] bool CutPlainLine(int index) {
    if (!room_for_all_) return Change(index, 1, false);
    // A copy: adding the pieces may move the array.
    const PrimitiveRecord l = std::as_const(doc_).records()[index];
    std::vector<double>& kept = scratch_.kept_params;
    if (!SplitLine(region_, scratch_.inside, side_, &l, scratch_.crossings, scratch_.params, kept))
      return false;
    const bool drawn = doc_.DrawsAnywhere();
    if (drawn) doc_.DrawPrimitive(index, 0);
    if (!kept.empty()) {
      document::CutJournal& journal = scratch_.journal;
      journal.Restart();
      PrimitiveRecord piece = l;
      piece.set_flag(0);  // a plain line carries no levels and no link
      for (std::size_t k = 0; k < kept.size(); k += 2) {
        SetLinePiece(&piece, &l, kept[k], kept[k + 1]);
        const int added = journal.Add(&piece, 1);
        if (added < 0) {
          journal.Rollback();
          if (drawn) doc_.DrawPrimitive(index, 1);
          platform::ErrorBeep();
          return false;
        }
        if (drawn) doc_.DrawPrimitive(added, 1);
      }
    }
    pending_.Keep(index, 1);
    doc_.SetModifiedFlag(true);
    return true;
  }

  // Deletes the figures of the `count` records from `first`, each with
  // nothing else to treat, with the pending ones.
  void DeleteRun(int first, int count) { pending_.Add(first, count); }

  void Finish() { pending_.Flush(); }

 private:
  document::ClipView* view_;
  document::COrvaneDoc& doc_;
  const ClipRegion& region_;
  int side_;
  bool room_for_all_;
  CutScratch scratch_;
  PendingDeletions pending_;
};
}  // namespace

int ClipDelete(document::ClipView* view, const ClipRegion& region, int side, bool rectangle) {
  document::COrvaneDoc* doc = view ? view->GetDocument() : nullptr;
  if (!doc) return 0;
  if (!region.circle() && region.px.size() < 4) return 0;  // fewer than three edges
  // The step's ageing of the array's primitives goes along with the walk
  // below, which reads every record anyway: the step opens with none of
  // them aged, and the walk ages each as it reaches it.
  doc->BeginUndoStepBefore(0, false);
  // At most every record of the array goes to the undo buffer: room for
  // that is kept once, not grown deletion by deletion.
  const bool room_for_all = doc->ReserveUndoRoom(doc->used_count());
  // The pre-test box lies in the view's frame, which the drafter rotation
  // turns against the drawing; the rectangle tests take it there.
  const bool turned = view->IsDrafterRotationOn();
  const auto to_view = [&](double x, double y) {
    if (turned) view->RotateToView(&x, &y);
    return std::pair<double, double>{x, y};
  };
  double xmin, ymin, xmax, ymax;
  if (region.circle()) {
    const auto [cx, cy] = to_view(region.cx, region.cy);
    xmin = cx - region.r, xmax = cx + region.r;
    ymin = cy - region.r, ymax = cy + region.r;
  } else {
    std::tie(xmin, ymin) = to_view(region.px[0], region.py[0]);
    xmax = xmin, ymax = ymin;
    for (std::size_t k = 1; k < region.px.size(); ++k) {
      const auto [x, y] = to_view(region.px[k], region.py[k]);
      xmin = std::min(xmin, x), xmax = std::max(xmax, x);
      ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
  }
  const __m128d low = _mm_setr_pd(xmin, ymin), high = _mm_setr_pd(xmax, ymax);
  int changed = 0;
  ClipChanges changes(view, region, side, room_for_all);
  // Whether a layer's figures are left alone, asked once for every layer
  // rather than twice for every record.
  std::vector<char> layer_left_alone(geometry::kLayerMask + 1);
  for (int layer = 0; layer <= geometry::kLayerMask; ++layer)
    layer_left_alone[layer] = doc->IsLayerHidden(layer) || doc->IsLayerLocked(layer);
  // A view that tests plain lines by their ends lets the walk test them
  // here, without a call for each of the many lines of a drawing.
  const auto* plain = dynamic_cast<const DocumentClipView*>(view);
  const bool lines_by_ends = plain != nullptr && plain->TestsLinesByTheirEnds();
  // Records added by the cuts lie behind this count and are not visited.
  const int end = doc->used_count();
  // Read through a pointer of its own, taken again after every change that
  // may add records (and so move the array).
  const PrimitiveRecord* array = std::as_const(*doc).records();
  // Figures deleted whole with nothing else to treat (no linked text, no
  // partner) that lie side by side go over to the changes as one run.
  int run_first = 0, run_count = 0;
  // Whether the records ahead of the walk were aged all at once.
  bool all_aged = false;
  const auto hand_over_run = [&] {
    if (run_count > 0) changes.DeleteRun(run_first, run_count);
    run_count = 0;
  };
  // The `figures` deleted whole with nothing else to treat, `count`
  // records from `first`, join the run.
  const auto add_to_run = [&](int first, int count, int figures) {
    if (run_count > 0 && run_first + run_count == first) {
      run_count += count;
    } else {
      hand_over_run();
      run_first = first;
      run_count = count;
    }
    changed += figures;
  };
  // Most figures of a drawing are plain lines of one record: live, with no
  // undo level to age, no linked text and no partner. One look at the
  // header tells them, and they skip the general tests below (the same
  // outcome: only the layer, the box and the side decide).
  const auto plain_line_action = [&](const PrimitiveRecord& r) {
    if (!IsPlainLineRecord(r)) return LineAction::kNotPlain;
    if (layer_left_alone[r.layer()]) return LineAction::kKeep;
    return PlainLineAction(r, low, high, rectangle, side);
  };
  for (int i = 0; i < end;) {
    if (lines_by_ends) {
      // Lines kept or deleted one after another are passed in a loop of
      // their own that carries only the index from line to line: the run
      // and the count, which the walk keeps in memory across its calls,
      // change once for each stretch.
      const LineAction action = plain_line_action(array[i]);
      if (action == LineAction::kKeep) {
        do ++i;
        while (i < end && plain_line_action(array[i]) == LineAction::kKeep);
        continue;
      }
      if (action == LineAction::kDelete) {
        const int first = i;
        do ++i;
        while (i < end && plain_line_action(array[i]) == LineAction::kDelete);
        add_to_run(first, i - first, i - first);
        continue;
      }
      if (action == LineAction::kCut) {
        hand_over_run();
        if (changes.CutPlainLine(i)) ++changed;
        array = std::as_const(*doc).records();
        ++i;
        continue;
      }
    }
    const PrimitiveRecord& r = array[i];
    if (r.type() == geometry::EMARK) break;
    // Ageing leaves the record count of a primitive as it is, so the walk
    // steps as opening the step would; a record without levels has nothing
    // to age.
    const int next = geometry::NextRecordIndex(i, r);
    if (!all_aged && document::CarriesUndoLevel(r)) doc->AgeForNewStep(i, next);
    if (geometry::IsLive(r) && !NeverTouched(r.type()) && !layer_left_alone[r.layer()]) {
      const BoxContact box =
          lines_by_ends && r.type() == geometry::OBJ_LINE
              ? LineBoxContact(r, xmin, ymin, xmax, ymax, rectangle)
              : ViewBoxContact(view, i, xmin, ymin, xmax, ymax, rectangle);
      // Wholly inside the rectangle (deleted whole when the inside goes) or
      // wholly outside the region's box (when the outside goes); else cut.
      const bool whole = box.inside || !box.contact;
      if (!whole || side == (box.inside ? 0 : 1)) {
        if (whole && r.linkno() == 0 && !document::MayHavePartner(r)) {
          add_to_run(i, std::min(next, doc->used_count()) - i, 1);
        } else {
          hand_over_run();
          // A figure with a linked text or a partner reaches records ahead
          // of the walk: they are aged first, as opening the step would
          // have done.
          if (!all_aged && (r.linkno() != 0 || document::MayHavePartner(r))) {
            doc->AgeForNewStep(next, end);
            all_aged = true;
          }
          if (changes.Change(i, next - i, whole)) ++changed;
          array = std::as_const(*doc).records();
        }
      }
    }
    i = next;
  }
  hand_over_run();
  changes.Finish();
  return changed;
}

}  // namespace commands::edit
