// The record text in drag data and on the clipboard. A drag out of a
// library carries the text, the library file and a marker of the program's
// own that says the data comes from a library: a target that finds the
// marker copies, never moves, so the library file stays where it is.
#pragma once

#include <QtCore/Qt>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class QMimeData;

namespace render::library {

// The program's own MIME type of the library marker.
inline constexpr char kLibraryMarkerMime[] = "application/x-orvane-library-format";

// Drag data of a library entry: the record text (CP932 in, text/plain out),
// the file as text/uri-list and the marker.
QMimeData* MakeLibraryDragData(std::string_view cp932_text, const std::filesystem::path& file);
// Drag data of a property list's entry: the record text alone.
QMimeData* MakeRecordTextData(std::string_view cp932_text);

// The record text of dropped or pasted data in CP932; nothing without text.
std::optional<std::string> RecordTextOf(const QMimeData* data);
bool HasLibraryMarker(const QMimeData* data);
// What a drop does: copy for library data or with Ctrl held, else move.
Qt::DropAction LibraryDropAction(const QMimeData* data, bool ctrl_held);

}  // namespace render::library
