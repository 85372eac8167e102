// Drawing, erasing and highlighting primitives in every drawing view.
#include <algorithm>

#include "document/doc_services.h"
#include "document/orvane_doc.h"

namespace document {

// Keeps the list of views on the document and forwards each draw, erase or highlight request to
// the views in it. The drawing functions pass over a view that is not a drawing view, and the
// views do the actual painting. Requests name a primitive either by its index or by a record, and
// integer on/off flags become bool on the way. Marks, layers and, for plain drawing, the selection
// are repeated on a view's off-screen copy when it has one. The list holds plain pointers, without
// null or duplicate entries.
void COrvaneDoc::AddView(DocumentView* view) {
  if (view != nullptr && std::find(views_.begin(), views_.end(), view) == views_.end())
    views_.push_back(view);
}

// The list does not own its views, so a view has to be removed before it is destroyed. Removing
// one that was not added changes nothing.
void COrvaneDoc::RemoveView(DocumentView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

int COrvaneDoc::DrawPrimitiveRop(int index, const ViewDrawArgs& args, int rop) {
  for (DocumentView* view : views_)
    if (view->IsDrawingView()) view->DrawPrimitiveAt(index, args, rop);
  return 0;
}

int COrvaneDoc::DrawRecordRop(const PrimitiveRecord* record, const ViewDrawArgs& args, int rop) {
  for (DocumentView* view : views_)
    if (view->IsDrawingView()) view->DrawPrimitive(record, args, rop);
  return 0;
}

void COrvaneDoc::DrawPrimitive(int index, int on) {
  for (DocumentView* view : views_)
    if (view->IsDrawingView()) view->DrawOrEraseAt(index, on != 0);
  // Called once after the loop, however many views drew, and even when none did; an unset callback
  // is skipped.
  if (server_items_changed_) server_items_changed_();
}

void COrvaneDoc::DrawRecord(const PrimitiveRecord* record, int on) {
  for (DocumentView* view : views_)
    if (view->IsDrawingView()) view->DrawOrErase(record, on != 0);
  if (server_items_changed_) server_items_changed_();
}

void COrvaneDoc::DrawUndoRecordInViews(const PrimitiveRecord* record) {
  for (DocumentView* view : views_)
    if (view->IsDrawingView()) view->DrawUndoRecord(record);
}

void COrvaneDoc::HighlightPrimitive(int index, int on, int rop) {
  for (DocumentView* view : views_)
    if (view->IsDrawingView()) view->DrawSelectedAt(index, on != 0, rop);
}

void COrvaneDoc::HighlightRecord(const PrimitiveRecord* record, int on, int rop) {
  for (DocumentView* view : views_)
    if (view->IsDrawingView()) view->DrawSelected(record, on != 0, rop);
}

void COrvaneDoc::DrawPrimitiveMarks(int index, int on, int rop) {
  for (DocumentView* view : views_) {
    if (!view->IsDrawingView()) continue;
    view->DrawMarksAt(DrawTarget::kWindow, index, on != 0, rop);
    // The off-screen copy gets the same marks, or it would no longer match the window.
    if (view->HasOffscreenCopy()) view->DrawMarksAt(DrawTarget::kOffscreen, index, on != 0, rop);
  }
}

void COrvaneDoc::DrawRecordMarks(const PrimitiveRecord* record, int on, int rop) {
  for (DocumentView* view : views_) {
    if (!view->IsDrawingView()) continue;
    view->DrawMarks(DrawTarget::kWindow, record, on != 0, rop);
    if (view->HasOffscreenCopy()) view->DrawMarks(DrawTarget::kOffscreen, record, on != 0, rop);
  }
}

void COrvaneDoc::DrawSelection(int highlight, int on, int start, int rop) {
  for (DocumentView* view : views_) {
    if (!view->IsDrawingView()) continue;
    view->DrawSelection(DrawTarget::kWindow, highlight != 0, on != 0, start, rop);
    // The off-screen copy mirrors the window only for plain drawing.
    if (view->HasOffscreenCopy() && rop == kR2CopyPen)
      view->DrawSelection(DrawTarget::kOffscreen, highlight != 0, on != 0, start, rop);
  }
}

void COrvaneDoc::DrawSelectionFrame(int mode) {
  // With nothing selected, the stored box belongs to no selection, so no marker is drawn.
  if (selected_count() == 0) return;
  const double* b = selection_box_;
  for (DocumentView* view : views_)
    if (view->IsDrawingView()) view->DrawBoxMarker(b[0], b[1], b[2], b[3], b[4], b[5], mode);
}

void COrvaneDoc::DrawWorkPlane(int on, int all_views) {
  ApplicationForDocument& app = DocumentApplication();
  // Erasing is drawing the same grid again in the background colour.
  const unsigned color = on ? app.WorkPlaneColor() : app.BackgroundColor();
  for (DocumentView* view : views_) {
    if (!view->IsDrawingView()) continue;
    // Only the exact value 1 reaches all drawing views; with any other value a view must show the
    // work plane itself.
    if (all_views == 1 || view->ShowsWorkPlane()) view->DrawGrid(color);
  }
}

void COrvaneDoc::DrawLayer(int layer, int on) {
  for (DocumentView* view : views_) {
    if (!view->IsDrawingView()) continue;
    view->DrawLayer(DrawTarget::kWindow, layer, on != 0);
    if (view->HasOffscreenCopy()) view->DrawLayer(DrawTarget::kOffscreen, layer, on != 0);
  }
}

// Looks only at views that are not drawing views, the reverse of the filter used for drawing.
bool COrvaneDoc::HasActiveRayTraceView() const {
  for (const DocumentView* view : views_)
    if (!view->IsDrawingView() && view->IsRendering()) return true;
  return false;
}

}  // namespace document
