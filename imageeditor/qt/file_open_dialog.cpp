/*
 * Extends Qt's own file dialog with a panel that describes the highlighted file. The constructor
 * takes its filters from the registry and restores the remembered filter and folder. Each change
 * of the highlighted file then runs through GetImageFileInfo and OpenPreview to the two labels and
 * the detail button. Browsing also ends the dialog as accepted, so browse_ tells it apart and
 * TakeResult stores nothing for it. The registry and the profile are held by pointer and must
 * outlive the dialog.
 */
#include "imageeditor/qt/file_open_dialog.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <QtCore/QFileInfo>

#include <algorithm>

#include "imageeditor/file_info_dialog.h"
#include "imageeditor/file_prompt_rules.h"
#include "platform/user_services.h"

using namespace imageeditor;

CFileOpenDlg::CFileOpenDlg(const FormatRegistry& registry, platform::Profile& profile,
                           QWidget* parent)
    : QFileDialog(parent),
      registry_(&registry),
      profile_(&profile),
      size_(new QLabel),
      colours_(new QLabel),
      detail_(new QPushButton(QStringLiteral("詳細(&D)..."))) {
  // A native dialog has no widget layout, and the panel added further down needs one.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setWindowTitle(QStringLiteral("開く"));
  for (const auto& [description, pattern] : registry.FilterList()) {
    QString patterns = QString::fromStdString(pattern);
    // Qt wants spaces between the patterns in a filter: "*.aaa;*.bbb" becomes "(*.aaa *.bbb)".
    patterns.replace(';', ' ');
    filters_ << QString::fromStdString(description) + " (" + patterns + ")";
  }
  setNameFilters(filters_);
  const OpenPromptMemory memory = ReadOpenPromptMemory(profile);
  // The stored index counts from 1, so 3 selects filters_[2]; 0 or a number past the list leaves
  // Qt's own preselection.
  if (memory.filter_index >= 1 && memory.filter_index <= filters_.size())
    selectNameFilter(filters_[memory.filter_index - 1]);
  setDirectory(QString::fromStdString(memory.folder));

  auto* group = new QGroupBox(QStringLiteral("画像情報"));
  auto* box = new QVBoxLayout(group);
  box->addWidget(size_);
  box->addWidget(colours_);
  auto* browse = new QPushButton(QStringLiteral("参照(&B)"));
  box->addWidget(detail_);
  box->addWidget(browse);
  connect(detail_, &QPushButton::clicked, this, [this] {
    const QStringList files = selectedFiles();
    const QString path = files.isEmpty() ? QString() : files.first();
    if (path.isEmpty() || QFileInfo(path).isDir()) {
      platform::UserServices().MessageBox("始めにﾌｧｲﾙを反転表示する必要があります。", "",
                                          platform::kMbOk | platform::kMbIconExclamation);
      return;
    }
    const Status status = ShowFileInfoDialog(*registry_, path.toStdString(), std::max(filter_index() - 1, 0));
    if (Failed(status)) ReportError(status);
  });
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(group, 0, grid->columnCount(), grid->rowCount(), 1);
  connect(this, &QFileDialog::currentChanged, this, &CFileOpenDlg::OnFileNameChange);
  // QDialog::accept is called directly because QFileDialog's accept checks the selected name first
  // and may enter a folder or stay open.
  connect(browse, &QPushButton::clicked, this, [this] {
    browse_ = true;
    QDialog::accept();
  });
  OnFileNameChange(QString());
}

int CFileOpenDlg::filter_index() const {
  // A filter that is not in the list gives -1 + 1 = 0, which the callers here raise to entry 0
  // with std::max.
  return static_cast<int>(filters_.indexOf(selectedNameFilter())) + 1;
}

QString CFileOpenDlg::chosen_path() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void CFileOpenDlg::OnFileNameChange(const QString& path) {
  ImageFileInfoRecord record;
  // The empty path is tested first, so the reader is not called when nothing is highlighted.
  const bool described =
      !path.isEmpty() &&
      !Failed(GetImageFileInfo(*registry_, path.toStdString(), &record, std::max(filter_index() - 1, 0)));
  const OpenPreviewTexts texts =
      OpenPreview(described, static_cast<int>(record.width), static_cast<int>(record.height),
                  record.bits_per_plane, record.planes);
  detail_->setEnabled(texts.described);
  size_->setText(QString::fromStdString(texts.size));
  colours_->setText(QString::fromStdString(texts.colours));
}

QString CFileOpenDlg::size_text() const { return size_->text(); }
QString CFileOpenDlg::colour_text() const { return colours_->text(); }

int CFileOpenDlg::TakeResult() {
  if (result() != QDialog::Accepted || browse_) return -1;
  return StoreOpenPromptChoice(*profile_, chosen_path().toStdString(), filter_index());
}
