/*
 * Connects the drawing settings sheet to the running program. The sheet calls the host, which
 * reads and writes a drawing's file state through the main frame, the frame-colour choice through
 * the application's settings, and asks the user through dialogs parented to the frame.
 * InstallDrawingSettings has to run before the sheet can use the host, and RemoveDrawingSettings
 * undoes the links.
 */
#include "app/qt/drawing_settings_host.h"

#include <QtWidgets/QFileDialog>

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "document/dialogs/qt/drawing_settings_window.h"
#include "fileio/document_file.h"
#include "fileio/drawing_file_properties.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/file_filters.h"

namespace {

// Owns the host; the document side is handed only the bare pointer.
std::unique_ptr<MainFrameDrawingSettingsHost> g_host;

}  // namespace

bool MainFrameDrawingSettingsHost::ChooseDrawingFile(const std::string& filter,
                                                     const std::string& folder,
                                                     std::string* path) {
  const QString chosen = QFileDialog::getOpenFileName(frame_, QString(),
                                                      QString::fromStdString(folder),
                                                      ui::QtFilter(filter));
  // A cancelled dialog gives an empty name; `path` then keeps its old value.
  if (chosen.isEmpty()) return false;
  *path = chosen.toStdString();
  return true;
}

bool MainFrameDrawingSettingsHost::ReadDrawingProperties(const std::string& path,
                                                         document::PropertySetItemArray* items) {
  return document::ReadDrawingFileProperties(path, items);
}

// Without a frame or a file state for the drawing, the result keeps its defaults, path included.
document::DrawingFileSettings MainFrameDrawingSettingsHost::FileSettings(
    const document::COrvaneDoc& doc) {
  document::DrawingFileSettings out;
  const fileio::DrawingFileState* state = frame_ ? frame_->FileStateOf(&doc) : nullptr;
  if (!state) return out;
  out.comment = fileio::CommentOf(*state);
  out.frame_color = state->settings.frame_color;
  out.frame_shown = state->settings.frame_shown;
  out.path = doc.file_path().string();
  return out;
}

// The path is not written back, though FileSettings reports it. Without a file state the call
// changes nothing.
void MainFrameDrawingSettingsHost::SetFileSettings(document::COrvaneDoc& doc,
                                                   const document::DrawingFileSettings& settings) {
  fileio::DrawingFileState* state = frame_ ? frame_->FileStateOf(&doc) : nullptr;
  if (!state) return;
  fileio::SetCommentOf(state, settings.comment);
  state->settings.frame_color = settings.frame_color;
  state->settings.frame_shown = settings.frame_shown;
}

int MainFrameDrawingSettingsHost::UseDrawingFrameColor() {
  return app_ ? app_->settings.bUseDocWakuColor : 0;
}

void MainFrameDrawingSettingsHost::SetUseDrawingFrameColor(int use) {
  if (app_) app_->settings.bUseDocWakuColor = use;
}

// Only the low 24 bits of `current` reach the dialog: 0x01FF8040 is offered as 0xFF8040. On cancel
// `chosen` is left alone.
bool MainFrameDrawingSettingsHost::ChooseColor(int current, int* chosen) {
  // The application's sixteen custom colours go with the dialog.
  const std::optional<ui::Rgb> color =
      ui::ChooseSystemColor(static_cast<ui::Rgb>(current) & 0xFFFFFF, frame_);
  if (!color) return false;
  *chosen = static_cast<int>(*color);
  return true;
}

// The colour store is a pointer into the application's settings, so the application must live
// until RemoveDrawingSettings clears it.
void InstallDrawingSettings(CMainFrame* frame, COrvaneApp* app) {
  g_host = std::make_unique<MainFrameDrawingSettingsHost>(frame, app);
  // Every system colour dialog shares the application's custom colours.
  if (app) ui::SetCustomColorStore(&app->settings.CustomColors);
  document::SetDrawingSettingsHost(g_host.get());
  document::InstallQtDrawingSettings();
}

// The host is unregistered before it is destroyed, so the document side does not keep a pointer to
// a deleted object.
void RemoveDrawingSettings() {
  ui::SetCustomColorStore(nullptr);
  document::SetDrawingSettingsHost(nullptr);
  g_host.reset();
}
