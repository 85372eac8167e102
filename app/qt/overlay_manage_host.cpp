/*
 * Supplies overlay management with what it needs from the main window and the application: a file
 * chooser, a layer picker, the linked-file caches and the purge of unused overlays. One host
 * object, owned by g_host, is registered with the document code as a raw pointer, so its
 * registration and its lifetime have to be kept in step. Both choosers are modal and write their
 * result only after the user accepts.
 */
#include "app/qt/overlay_manage_host.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

#include <memory>

#include "app/orvane_app.h"
#include "app/status_panes.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "app/qt/main_window.h"
#include "document/dialogs/qt/overlay_window.h"
#include "fileio/linked_file_cache.h"
#include "platform/cp932.h"

namespace {
std::unique_ptr<MainFrameOverlayHost> g_host;
}  // namespace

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

// The array is indexed by layer number, 1 to 255; element 0 is neither read nor written. It gives
// the initial ticks and changes only on OK, so Cancel leaves the caller's choice as it was. A null
// overlay still lists the layers, with an empty name handed to the row text.
bool MainFrameOverlayHost::PickLayers(document::COrvaneDoc* overlay, std::array<bool, 256>* shown) {
  QDialog dialog(frame_);
  dialog.setWindowTitle(QStringLiteral("レイヤ"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  const document::AttributeEntry* names = overlay ? overlay->layer_table() : nullptr;
  for (int layer = 1; layer <= 255; ++layer) {
    const std::string name = names ? platform::Cp932ToUtf8(names[layer].name()) : std::string();
    auto* item = new QListWidgetItem(QString::fromStdString(app::LayerPickerText(layer, name)), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState((*shown)[static_cast<std::size_t>(layer)] ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // The main window waits while the picker is shown.
  if (dialog.exec() != QDialog::Accepted) return false;
  // Rows count from 0 and layers from 1: layer 1 is row 0, layer 255 is row 254.
  for (int layer = 1; layer <= 255; ++layer)
    (*shown)[static_cast<std::size_t>(layer)] = list->item(layer - 1)->checkState() == Qt::Checked;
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
  // The pointer is withdrawn before the host is destroyed, so the document code is not left with a
  // dangling one.
  document::SetOverlayManageHost(nullptr);
  g_host.reset();
}
