#include "app/qt/placeholder_items.h"

#include <memory>

#include <QtGui/QDropEvent>
#include <QtWidgets/QMenu>

#include "app/clipboard_commands.h"
#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "document/item_placement.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "platform/user_services.h"
#include "view/input/placeholder_tracker.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

// The view's mapping without the drafter's turn.
class ViewItemMapping : public document::ItemView {
 public:
  explicit ViewItemMapping(view::DrawingView* view) : view_(view) {}
  void WorldToScreen(double x, double y, int* px, int* py) const override {
    view_->transform().WorldToScreen(x, y, px, py, 0);
  }
  void ScreenToWorld(int px, int py, double* x, double* y) const override {
    view_->transform().ScreenToWorld(px, py, x, y, 0);
  }
  double PixelsPerUnitX() const override { return view_->transform().m_ScaleX; }
  double PixelsPerUnitY() const override { return view_->transform().m_ScaleY; }

 private:
  view::DrawingView* view_;
};

struct ViewTracker {
  ViewTracker(view::DrawingView* view, view::input::PlaceholderTrackerHost host)
      : mapping(view), tracker(view->document(), mapping, std::move(host)) {}
  ViewItemMapping mapping;
  view::input::PlaceholderTracker tracker;
};

constexpr int kCutId = 57635, kCopyId = 57634;

class ItemRectsOnActivation : public QObject {
 public:
  ItemRectsOnActivation(QObject* parent, view::input::PlaceholderTracker* tracker)
      : QObject(parent), tracker_(tracker) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::WindowActivate)
      tracker_->UpdateItemRects();
    return QObject::eventFilter(watched, event);
  }

 private:
  view::input::PlaceholderTracker* tracker_;
};

}  // namespace

void InstallPlaceholderTracker(view::DrawingView* view, COrvaneApp* app) {
  view::input::PlaceholderTrackerHost host;
  host.leave_mode = [app] {
    app->SetViewMode(0);
    app->EndAllCommands();
  };
  // Neither the primary verb nor opening in its own window (Ctrl) can run
  // an embedded object here.
  host.run_verb = [](int) {
    platform::ShowMessage(kEmbeddedObjectsUnavailableMessage,
                          platform::kMbOk | platform::kMbIconInformation);
  };
  host.invalidate = [view] { view->InvalidateView(); };
  // The menu asks the tracker made below for its selection.
  auto made = std::make_shared<ViewTracker*>(nullptr);
  host.show_item_menu = [view, app, made](int x, int y) {
    // Cut and copy take the selected placeholder as a selection.
    document::COrvaneDoc& doc = view->document();
    const int record = *made ? (*made)->tracker.selected() : -1;
    if (record < 0) return;
    doc.SelectAll(0, 0, 0);
    doc.SetPrimitiveFlags(record, geometry::kFlagSelected, 1);
    doc.CountSelected();
    QMenu menu(view);
    QAction* cut = menu.addAction(QStringLiteral("切り取り(&T)\tCtrl+X"));
    QAction* copy = menu.addAction(QStringLiteral("コピー(&C)\tCtrl+C"));
    QAction* chosen = menu.exec(view->mapToGlobal(QPoint(x, y)));
    auto* frame = dynamic_cast<CMainFrame*>(app->Frame());
    if (frame && chosen == cut) frame->DispatchCommand(kCutId);
    if (frame && chosen == copy) frame->DispatchCommand(kCopyId);
  };
  auto* owned = new ViewTracker(view, std::move(host));
  *made = owned;
  view->input().SetItemTracker(&owned->tracker);
  // The selected placeholder's frame over every repaint of the item mode,
  // in the background's opposite colour (black on the usual white).
  view->draw_over = [previous = view->draw_over, owned, app](view::Canvas& c) {
    if (previous) previous(c);
    if (app->ViewMode() != view::input::kModeItemTracker) return;
    const ColorValue back = app->settings.BackColor;
    owned->tracker.DrawTracker(
        c, Rgb(255 - RedOf(back), 255 - GreenOf(back), 255 - BlueOf(back)));
  };
  // An activated view takes its placeholders' screen rectangles again.
  view->installEventFilter(new ItemRectsOnActivation(view, &owned->tracker));
  QObject::connect(view, &QObject::destroyed, [owned] { delete owned; });
}

namespace {

// The view takes no drop. Drawing files are refused so that the main
// window, to which an ignored drag goes on, opens them; any other data
// would become an embedded object, which cannot be made here.
class DropFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        static_cast<QDropEvent*>(event)->ignore();
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

}  // namespace

void InstallDrawingDrops(view::DrawingView* view, COrvaneApp*) {
  view->setAcceptDrops(true);
  view->installEventFilter(new DropFilter(view));
}
