/*
 * Moves one file to the desktop's trash through Qt, folding each failure into kCannotDelete.
 */
#include "imageeditor/qt/trash.h"

#include <QtCore/QFile>
#include <QtCore/QString>

namespace imageeditor {

Status MoveFileToTrash(const std::string& path) {
  if (path.empty()) return kCannotDelete;
  return QFile::moveToTrash(QString::fromStdString(path)) ? kOk : kCannotDelete;
}

}  // namespace imageeditor
