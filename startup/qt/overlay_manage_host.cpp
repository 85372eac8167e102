/*
 * Links the overlay dialog to the running program through one host object kept in g_host.
 * InstallOverlayManage creates it and hands the document side a plain pointer, so the object must
 * live as long as that pointer is registered. RemoveOverlayManage therefore withdraws the pointer
 * first and destroys the object second. The frame and the application are borrowed, not owned.
 */
#include "startup/qt/overlay_manage_host.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>

#include <memory>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "app/qt/main_window.h"
#include "commands/layer/layer_picker.h"
#include "document/dialogs/qt/overlay_window.h"
#include "fileio/linked_file_cache.h"
#include "platform/cp932.h"

namespace {
std::unique_ptr<MainFrameOverlayHost> g_host;
}  // namespace

// Cancel or an empty selection returns false and leaves *path as it was.
bool MainFrameOverlayHost::ChooseOverlayFile(std::string* path) {
  QFileDialog dialog(frame_);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("MPZ"));
  dialog.setNameFilters({QStringLiteral("図面ファイル (*.mpz *.MPZ)"), QStringLiteral("すべてのファイル (*)")});
  dialog.selectFile(QStringLiteral("*.mpz"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // References keep their paths in the drawing's code page.
  *path = platform::Utf8ToCp932(dialog.selectedFiles().front().toStdString());
  return true;
}

bool MainFrameOverlayHost::PickLayers(document::COrvaneDoc* overlay, std::array<bool, 256>* shown) {
  commands::layer::CLayerPickDlg picker;
  picker.document = overlay;
  // Layers count from 1, so slot 0 of the 256 is neither read nor written.
  for (int layer = 1; layer <= 255; ++layer) picker.marks[layer] = (*shown)[static_cast<std::size_t>(layer)] ? 1 : 0;
  // The main window waits while the picker is shown.
  if (picker.DoModal() != 1) return false;
  // The ticks are copied back only after OK; any other ending leaves *shown unchanged.
  for (int layer = 1; layer <= 255; ++layer) (*shown)[static_cast<std::size_t>(layer)] = picker.marks[layer] != 0;
  return true;
}

document::LinkedFileCaches* MainFrameOverlayHost::Caches() {
  return app_ ? &app_->linked_file_caches() : nullptr;
}

void MainFrameOverlayHost::PurgeUnusedOverlays() {
  if (app_) app_->PurgeUnusedOverlays();
}

void InstallOverlayManage(CMainFrame* frame, COrvaneApp* app) {
  g_host = std::make_unique<MainFrameOverlayHost>(frame, app);
  document::SetOverlayManageHost(g_host.get());
  document::InstallQtOverlayDialog();
}

void RemoveOverlayManage() {
  document::SetOverlayManageHost(nullptr);
  g_host.reset();
}
