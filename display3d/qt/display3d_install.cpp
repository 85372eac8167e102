#include "display3d/qt/display3d_install.h"

#include <QObject>

#include "display3d/display_services.h"
#include "display3d/gl_renderer.h"
#include "display3d/qt/qt_gl_context.h"
#include "display3d/zbuffer_display.h"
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

}  // namespace

void InstallDisplay3D(view::DrawingView& view, const AppSettings& settings) {
  auto* holder = new ServicesHolder(&view);
  view::DrawingView* v = &view;
  holder->services.on_switched = [v](view::navigation::HiddenSurfaceMethod method, bool on) {
    if (method == view::navigation::HiddenSurfaceMethod::kZBuffer) v->display3d.zbuffer = on;
    if (method == view::navigation::HiddenSurfaceMethod::kOpenGL) v->display3d.opengl = on;
  };
  view.display3d_services = &holder->services;
  const AppSettings* s = &settings;
  view.display3d.render_zbuffer = [v, s](view::Canvas& canvas, view::CancelSource* cancel) {
    // The flag is off while the renderer runs, so nothing it starts paints
    // the view with the Z-buffer again.
    v->display3d.zbuffer = 0;
    DrawZBufferView(v->document(), v->transform(), canvas, *s,
                    [cancel] { return cancel != nullptr && cancel->StopRequested(); });
    v->display3d.zbuffer = 1;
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
