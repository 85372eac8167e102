/*
 * Runs a folder-only file dialog with an added row that names the current folder, cut to the room
 * it has. ChosenFolder gives both the displayed and the returned path the same form, and
 * ElidedFolder does the cutting.
 */
#include "imageeditor/qt/folder_chooser.h"

#include "ui/qt/file_filters.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace imageeditor {

QString ChosenFolder(const QString& path) {
  // cleanPath also resolves doubled separators and dots: "/a//b/../c/" becomes "/a/c".
  QString folder = QDir::cleanPath(path);
  if (folder.isEmpty()) return QStringLiteral("/");
  while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  return folder;
}

QString ElidedFolder(const QString& folder, int max_characters) {
  if (folder.size() <= max_characters) return folder;
  // The dots count towards the limit: with 10, "/home/user/pics" becomes "/home/u...". Below 6 the
  // three kept characters win, so the result is longer than the limit.
  const int keep = std::max(3, max_characters - 3);
  return folder.left(keep) + QStringLiteral("...");
}

QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) {
  QFileDialog dialog(parent, title);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  ui::KeepAcceptLabel(dialog, QStringLiteral("選択"));
  const QFileInfo info(start);
  dialog.setDirectory(info.isDir() ? start : QDir::homePath());
  // The current folder below the list, shortened to the width it has.
  auto* caption = new QLabel(QStringLiteral("選択したﾌｫﾙﾀﾞ:"), &dialog);
  auto* current = new QLabel(&dialog);
  current->setObjectName(QStringLiteral("currentFolder"));
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(current, row, 1, 1, grid->columnCount() - 1);
  }
  auto show = [current](const QString& folder) {
    const QString text = ChosenFolder(folder);
    const QFontMetrics metrics(current->font());
    // The label may not have its final width before the dialog is laid out, so at least 200 pixels
    // are assumed.
    const int width = std::max(current->width(), 200);
    QString shown = text;
    // A path of 40 characters is asked for with limits 42, 41 and 40 first, which return it whole;
    // the next pass, keep 36 and limit 39, is the first to cut. The loop ends at three characters
    // even if they do not fit.
    int keep = text.size();
    while (metrics.horizontalAdvance(shown) > width && keep > 3) shown = ElidedFolder(text, --keep + 3);
    current->setText(shown);
  };
  QObject::connect(&dialog, &QFileDialog::directoryEntered, current, show);
  // directoryEntered reports later moves only, so the starting folder is shown by hand.
  show(dialog.directory().absolutePath());
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return ChosenFolder(chosen.isEmpty() ? dialog.directory().absolutePath() : chosen.front());
}

}  // namespace imageeditor
