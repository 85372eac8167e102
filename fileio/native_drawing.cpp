/*
 * Keeps a drawing's primitive records as one run of 64-byte records closed by an end marker, in
 * bytes the drawing either owns or borrows. Appending first turns borrowed bytes into owned ones,
 * while a full replacement simply drops the borrow. The record count leaves the marker out, so the
 * run is one record longer than the count says.
 */
#include "fileio/native_drawing.h"

#include <algorithm>
#include <cstring>

#include "fileio/byte_order.h"

namespace fileio {

std::int32_t BlockDefinitionData::RecordCount() const { return LoadI32(definition.data() + 36); }
void BlockDefinitionData::SetRecordCount(std::int32_t count) {
  StoreI32(definition.data() + 36, count);
}

NativeDrawing::NativeDrawing()
    : records(kRecordSize, 0),
      layers(256 * kTableEntrySize, 0),
      colors(256 * kTableEntrySize, 0),
      line_types(256 * kTableEntrySize, 0),
      widths(256 * kTableEntrySize, 0),
      view_states(kViewStates * kViewStateSize, 0),
      text_styles(kTextStyleSlots * kTextStyleSize, 0) {
  records[0] = kEndMarkType;
}

void NativeDrawing::OwnRecords() {
  if (!borrowed_records) return;
  const unsigned char* source = borrowed_records;
  borrowed_records = nullptr;
  records.assign(source, source + (static_cast<std::size_t>(record_count) + 1) * kRecordSize);
}

void NativeDrawing::SetRecords(const unsigned char* bytes, std::size_t count) {
  borrowed_records = nullptr;
  const std::size_t size = count * kRecordSize;
  // Emptying the vector first keeps reserve from copying old records that are about to be
  // replaced.
  records.resize(0);
  records.reserve(size + kRecordSize);
  if (count) records.assign(bytes, bytes + size);
  records.resize(size + kRecordSize, 0);
  records[size] = kEndMarkType;
  record_count = static_cast<std::int32_t>(count);
}

// The new records overwrite the old marker: with 3 records and 2 more, they go to byte 192 and a
// fresh marker to byte 320.
void NativeDrawing::AppendPrimitive(const unsigned char* bytes, std::size_t count) {
  OwnRecords();
  const std::size_t used = static_cast<std::size_t>(record_count);
  records.resize((used + count + 1) * kRecordSize);
  std::memcpy(records.data() + used * kRecordSize, bytes, count * kRecordSize);
  std::memset(records.data() + (used + count) * kRecordSize, 0, kRecordSize);
  records[(used + count) * kRecordSize] = kEndMarkType;
  record_count = static_cast<std::int32_t>(used + count);
}

// The size must be at least 1, as size - 1 would wrap at 0.
void SetFixedText(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

std::string FixedText(const char* field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

}  // namespace fileio
