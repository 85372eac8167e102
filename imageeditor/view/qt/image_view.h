// The image view: an image window that draws its document through the
// view core's tiled renderer, shows the selection's marquee on the one
// program-wide 500 ms timer, runs the trackers with the mouse grabbed and
// draws their rubber bands in its own paint, zooms with the keys and
// commands, and hands the mouse to the tool dispatch when one is set.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QPointer>
#include <QtGui/QImage>

#include "imageeditor/processing/image_job.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/view/render.h"
#include "imageeditor/view/trackers.h"
#include "imageeditor/view/zoom.h"

class QTimer;
class CQRXView;

// The tool palette's part: what a mouse button does on the image. Each call
// returns true when the tool took the event.
class ImageToolDispatch {
 public:
  virtual ~ImageToolDispatch() = default;
  virtual bool OnImageLButtonDown(CQRXView& view, Qt::KeyboardModifiers keys,
                                  imageeditor::ViewPoint client) = 0;
  virtual bool OnImageMouseMove(CQRXView& view, Qt::KeyboardModifiers keys,
                                imageeditor::ViewPoint client) = 0;
  virtual bool OnImageRButtonDown(CQRXView& view, Qt::KeyboardModifiers keys,
                                  imageeditor::ViewPoint client) = 0;
  virtual bool OnImageDoubleClick(CQRXView& view, Qt::MouseButton button,
                                  Qt::KeyboardModifiers keys, imageeditor::ViewPoint client) {
    return false;
  }
};

// The commands the view routes.
enum QrxViewCommand : int {
  kCmdActualSize = 32771,
  kCmdViewThroughMask = 32933,
  kCmdFitWindow = 32866,
  kCmdPasteAsNewSelection = 32818,
  kCmdPasteTransparent = 33260,
};

class CQRXView : public CQRXImageWindow,
                 public imageeditor::ZoomTarget,
                 public imageeditor::TrackerView,
                 public imageeditor::ImageJobView {
  Q_OBJECT

 public:
  explicit CQRXView(imageeditor::QrxAppState& app, QWidget* parent = nullptr);
  ~CQRXView() override;

  bool SetZoom(int step, const imageeditor::ViewPoint* anchor = nullptr);
  // Menu commands: true when the view handled the id.
  bool OnCommand(int id);
  bool IsCommandEnabled(int id) const;
  bool IsCommandChecked(int id) const;
  void SetToolDispatch(ImageToolDispatch* dispatch) { dispatch_ = dispatch; }
  ImageToolDispatch* tool_dispatch() const { return dispatch_; }

  // The tool dispatch's trackers and drags: they run with the mouse grabbed
  // from `client` and hand their result to `done` when the button is let go
  // (image coordinates; see imageeditor/view/trackers.h).
  void TrackSelectionShape(imageeditor::ViewPoint client, int type,
                           std::function<void(const imageeditor::DibRect&)> done);
  void TrackFreehand(imageeditor::ViewPoint client,
                     std::function<void(const imageeditor::DibRect&,
                                        const std::vector<imageeditor::ViewPoint>&)>
                         done);
  void TrackShape(imageeditor::ViewPoint client, int kind, bool constrain,
                  std::function<void(imageeditor::ViewPoint, imageeditor::ViewPoint)> done);
  void DragSelection(imageeditor::ViewPoint client, bool floating,
                     std::function<void(const imageeditor::DibRect&)> done);
  // The image and colour commands (33000-33050, 32828-32856) and the plug-in
  // filters (40100-49999) go to the routes installed for them
  // (image_command_route.h); without a route their items are disabled.

  // The view whose marquee the program-wide timer draws.
  void Activate();
  bool view_through_mask() const { return view_through_mask_; }
  // The marquee's visible rectangle after the last tick (client pixels).
  QRect marquee_rect() const;

  // ZoomTarget.
  int zoom_step() const override { return GetZoomFactors().x(); }
  imageeditor::ViewGeometry Geometry() const override;
  bool HasSelection() const override;
  void MarkMarqueeStale() override { marquee_stale_ = true; }
  void SetMarqueeEnabled(bool on) override { marquee_enabled_ = on; }
  void StoreZoomStep(int step) override;
  bool FitFrameToContent() override;
  void UpdateScrollBars() override { CZScrollView::UpdateScrollBars(); }
  void ScrollToImagePoint(int x, int y) override { ScrollToContentPoint(x, y); }
  void ZoomShown() override;

  // TrackerView.
  bool ScrollBy(int dx, int dy, bool do_scroll) override;
  void TrackerChanged() override { viewport()->update(); }
  void ShowPosition(const imageeditor::DibRect& image_rect) override;
  void ClearSelectionPane() override { emit positionText(QString()); }

  // ImageJobView: what a finished image or colour job asks of its view;
  // progress goes to the status bar through the signals.
  void SetContentSize(std::uint32_t width, std::uint32_t height) override;
  bool FitFrameToContent(bool auto_zoom) override;
  void ShowProgressText(const std::string& text) override;
  void ShowProgress(int percent) override;
  void ShowImagePanes() override { emit imagePanesChanged(); }
  void RefreshPanes() override { emit imagePanesChanged(); }
  void MarqueeStale() override { marquee_stale_ = true; }
  void InvalidateColourSwatches() override { emit colourSwatchesStale(); }

  // CQRXDocHost.
  void UpdateAllViews(const imageeditor::DibRect* hint) override;
  void RedrawImageRect(const imageeditor::DibRect* rect) override;
  void TitleChanged() override;
  void RedrawColourSwatches() override { emit colourSwatchesStale(); }
  // The selection and mask channel files, in non-native file dialogs.
  bool PromptFile(imageeditor::FilePrompt kind, const std::string& folder,
                  std::string* path) override;

  // Program-wide: one tick of the marquee timer (tests call it directly).
  static void MarqueeTimerTick();

 signals:
  void progressText(const QString& text);
  void progressChanged(int percent);
  void imagePanesChanged();
  // The status bar's position pane: a dragged rectangle, or empty.
  void positionText(const QString& text);
  // The view shows another zoom step (the style bar's zoom box follows).
  void zoomShown(int step);
  // The image's colours changed (a new depth or colour table): the colour
  // bar's swatches show the nearest colours again.
  void colourSwatchesStale();

 protected:
  // A zoom that the fit chose (on opening, after a rotation) retitles the
  // window as a zoom command does.
  void OnZoomChanged(int scale_x, int scale_y) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void TickMarquee();
  void EscapePressed();
  // A modifier key over the image refreshes the tool's cursor; true when
  // it did.
  bool ModifierChanged(QKeyEvent* event);
  void FinishSelection(const imageeditor::DibRect& rect, int type);
  imageeditor::Status Paste(bool transparent);
  void DrawTrackers(QImage& tile, const QRect& area);

  imageeditor::QrxAppState* app_;
  ImageToolDispatch* dispatch_ = nullptr;
  imageeditor::RenderScratch scratch_;
  QImage paint_buffer_;  // what paintEvent draws into, reused
  bool view_through_mask_ = false;
  bool marquee_enabled_ = true;
  bool marquee_stale_ = true;
  imageeditor::DibRect marquee_rect_;
  imageeditor::SelectionShapeTracker selection_tracker_;
  imageeditor::SelectionDrag drag_;
  imageeditor::ShapeTracker shape_tracker_;
  imageeditor::FreehandTracker freehand_;
  // Set while a tracker runs for the tool dispatch.
  std::function<void(const imageeditor::DibRect&)> selection_done_, drag_done_;
  std::function<void(imageeditor::ViewPoint, imageeditor::ViewPoint)> shape_done_;
  std::function<void(const imageeditor::DibRect&, const std::vector<imageeditor::ViewPoint>&)>
      freehand_done_;
  bool following_paste_ = false;
  imageeditor::ViewPoint follow_grab_;
};
