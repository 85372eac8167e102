#include "app/qt/drawing_views.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "app/orvane_app.h"
#include "app/qt/drawing_window.h"
#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/document_file.h"
#include "text/qt/qt_text_measure.h"
#include "view/new_view.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

void InstallDrawingViews(COrvaneApp& app) {
  // Texts in outline fonts are measured with the fonts the views draw them in.
  static text::QtTextMeasurer measurer;
  text::SetTextMeasurer(&measurer);
  COrvaneApp* owner = &app;
  SetDrawingWidgetMaker([owner](document::COrvaneDoc* doc, QWidget* parent) -> QWidget* {
    auto* view = new view::DrawingView(*owner, *doc, parent);
    view->setMinimumSize(200, 150);
    // A full repaint first reloads what changed on disk (the view runs
    // these for the kinds whose update setting asks for it): the symbol and
    // overlay caches of the whole program and the pictures of this drawing.
    view->reload_symbols = [owner] { owner->ReloadChangedSymbols(); };
    view->reload_overlays = [owner] { owner->ReloadChangedOverlays(); };
    view->reload_images = [doc] {
      if (document::DocumentReferences* references = document::DocumentReferences::For(*doc))
        references->ReloadChangedImages();
    };
    // Keys and characters typed in the view reach the frame's command line.
    if (auto* frame = dynamic_cast<CMainFrame*>(owner->Frame()))
      view->input().SetCommandLine(&frame->command_line());
    // The saved window of the drawing's header, else its paper; after the
    // window's layout, so the range fits the size it shows.
    QPointer<view::DrawingView> guard(view);
    QTimer::singleShot(0, view, [guard, owner, doc] {
      if (!guard) return;
      // The drawing's own grid and drafter, and its path, from its file state.
      view::DrawingViewValues values;
      values.grid.spacing_x = doc->grid_x();
      values.grid.spacing_y = doc->grid_y();
      std::string path;
      auto* frame = dynamic_cast<CMainFrame*>(owner->Frame());
      if (const fileio::DrawingFileState* state = frame ? frame->FileStateOf(doc) : nullptr) {
        values.grid.origin_x = state->settings.grid_origin[0];
        values.grid.origin_y = state->settings.grid_origin[1];
        values.grid.origin_z = state->settings.grid_origin[2];
        values.grid.spacing_z = state->settings.grid_pitch[2];
        values.drafter_mode = state->settings.drafter_mode;
        values.drafter_angle = state->settings.drafter_angle;
        path = state->path.string();
      }
      guard->InitialUpdate(values, path);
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
  text::SetTextMeasurer(nullptr);
  SetDrawingWidgetMaker({});
  SetDrawingWidgetProbe({});
}
