/*
 * Records the figures in a primitive that carry a link number and swaps the text tied to such a
 * link for one showing the new length. LinkedFigures copies the geometry before an edit, the
 * caller adds the geometry after it, and ReplaceLinkedLengthText compares the two to place the new
 * text.
 */
#include "commands/edit/linked_length_text.h"

#include <array>

#include "command/command_view.h"
#include "command/input_request.h"
#include "commands/edit/scale_primitive.h"
#include "commands/edit/stretch_annotations.h"
#include "document/orvane_doc.h"
#include "geometry/packages.h"

namespace commands::edit {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace text = geometry::fields::text;

// The middle, start and end of a figure; a circle or arc gives its middle
// point in all three places.
std::array<Point2d, 3> ReferencePoints(const std::vector<PrimitiveRecord>& figure) {
  Point2d mid;
  CurveMidpoint(figure.data(), static_cast<int>(figure.size()), &mid);
  const PrimitiveRecord* r = figure.data();
  if (r->type() != geometry::OBJ_LINE) return {mid, mid, mid};
  return {mid, Point2d{Get(r, line::x1), Get(r, line::y1)},
          Point2d{Get(r, line::x2), Get(r, line::y2)}};
}

}  // namespace

std::vector<LinkedFigure> LinkedFigures(const PrimitiveRecord* r, int count, bool arc_segments) {
  std::vector<LinkedFigure> out;
  auto add = [&](int offset, int n) {
    // The extent is tested first: a two-record arc at offset 4 of 5 records is dropped, so neither
    // the test nor the copy reads past `count`.
    if (offset + n > count || r[offset].linkno() == 0) return;
    LinkedFigure figure;
    figure.offset = offset;
    figure.length.link = r[offset].linkno();
    figure.length.before.assign(r + offset, r + offset + n);
    out.push_back(std::move(figure));
  };
  switch (r->type()) {
    case geometry::OBJ_LINE:
      add(0, 1);
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      add(0, 2);
      break;
    case geometry::OBJ_POLYLINE:
      if (Get(r, geometry::fields::polyline::polyid) != 0) break;
      // An arc segment fills two records, so its second one is stepped over even when arcs are not
      // wanted.
      for (int i = 1; i < count; i += r[i].type() == geometry::OBJ_ARC ? 2 : 1) {
        if (r[i].type() == geometry::OBJ_LINE) add(i, 1);
        if (r[i].type() == geometry::OBJ_ARC && arc_segments) add(i, 2);
      }
      break;
    default:
      break;
  }
  return out;
}

int FindLinkedLengthText(const document::COrvaneDoc& doc, int link) {
  if (link == 0) return -1;
  int found = doc.FindTextByLink(link, 0);
  // A text inside a package is passed over and the search resumes one record later, until a free
  // text or -1 turns up.
  while (found >= 0 &&
         geometry::FindPackageContaining(doc.records(), found, 0, doc.used_count() - 1) >= 0)
    found = doc.FindTextByLink(link, found + 1);
  return found;
}

bool ReplaceLinkedLengthText(document::COrvaneDoc& doc, command::CommandView* view,
                             const LinkedLength& length, int dim) {
  if (length.before.empty() || length.after.empty()) return true;
  const int found = FindLinkedLengthText(doc, length.link);
  if (found < 0) return true;
  // A copy, so the flag test after the new text is added does not depend on the old record's
  // address.
  const PrimitiveRecord old = *doc.RecordAt(found);
  double x = Get(&old, text::x), y = Get(&old, text::y);
  if (dim == 2) {
    Point2d centre{x, y};
    double xs[5], ys[5];
    if (view && view->GetTextOutline(doc.RecordAt(found), doc.used_count() - found, xs, ys))
      centre = {(xs[0] + xs[2]) / 2, (ys[0] + ys[2]) / 2};
    const auto before = ReferencePoints(length.before);
    const auto after = ReferencePoints(length.after);
    // The index picks the same point in both arrays: if the end is nearest and moves from (10,0)
    // to (14,0), the text moves 4 in x.
    const int nearest = NearestDimensionPoint(centre, before[1], before[2]);
    // A circle or arc gives its middle in all three places.
    const int k = length.before[0].type() == geometry::OBJ_LINE ? nearest : 0;
    x += after[k].x - before[k].x;
    y += after[k].y - before[k].y;
  }
  const double value = CurveLength(length.after.data(), static_cast<int>(length.after.size()),
                                   WritingScaleFactorOf(doc));
  // The old text is the pattern for the new one, so it must still be there; a refusal returns
  // before it is touched.
  const int added = AddLengthTextLike(doc, found, value, x, y);
  if (added < 0) return false;
  if (old.flag() & geometry::kFlagSelected)
    doc.RecordAt(added)->set_flag(doc.RecordAt(added)->flag() | geometry::kFlagSelected);
  doc.DrawPrimitive(found, 0);
  doc.DrawPrimitive(added, 1);
  doc.DeletePrimitive(found, 1);
  doc.SetPrimitiveFlags(found, geometry::kFlagSelected, 0);
  doc.MarkPrimitiveCreated(added, 1);
  return true;
}

}  // namespace commands::edit
