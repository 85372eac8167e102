#include "commands/edit/document_clip_view.h"

#include "command/command_view.h"
#include "document/orvane_doc.h"

namespace commands::edit {

int DocumentClipView::RectHitTest(int index, int mode, double xmin, double ymin, double xmax,
                                  double ymax) {
  if (!doc_ || index < 0 || index >= doc_->used_count()) return 0;
  double box[6];
  doc_->GetRecordExtentsIn(doc_->records() + index, doc_->used_count() - index, box, 0, 0);
  const double bx0 = box[0], by0 = box[1], bx1 = box[3], by1 = box[4];
  if (!(bx0 <= bx1 && by0 <= by1)) return mode == 1 ? 1 : 0;
  if (mode == 0) return bx0 >= xmin && bx1 <= xmax && by0 >= ymin && by1 <= ymax ? 1 : 0;
  return bx1 >= xmin && bx0 <= xmax && by1 >= ymin && by0 <= ymax ? 1 : 0;
}

bool DocumentClipView::IsDrafterRotationOn() const { return view_ && view_->DrafterOn(); }

void DocumentClipView::RotateToWorld(double* x, double* y) const {
  if (!view_) return;
  const command::Point3d p = view_->RotateToWorld({*x, *y, 0});
  *x = p.x;
  *y = p.y;
}

document::ClipView* ClipServicesOf(command::CommandView* view, document::COrvaneDoc* doc,
                                   DocumentClipView* fallback) {
  if (auto* own = dynamic_cast<document::ClipView*>(view)) return own;
  *fallback = DocumentClipView(doc, view);
  return fallback;
}

}  // namespace commands::edit
