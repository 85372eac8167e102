/*
 * Answers a clip's hit tests by comparing a record's bounding box with the rectangle, and hands
 * text outlines and frame turns on to the command view. RectHitTest is a choice over RectHitTests,
 * which derives both answers from one box, turned first while the drafter is on. The object holds
 * just the document and view pointers, and its methods check each for null before following it.
 */
#include "commands/edit/document_clip_view.h"

#include <algorithm>

#include "command/command_view.h"
#include "document/extents_hooks.h"
#include "document/orvane_doc.h"

namespace commands::edit {

int DocumentClipView::RectHitTest(int index, int mode, double xmin, double ymin, double xmax,
                                  double ymax) {
  bool inside = false;
  const int contact = RectHitTests(index, xmin, ymin, xmax, ymax, mode == 0 ? &inside : nullptr);
  return mode == 0 ? (inside ? 1 : 0) : contact;
}

int DocumentClipView::RectHitTests(int index, double xmin, double ymin, double xmax, double ymax,
                                   bool* inside) {
  if (!doc_ || index < 0 || index >= doc_->used_count()) {
    if (inside != nullptr) *inside = false;
    return 0;
  }
  const document::COrvaneDoc& doc = *doc_;
  const geometry::PrimitiveRecord* head = doc.records() + index;
  double bx0, by0, bx1, by1;
  if (head->type() == geometry::OBJ_LINE &&
      document::GetRecordExtentsHook(geometry::OBJ_LINE) == nullptr) {
    // A line's box is that of its ends, read here: clips walk every record.
    LineEndsBox(head, &bx0, &by0, &bx1, &by1);
  } else {
    // The box holds the three minimums and then the three maximums, so entries 3 and 4 are the
    // largest x and y.
    double box[6];
    doc.GetRecordExtentsIn(head, doc.used_count() - index, box, 0, 0);
    bx0 = box[0], by0 = box[1], bx1 = box[3], by1 = box[4];
  }
  // This comes before the turn: taking minimum and maximum over turned corners would make an
  // unordered box look ordered, and a figure without extent would no longer count as touching.
  if (!IsOrderedBox(bx0, by0, bx1, by1))
    return BoxHitTests(bx0, by0, bx1, by1, xmin, ymin, xmax, ymax, inside);
  if (IsDrafterRotationOn()) {
    // The box of the turned corners: never smaller than the figure, so a
    // figure it calls outside is outside.
    const double xs[4] = {bx0, bx1, bx1, bx0}, ys[4] = {by0, by0, by1, by1};
    // The first corner starts the box and the others widen it. A 2 by 2 box turned by 45 degrees
    // becomes about 2.83 wide and high.
    for (int k = 0; k < 4; ++k) {
      double x = xs[k], y = ys[k];
      RotateToView(&x, &y);
      if (k == 0) bx0 = bx1 = x, by0 = by1 = y;
      bx0 = std::min(bx0, x), bx1 = std::max(bx1, x);
      by0 = std::min(by0, y), by1 = std::max(by1, y);
    }
  }
  return OrderedBoxHitTests(bx0, by0, bx1, by1, xmin, ymin, xmax, ymax, inside);
}

bool DocumentClipView::TestsLinesByTheirEnds() const {
  return document::GetRecordExtentsHook(geometry::OBJ_LINE) == nullptr && !IsDrafterRotationOn();
}

bool DocumentClipView::GetTextOutline(int index, double x[5], double y[5]) {
  if (!doc_ || !view_ || index < 0 || index >= doc_->used_count()) return false;
  return view_->GetTextOutline(doc_->records() + index, doc_->used_count() - index, x, y);
}

bool DocumentClipView::IsDrafterRotationOn() const { return view_ && view_->DrafterOn(); }

void DocumentClipView::RotateToWorld(double* x, double* y) const {
  if (!view_) return;
  const command::Point3d p = view_->RotateToWorld({*x, *y, 0});
  *x = p.x;
  *y = p.y;
}

// The result may point at `fallback`, so the caller must keep that object alive for as long as it
// uses the services.
document::ClipView* ClipServicesOf(command::CommandView* view, document::COrvaneDoc* doc,
                                   DocumentClipView* fallback) {
  if (auto* own = dynamic_cast<document::ClipView*>(view)) return own;
  *fallback = DocumentClipView(doc, view);
  return fallback;
}

void DocumentClipView::RotateToView(double* x, double* y) const {
  if (!view_) return;
  const command::Point3d p = view_->RotateToView({*x, *y, 0});
  *x = p.x;
  *y = p.y;
}

}  // namespace commands::edit
