// The feedback of interactive input in one drawing view: on every mouse
// move the points of the current request are computed again (screen point,
// drafter frame, work plane, Shift constraints, snap candidate), the owning
// command updates its preview, and the overlay of cursor shape, rubber band,
// preview records and snap marker is rebuilt at the cursor.
#pragma once

#include <map>

#include "view/input/feedback.h"
#include "view/input/input_services.h"
#include "view/view_transform.h"

namespace view::input {

struct InputPartners {
  ViewInputApp* app = nullptr;
  ViewInputFrame* frame = nullptr;
  ViewInputWindow* window = nullptr;
  SnapService* snap = nullptr;           // null: nothing is ever found
  SelectionService* selection = nullptr;  // null: nothing is selected
  ItemTracker* tracker = nullptr;         // null: the item steps do nothing
};

class InputTracker {
 public:
  InputTracker(ViewTransform& transform, const InputPartners& partners);

  // Begins showing the feedback of the current request; false without one.
  bool StartInput();
  // The mouse-move step.
  void TrackCursor(unsigned flags, int x, int y);
  // Shows the feedback again at the cursor (after a repaint, or when the
  // synchronous input loop starts); nothing when the cursor is outside.
  void ResumeInput();
  // Takes the cursor shape, band and preview out; EraseRubberBand takes
  // the snap marker too when the request snaps.
  void HideRubberBand();
  void EraseRubberBand();
  // Selects by the rectangle between two view-plane points according to
  // the selection type; the selector's result.
  int SelectByRectangle(Point2d p1, Point2d p2, int mode);

  // Anchors and box sizes the request record does not carry.
  void SetRequestExtras(const InputRequest* request, const RequestExtras& extras) {
    extras_[request] = extras;
  }

  const Overlay& overlay() const { return overlay_; }
  Overlay& overlay() { return overlay_; }
  bool xor_shown() const { return xor_shown_; }
  bool shift_constraint() const { return shift_constraint_; }
  void set_shift_constraint(bool on) { shift_constraint_ = on; }
  bool input_flag() const { return input_flag_; }
  void set_input_flag(bool on) { input_flag_ = on; }
  Point2d cursor_world() const { return cursor_world_; }
  Point2i cursor_pixel() const { return cursor_pixel_; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  // The world point of the snap marker on the screen.
  Point3d marker_point() const { return marker_point_; }

 private:
  // The request's points from a pixel: screen point, drafter frame, work
  // plane and the constraints of Shift and snap mode 99. A full test of
  // Shift also asks that the application is not selecting.
  void ComputePoints(InputRequest* r, unsigned flags, int x, int y, bool shift,
                     bool full_shift_test);
  void SearchSnap(InputRequest* r);
  // Tells the application the cursor is in this view, then lets the owner
  // of the request (or the grip drag) follow it.
  void FollowCursor();
  void BuildFeedback(const InputRequest& r);
  void ShowMarker(Point3d p, int kind);
  const RequestExtras& ExtrasOf(const InputRequest* r) const;
  bool Is3D() const { return t_.m_nProjection != kPlan2D; }

  ViewTransform& t_;
  InputPartners p_;
  Overlay overlay_;
  bool xor_shown_ = false;
  bool shift_constraint_ = false;
  bool input_flag_ = false;
  Point2d cursor_world_;
  Point2i cursor_pixel_;
  CursorShape cursor_shape_ = CursorShape::kCross;
  Point3d marker_point_;
  std::map<const InputRequest*, RequestExtras> extras_;
};

}  // namespace view::input
