/*
 * Adds a panel to Qt's open dialog, with a tick box and a preview widget working on one
 * ImagePreview that panel_ fills. A move through the list raises currentChanged, ShowCurrent keeps
 * the path, and panel_ decides whether the picture needs painting again. The kept path also serves
 * the tick box, which shows the file selected at that moment. panel_ is opened in the constructor
 * and closed in the destructor, so both run once per dialog.
 */
#include "render/preview/qt/picture_file_dialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/messages.h"
#include "render/preview/qt/image_preview_widget.h"
#include "ui/qt/file_filters.h"

namespace render::preview {

PictureFileDialog::PictureFileDialog(const QString& folder, const std::string& filter, QWidget* parent)
    : QFileDialog(parent, QString(), folder) {
  // The panel needs the dialog's own widgets: never the desktop's dialog.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  setDefaultSuffix(QStringLiteral("bmp"));
  setNameFilters(ui::QtNameFilters(filter, true));

  auto* panel = new QWidget(this);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(4, 0, 0, 0);
  preview_widget_ = new ImagePreviewWidget(preview_, panel);
  preview_widget_->setMinimumSize(106, 164);
  preview_widget_->setObjectName(QStringLiteral("preview%1").arg(kPictureFilePreviewFrame));
  check_ = new QCheckBox(QStringLiteral("プレビュー(&V)"), panel);
  check_->setObjectName(QStringLiteral("check%1").arg(kPictureFilePreviewCheck));
  column->addWidget(preview_widget_, 1);
  column->addWidget(check_);
  // The panel gets a new column after the last one and spans the existing rows, so the dialog's
  // own widgets keep their cells.
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);

  panel_.Open();
  // Needs panel_.Open() before it. The connection below uses clicked, which setChecked does not
  // emit, so only the user's ticking reaches SetPreviewOn.
  check_->setChecked(panel_.preview_on());
  connect(check_, &QCheckBox::clicked, this, [this](bool on) {
    panel_.SetPreviewOn(on, current_.toStdString());
    preview_widget_->update();
  });
  connect(this, &QFileDialog::currentChanged, this, &PictureFileDialog::ShowCurrent);
}

PictureFileDialog::~PictureFileDialog() { panel_.Close(); }

void PictureFileDialog::ShowCurrent(const QString& path) {
  current_ = path;
  if (panel_.SelectionChanged(path.toStdString())) preview_widget_->update();
}

std::optional<std::filesystem::path> OpenPictureFile(const std::filesystem::path& folder,
                                                     QWidget* parent) {
  PictureFileDialog dialog(QString::fromStdString(folder.string()), std::string(platform::MessageText(48450)),
                           parent);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().first().toStdString());
}

BoldLabel::BoldLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
}

}  // namespace render::preview
