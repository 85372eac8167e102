// What clipping and the window copy ask of the view in which the user works:
// its drawing, the outlines it measures, its hit test and its drafter
// rotation. The drawing view implements it; tests use a fake.
#pragma once

namespace document {

class COrvaneDoc;

class ClipView {
 public:
  virtual ~ClipView() = default;

  // The drawing shown, or null.
  virtual COrvaneDoc* GetDocument() = 0;

  // The five closed corner points of the frame of the text (or numeric text)
  // at `index`, in world units; false when the view cannot measure it.
  virtual bool GetTextOutline(int index, double x[5], double y[5]) = 0;

  // The five closed corners of the placed extents of the block reference at
  // `index`: 5, or 0 while the application's "BlockRect" setting is off or
  // the block has no definition.
  virtual int GetBlockReferenceOutline(int index, double x[5], double y[5]) { return 0; }

  // Whether the primitive at `index` lies wholly inside the rectangle (mode
  // 0) or inside or crossing it (mode 1), for every kind: 1 or 0. The
  // rectangle lies in the view's frame (turned by the drafter rotation).
  virtual int RectHitTest(int index, int mode, double xmin, double ymin, double xmax,
                          double ymax) = 0;
  // Both tests for a caller that needs both: RectHitTest's mode 1 as the
  // result and, when `inside` is given, its mode 0 there. A view that finds
  // both from one measurement of the primitive (its box) says so here.
  virtual int RectHitTests(int index, double xmin, double ymin, double xmax, double ymax,
                           bool* inside) {
    if (inside != nullptr) *inside = RectHitTest(index, 0, xmin, ymin, xmax, ymax) == 1;
    return RectHitTest(index, 1, xmin, ymin, xmax, ymax);
  }

  // True while the view's drafter rotation turns its frame against the world.
  virtual bool IsDrafterRotationOn() const = 0;
  // Turns a point of the view's frame into world coordinates.
  virtual void RotateToWorld(double* x, double* y) const = 0;
  // Turns a world point into the view's frame (the inverse of RotateToWorld;
  // rectangle tests take their corners in that frame).
  virtual void RotateToView(double* x, double* y) const {}
};

}  // namespace document
