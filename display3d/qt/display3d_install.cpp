#include "display3d/qt/display3d_install.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtGui/QKeyEvent>

#include <memory>
#include <utility>

#include "app/app_settings.h"
#include "display3d/display_services.h"
#include "display3d/gl_renderer.h"
#include "display3d/hidden_surface_paint.h"
#include "display3d/hidden_surface_progress.h"
#include "display3d/qt/display_sheet_window.h"
#include "display3d/qt/qt_gl_context.h"
#include "display3d/zbuffer_display.h"
#include "document/orvane_doc.h"
#include "ui/qt/dialog_widget.h"
#include "view/paint_pass.h"
#include "view/qt/drawing_view.h"

namespace display3d {
namespace {

// Owns the services as a child of the view, so they go with it.
class ServicesHolder : public QObject {
 public:
  explicit ServicesHolder(QObject* parent) : QObject(parent) {}
  DisplayServices services;
};

// The tree build's progress window, window-modal over the view's main
// window so that nothing else takes input while the build lets events
// through.
// Escape while the polygons are collected stops the collection and keeps
// the previous tree; at any other time Escape, like the close box, is the
// window's Cancel, which asks the build to stop and leaves the window open.
class KeyAndCloseWatch : public QObject {
 public:
  std::function<bool()> collecting;
  std::function<void()> cancel;
  bool escape_pressed = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (escape && collecting()) {
      escape_pressed = true;
      return true;
    }
    if (escape || event->type() == QEvent::Close) {
      event->ignore();
      cancel();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

class ProgressWindow : public CHiddenSurfaceProgressDlg {
 public:
  explicit ProgressWindow(QWidget* owner)
      : widget_(std::make_unique<ui::DialogWidget>(*this, owner)) {
    widget_->setWindowModality(Qt::WindowModal);
    watch_.collecting = [this] { return caption() == kCollectingCaption; };
    watch_.cancel = [this] { OnCancel(); };
    widget_->installEventFilter(&watch_);
    escape_pressed = [this] { return std::exchange(watch_.escape_pressed, false); };
    show_window = [this](bool on) {
      if (on) {
        widget_->show();
        widget_->raise();
      } else {
        widget_->hide();
      }
    };
    pump_events = [] { QCoreApplication::processEvents(); };
  }
  ~ProgressWindow() override {
    widget_->removeEventFilter(&watch_);
    widget_->Detach();
  }

 private:
  KeyAndCloseWatch watch_;
  std::unique_ptr<ui::DialogWidget> widget_;
};

}  // namespace

void InstallDisplay3D(view::DrawingView& view, const AppSettings& settings) {
  auto* holder = new ServicesHolder(&view);
  view::DrawingView* v = &view;
  holder->services.on_switched = [v](view::navigation::HiddenSurfaceMethod method, bool on) {
    if (method == view::navigation::HiddenSurfaceMethod::kZBuffer) v->display3d.zbuffer = on;
    if (method == view::navigation::HiddenSurfaceMethod::kOpenGL) v->display3d.opengl = on;
    if (method == view::navigation::HiddenSurfaceMethod::kBsp) v->display3d.hidden_line = on;
  };
  view.display3d_services = &holder->services;
  InstallDisplaySheet(view, holder->services, settings);
  holder->services.document = &view.document();
  holder->services.settings = &settings;
  holder->services.transform = &view.transform();
  holder->services.make_progress = [v]() -> std::unique_ptr<HiddenSurfaceProgress> {
    return std::make_unique<ProgressWindow>(v->window());
  };
  const AppSettings* s = &settings;
  view.display3d.render_zbuffer = [v, s](view::Canvas& canvas, view::CancelSource* cancel) {
    // The flag is off while the renderer runs, so nothing it starts paints
    // the view with the Z-buffer again.
    v->display3d.zbuffer = 0;
    const RenderResult result =
        DrawZBufferView(v->document(), v->transform(), canvas, *s,
                        [cancel] { return cancel != nullptr && cancel->StopRequested(); });
    v->display3d.zbuffer = 1;
    // With "HighLight" the selection is shown over the picture, drawn as
    // selected in the view's projection, as after a normal pass.
    if (s->HighLight && result == RenderResult::kDrawn)
      view::RedrawSelected(v->painter(), v->document(), canvas, 0, cancel);
    return true;
  };
  DisplayServices* services = &holder->services;
  view.display3d.render_hidden_line = [v, s, services](view::Canvas& canvas,
                                                       view::CancelSource* cancel) {
    // Off while the tree is built and painted: the build's progress window
    // lets events through, and a repaint they start must not build again.
    v->display3d.hidden_line = 0;
    const BspTreeNode* tree = services->TreeForPaint();
    const document::COrvaneDoc& doc = v->document();
    DrawHiddenSurface(
        tree, v->transform(), canvas, HiddenSurfacePaintFlags(*s),
        [&doc](int layer) { return doc.IsLayerHidden(layer); },
        [cancel] { return cancel != nullptr && cancel->StopRequested(); });
    // The build's progress window may have let the switch be turned off.
    v->display3d.hidden_line = services->MethodOn(view::navigation::HiddenSurfaceMethod::kBsp);
    return true;
  };
  // Printing draws the page through the same renderers, with the page's
  // transform; nothing is looked at for a stop, and no selection is shown
  // on paper.
  view.display3d.print_zbuffer = [v, s](view::Canvas& canvas, view::ViewTransform& cells, int cell,
                                        const ColorValue* colours) {
    return DrawZBufferPrint(v->document(), cells, canvas, *s, cell, colours) ==
           RenderResult::kDrawn;
  };
  view.display3d.print_hidden_line = [v, s, services](view::Canvas& canvas,
                                                      const view::ViewTransform& page) {
    const document::COrvaneDoc& doc = v->document();
    DrawHiddenSurface(
        services->TreeForPaint(), page, canvas, HiddenSurfacePaintFlags(*s),
        [&doc](int layer) { return doc.IsLayerHidden(layer); }, [] { return false; });
    return true;
  };
  InstallQtGLContexts();
  view.display3d.render_opengl = [v, s](view::Canvas& canvas, view::CancelSource*) {
    // Off while the renderer runs, as for the Z-buffer. Without a context
    // nothing is drawn: the view shows its background.
    v->display3d.opengl = 0;
    DrawOpenGLView(v->document(), v->transform(), canvas, *s);
    v->display3d.opengl = 1;
    return true;
  };
}

}  // namespace display3d
