// The window that shows a drawing. It owns a view transform and a backing
// image that always holds what the window shows; paint events only copy
// it. A full repaint runs the whole-drawing pass into the image in time
// slices; a mouse press, Escape or Space while it runs stops it and is
// consumed.
#pragma once

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/document_view.h"
#include "view/new_view.h"
#include "view/paint_pass.h"
#include "view/render/primitive_painter.h"
#include "view/view_state.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}
namespace fileio {
struct DrawingSettings;
}

namespace view {

class ViewHost;
class QPainterCanvas;
class DrawingViewInput;
namespace navigation {
class Display3DServices;
}
class DrawingViewPicking;
class DrawingViewNavigation;

class DrawingView : public QWidget, public document::DocumentView {
  Q_OBJECT

 public:
  // `host`: the program around the view, which outlives it.
  DrawingView(ViewHost& host, document::COrvaneDoc& doc, QWidget* parent = nullptr);
  ~DrawingView() override;

  ViewTransform& transform() { return transform_; }
  document::COrvaneDoc& document() { return doc_; }
  ViewHost& host() { return host_; }
  const QImage& backing_image() const { return image_; }
  PrimitivePainter& painter() { return *painter_; }
  ViewHistory& history() { return history_; }
  // Mouse and keyboard: the running command's view, the input router and
  // the feedback overlay painted over the backing image.
  DrawingViewInput& input() { return *input_; }
  // Snapping, selection and picking of this view.
  DrawingViewPicking& picking() { return *picking_; }
  // Zoom, pan and the view menu's moves of this view.
  DrawingViewNavigation& navigation() { return *navigation_; }

  // Sets the window a new view starts with and pushes it on the history.
  void InitialUpdate(const InitialWindowInput& input);
  // The same from the drawing itself: its header block's saved window,
  // projection, camera and on-flags, its grid and drafter values and its
  // path (UTF-8), with the application's "nUse3d", "3D Mode" and light.
  void InitialUpdate(const DrawingViewValues& drawing, const std::string& path);
  // Asks for a full repaint, run in slices from the event loop. Settings
  // "nOverlayUpdate", "nSymbolUpdate" and "nImageUpdate" of 2 first reload
  // what changed.
  void InvalidateView();
  // The whole pass at once (clearing to the background first when asked).
  void RedrawNow(int start = 0, bool clear = true);
  bool IsPassRunning() const { return pass_ != nullptr; }
  // The picture is drawn in one go (a 3D renderer, a stoppable drawing
  // over it) or the hidden-surface tree it paints is built: either lets
  // events through, and the view and its drawing must stay until it ends.
  bool IsPictureInWork() const;
  // Paints the rest of the running pass at once (a picture of the view is
  // about to be taken); false when none could be finished (none runs, or a
  // stoppable drawing holds the picture).
  bool FinishPass();
  // Largest number of records drawn between two looks at the clock; a pass
  // painted in bands draws kBandRoundShares times as many a band.
  int slice_records = 2000;
  static constexpr int kBandRoundShares = 4;
  // Milliseconds a slice may take before the event loop runs again.
  int slice_milliseconds = 15;

  void DrawLayer(int layer, bool show, int start);
  void DrawSelection(bool as_selected, bool show, int start);
  void RedrawSelected(int start);

  // Hooks of other parts: the reloads, the running command's drawing under
  // and over the drawing, the grid, and the 3D renderers.
  std::function<void()> reload_overlays, reload_symbols, reload_images;
  std::function<void(Canvas&)> draw_under, draw_over;
  std::function<void(Canvas&, unsigned color)> draw_grid;
  Display3DHooks display3d;
  // The drawing's own settings kept with its file (paper-frame switch,
  // colour, style and width, print range, axis-icon switch); unset or
  // null, neither the paper frame nor the axis icon is drawn.
  std::function<const fileio::DrawingSettings*()> drawing_settings;
  // The paper frame (or print range) and the frame records in the frame
  // colour, or in the background colour when erasing; the origin's mark in
  // the cursor colour or the background colour. Both go to the backing
  // image at once.
  void DrawPaperFrame(bool erase);
  void DrawOriginMark(bool show);
  // What the view menu switches of the 3D display (the hidden-surface
  // methods, their tree, the 3D display dialog, the plan of a projection);
  // installed by the 3D display, null until then.
  navigation::Display3DServices* display3d_services = nullptr;
  // Draws on the picture the window shows, outside a repaint (exclusive-or
  // marks that a second drawing removes).
  void DrawOverPicture(const std::function<void(Canvas&)>& draw);
  // The same for a long drawing that polls the stop source it gets: each
  // poll now and then lets events through, where a click, Escape or Space
  // sets the stop and every input event is used up, so that no command runs
  // and no window closes meanwhile. The view's repaint waits, and so does a
  // resize, until the drawing ends. A repaint drawn by a 3D renderer (one
  // call for the whole picture) is stopped the same way.
  void DrawOverPictureStoppable(const std::function<void(Canvas&, CancelSource*)>& draw);
  // The XOR feedback (cross-hair, rubber band, previews) in the backing
  // image: whoever draws it sets xor_shown. A pass that draws over the
  // image without clearing it first erases it with erase_feedback (an XOR
  // drawing again); every pass ends by asking for it again
  // (restore_feedback), as a mouse move would.
  bool xor_shown = false;
  std::function<void(Canvas&)> erase_feedback;
  std::function<void()> restore_feedback;

  // --- document::DocumentView
  bool IsDrawingView() const override { return true; }
  bool HasOffscreenCopy() const override { return false; }  // the window is its own copy
  bool ShowsWorkPlane() const override { return transform_.grid.on != 0; }
  void DrawPrimitiveAt(int index, const document::ViewDrawArgs& args, int rop) override;
  void DrawPrimitive(const geometry::PrimitiveRecord* record, const document::ViewDrawArgs& args,
                     int rop) override;
  void DrawOrEraseAt(int index, bool on) override;
  void DrawOrErase(const geometry::PrimitiveRecord* record, bool on) override;
  void DrawUndoRecord(const geometry::PrimitiveRecord* record) override;
  void DrawSelectedAt(int index, bool on, int rop) override;
  void DrawSelected(const geometry::PrimitiveRecord* record, bool on, int rop) override;
  void DrawMarksAt(document::DrawTarget target, int index, bool on, int rop) override;
  void DrawMarks(document::DrawTarget target, const geometry::PrimitiveRecord* record, bool on,
                 int rop) override;
  void DrawSelection(document::DrawTarget target, bool highlight, bool on, int start,
                     int rop) override;
  void DrawBoxMarker(double xmin, double ymin, double zmin, double xmax, double ymax,
                     double zmax, int mode) override;
  void DrawGrid(unsigned color) override;
  void DrawLayer(document::DrawTarget target, int layer, bool on) override;
  bool GetTextExtents(const geometry::PrimitiveRecord* text, double& xmin, double& ymin,
                      double& zmin, double& xmax, double& ymax, double& zmax) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class StopFlag;
  void RunSlice();
  void StartPass(int start, bool clear);
  void EndPass();
  Canvas& canvas();
  void ReleaseCanvas();
  int Available(const geometry::PrimitiveRecord* record) const;
  void RefreshTables();
  void PaintOriginMark(Canvas& c, bool show);

  ViewHost& host_;
  document::COrvaneDoc& doc_;
  ViewTransform transform_;
  // The paper rectangle in drawing units as the view started (min x, min y,
  // max x, max y).
  double paper_window_[4] = {0, 0, 1, 1};
  ViewHistory history_;
  QImage image_;
  std::unique_ptr<PrimitivePainter> painter_;
  std::unique_ptr<QPainterCanvas> canvas_;
  std::unique_ptr<PaintPass> pass_;
  std::unique_ptr<StopFlag> stop_;
  // Keys typed while a pass ran, other than those that stop it: they reach
  // the view, in their order, once no pass runs (DeliverTypedAhead).
  std::vector<std::unique_ptr<QKeyEvent>> typed_ahead_;
  bool typed_ahead_scheduled_ = false;
  void ScheduleTypedAhead();
  void DeliverTypedAhead();
  bool slice_scheduled_ = false;
  // A stoppable drawing over the picture lets events through: the pass and
  // the canvas wait for it (see DrawOverPictureStoppable).
  bool picture_busy_ = false;
  bool resize_pending_ = false;
  bool invalidate_pending_ = false, start_pending_ = false, pending_clear_ = false;
  int pending_start_ = 0;
  // Runs the resize or the pass that waited for the drawing; true when the
  // picture was started anew.
  bool RunDeferred();

  friend class DrawingViewInput;
  std::unique_ptr<DrawingViewInput> input_;
  std::unique_ptr<DrawingViewNavigation> navigation_;
  std::unique_ptr<DrawingViewPicking> picking_;
  bool focus_by_click_ = false;  // the focus came with the press that follows
  // The view is the active view of the program's active window; the focus
  // may be away in the frame's menu bar, command line or bar buttons, which
  // hold no focus of their own in the drawing's input model: coming back
  // from them activates nothing, so no click is eaten for it.
  bool active_view_ = false;
  bool InActiveSubWindow() const;
  // The window of the program that took the activation from the view's
  // window (a dialog, a message box, a floating bar). When it has closed by
  // the time the activation comes back, no click brought the activation:
  // the next click is input, as it is for a window that was active all the
  // time, however the hand moved while the window system settled.
  QPointer<QWidget> activation_taker_;
  bool lost_to_own_window_ = false;
  bool back_from_own_window_ = false;  // until the next press
  // The focus leaves with the window's activation: who took it.
  void NoteActivationTaker();
};

}  // namespace view
