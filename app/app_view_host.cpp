// The application as the drawing views' host: their settings taken from
// the application's settings, their painters, previews and input partners.
#include <memory>

#include "app/orvane_app.h"
#include "app/view_input_adapters.h"
#include "fileio/linked_file_cache.h"
#include "view/file_preview.h"
#include "view/render/primitive_painter.h"
#include "view/render/view_furniture.h"

view::WindowSettings COrvaneApp::ViewWindowSettings() const {
  const AppSettings& s = settings;
  view::WindowSettings w;
  w.PaperSizeX = s.PaperSizeX;
  w.PaperSizeY = s.PaperSizeY;
  w.PlotScale = s.PlotScale;
  w.SearchDot = s.SearchDot;
  w.BackColor = s.BackColor;
  w.CursorColor = s.CursorColor;
  w.HighlightColor = s.HighlightColor;
  w.GridColor = s.GridColor;
  w.nUse3d = s.nUse3d;
  w.Mode3D = s.Mode3D;
  w.DefLightVx = s.DefLightVx;
  w.DefLightVy = s.DefLightVy;
  w.DefLightVz = s.DefLightVz;
  // The kinds as the view draws them: picks and selections leave out what
  // is shown locked or not shown at all.
  const view::KindFlags kinds = view::KindFlags::FromSettings(s);
  w.edit2d = kinds.edit2d;
  w.edit3d = kinds.edit3d;
  w.view2d = kinds.view2d;
  w.view3d = kinds.view3d;
  w.SnapMode = s.SnapMode;
  view::pick::PickSettings& p = w.pick;
  p.bSearchStrictDist = s.bSearchStrictDist;
  p.BlockRect = s.BlockRect;
  p.bSymbolRect = s.bSymbolRect;
  p.bSplineMasterDraw = s.bSplineMasterDraw;
  p.SnapCircleDegree = s.SnapCircleDegree;
  p.nMultiSnapMode = s.nMultiSnapMode;
  p.HighLight = s.HighLight;
  p.DrawCtrlBoxAll = s.DrawCtrlBoxAll;
  // With 3D editing off every snapped point lies at height 0; on, a point
  // snapped in a 3D view keeps its own height.
  p.mode3d = s.Mode3D;
  p.edit2d = kinds.edit2d;
  p.edit3d = kinds.edit3d;
  p.view2d = kinds.view2d;
  p.view3d = kinds.view3d;
  return w;
}

void COrvaneApp::ReloadChangedReferences(const std::function<void()>& overlays,
                                         const std::function<void()>& symbols,
                                         const std::function<void()>& images) {
  // The setting reads 0 while its reload runs, so that a repaint the
  // reload asks for does not reload again.
  auto reload = [](int& setting, const std::function<void()>& run) {
    if (setting != 2) return;
    setting = 0;
    if (run) run();
    setting = 2;
  };
  reload(settings.nOverlayUpdate, overlays);
  reload(settings.nSymbolUpdate, symbols);
  reload(settings.nImageUpdate, images);
}

void COrvaneApp::RemakeColorPens() { CreateColorPens(); }

document::LinkedFileCaches* COrvaneApp::LinkedFiles() { return &linked_file_caches(); }

view::GridSources COrvaneApp::GridSourcesOf(const document::COrvaneDoc& doc) const {
  return view::MakeGridSources(doc, settings);
}

std::unique_ptr<view::PrimitivePainter> COrvaneApp::MakePainter(
    const view::ViewTransform& transform, const view::DrawingTables& tables) {
  return std::make_unique<view::PrimitivePainter>(*this, transform, tables);
}

void COrvaneApp::PaintPreview(const view::FilePreview& preview, view::Canvas& canvas, int width,
                              int height) {
  preview.Paint(*this, canvas, width, height);
}

std::unique_ptr<view::input::ViewInputApp> COrvaneApp::MakeInputApp() {
  return std::make_unique<view::input::AppInputAdapter>(*this, nullptr);
}

std::unique_ptr<view::input::ViewInputFrame> COrvaneApp::MakeInputFrame() {
  return std::make_unique<view::input::FrameInputAdapter>(Frame(), nullptr);
}
