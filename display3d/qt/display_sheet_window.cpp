#include "display3d/qt/display_sheet_window.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMdiSubWindow>

#include <memory>

#include "app/app_settings.h"
#include "app/orvane_app.h"
#include "app/qt/floating_window.h"
#include "app/window_title.h"
#include "display3d/display_services.h"
#include "display3d/display_sheet.h"
#include "ui/qt/dialog_widget.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_menu.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/drawing_view_navigation.h"

namespace display3d {
namespace {

bool SameCamera(const SheetCamera& a, const SheetCamera& b) {
  return a.lens == b.lens && a.head == b.head && a.pitch == b.pitch && a.bank == b.bank &&
         a.eye == b.eye && a.target == b.target;
}

// The drawing's title as its window shows it, without the projection.
std::string DrawingTitle(QWidget* view) {
  for (QWidget* w = view; w; w = w->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
      return TitleWithProjection(sub->windowTitle().toStdString(), {});
  }
  return TitleWithProjection(view->window()->windowTitle().toStdString(), {});
}

// Owns the sheet of one view, as a child of the view so that both go
// with it.
class SheetWindow : public QObject, public DisplaySheetHost {
 public:
  SheetWindow(view::DrawingView& view, const AppSettings& settings)
      : QObject(&view),
        view_(&view),
        app_(&dynamic_cast<COrvaneApp&>(view.host())),
        settings_(settings) {
    setObjectName(kObjectName);
  }
  static constexpr const char* kObjectName = "orv_display_sheet";
  // Only the view deletes it, as its child, when the view's own part is
  // already gone: the view is let go untouched, and the sheet closes as at
  // any close.
  ~SheetWindow() override {
    view_.clear();
    Close();
  }

  bool IsOpen() const { return sheet_ != nullptr; }
  C3DDisplaySheet* sheet() { return sheet_.get(); }

  void Open() {
    // A sheet whose close the view refused (33126 in a plain plan) goes
    // first, so that a new one opens.
    if (sheet_ && !sheet_->is_open()) Close();
    if (sheet_ || !view_) return;
    sheet_ = std::make_unique<C3DDisplaySheet>(*this);
    last_ = SheetCameraOf(view_->transform());
    sheet_->SetCamera(last_);
    sheet_->SetCaption(DisplaySheetCaption(DrawingTitle(view_)));
    sheet_->Open();
    const int page = sheet_->current_page();
    widget_ = new ui::DialogWidget(*sheet_, view_->window());
    widget_->setWindowFlag(Qt::Tool, true);
    widget_->setModal(false);
    // Building the tab widget selects its first tab; the saved page is the
    // one to show.
    sheet_->ShowPage(page);
    ui::PlaceDialogWindow(widget_);
    widget_->show();
    // Among the application's floating windows, which the zoom commands
    // hide while they work.
    floating_ = std::make_unique<QtFloatingWindow>(widget_);
    app_->AddFloatingWindow(floating_.get());
    sheet_->TakeCameraFromView();
    view_->installEventFilter(this);
  }

  void Close() {
    if (!sheet_) return;
    if (view_) view_->removeEventFilter(this);
    // Also while the view is being destroyed: the application outlives it.
    if (floating_) app_->RemoveFloatingWindow(floating_.get());
    floating_.reset();
    sheet_->Close();
    if (widget_) {
      widget_->Detach();
      widget_->hide();
      widget_->deleteLater();
    }
    widget_ = nullptr;
    sheet_.reset();
  }

  // --- DisplaySheetHost
  view::navigation::NavigationTarget* Navigation() override {
    return view_ ? view::navigation::NavigationOf(&view_->input()) : nullptr;
  }

  void SendViewCommand(int id) override {
    // After the press: 33126 and 32952 destroy the sheet that sent them.
    QPointer<view::DrawingView> view = view_;
    QPointer<SheetWindow> self(this);
    const AppSettings* s = &settings_;
    QTimer::singleShot(0, this, [view, self, s, id] {
      if (!view) return;
      view::navigation::ViewMenuSettings menu;
      menu.zoom_ratio = s->ZoomRatio;
      menu.pan_ratio = s->PanRatio;
      menu.hidden_surface_default = s->nHideSurface;
      view::navigation::HandleViewMenu(id, view->navigation().target(), menu);
      // A sheet that ended goes even when the view kept it (a plain plan
      // refuses 33126).
      if (self && self->sheet_ && !self->sheet_->is_open()) self->Close();
    });
  }

  void RequestCameraPick(int which, const Point3& other) override {
    if (!view_) return;
    // The view takes the input.
    view_->window()->activateWindow();
    view_->setFocus();
    QPointer<SheetWindow> self(this);
    app_->PickEyeOrTarget(
        &view_->document(), which, {other[0], other[1], other[2]},
        [self, which](int button, command::CommandView*, command::Point3d p) {
          if (!self || !self->sheet_ || button != 1) return;
          if (which == 0) self->sheet_->SetPickedEye({p.x, p.y, p.z});
          else self->sheet_->SetPickedTarget({p.x, p.y, p.z});
          if (self->widget_) {
            self->widget_->show();
            self->widget_->raise();
          }
        });
  }

 protected:
  // Every change of the view's camera reaches the view's repaint; the sheet
  // shows the camera then.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && sheet_ && view_ && watched == view_) {
      const SheetCamera now = SheetCameraOf(view_->transform());
      if (!SameCamera(now, last_)) {
        last_ = now;
        sheet_->TakeCameraFromView();
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<view::DrawingView> view_;
  COrvaneApp* app_;
  const AppSettings& settings_;
  std::unique_ptr<C3DDisplaySheet> sheet_;
  QPointer<ui::DialogWidget> widget_;
  std::unique_ptr<QtFloatingWindow> floating_;
  SheetCamera last_;
};

SheetWindow* WindowOf(view::DrawingView& view) {
  // Found by name: the class has no meta-object of its own.
  return static_cast<SheetWindow*>(
      view.findChild<QObject*>(SheetWindow::kObjectName, Qt::FindDirectChildrenOnly));
}

}  // namespace

void InstallDisplaySheet(view::DrawingView& view, DisplayServices& services,
                         const AppSettings& settings) {
  auto* window = new SheetWindow(view, settings);
  QPointer<SheetWindow> guard(window);
  services.has_sheet = [guard] { return guard && guard->IsOpen(); };
  services.open_sheet = [guard] {
    if (guard) guard->Open();
  };
  services.close_sheet = [guard] {
    if (guard) guard->Close();
  };
}

C3DDisplaySheet* DisplaySheetOf(view::DrawingView& view) {
  SheetWindow* window = WindowOf(view);
  return window ? window->sheet() : nullptr;
}

}  // namespace display3d
