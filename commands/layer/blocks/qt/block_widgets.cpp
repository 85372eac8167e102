#include "commands/layer/blocks/qt/block_widgets.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>

#include "app/orvane_app.h"
#include "commands/layer/blocks/block_file_dialogs.h"
#include "commands/layer/blocks/block_preview.h"
#include "platform/messages.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/file_filters.h"
#include "view/qt/qpainter_canvas.h"

namespace commands::layer {

BlockPreviewWidget::BlockPreviewWidget(const document::COrvaneDoc* doc, StateSource source,
                                       QWidget* parent)
    : QWidget(parent), doc_(doc), source_(std::move(source)) {
  setMinimumSize(120, 90);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage BlockPreviewWidget::Render() const {
  QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  COrvaneApp* app = TheApp();
  if (app == nullptr || doc_ == nullptr) return image;
  {
    // The canvas draws its last batch of lines when it goes.
    view::QPainterCanvas canvas(&image);
    PaintBlockPreview(*app, canvas, image.width(), image.height(), *doc_, source_());
  }
  return image;
}

void BlockPreviewWidget::paintEvent(QPaintEvent*) {
  const QImage image = Render();
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

namespace {

QWidget* MakePlacePreview(const ui::ControlDecl& control, ui::DialogModel& model,
                          QWidget* parent) {
  auto* dialog = dynamic_cast<CBlockPlaceDlg*>(&model);
  if (control.id != CBlockPlaceDlg::kPreview || dialog == nullptr) return nullptr;
  auto* widget =
      new BlockPreviewWidget(dialog->doc, [dialog] { return dialog->preview(); }, parent);
  QPointer<BlockPreviewWidget> guarded(widget);
  dialog->on_preview_changed = [guarded] {
    if (guarded) guarded->update();
  };
  return widget;
}

QWidget* MakeLoadPreview(const ui::ControlDecl& control, ui::DialogModel& model,
                         QWidget* parent) {
  auto* dialog = dynamic_cast<CBlockLoadDlg*>(&model);
  if (control.id != CBlockLoadDlg::kPreview || dialog == nullptr) return nullptr;
  return new BlockPreviewWidget(dialog->doc, [dialog] { return dialog->preview(); }, parent);
}

// Qt's file dialog answering in the form the block-file loading reads: the
// folder, then each name, each ended by a zero byte, and an empty name.
bool ChooseFiles(const fileio::BlockOpenRequest& request, std::string* names, bool*) {
  const QStringList filters = ui::QtNameFilters(request.filter, true);
  QFileDialog dialog(nullptr, QString(), QString(), filters.join(QStringLiteral(";;")));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (request.filter_index >= 1 && request.filter_index <= filters.size())
    dialog.selectNameFilter(filters[request.filter_index - 1]);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QStringList files = dialog.selectedFiles();
  names->clear();
  const auto add = [names](const QString& part) {
    *names += part.toStdString();
    names->push_back('\0');
  };
  if (files.size() == 1) {
    add(files.front());
  } else {
    add(QFileInfo(files.front()).absolutePath());
    for (const QString& file : files) add(QFileInfo(file).fileName());
  }
  names->push_back('\0');
  return true;
}

bool ChooseSaveName(const std::string& name, std::string* path) {
  const QString chosen = QFileDialog::getSaveFileName(
      nullptr, QString(), QString::fromStdString(name),
      ui::QtFilter(std::string(platform::MessageText(40001))));
  if (chosen.isEmpty()) return false;
  *path = chosen.toStdString();
  return true;
}

}  // namespace

void InstallBlockDialogWidgets() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::DialogWidget::SetPictureFactory(CBlockPlaceDlg::kTemplateId, MakePlacePreview);
  ui::DialogWidget::SetPictureFactory(CBlockLoadDlg::kTemplateId, MakeLoadPreview);
  static AppBlockFileServices services;
  services.choose_files = ChooseFiles;
  services.choose_save_name = ChooseSaveName;
  fileio::InstallBlockFileServices(&services);
}

}  // namespace commands::layer
