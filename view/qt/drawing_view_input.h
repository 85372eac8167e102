// The drawing view as commands and the input handling reach it: the
// transform, snapping and selection services of a command view, and the
// window services of the input router (capture, cursors, repaints, the
// picture snapshot of the middle-button drag). Qt events of the view arrive
// here as Windows-style messages.
#pragma once

#include <QtGui/QImage>
#include <QtCore/QPoint>

#include <functional>
#include <memory>

#include "command/command_view.h"
#include "command/record_drawing.h"
#include "document/clip_view.h"
#include "view/input/input_router.h"

class QMouseEvent;
class QWheelEvent;
class QKeyEvent;
class QPainter;

namespace view {

class DrawingView;

class DrawingViewInput : public command::CommandView,
                         public command::OwnColourRecordDrawing,
                         public input::ViewInputWindow,
                         public document::ClipView {
 public:
  explicit DrawingViewInput(DrawingView& view);
  ~DrawingViewInput() override;

  input::InputRouter& router() { return *router_; }
  input::InputTracker& tracker() { return router_->tracker(); }
  // The application and the main frame as the input handling reaches
  // them; a view starts with its host's partners, which take no typed keys
  // (the program hands over the ones of its command line).
  void SetInputPartners(std::unique_ptr<input::ViewInputApp> app,
                        std::unique_ptr<input::ViewInputFrame> frame);
  // Snapping, selection and picking of the picking subsystem.
  void SetSnapService(input::SnapService* snap);
  void SetSelectionService(input::SelectionService* selection);
  void SetItemTracker(input::ItemTracker* tracker);
  std::function<int(double x, double y, int* member)> pick_entity;
  // The further hit tests commands ask of the view.
  command::CommandPicks* picks = nullptr;
  command::CommandPicks* Picks() override { return picks; }
  // Qt events; true when used up.
  bool MousePress(QMouseEvent* event, bool focus_came_with_it);
  bool MouseRelease(QMouseEvent* event);
  bool MouseDoubleClick(QMouseEvent* event);
  bool MouseMove(QMouseEvent* event);
  bool Wheel(QWheelEvent* event);
  bool KeyPress(QKeyEvent* event);
  bool KeyRelease(QKeyEvent* event);
  void FocusOut();
  // `other_view` false: this view was the last one activated.
  void FocusIn(bool other_view);
  // The activation that FocusIn reported came back from a closed window of
  // the program, not with a click: the next click is no activating click.
  void ActivatedWithoutClick();
  // The feedback follows the cursor again after a repaint.
  void AfterRepaint();
  // Paints the feedback over the picture that `p` has just drawn.
  void Paint(QPainter& p);

  // --- command::CommandView
  document::COrvaneDoc* Document() override;
  void StartInput(const command::InputRequest* request) override;
  void ResumeInput() override { tracker().ResumeInput(); }
  void HideRubberBand() override { tracker().HideRubberBand(); }
  void EraseRubberBand() override { tracker().EraseRubberBand(); }
  void CaptureMouse(bool capture) override;
  command::Point2i CursorPosition() const override;
  command::Point2i ClientToScreen(command::Point2i p) const override;
  command::Point2d ScreenToWorld(int x, int y) const override;
  int Projection() const override;
  bool DrafterOn() const override;
  double DrafterAngle() const override;
  command::Point3d RotateToView(command::Point3d p) const override;
  command::Point3d RotateToWorld(command::Point3d p) const override;
  command::Point2d ProjectToView(command::Point3d p) const override;
  command::Point3d ProjectWithDepth(command::Point3d p) const override;
  bool ClipPerspectiveSegment(command::Point3d* a, command::Point3d* b) const override;
  int DrafterMode() const override;
  void TakeFocus() override;
  bool GetDisplay(Display* display) const override;
  void SetGrid(const Display& display) override;
  void SetDrafter(double angle, int mode, int on) override;
  void SetProjectionKind(int kind) override;
  void DrawRecordsInOwnColours(void* canvas, const geometry::PrimitiveRecord* records, int count) override;
  void DrawRecordsSelected(void* canvas, const geometry::PrimitiveRecord* records,
                           int count) override;
  bool GetTextOutline(const geometry::PrimitiveRecord* text, int available, double xs[5],
                      double ys[5]) override;
  bool CheckCancel() override;
  bool ViewToWorkPlane(command::Point2d p, command::Point3d* world) const override;
  command::Point3d WorldToWorkPlane(command::Point3d p) const override;
  command::Point3d MeasureInWorkPlane(command::Point3d a, command::Point3d b,
                                      int world_only) const override;
  command::Point3d WorkPlaneToWorld(command::Point3d p) const override;
  command::Point3d WorldToPlainWorkPlane(command::Point3d p) const override;
  command::Point3d PlainWorkPlaneToWorld(command::Point3d p) const override;
  command::Point3d Eye() const override;
  command::Point3d Target() const override;
  command::Point3d ClampToWorkPlane(command::Point3d p) const override;
  command::Point3d ViewDirection() const override;
  bool WorkPlaneInUse() const override;
  bool ShiftConstraint() const override;
  command::Point3d ConstrainOrtho(command::Point3d anchor, command::Point3d p) const override;
  command::Point3d Constrain45(command::Point3d anchor, command::Point3d p) const override;
  bool SnapPoint(command::Point3d in, command::Point3d* out) override;
  int PickEntityAt(int x, int y) override;
  bool SelectByRectangle(command::Point2d a, command::Point2d b, int mode) override;
  // The drawing's, so that every window of it counts from the same point.
  command::Point3d LastPoint() const override;
  // The drawing's origin and scale, which typed points are measured by.
  command::Point3d DrawingOrigin() const override;
  double DrawingScale() const override;
  // Sets the drawing's last point and its last reference point.
  void SetLastPoint(command::Point3d p) override;

  // --- input::ViewInputWindow
  CommandView* AsCommandView() override { return this; }
  bool HasFocus() const override;
  void SetCursorShape(input::CursorShape shape) override;
  bool CursorInClient(command::Point2i* at) const override;
  bool ShiftDown() const override;
  bool CtrlDown() const override;
  bool AltDown() const override;
  void InvalidateView() override;
  void SetWorldWindow(double x1, double y1, double x2, double y2, bool enlarge) override;
  void RedrawNow() override;
  void FeedbackChanged() override;
  void DrawAllNow() override;
  void BeginPictureDrag() override;
  void MovePicture(int dx, int dy) override;
  void EndPictureDrag() override;
  input::PendingInput PeekPendingInput() override;
  Box3 DrawingExtent() const override;
  int PickEntityAt(double x, double y, int* member) override;
  void SetWaitCursor(bool on) override;

  // --- document::ClipView: clips and window copies measure texts and test
  // rectangles as this view shows them.
  document::COrvaneDoc* GetDocument() override { return Document(); }
  bool GetTextOutline(int index, double x[5], double y[5]) override;
  int RectHitTest(int index, int mode, double xmin, double ymin, double xmax,
                  double ymax) override;
  bool IsDrafterRotationOn() const override;
  void RotateToWorld(double* x, double* y) const override;
  void RotateToView(double* x, double* y) const override;

 private:
  void Rebuild();
  unsigned FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;

  DrawingView& view_;
  std::unique_ptr<input::ViewInputApp> app_partner_;
  std::unique_ptr<input::ViewInputFrame> frame_partner_;
  input::InputPartners partners_;
  std::unique_ptr<input::InputRouter> router_;
  QImage snapshot_;
  QImage composed_;  // the picture with a preview drawn over it
  QPoint event_pos_{-1, -1};
  Qt::MouseButtons event_buttons_;
  input::CursorShape shape_ = input::CursorShape::kCross;
  bool wait_cursor_ = false;
};

// The drawing view whose input side a command talks to; null when none is.
DrawingView* DrawingViewOfInput(command::CommandView* input);

}  // namespace view
