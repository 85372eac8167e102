/*
 * Collects a drawing's property records: the path version parses the file into scratch content and
 * hands it to the in-memory version. Both empty the list first, so a failed read leaves it empty.
 */
#include "fileio/drawing_file_properties.h"

#include <cstring>
#include <vector>

#include "fileio/native_files.h"
#include "geometry/record_walk.h"

namespace document {

bool ReadDrawingFileProperties(const std::string& path, PropertySetItemArray* items) {
  items->clear();
  fileio::NativeFileContent content;
  if (!fileio::ReadNativeFileQuietly(path, &content)) return false;
  ReadNativeDrawingProperties(content.drawing, items);
  return true;
}

void ReadNativeDrawingProperties(const fileio::NativeDrawing& drawing, PropertySetItemArray* items) {
  items->clear();
  const std::size_t available = drawing.RecordBytesSize() / geometry::kRecordSize;
  // Caps the stated count at the whole records present: 10 stated over bytes for 7 gives 7,
  // keeping the copy within the bytes.
  const int count = static_cast<int>(std::min<std::size_t>(drawing.record_count, available));
  if (count <= 0) return;
  std::vector<PrimitiveRecord> records(count);
  std::memcpy(records.data(), drawing.RecordBytes(), count * geometry::kRecordSize);
  for (const geometry::PrimitiveSpan p : geometry::WalkPrimitives(records.data(), count, 0)) {
    if (records[p.index].type() != geometry::OBJ_PROPERTY) continue;
    PropertySetItem item;
    // Passes the number of records left from here; one that cannot be read is skipped.
    if (ReadPropertyRecord(&records[p.index], count - p.index, &item)) items->push_back(std::move(item));
  }
}

}  // namespace document
