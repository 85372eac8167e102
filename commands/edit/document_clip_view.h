// The clip services for a command view that offers none of its own: hit
// tests by the records' boxes (turned into the view's frame), the drafter
// rotation and the text outlines of the command view (texts are neither cut
// nor measured when it cannot lay them out).
#pragma once

#include "document/clip_view.h"

namespace command {
class CommandView;
}

namespace commands::edit {

class DocumentClipView : public document::ClipView {
 public:
  DocumentClipView(document::COrvaneDoc* doc, command::CommandView* view)
      : doc_(doc), view_(view) {}
  document::COrvaneDoc* GetDocument() override { return doc_; }
  bool GetTextOutline(int index, double x[5], double y[5]) override;
  // A primitive without a box counts as touching, so its own rule decides.
  int RectHitTest(int index, int mode, double xmin, double ymin, double xmax,
                  double ymax) override;
  // Both tests from one box of the primitive, turned into the view's frame.
  int RectHitTests(int index, double xmin, double ymin, double xmax, double ymax,
                   bool* inside) override;
  bool IsDrafterRotationOn() const override;
  void RotateToWorld(double* x, double* y) const override;
  void RotateToView(double* x, double* y) const override;

 private:
  document::COrvaneDoc* doc_;
  command::CommandView* view_;
};

// The view's own clip services when it has them, else `fallback` bound to it.
document::ClipView* ClipServicesOf(command::CommandView* view, document::COrvaneDoc* doc,
                                   DocumentClipView* fallback);

}  // namespace commands::edit
