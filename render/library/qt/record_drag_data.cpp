/*
 * Turns record text from CP932 into the Unicode text Qt carries and back again, so callers on
 * either side of a drag or the clipboard hold CP932 bytes.
 */
#include "render/library/qt/record_drag_data.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>

#include "platform/cp932.h"

namespace render::library {

QMimeData* MakeRecordTextData(std::string_view cp932_text) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(platform::Cp932ToUtf8(cp932_text)));
  return data;
}

QMimeData* MakeLibraryDragData(std::string_view cp932_text, const std::filesystem::path& file) {
  QMimeData* data = MakeRecordTextData(cp932_text);
  data->setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  // HasLibraryMarker looks for the format name alone, so the one zero byte is there just to give
  // the entry some data.
  data->setData(kLibraryMarkerMime, QByteArray(1, '\0'));
  return data;
}

std::optional<std::string> RecordTextOf(const QMimeData* data) {
  if (!data || !data->hasText()) return std::nullopt;
  return platform::Utf8ToCp932(data->text().toStdString());
}

bool HasLibraryMarker(const QMimeData* data) { return data && data->hasFormat(kLibraryMarkerMime); }

Qt::DropAction LibraryDropAction(const QMimeData* data, bool ctrl_held) {
  return ctrl_held || HasLibraryMarker(data) ? Qt::CopyAction : Qt::MoveAction;
}

}  // namespace render::library
