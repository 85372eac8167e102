/*
 * Cuts lines where they cross inside a rectangle and works out which pieces remain.
 * CollectRangePieces runs the steps in their required order: gather the lines, find the crossings
 * pair by pair, flag the outside ends and sort the crossings, then build the pieces. The steps
 * share one vector of RangeLine, and the last step trusts the flags and the order left by the one
 * before. The drawing is not changed here; the caller gets new records and the indices of their
 * sources.
 */
#include "commands/edit/rect_crossings.h"

#include "command/command_picks.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

constexpr int kMessageFull = 46104;

bool Inside(double x, double y, const RangeRect& r) {
  return geometry::CalcOutcode(x, y, r.xmin, r.xmax, r.ymin, r.ymax) == 0;
}

// The key is the squared distance from the line's start, which sorts like the distance itself
// without a root: from (0, 0) a crossing at (3, 4) gets 25. The three arrays must grow together,
// since they are sorted and read by the same position.
void AddCrossing(RangeLine* l, double x, double y) {
  const double dx = x - Get(&l->line, line::x1), dy = y - Get(&l->line, line::y1);
  l->xs.push_back(x);
  l->ys.push_back(y);
  l->keys.push_back(dx * dx + dy * dy);
}

}  // namespace

PrimitiveRecord RangePiece(const PrimitiveRecord& from, double x1, double y1, double x2, double y2) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_attr(from.attr());
  r.set_color(from.color());
  r.set_ltype(from.ltype());
  r.set_width(from.width());
  r.set_group(from.group());
  r.set_material(from.material());
  Set(&r, line::x1, x1);
  Set(&r, line::y1, y1);
  Set(&r, line::x2, x2);
  Set(&r, line::y2, y2);
  Set(&r, line::h, Get(&from, line::h));
  Set(&r, line::t, Get(&from, line::t));
  return r;
}

bool IntersectRangeLines(std::vector<RangeLine>* lines, const RangeRect& rect,
                         const std::function<bool()>& go_on) {
  bool asked = false;
  const int n = static_cast<int>(lines->size());
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      RangeLine& a = (*lines)[i];
      RangeLine& b = (*lines)[j];
      // GatherRectLines leaves every group at 0, so for lines gathered there each pair is tested.
      if (a.group != b.group) continue;
      double x = 0, y = 0;
      if (geometry::IntersectLineLine(Get(&a.line, line::x1), Get(&a.line, line::y1),
                                      Get(&a.line, line::x2), Get(&a.line, line::y2),
                                      Get(&b.line, line::x1), Get(&b.line, line::y1),
                                      Get(&b.line, line::x2), Get(&b.line, line::y2), &x,
                                      &y) != 1 ||
          !Inside(x, y, rect))
        continue;
      // The limit counts for each line by itself, so a crossing can be dropped from a full line
      // and still be added to the other.
      for (RangeLine* l : {&a, &b}) {
        if (static_cast<int>(l->xs.size()) < RangeLine::kMaxCrossings) {
          AddCrossing(l, x, y);
          continue;
        }
        // One flag serves all lines: after a yes, later full lines drop their crossings without
        // another question.
        if (!asked) {
          asked = true;
          if (!go_on()) return false;
        }
      }
    }
  }
  return true;
}

// Must run before BuildRangePieces, which takes xs[0] as the crossing nearest the start. Both ends
// outside give 3.
void MarkAndSortRangeLines(std::vector<RangeLine>* lines, const RangeRect& rect) {
  for (RangeLine& l : *lines) {
    l.outside = 0;
    if (!Inside(Get(&l.line, line::x1), Get(&l.line, line::y1), rect)) l.outside |= 1;
    if (!Inside(Get(&l.line, line::x2), Get(&l.line, line::y2), rect)) l.outside |= 2;
    SortIntersections(static_cast<int>(l.xs.size()), l.xs.data(), l.ys.data(), l.keys.data());
  }
}

std::vector<PrimitiveRecord> BuildRangePieces(const std::vector<RangeLine>& lines) {
  std::vector<PrimitiveRecord> pieces;
  for (const RangeLine& l : lines) {
    const PrimitiveRecord& r = l.line;
    const double x1 = Get(&r, line::x1), y1 = Get(&r, line::y1);
    const double x2 = Get(&r, line::x2), y2 = Get(&r, line::y2);
    std::vector<double> xs = l.xs, ys = l.ys;
    const int count = static_cast<int>(xs.size());
    // A single crossing cuts only when exactly one end lies outside; otherwise neither side can be
    // told as the stub, and the line stays whole.
    if (count == 0 || (count == 1 && (l.outside == 0 || l.outside == 3))) {
      pieces.push_back(RangePiece(r, x1, y1, x2, y2));
      continue;
    }
    if (count == 1) {
      // The part towards the inside end is the stub: with 2 the end is outside, so the piece from
      // the crossing to the end stays.
      if (l.outside == 2)
        pieces.push_back(RangePiece(r, xs[0], ys[0], x2, y2));
      else
        pieces.push_back(RangePiece(r, x1, y1, xs[0], ys[0]));
      continue;
    }
    // Of 5 crossings number 2 (from 0) goes and 4 remain; of 3, number 1 goes. From here the count
    // is even and at least 2.
    if (count % 2) {
      xs.erase(xs.begin() + count / 2);
      ys.erase(ys.begin() + count / 2);
    }
    const int n = static_cast<int>(xs.size());
    // With 4 crossings the pieces are start to 0, 1 to 2, and 3 to end. With 2 the loop does not
    // run and only the two outer pieces stay.
    if (l.outside) {
      pieces.push_back(RangePiece(r, x1, y1, xs[0], ys[0]));
      for (int k = 1; k + 1 < n - 1; k += 2)
        pieces.push_back(RangePiece(r, xs[k], ys[k], xs[k + 1], ys[k + 1]));
      pieces.push_back(RangePiece(r, xs[n - 1], ys[n - 1], x2, y2));
    } else {
      // With 4 crossings the pieces are 0 to 1 and 2 to 3; both end stubs are dropped.
      for (int k = 0; k + 1 < n; k += 2)
        pieces.push_back(RangePiece(r, xs[k], ys[k], xs[k + 1], ys[k + 1]));
    }
  }
  return pieces;
}

std::vector<RangeLine> GatherRectLines(document::COrvaneDoc& doc, command::CommandView* view,
                                       const RangeRect& rect, std::vector<int>* indices) {
  indices->clear();
  std::vector<RangeLine> lines;
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!picks) return lines;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const PrimitiveRecord* r = doc.records() + p.index;
    if (r->type() != geometry::OBJ_LINE || doc.IsLayerHidden(r->layer()) ||
        doc.IsLayerLocked(r->layer()))
      continue;
    if (!picks->RectHitTest(1, r, doc.used_count() - p.index, {rect.xmin, rect.ymin},
                            {rect.xmax, rect.ymax}))
      continue;
    RangeLine l;
    l.line = *r;
    // Clears the undo marks in the copy only; the drawing's record keeps its own.
    l.line.set_delundo(0);
    l.line.set_creundo(0);
    lines.push_back(l);
    indices->push_back(p.index);
  }
  return lines;
}

int CollectRangePieces(document::COrvaneDoc& doc, command::CommandView* view,
                       const RangeRect& rect, std::vector<int>* sources,
                       std::vector<PrimitiveRecord>* pieces) {
  pieces->clear();
  std::vector<RangeLine> lines = GatherRectLines(doc, view, rect, sources);
  // `sources` may hold one index here although no pieces were built, so callers must go by the
  // result.
  if (lines.size() < 2) return 0;
  if (!IntersectRangeLines(&lines, rect, [] {
        return platform::ShowMessage(kMessageFull, platform::kMbOkCancel) == platform::kIdOk;
      }))
    return -1;
  MarkAndSortRangeLines(&lines, rect);
  *pieces = BuildRangePieces(lines);
  return 1;
}

}  // namespace commands::edit
