// Renders the templates of the drawing's own dialogs to PNG files for
// review: document_dialogs_gallery <output folder>. Fails when a text of a
// dialog does not fit its control.
#include <QtWidgets/QApplication>

#include <cstdio>

#include "document/dialogs/dialog_templates.h"
#include "document/dialogs/qt/drawing_settings_window.h"
#include "document/dialogs/qt/overlay_window.h"
#include "platform/qt/program_main.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_gallery.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: document_dialogs_gallery <output folder>\n");
    return 2;
  }
  QApplication application(argc, argv);
  platform::InstallFontSubstitutes();
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TeskSystem\\VEL-MOR4");
  platform::SetAppProfile(&profile);
  document::InstallQtDrawingSettings();
  document::InstallQtOverlayDialog();
  const int status = ui::RenderDialogGallery(document::DocumentDialogTemplates(), argv[1], {});
  platform::SetAppProfile(nullptr);
  return status;
}
