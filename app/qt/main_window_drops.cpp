// Files dropped on the main window: the empty client area, the bars, and a
// drawing view (which refuses drawing files so that they come here) all
// hand them to the window, which opens each as File > Open would.
#include <filesystem>
#include <string>
#include <vector>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>

#include "app/qt/main_window.h"
#include "fileio/file_formats.h"

namespace {

// The dropped files when every one of them is a local file that opening
// by name takes (a drawing or an archive of drawings); none otherwise, so
// that the drag shows at once that the drop would be refused.
std::vector<std::filesystem::path> DroppedDrawingFiles(const QMimeData* data) {
  std::vector<std::filesystem::path> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    std::filesystem::path path(url.toLocalFile().toStdString());
    if (!fileio::OpensByName(path)) return {};
    files.push_back(std::move(path));
  }
  return files;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedDrawingFiles(event->mimeData()).empty()) event->ignore();
  else event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedDrawingFiles(event->mimeData()).empty()) event->ignore();
  else event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  std::vector<std::filesystem::path> files = DroppedDrawingFiles(event->mimeData());
  if (files.empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The drop ends first: a reader's dialog or message must not hold the
  // program that dragged the files until it is answered.
  QTimer::singleShot(0, this, [this, files = std::move(files)] {
    for (const std::filesystem::path& file : files) OpenDocumentFile(file);
  });
}
