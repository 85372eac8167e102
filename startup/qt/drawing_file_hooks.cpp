/*
 * Answers the file layer's questions about the running program by reading the application object
 * and the drawing's views at the moment of the call. Without an application the answers are
 * defaults: untouched header values, an empty folder, no other document with the path, and no jump
 * entry.
 */
#include "startup/qt/drawing_file_hooks.h"

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "view/qt/drawing_view.h"
#include "view/view_state.h"

fileio::MainViewValues MainViewValuesOf(const view::ViewTransform& t) {
  view::ViewState state;
  view::SaveViewState(t, &state);
  fileio::MainViewValues v;
  v.window[0] = state.x1();
  v.window[1] = state.y1();
  v.window[2] = state.x2();
  v.window[3] = state.y2();
  // Centre and size follow from the corners: x from 10 to 30 gives centre 20 and width 20.
  v.centre_x = (v.window[0] + v.window[2]) / 2;
  v.centre_y = (v.window[1] + v.window[3]) / 2;
  v.width = v.window[2] - v.window[0];
  v.height = v.window[3] - v.window[1];
  v.projection = t.m_nProjection;
  // The order is fixed by position: focal length, then eye x, y, z, then target x, y, z.
  const double camera[7] = {t.m_FocalLength, t.m_EyeX,    t.m_EyeY,   t.m_EyeZ,
                            t.m_TargetX,     t.m_TargetY, t.m_TargetZ};
  std::copy(camera, camera + 7, v.view3d);
  v.workplane_in_use = t.grid.on;
  v.drafter_on = t.m_bDrafter;
  return v;
}

fileio::MainViewValues* AppFileHooks::MainView(document::COrvaneDoc& doc) {
  for (document::DocumentView* shown : doc.views()) {
    if (shown == nullptr || !shown->IsDrawingView()) continue;
    // The first drawing view is the main view; one of another kind (a test's
    // recording view) has no window to tell.
    auto* drawing_view = dynamic_cast<view::DrawingView*>(shown);
    if (drawing_view == nullptr) return nullptr;
    // The values are kept in the member so that the returned pointer outlives the call. The next
    // call that finds a drawing view overwrites them, for whichever document it asks.
    main_view_ = MainViewValuesOf(drawing_view->transform());
    return &main_view_;
  }
  return nullptr;
}

void AppFileHooks::AddJumpEntry(const std::filesystem::path& path) {
  if (app_) app_->AddJumpEntry(path.string(), 0);
}

fileio::AppHeaderValues AppFileHooks::AppValues() {
  fileio::AppHeaderValues values;
  if (app_ == nullptr) return values;
  const AppSettings& s = app_->settings;
  values.hs_backface = s.bHSBackface;
  values.hs_color = s.bHSColor;
  values.bsp_edge_line = s.bBspEdgeLine;
  values.bsp_disp_line = s.bBspDispLine;
  return values;
}

bool AppFileHooks::OtherDocumentHasPath(const document::COrvaneDoc& doc, const std::filesystem::path& path) {
  return app_ != nullptr && app_->drawing_documents().OtherDrawingHasPath(doc, path);
}

std::filesystem::path AppFileHooks::AutoSaveFolder() {
  return app_ != nullptr ? std::filesystem::path(app_->settings.TmpPath) : std::filesystem::path();
}
