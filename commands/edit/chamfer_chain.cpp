/*
 * Puts a corner figure between neighbouring lines of a record chain. ChamferChain is the core: it
 * copies records to the output, puts what MakeCornerFigure returns in place of two consecutive
 * lines, and carries the trimmed second line on as the first line of the next corner. The two span
 * functions only arrange a polyline, by reversing or rotating its members, so that the wanted
 * portion becomes one ascending range for that walk. A refused corner empties the output, so a
 * caller gets the whole result or nothing.
 */
#include "commands/edit/chamfer_chain.h"

#include <algorithm>
#include <utility>

#include "geometry/chain.h"
#include "geometry/record_walk.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace polyline = geometry::fields::polyline;

bool IsLine(const PrimitiveRecord& r) { return r.type() == geometry::OBJ_LINE; }

ChamferPoint MidPoint(const PrimitiveRecord& r) {
  ChamferPoint p;
  geometry::CalcLineMidPoint(&r, &p.x, &p.y);
  return p;
}

// Record steps that never run past the chain, so a broken count cannot
// walk out of it.
int StepIn(const std::vector<PrimitiveRecord>& run, int r) {
  const int step = geometry::RecordStep(run[r]);
  return step < 1 || r + step > static_cast<int>(run.size()) ? 1 : step;
}

// The record counts of the polyline heads, counted again from the end: a
// line or arc that is no member ends a polyline's run.
void RecountPolylineHeads(std::vector<PrimitiveRecord>* out) {
  // The count includes the head itself: three member lines behind a head bring it to 3, and the
  // head then gets 4. Resetting at a line or arc without the member flag keeps loose figures
  // behind a polyline out of its count.
  int count = 0;
  for (int r = static_cast<int>(out->size()) - 1; r >= 0; --r) {
    PrimitiveRecord& rec = (*out)[r];
    ++count;
    const int type = rec.type();
    if (type == geometry::OBJ_POLYLINE) {
      rec.set_nrec(static_cast<std::uint16_t>(count));
      count = 0;
    } else if ((type == geometry::OBJ_LINE || type == geometry::OBJ_ARC) &&
               !(rec.flag() & geometry::kFlagMember)) {
      count = 0;
    }
  }
}

// The closing corner of a closed chain: between the output's last line and
// its first element.
int CloseChain(const std::vector<PrimitiveRecord>& chain, int last_element,
               const ChamferCornerOptions& options, std::vector<PrimitiveRecord>* out) {
  const bool closed_polyline = chain[0].type() == geometry::OBJ_POLYLINE &&
                               (Get(&chain[0], polyline::polyflag) & polyline::kClosed);
  if (!closed_polyline &&
      geometry::IsChainClosed(chain.data(), 0, last_element, options.tolerance) <= 0)
    return 1;  // open: nothing to close
  // A head at the front is skipped, since the corner needs the first member. Ends that are no
  // lines return 1, because only 0 means a refused corner and makes the caller drop everything.
  const int first = (*out)[0].type() == geometry::OBJ_POLYLINE ? 1 : 0;
  const int last = static_cast<int>(out->size()) - 1;
  if (first >= last || !IsLine((*out)[first]) || !IsLine((*out)[last])) return 1;
  ChamferCornerOptions o = options;
  o.pick1 = MidPoint((*out)[last]);
  o.pick2 = MidPoint((*out)[first]);
  std::vector<PrimitiveRecord> local;
  if (!MakeCornerFigure((*out)[last], (*out)[first], o, &local)) return 0;
  PrimitiveRecord& first_line = (*out)[first];
  first_line.set_linkno(0);
  // In this corner the last line is the first partner, so its end point moves and the first line's
  // start point moves. Both references must be used before the insert below, which may reallocate
  // the output. The figure goes behind the last line, where the chain closes.
  Set(&first_line, line::x1, Get(&local.back(), line::x1));
  Set(&first_line, line::y1, Get(&local.back(), line::y1));
  PrimitiveRecord& last_line = (*out)[last];
  last_line.set_linkno(0);
  Set(&last_line, line::x2, Get(&local.front(), line::x2));
  Set(&last_line, line::y2, Get(&local.front(), line::y2));
  out->insert(out->end(), local.begin() + 1, local.end() - 1);
  return 1;
}

}  // namespace

int ChamferChain(std::vector<PrimitiveRecord> chain, int from, int to, bool closing,
                 ChamferCornerOptions options, std::vector<PrimitiveRecord>* out) {
  out->clear();
  const int count = static_cast<int>(chain.size());
  int made = 0, last_element = 0;
  for (int r = 0; r < count && chain[r].type() != geometry::EMARK;) {
    last_element = r;
    const PrimitiveRecord& rec = chain[r];
    if (r < from || r >= to) {
      out->push_back(rec);
      ++r;
      continue;
    }
    if (rec.type() == geometry::OBJ_POLYLINE) {
      out->push_back(rec);
      ++r;
      continue;
    }
    int next = r + 1;
    // A line may be followed by the head of a polyline whose first member continues the chain. The
    // corner then joins the line and that member across the head.
    const bool head_between = next < count && chain[next].type() == geometry::OBJ_POLYLINE;
    if (head_between) ++next;
    if (!IsLine(rec) || next >= count || !IsLine(chain[next])) {
      const int step = StepIn(chain, r);
      out->insert(out->end(), chain.begin() + r, chain.begin() + r + step);
      r += step;
      continue;
    }
    options.pick1 = MidPoint(rec);
    options.pick2 = MidPoint(chain[next]);
    std::vector<PrimitiveRecord> corner;
    // Corners already made are dropped too, so a chain is never returned half done.
    if (!MakeCornerFigure(rec, chain[next], options, &corner)) {
      out->clear();
      return 0;
    }
    ++made;
    // The head goes between the figure and the second line, so the figure stays outside the
    // polyline. As r then jumps to the second line, the head is not copied twice.
    if (head_between) corner.insert(corner.end() - 1, chain[r + 1]);
    const bool second_is_last =
        next + 1 >= count || chain[next + 1].type() == geometry::EMARK;
    if (second_is_last) {
      out->insert(out->end(), corner.begin(), corner.end());
      last_element = next;
      break;
    }
    // The trimmed second line becomes the next first line.
    PrimitiveRecord& again = chain[next];
    // If a corner trims the second line to start at (10, 2), the next corner must see that start,
    // not the old one. A line at `to` starts no corner and is copied with this new start.
    again.set_linkno(0);
    Set(&again, line::x1, Get(&corner.back(), line::x1));
    Set(&again, line::y1, Get(&corner.back(), line::y1));
    out->insert(out->end(), corner.begin(), corner.end() - 1);
    r = next;
  }
  if (closing && !out->empty() && !CloseChain(chain, last_element, options, out)) {
    out->clear();
    return 0;
  }
  if (made == 0) {
    out->clear();
    return 0;
  }
  RecountPolylineHeads(out);
  return 1;
}

int ChamferPolylineSpan(const std::vector<PrimitiveRecord>& polyline, int i, int j,
                        const ChamferCornerOptions& options, std::vector<PrimitiveRecord>* out) {
  out->clear();
  const int n = static_cast<int>(polyline.size());
  if (i == j || n < 3 || polyline[0].type() != geometry::OBJ_POLYLINE || i < 1 || j < 1 ||
      i >= n || j >= n)
    return 0;
  if (i < j) return ChamferChain(polyline, i, j, false, options, out);
  // Reversed, member k of s records moves to offset members - k - s + 2.
  std::vector<PrimitiveRecord> reversed = polyline;
  // The walk needs an ascending range. Reversing makes the member picked first come first, so at
  // each corner the lines are met in picking order; a second reversal restores the direction.
  reversed.push_back(geometry::EndMarkerRecord());
  if (!geometry::ReverseChain(reversed.data(), n + 1)) return 0;
  reversed.resize(n);
  const int members = n - 1;
  // With five member lines, i = 4 and j = 2 become 5 - 4 - 1 + 2 = 2 and 5 - 2 - 1 + 2 = 4. An
  // arc's step of 2 makes the result point at its first record.
  const int ri = members - i - StepIn(polyline, i) + 2;
  const int rj = members - j - StepIn(polyline, j) + 2;
  if (!ChamferChain(reversed, ri, rj, false, options, out)) return 0;
  out->push_back(geometry::EndMarkerRecord());
  if (!geometry::ReverseChain(out->data(), static_cast<int>(out->size()))) {
    out->clear();
    return 0;
  }
  out->pop_back();
  return 1;
}

int ChamferClosedPolylineSpan(const std::vector<PrimitiveRecord>& polyline, int side, int i,
                              int j, const ChamferCornerOptions& options,
                              std::vector<PrimitiveRecord>* out) {
  out->clear();
  const int n = static_cast<int>(polyline.size());
  if (i == j || n < 3 || i < 1 || j < 1 || i >= n || j >= n) return 0;
  if (side == 0) return ChamferPolylineSpan(polyline, i, j, options, out);
  // The members from the later pick onwards come first; the portion then
  // runs from there through the old first member to the earlier pick.
  const int hi = std::max(i, j), lo = std::min(i, j);
  std::vector<PrimitiveRecord> rotated = polyline;
  // The head stays in place and only members rotate. With n = 6 and picks 2 and 4 the order
  // becomes 4, 5, 1, 2, 3; the range ends at 2 + 6 - 4 = 4, where old member 2 now stands.
  std::rotate(rotated.begin() + 1, rotated.begin() + hi, rotated.end());
  return ChamferChain(rotated, 1, lo + n - hi, false, options, out);
}

}  // namespace commands::edit
