#include "app/qt/drawing_views.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "app/orvane_app.h"
#include "app/qt/drawing_window.h"
#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/view_state.h"

namespace {

// The first window of a view: the paper of the drawing, or what the
// settings ask for a model.
view::InitialWindowInput InitialInput(const COrvaneApp& app, const document::COrvaneDoc& doc) {
  view::InitialWindowInput input;
  input.header_version = doc.header_version();
  // The saved window is read with the view's own header handling; until
  // then a drawing starts on its paper.
  input.header_window = {0, 0, 0, 0};
  input.nUse3d = app.settings.nUse3d;
  input.mode3d = app.settings.Mode3D;
  const document::PageSettings& page = doc.page_settings();
  input.paper_origin_x = page.paper_origin_x;
  input.paper_origin_y = page.paper_origin_y;
  input.paper_width = page.paper_width;
  input.paper_height = page.paper_height;
  if (page.drawing_scale > 0) input.drawing_scale = page.drawing_scale;
  return input;
}

}  // namespace

void InstallDrawingViews(COrvaneApp& app) {
  COrvaneApp* owner = &app;
  SetDrawingWidgetMaker([owner](document::COrvaneDoc* doc, QWidget* parent) -> QWidget* {
    auto* view = new view::DrawingView(*owner, *doc, parent);
    view->setMinimumSize(200, 150);
    // Keys and characters typed in the view reach the frame's command line.
    if (auto* frame = dynamic_cast<CMainFrame*>(owner->Frame()))
      view->input().SetCommandLine(&frame->command_line());
    // After the window's layout, so the range fits the size it shows.
    QPointer<view::DrawingView> guard(view);
    QTimer::singleShot(0, view, [guard, owner, doc] {
      if (guard) guard->InitialUpdate(InitialInput(*owner, *doc));
    });
    return view;
  });
  DrawingWidgetProbe probe;
  probe.projection = [](QWidget* widget) {
    auto* view = qobject_cast<view::DrawingView*>(widget);
    return view ? view->transform().m_nProjection : 0;
  };
  probe.projection_name = [](int kind) { return std::string(view::ProjectionName(kind)); };
  probe.command_view = [](QWidget* widget) -> command::CommandView* {
    if (auto* view = qobject_cast<view::DrawingView*>(widget)) return &view->input();
    return dynamic_cast<command::CommandView*>(widget);
  };
  SetDrawingWidgetProbe(std::move(probe));
}

void CompleteDrawingViews(QWidget* root) {
  QCoreApplication::processEvents();
  for (view::DrawingView* view : root->findChildren<view::DrawingView*>()) {
    if (view->IsPassRunning()) view->RedrawNow();
  }
}

void RemoveDrawingViews() {
  SetDrawingWidgetMaker({});
  SetDrawingWidgetProbe({});
}
