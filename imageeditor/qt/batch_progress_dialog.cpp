/*
 * Shows the log of a running batch and passes the user's clicks back to it. The conversion adds
 * lines and asks AbortRequested between steps, which is also where waiting events get handled.
 * Finish switches the buttons from aborting to confirming and saving. The buttons only set flags
 * or save the log; the window's owner polls done_pressed to learn when to let it go.
 */
#include "imageeditor/qt/batch_progress_dialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/paths.h"

namespace imageeditor {

CBatchProgressDlg::CBatchProgressDlg(platform::Profile& settings, QWidget* owner)
    : QDialog(owner), settings_(settings) {
  setModal(false);
  setWindowTitle(QStringLiteral("一括変換を実行しています"));
  auto* group = new QGroupBox(QStringLiteral("一括変換の進行状況"), this);
  log_ = new QListWidget(group);
  // Every line is one line of text: the list lays out a new line without
  // measuring all the lines before it again, so that a long batch does not
  // slow down as its log grows.
  log_->setUniformItemSizes(true);
  auto* group_layout = new QVBoxLayout(group);
  group_layout->addWidget(log_);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  abort_ = new QPushButton(QStringLiteral("中止(&A)"), this);
  save_ = new QPushButton(QStringLiteral("ﾛｸﾞの保存(&S)..."), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(abort_);
  buttons->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  // OK and save stay disabled until Finish, so neither can be used on a half-written log.
  ok_->setEnabled(false);
  save_->setEnabled(false);
  // OK does not close the window by itself; RunBatchConversionCommand watches the flag.
  connect(ok_, &QPushButton::clicked, this, [this] { done_ = true; });
  connect(abort_, &QPushButton::clicked, this, [this] { abort_requested_ = true; });
  connect(save_, &QPushButton::clicked, this, &CBatchProgressDlg::OnWriteLog);
  resize(560, 320);
}

void CBatchProgressDlg::AddLogLine(const std::string& text) {
  log_->addItem(QString::fromStdString(text));
  // Making the new line current scrolls the list down to it.
  log_->setCurrentRow(log_->count() - 1);
}

void CBatchProgressDlg::SetTitle(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

bool CBatchProgressDlg::AbortRequested() {
  // Without this a click on the abort button would stay queued while the conversion keeps the
  // thread busy. The flag is not reset, so a dialog serves one run.
  QCoreApplication::processEvents();
  return abort_requested_;
}

void CBatchProgressDlg::Finish() {
  ok_->setEnabled(true);
  save_->setEnabled(true);
  abort_->setEnabled(false);
}

// The list widget is the only place where the log is kept.
std::vector<std::string> CBatchProgressDlg::LogLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < log_->count(); ++i) lines.push_back(log_->item(i)->text().toStdString());
  return lines;
}

Status CBatchProgressDlg::WriteLog(const std::string& path) {
  const std::size_t separator = path.find_last_of('/');
  // The folder is remembered before the save is tried, so it is kept even if writing fails.
  // "/home/a/x.log" passes "/home/a/" on; a bare file name stores nothing.
  if (separator != std::string::npos)
    settings_.WriteString("General", "LogDirectory",
                          platform::DefaultPathMapper().ToStored(path.substr(0, separator + 1)));
  const Status status = SaveBatchLog(path, LogLines());
  if (Failed(status)) ReportError(status);
  return status;
}

void CBatchProgressDlg::OnWriteLog() {
  const std::string stored = settings_.GetString("General", "LogDirectory", "C:\\QRX\\");
  const auto folder = platform::DefaultPathMapper().ToLocal(stored);
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("log"));
  dialog.setNameFilters({QStringLiteral("Log - TARQ ﾛｸﾞ ﾌｧｲﾙ (*.log *.LOG)")});
  // A stored folder that has no local counterpart leaves the dialog at its own starting folder.
  if (folder) dialog.setDirectory(QString::fromStdString(folder->string()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The status can be dropped here because WriteLog has already reported a failure.
  WriteLog(dialog.selectedFiles().front().toStdString());
}

}  // namespace imageeditor
