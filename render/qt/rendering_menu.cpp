#include "render/qt/rendering_menu.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QWidget>

#include "app/orvane_app.h"
#include "app/qt/document_child_window.h"
#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/camera/camera_command.h"
#include "render/camera/camera_preview.h"
#include "render/continue_dialog.h"
#include "render/qt/raytrace_window.h"
#include "render/render_file_commands.h"
#include "render/section/section_command.h"
#include "ui/modal_dialog.h"
#include "ui/qt/dialog_widget.h"
#include "view/navigation/navigation_target.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_navigation.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/primitive_painter.h"
#include "ui/qt/file_filters.h"

namespace render {

namespace {

CMainFrame* g_frame = nullptr;

// The drawing window whose 3D side a command view is.
view::DrawingView* DrawingViewOf(command::CommandView* command_view) {
  view::navigation::NavigationTarget* target = view::navigation::NavigationOf(command_view);
  if (!g_frame || !target) return nullptr;
  for (QMdiSubWindow* sub : g_frame->mdi_area()->subWindowList()) {
    auto* drawing = qobject_cast<view::DrawingView*>(sub->widget());
    if (drawing && &drawing->navigation().target() == target) return drawing;
  }
  return nullptr;
}

class FrameCameraViews : public camera::CameraViews {
 public:
  view::navigation::NavigationTarget* OpenNew(document::COrvaneDoc* doc) override {
    if (!g_frame) return nullptr;
    QMdiSubWindow* before = g_frame->mdi_area()->activeSubWindow();
    g_frame->NewWindow();
    QMdiSubWindow* made = g_frame->mdi_area()->activeSubWindow();
    auto* drawing =
        made && made != before ? qobject_cast<view::DrawingView*>(made->widget()) : nullptr;
    return drawing ? &drawing->navigation().target() : nullptr;
  }
  void Remember(view::navigation::NavigationTarget* target, int refno) override {
    if (!g_frame) return;
    for (QMdiSubWindow* sub : g_frame->mdi_area()->subWindowList()) {
      auto* drawing = qobject_cast<view::DrawingView*>(sub->widget());
      if (drawing && &drawing->navigation().target() == target)
        drawing->setProperty("orv_camera_refno", refno);
    }
  }
  void ShowMenuOfMode() override {
    if (g_frame) g_frame->ShowMenu(g_frame->MenuForActiveWindow());
  }
};

// The preview of dialog 494: the drawing through the edited camera.
class CameraPreview : public QWidget {
 public:
  CameraPreview(camera::CCameraDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName("camera_preview");
    setMinimumSize(240, 120);
    dialog_.repaint_preview = [this] { update(); };
  }
  ~CameraPreview() override { dialog_.repaint_preview = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    COrvaneApp* app = TheApp();
    if (app) {
      view::QPainterCanvas canvas(&image);
      canvas.FillRect({0, 0, width(), height()}, app->settings.BackColor);
      if (dialog_.doc && dialog_.selected >= 0) {
        const document::COrvaneDoc& doc = *dialog_.doc;
        const double* e = doc.extents();
        const view::Box3 extent{e[0], e[1], e[2], e[3], e[4], e[5]};
        const view::ViewTransform base =
            dialog_.view_transform ? *dialog_.view_transform : view::ViewTransform{};
        const view::ViewTransform t =
            camera::PreviewTransform(base, dialog_.edited(), width(), height(), extent);
        view::PrimitivePainter painter(*app, t, view::DrawingTables::FromDocument(doc));
        painter.document = &doc;
        painter.BeginPass();
        for (int index : camera::PreviewPrimitives(doc)) {
          const int available = doc.used_count() - index;
          const geometry::PrimitiveRecord* r = doc.records() + index;
          if (r->nrec() > available) continue;
          painter.DrawPrimitive(canvas, r, available, view::PlainArgs(view::kModeNormal));
        }
        painter.EndPass(canvas);
      }
    }
    QPainter(this).drawImage(0, 0, image);
  }

 private:
  camera::CCameraDlg& dialog_;
};

FrameCameraViews g_camera_views;

class QtRenderFileDialogs : public RenderFileDialogs {
 public:
  std::optional<std::filesystem::path> AskOpen(const std::string& start,
                                               const std::string& filter) override {
    const QString chosen = QFileDialog::getOpenFileName(
        g_frame, QString(), QString::fromStdString(start), ui::QtFilter(filter), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
  }
  std::optional<std::filesystem::path> AskSave(const std::string& start,
                                               const std::string& filter) override {
    QFileDialog dialog(g_frame, QString(), QString::fromStdString(start), ui::QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("mml");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
  }
};

QtRenderFileDialogs g_render_file_dialogs;

bool ReadOrWriteRenderFile(int id, QWidget* content, document::COrvaneDoc* doc) {
  // Only a drawing window has a drawing to read into; elsewhere the beep.
  if (!qobject_cast<view::DrawingView*>(content)) doc = nullptr;
  if (id == kCmdReadRenderFile)
    ReadRenderFileCommand(doc);
  else
    WriteRenderFileCommand(doc);
  return true;
}

bool OpenRehearsal(CMainFrame& frame, QWidget* content, document::COrvaneDoc* doc) {
  if (!qobject_cast<view::DrawingView*>(content)) return false;
  RayTraceOpenRequest request;
  request.reduction = RehearsalReduction(platform::AppProfile());
  OpenRayTraceWindow(frame, content, doc, request);
  return true;
}

bool OpenContinuous(CMainFrame& frame, QWidget* content, document::COrvaneDoc* doc) {
  if (!qobject_cast<view::DrawingView*>(content) || !doc) return false;
  if (!HasCameraRecord(*doc)) {
    platform::ShowMessage(kMsgNoCamera, platform::kMbOk | platform::kMbIconExclamation);
    return true;
  }
  CRenderContinueDlg dialog;
  if (dialog.DoModal() != 1) return true;
  RayTraceOpenRequest request;
  request.start = false;
  if (CRayTraceWindow* window = OpenRayTraceWindow(frame, content, doc, request))
    window->RenderSeries(CollectSeriesFrames(*doc), dialog.settings);
  return true;
}

}  // namespace

void InstallRenderingMenu(CMainFrame* frame) {
  g_frame = frame;
  SetChildWindowOpener(kCmdRehearsal, OpenRehearsal);
  SetChildWindowOpener(kCmdContinuousRender, OpenContinuous);
  camera::SetCameraViews(&g_camera_views);
  SetRenderFileDialogs(&g_render_file_dialogs);
  for (int id : {kCmdReadRenderFile, kCmdWriteRenderFile})
    SetChildWindowOpener(id, [id](CMainFrame&, QWidget* content, document::COrvaneDoc* doc) {
      return ReadOrWriteRenderFile(id, content, doc);
    });
  SectionWindows windows;
  windows.client_rect = [](command::CommandView* view) {
    if (view::DrawingView* drawing = DrawingViewOf(view))
      return PixelBox{0, 0, drawing->width(), drawing->height()};
    return PixelBox{0, 0, 640, 400};
  };
  windows.open = [](command::CommandView* view, document::COrvaneDoc* doc, const PixelBox& section,
                    bool match_window) {
    view::DrawingView* drawing = DrawingViewOf(view);
    if (!g_frame || !drawing || !doc) return false;
    RayTraceOpenRequest request;
    request.section = section;
    request.section_window = match_window;
    return OpenRayTraceWindow(*g_frame, drawing, doc, request) != nullptr;
  };
  SetSectionWindows(windows);
  ui::DialogWidget::SetPictureFactory(
      camera::kCameraDialog,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != camera::kCameraPreview) return nullptr;
        return new CameraPreview(static_cast<camera::CCameraDlg&>(model), parent);
      });
}

}  // namespace render
