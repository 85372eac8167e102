// The file hooks of the running program: the render file beside each
// drawing (render::RenderFileHooks), and what a native save's header takes
// from the windows and the settings: the drawing's main view (the first of
// its views that draws it) and the hidden-surface settings.
#pragma once

#include "fileio/native_drawing.h"
#include "render/drawing_render_file.h"

class COrvaneApp;

namespace view {
struct ViewTransform;
}

// The header's main-view fields of a view: its visible window (the
// drafter's turn undone) as centre and size and as corners, its projection
// kind, camera (focal length, eye, target), grid and drafter switches.
fileio::MainViewValues MainViewValuesOf(const view::ViewTransform& t);

class AppFileHooks : public render::RenderFileHooks {
 public:
  // The settings of `app` go into the headers (none while it is null).
  void SetApp(COrvaneApp* app) { app_ = app; }
  fileio::MainViewValues* MainView(document::COrvaneDoc& doc) override;
  fileio::AppHeaderValues AppValues() override;
  std::filesystem::path AutoSaveFolder() override;
  // Every drawing opened or saved enters the jump history, so that JUMP
  // steps back to it and its list names it.
  void AddJumpEntry(const std::filesystem::path& path) override;
  // The drawings the program holds open, the one being saved aside.
  bool OtherDocumentHasPath(const document::COrvaneDoc& doc, const std::filesystem::path& path) override;

 private:
  COrvaneApp* app_ = nullptr;
  fileio::MainViewValues main_view_;
};
