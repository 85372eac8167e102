/*
 * Connects the block and symbol dialog models to Qt: factories build the preview and list widgets
 * for a dialog's controls, and chooser functions wrap Qt's file dialogs. InstallBlockDialogWidgets
 * registers them, after which each factory checks the model's type and the control id and returns
 * nullptr for what it does not serve. State flows from dialog to widget through callbacks: a
 * preview asks its source for the state at each paint, and the dialog calls on_preview_changed or
 * on_rows_changed when something moves. The callbacks stored in a dialog hold guarded widget
 * pointers, while the widgets hold plain dialog pointers, so the dialog has to outlive any
 * painting or signal.
 */
#include "commands/layer/blocks/qt/block_widgets.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QFileDialog>

#include "app/orvane_app.h"
#include "commands/layer/blocks/block_file_dialogs.h"
#include "commands/layer/blocks/block_list_dialogs.h"
#include "commands/layer/blocks/symbol_commands.h"
#include "commands/layer/blocks/block_preview.h"
#include "platform/messages.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/file_filters.h"
#include "view/qt/file_preview_widget.h"
#include "view/qt/qpainter_canvas.h"

namespace commands::layer {

BlockPreviewWidget::BlockPreviewWidget(const document::COrvaneDoc* doc, StateSource source,
                                       QWidget* parent)
    : QWidget(parent), doc_(doc), source_(std::move(source)) {
  setMinimumSize(120, 90);
  // Tells Qt not to clear the background first, which holds because paintEvent covers the whole
  // widget with the image. A paint that left gaps would show stale pixels.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage BlockPreviewWidget::Render() const {
  // At least 1 x 1, because a QImage of no width or height is null and cannot be painted on.
  QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  COrvaneApp* app = TheApp();
  if (app == nullptr || doc_ == nullptr) return image;
  {
    // The canvas draws its last batch of lines when it goes.
    view::QPainterCanvas canvas(&image);
    // The state is fetched anew at each rendering, so a repaint is all it takes to show another
    // block.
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

// A preview that repaints whenever its dialog calls `changed`.
QWidget* RepaintedPreview(const document::COrvaneDoc* doc, BlockPreviewWidget::StateSource source,
                          std::function<void()>* changed, QWidget* parent) {
  // The parent owns the widget and may delete it while the dialog still holds the callback. The
  // QPointer then reads as null and the call does nothing.
  auto* widget = new BlockPreviewWidget(doc, std::move(source), parent);
  QPointer<BlockPreviewWidget> guarded(widget);
  *changed = [guarded] {
    if (guarded) guarded->update();
  };
  return widget;
}

QWidget* MakePlacePreview(const ui::ControlDecl& control, ui::DialogModel& model,
                          QWidget* parent) {
  auto* dialog = dynamic_cast<CBlockPlaceDlg*>(&model);
  // The cast yields nullptr for a model of another class, which is tested before the dialog is
  // used.
  if (control.id != CBlockPlaceDlg::kPreview || dialog == nullptr) return nullptr;
  return RepaintedPreview(dialog->doc, [dialog] { return dialog->preview(); },
                          &dialog->on_preview_changed, parent);
}

QWidget* MakeLoadPreview(const ui::ControlDecl& control, ui::DialogModel& model,
                         QWidget* parent) {
  auto* dialog = dynamic_cast<CBlockLoadDlg*>(&model);
  if (control.id != CBlockLoadDlg::kPreview || dialog == nullptr) return nullptr;
  // No change callback is set here, unlike in the placement dialog; the preview picks up a new
  // state when it is next painted.
  return new BlockPreviewWidget(dialog->doc, [dialog] { return dialog->preview(); }, parent);
}

// The block list: a list with extended selection whose selected rows and
// focus row go to the dialog, and the preview of the current block.
QWidget* MakeListWidgets(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<CBlockListDlg*>(&model);
  if (dialog == nullptr) return nullptr;
  if (control.id == CBlockListDlg::kPreview) {
    return RepaintedPreview(dialog->doc, [dialog] { return dialog->preview(); },
                            &dialog->on_preview_changed, parent);
  }
  if (control.id != CBlockListDlg::kList) return nullptr;
  auto* list = new QListWidget(parent);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Both directions below share this guard: user selections go to UserSelectRows, and the dialog's
  // own changes come back through on_rows_changed.
  QPointer<QListWidget> guarded(list);
  // Queued, so that the rows arrive after the dialog kit's single choice.
  QObject::connect(
      list, &QListWidget::itemSelectionChanged, list,
      [dialog, guarded] {
        if (!guarded) return;
        std::vector<int> rows;
        for (QListWidgetItem* item : guarded->selectedItems()) rows.push_back(guarded->row(item));
        dialog->UserSelectRows(std::move(rows), guarded->currentRow());
      },
      Qt::QueuedConnection);
  dialog->on_rows_changed = [dialog, guarded] {
    if (!guarded) return;
    // Without the blocker, clearing and selecting rows here would emit itemSelectionChanged and
    // send the dialog's own change back to it as a user selection.
    const QSignalBlocker quiet(guarded.data());
    guarded->clearSelection();
    for (int row : dialog->selected_rows())
      if (QListWidgetItem* item = guarded->item(row)) item->setSelected(true);
    const int focus = dialog->focus_row();
    // NoUpdate moves the focus row and leaves the selection just set alone; a plain setCurrentRow
    // would select by the list's mode. A focus outside the list is ignored.
    if (focus >= 0 && focus < guarded->count())
      guarded->setCurrentRow(focus, QItemSelectionModel::NoUpdate);
  };
  return list;
}

// The two previews of the block import.
QWidget* MakeImportPreview(const ui::ControlDecl& control, ui::DialogModel& model,
                           QWidget* parent) {
  auto* dialog = dynamic_cast<CBlockImportDlg*>(&model);
  if (dialog == nullptr) return nullptr;
  const bool source = control.id == CBlockImportDlg::kSourcePreview;
  if (!source && control.id != CBlockImportDlg::kTargetPreview) return nullptr;
  auto* widget = new BlockPreviewWidget(
      dialog->doc,
      [dialog, source] { return source ? dialog->source_preview() : dialog->target_preview(); },
      parent);
  QPointer<BlockPreviewWidget> guarded(widget);
  // Both previews hang on the one callback, so each wraps what was there before. If the source
  // preview is made first, a change updates it through `before` and then the target; plain
  // assignment would leave the first one stale.
  std::function<void()> before = dialog->on_preview_changed;
  dialog->on_preview_changed = [guarded, before] {
    if (before) before();
    if (guarded) guarded->update();
  };
  return widget;
}

// The symbol dialog's preview over its frame, following the file named.
QWidget* MakeSymbolPreview(const ui::ControlDecl& control, ui::DialogModel& model,
                           QWidget* parent) {
  auto* dialog = dynamic_cast<CSymInsertDlg*>(&model);
  if (dialog == nullptr || control.id != CSymInsertDlg::kPreviewFrame) return nullptr;
  auto* widget = new view::FilePreviewWidget(parent);
  // Set once by hand, since the callback below reports later changes only.
  widget->SetPath(dialog->preview_path());
  QPointer<view::FilePreviewWidget> guarded(widget);
  dialog->on_preview_changed = [guarded](const std::filesystem::path& path) {
    if (guarded) guarded->SetPath(path);
  };
  return widget;
}

// The folder browser and the file dialog of the symbol dialog.
class QtSymbolChoosers : public SymbolChoosers {
 public:
  bool ChooseFolder(const std::string& title, const std::string& start,
                    std::string* chosen) override {
    const QString folder = QFileDialog::getExistingDirectory(
        nullptr, QString::fromStdString(title), QString::fromStdString(start));
    // Qt answers a cancelled dialog with an empty string; `chosen` then keeps what it held.
    if (folder.isEmpty()) return false;
    *chosen = folder.toStdString();
    return true;
  }
  bool ChooseFile(const std::string& title, const std::string& filter, const std::string& folder,
                  const std::string& name, std::string* chosen) override {
    // With no folder the name stands alone, as a leading "/" would point at the root. Folder
    // "/sym" and name "a.dxf" start at "/sym/a.dxf".
    const QString start = folder.empty() ? QString::fromStdString(name)
                                         : QString::fromStdString(folder) + "/" +
                                               QString::fromStdString(name);
    const QString file = QFileDialog::getOpenFileName(nullptr, QString::fromStdString(title),
                                                      start, ui::QtFilter(filter));
    if (file.isEmpty()) return false;
    *chosen = file.toStdString();
    return true;
  }
};

// Qt's file dialog answering in the form the block-file loading reads: the
// folder, then each name, each ended by a zero byte, and an empty name.
bool ChooseFiles(const fileio::BlockOpenRequest& request, std::string* names, bool*) {
  const QStringList filters = ui::QtNameFilters(request.filter, true);
  QFileDialog dialog(nullptr, QString(), QString(), filters.join(QStringLiteral(";;")));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The request counts filters from 1 and the list from 0; an index out of range leaves the
  // dialog's default filter.
  if (request.filter_index >= 1 && request.filter_index <= filters.size())
    dialog.selectNameFilter(filters[request.filter_index - 1]);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QStringList files = dialog.selectedFiles();
  names->clear();
  const auto add = [names](const QString& part) {
    *names += part.toStdString();
    names->push_back('\0');
  };
  // A single file goes out as its full path with no folder entry: "/d/a.mpz", then the empty name.
  // Two files go out as "/d", "a.mpz", "b.mpz" and the empty name, so a reader tells the forms
  // apart by what follows the first string.
  if (files.size() == 1) {
    add(files.front());
  } else {
    // The first file's folder stands for all of them, as one file dialog picks its files from one
    // folder.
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
  // Later calls return at once, so the factories and services are set up a single time.
  installed = true;
  ui::DialogWidget::SetPictureFactory(CBlockPlaceDlg::kTemplateId, MakePlacePreview);
  ui::DialogWidget::SetPictureFactory(CBlockLoadDlg::kTemplateId, MakeLoadPreview);
  ui::DialogWidget::SetPictureFactory(CBlockListDlg::kTemplateId, MakeListWidgets);
  ui::DialogWidget::SetPictureFactory(CBlockImportDlg::kTemplateId, MakeImportPreview);
  ui::DialogWidget::SetPictureFactory(CSymInsertDlg::kTemplateId, MakeSymbolPreview);
  // Static because SetSymbolChoosers stores the bare pointer, which must stay valid after this
  // function returns.
  static QtSymbolChoosers symbol_choosers;
  SetSymbolChoosers(&symbol_choosers);
  static AppBlockFileServices services;
  // Both functions are filled in before the services are installed, so no caller can find them
  // without their file dialogs.
  services.choose_files = ChooseFiles;
  services.choose_save_name = ChooseSaveName;
  fileio::InstallBlockFileServices(&services);
}

}  // namespace commands::layer
