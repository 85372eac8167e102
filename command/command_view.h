// The drawing view as the input code sees it: the transform from client
// pixels to the drawing, the drafter and work plane, snapping and picking,
// and the input state of the drawing it shows (last point, origin, scale).
// The drawing view implements it; tests use command/testing's FakeView.
#pragma once

#include <cstdint>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandPicks;
}

namespace document {
class COrvaneDoc;
}

namespace command {

class CommandView {
 public:
  virtual ~CommandView() = default;

  virtual document::COrvaneDoc* Document() = 0;

  // Cross-hair and rubber band of the current request.
  virtual void StartInput(const InputRequest* request) {}
  virtual void ResumeInput() {}
  virtual void HideRubberBand() {}
  virtual void EraseRubberBand() {}
  virtual void CaptureMouse(bool capture) {}
  // The keyboard focus goes to the view (its keys then answer its steps).
  virtual void TakeFocus() {}
  // The cursor in client pixels (typed input is delivered there).
  virtual Point2i CursorPosition() const { return {}; }
  // Client pixels to screen pixels (list menus appear there).
  virtual Point2i ClientToScreen(Point2i p) const { return p; }

  // Client pixel to the plane the view shows.
  virtual Point2d ScreenToWorld(int x, int y) const = 0;
  // 0 plan, 1-5 orientations, 6 axonometric, 7 perspective, 8 work plane.
  virtual int Projection() const { return 0; }
  bool IsPlan() const { return Projection() == 0; }
  virtual bool DrafterOn() const { return false; }
  virtual double DrafterAngle() const { return 0.0; }
  // World to the drafter's frame and back (identity without drafter).
  virtual Point3d RotateToView(Point3d p) const { return p; }
  virtual Point3d RotateToWorld(Point3d p) const { return p; }
  virtual Point2d ProjectToView(Point3d p) const { return {p.x, p.y}; }
  // A world point in view space: view-plane coordinates and depth, before
  // the perspective divide (the plan view: the point itself).
  virtual Point3d ProjectWithDepth(Point3d p) const { return p; }
  // A view-space segment clipped to the perspective view volume, both ends
  // then divided by their depth; false when nothing of it is visible.
  virtual bool ClipPerspectiveSegment(Point3d* a, Point3d* b) const { return true; }
  // 0 when the drafter turns the display itself (its frame is the view's).
  virtual int DrafterMode() const { return 0; }
  // A view-plane point onto the work plane; false when it misses.
  virtual bool ViewToWorkPlane(Point2d p, Point3d* world) const { return false; }
  virtual Point3d WorldToWorkPlane(Point3d p) const { return p; }
  virtual Point3d WorkPlaneToWorld(Point3d p) const { return p; }
  // The work plane in its plain form: the plane as set, whatever the view
  // shows (the two above are its view-following form, which in plan and
  // elevation views takes the plane of the view unless the plane is a
  // freely placed one).
  virtual Point3d WorldToPlainWorkPlane(Point3d p) const { return WorldToWorkPlane(p); }
  virtual Point3d PlainWorkPlaneToWorld(Point3d p) const { return WorkPlaneToWorld(p); }
  // The camera of 3D display: the eye and the point it looks at (the plan
  // view looks straight down).
  virtual Point3d Eye() const { return {0, 0, 1}; }
  virtual Point3d Target() const { return {0, 0, 0}; }
  virtual Point3d ClampToWorkPlane(Point3d p) const { return p; }
  // The direction the view looks in (its target less its eye); the plan
  // view looks down.
  virtual Point3d ViewDirection() const {
    const Point3d eye = Eye(), target = Target();
    return {target.x - eye.x, target.y - eye.y, target.z - eye.z};
  }
  virtual bool WorkPlaneInUse() const { return false; }
  // The components of the distance from a to b as measured in the plane the
  // view shows: the component along the viewing direction of the plan or an
  // elevation is dropped, a work-plane view measures in its work plane.
  // With `world_only` (a point confirmed at the keyboard) all three
  // components stay. The default keeps them all.
  virtual Point3d MeasureInWorkPlane(Point3d a, Point3d b, int world_only) const {
    return {b.x - a.x, b.y - a.y, b.z - a.z};
  }
  virtual int WorkPlaneOrientation() const { return 1; }
  // Shift held: the direction is constrained.
  virtual bool ShiftConstraint() const { return false; }
  // Force a point horizontal or vertical (or onto 45 degrees) from an anchor.
  virtual Point3d ConstrainOrtho(Point3d anchor, Point3d p) const;
  virtual Point3d Constrain45(Point3d anchor, Point3d p) const;

  // Snaps a point by the snap modes; false when nothing was found.
  virtual bool SnapPoint(Point3d in, Point3d* out) = 0;
  // The primitive under a client pixel, or -1.
  virtual int PickEntityAt(int x, int y) { return -1; }
  // The further hit tests of the view; null when it has none.
  virtual CommandPicks* Picks() { return nullptr; }
  // Selects over a rectangle of the view plane (mode 0 select, 1 exclude,
  // 2 narrow); true when anything was hit.
  virtual bool SelectByRectangle(Point2d a, Point2d b, int mode) { return false; }
  virtual void DrawSelectionFrame(bool on) {}
  virtual void DrawSelectionHighlighted(bool on) {}
  // Repaints the view from its drawing; the running command's DrawOver
  // draws over the new picture.
  virtual void InvalidateView() {}
  // Shows the drawing rectangle (x1, y1)-(x2, y2) as the view's window,
  // with a tenth more around it when `enlarge`; the view repaints later.
  virtual void SetWorldWindow(double x1, double y1, double x2, double y2, bool enlarge) {}
  // Repaints the view at once rather than when the event loop comes round.
  virtual void RedrawNow() {}
  // Draws records that are not in the drawing (a command's figure under
  // construction) as selected, into the canvas a repaint hands to
  // CCommand::DrawOver, or into the view itself when `canvas` is null.
  virtual void DrawRecordsSelected(void* canvas, const geometry::PrimitiveRecord* records,
                                   int count) {}

  // The closed outline (five points, the fifth the first again) of the text
  // or numeric text `text` as this view lays it out, in drawing units;
  // false when the view cannot measure it.
  virtual bool GetTextOutline(const geometry::PrimitiveRecord* text, int available, double xs[5],
                              double ys[5]) {
    return false;
  }

  // Long loops poll this: true once when the user has pressed Escape since
  // the last call (the press is used up). The view looks at its pending
  // input; the default asks the shared cancel flag.
  virtual bool CheckCancel();

  // Named views 1-9 of the drawing: the view takes named view n when it has
  // a name and records it in its history of previous views; or stores itself
  // as named view n under the name of the digit.
  virtual void RecallNamedView(int n) {}
  virtual void StoreNamedView(int n) {}

  // The display state a plug-in reads and sets, on the view alone (the
  // drawing's stored grid is not changed and nothing is repainted).
  struct Display {
    double window[4] = {0, 1, 1, 0};      // left, top, right, bottom (drawing units)
    double client[4] = {0, 400, 640, 0};  // left, bottom, right, top (pixels)
    double scale[2] = {1, 1};             // pixels per drawing unit
    double inverse_scale[2] = {1, 1};     // drawing units per pixel
    double paper[4] = {0, 0, 1, 1};       // min x, min y, max x, max y
    double grid_pitch[2] = {1000, 1000};
    double grid_origin[2] = {0, 0};
    std::uint32_t grid_colour = 0;
    int grid_shown = 0;
  };
  // False when the view keeps no such state.
  virtual bool GetDisplay(Display* display) const { return false; }
  // Takes the grid pitch, origin, colour and shown flag of `display`.
  virtual void SetGrid(const Display& display) {}
  // The drafter as the view's own drafter command sets it (redrawn).
  virtual void SetDrafter(double angle, int mode, int on) {}
  // The projection kind alone: no recomputation, no repaint.
  virtual void SetProjectionKind(int kind) {}

  // Input state of the view's drawing.
  virtual Point3d LastPoint() const = 0;
  virtual void SetLastPoint(Point3d p) = 0;
  virtual Point3d DrawingOrigin() const { return {}; }
  virtual double DrawingScale() const { return 1.0; }

  // Numbered variables of the view (2001-2003, 2011-2013, 2101) and of its
  // drawing (1001-1003, 1011); 0 when the number is known.
  virtual int GetVariable(int number, double* value) const { return 1; }
  virtual int SetVariable(int number, double value) { return 1; }
  virtual int GetDocumentVariable(int number, double* value) const { return 1; }
  virtual int SetDocumentVariable(int number, double value) { return 1; }
};

}  // namespace command
