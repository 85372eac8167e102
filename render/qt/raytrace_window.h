// The ray-trace window: an MDI child of the main frame on a drawing that
// shows the picture its render thread makes, with scroll bars, the status
// in the frame's caption, stop (Esc), resume, start, save and copy. The
// decisions are the core's (render/raytrace/raytrace_view.h); this widget
// paints, scrolls and forwards.
#pragma once

#include <QtWidgets/QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/qt/document_child_window.h"
#include "document/document_view.h"
#include "platform/qt/ui_thread_calls.h"
#include "render/raytrace/continuous_render.h"
#include "render/raytrace/raytrace_view.h"

class QPagedPaintDevice;
class QPainter;
class QPageLayout;
class QScrollBar;

namespace fileio {
struct DrawingFileState;
}

namespace view {
class DrawingView;
}
namespace view::print {
class PrintPreviewDialog;
}

namespace render {

class CRayTraceWindow : public QWidget,
                        public document::DocumentView,
                        public DocumentChildWindow,
                        public RayTraceHost {
  Q_OBJECT

 public:
  // `engine` may be a test's engine; null makes a real one.
  CRayTraceWindow(document::COrvaneDoc* doc, const QString& title, QWidget* parent = nullptr,
                  std::unique_ptr<engine::RenderEngine> engine = nullptr);
  ~CRayTraceWindow() override;

  RayTraceView& core() { return *core_; }
  const QString& title() const { return title_; }
  // The drawing's title as its file state gives it now (the title it
  // opened with when there is none): the picture's default file name and
  // the close question name it.
  QString DrawingTitle() const;
  // The frame's caption: the title (numbered while the drawing has other
  // windows), and " - " and the status while there is one.
  QString Caption() const;
  QPoint scroll_position() const { return {scroll_x_, scroll_y_}; }
  QScrollBar* horizontal_bar() const { return horizontal_; }
  QScrollBar* vertical_bar() const { return vertical_; }

  // The file the picture is saved to (57604); tests replace the dialog.
  // Empty: cancelled.
  std::function<std::filesystem::path(const QString& title, const QString& filter,
                                      const QString& default_name)>
      save_path_prompt;

  // Renders one frame for each camera and saves each picture (continuous
  // rendering); the window is busy until the last frame is saved.
  void RenderSeries(std::vector<SeriesFrame> frames, SeriesSettings settings);
  const ContinuousRendering* series() const { return series_.get(); }

  // The drawing's file state, whose print settings (margins, placement,
  // header and footer) the printed picture follows; null: none.
  std::function<const fileio::DrawingFileState*()> file_state;

  // --- Printing. The picture fitted into the printable area less the
  // drawing's margins, placed by the print placement, then the header and
  // footer; a preview also draws the margins dotted.
  void PaintPrintedPage(QPainter& painter, int width, int height, double dpi_x, double dpi_y,
                        bool preview);
  bool PrintOn(QPagedPaintDevice* device, bool preview = false);
  // A PDF of the page (unattended runs and tests); written whole or not at all.
  bool PrintToPdf(const std::filesystem::path& path, const QPageLayout& layout, int dpi);
  // 57607 after the print dialog, 57608 straight away; 57609 the preview.
  void OnFilePrint(bool ask);
  // The preview of the page with the print preview's bar (print, settings,
  // next and previous page, zoom in and out, close); 57609 runs it.
  std::unique_ptr<view::print::PrintPreviewDialog> MakePrintPreview();
  void OnFilePrintPreview();

  // --- Commands.
  void OnRenderStart();
  void OnRenderStop() { core_->Stop(); }
  void OnRenderResume();
  // Save as: file dialog, colour dialog, the picture; true when saved.
  bool OnFileSaveAs();
  bool OnEditCopy();

  // --- DocumentChildWindow.
  bool QueryClose() override;
  bool HandleCommand(int id) override;
  std::optional<bool> CommandEnabled(int id) const override { return core_->CommandEnabled(id); }
  void SetDrawingTitle(const QString& title) override;

  // --- DocumentView: the ray-trace window draws no primitives.
  bool IsDrawingView() const override { return false; }
  bool HasOffscreenCopy() const override { return false; }
  bool ShowsWorkPlane() const override { return false; }
  bool IsRendering() const override { return core_->busy(); }
  bool IsRenderingContinuously() const override { return core_->busy() && core_->continuous(); }
  void DrawPrimitiveAt(int, const document::ViewDrawArgs&, int) override {}
  void DrawPrimitive(const geometry::PrimitiveRecord*, const document::ViewDrawArgs&, int) override {}
  void DrawOrEraseAt(int, bool) override {}
  void DrawOrErase(const geometry::PrimitiveRecord*, bool) override {}
  void DrawUndoRecord(const geometry::PrimitiveRecord*) override {}
  void DrawSelectedAt(int, bool, int) override {}
  void DrawSelected(const geometry::PrimitiveRecord*, bool, int) override {}
  void DrawMarksAt(document::DrawTarget, int, bool, int) override {}
  void DrawMarks(document::DrawTarget, const geometry::PrimitiveRecord*, bool, int) override {}
  void DrawSelection(document::DrawTarget, bool, bool, int, int) override {}
  void DrawBoxMarker(double, double, double, double, double, double, int) override {}
  void DrawGrid(unsigned) override {}
  void DrawLayer(document::DrawTarget, int, bool) override {}
  bool GetTextExtents(const geometry::PrimitiveRecord*, double&, double&, double&, double&,
                      double&, double&) override {
    return false;
  }

  // --- RayTraceHost.
  void Post(std::function<void()> call) override;
  void StatusChanged() override;
  void RowsChanged(int top, int bottom) override;
  void EnableOtherViews(bool enable) override;
  void RenderingEnded() override;
  int ShowErrorLog(const std::string& log, int continue_flag) override;
  int ShowMessageBox(std::string_view text, int flags) override;

  // Lays out the bars for the picture (after it was made or resized).
  void LayoutScrollBars();

 signals:
  void renderingEnded();
  void captionChanged(const QString& caption);
  void rowPainted(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The right button opens the application's popup menu at the pointer, as
  // in a drawing window, unless "General"/"RButtonPMenu" turns it off.
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  // The render thread's calls for this window (a child: the render thread
  // is joined with core_ before it goes).
  platform::UiThreadCalls* ui_calls_;
  std::unique_ptr<RayTraceView> core_;
  document::COrvaneDoc* doc_;
  QString title_;
  // The caption's name: the title numbered among the drawing's windows
  // (empty: the title).
  QString numbered_title_;
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  QWidget* corner_;
  ScrollLayout layout_;
  int scroll_x_ = 0, scroll_y_ = 0;
  std::unique_ptr<RayTraceSeriesWindow> series_window_;
  std::unique_ptr<ContinuousRendering> series_;
};

// What opens a window besides its source: reduction, section.
struct RayTraceOpenRequest {
  double reduction = 1.0;
  PixelBox section;
  bool section_window = false;
  // False: the window opens without rendering (a series starts it).
  bool start = true;
};

// Opens a ray-trace window in the frame on the drawing of `source` (a
// drawing view or another ray-trace window) and starts its rendering; null,
// nothing opened, for any other source or when the picture cannot be had.
CRayTraceWindow* OpenRayTraceWindow(CMainFrame& frame, QWidget* source, document::COrvaneDoc* doc,
                                    const RayTraceOpenRequest& request = {},
                                    std::unique_ptr<engine::RenderEngine> engine = nullptr);

// Registers 33193 in drawing windows: a ray-trace window of the active view.
void InstallRayTraceWindows();

}  // namespace render
