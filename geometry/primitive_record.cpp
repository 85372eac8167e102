/*
 * Moves strings between memory and the raw bytes of records, in two layouts: a fixed field inside
 * one record, and a text spread over 48-byte pieces of consecutive records. Writers rely on the
 * caller for room, while readers stop at a zero byte or at the field's or primitive's end.
 */
#include "geometry/primitive_record.h"

#include <algorithm>

#include "platform/cp932.h"

namespace geometry {

std::string GetText(const PrimitiveRecord* head, RecordText field) {
  const char* begin = reinterpret_cast<const char*>(head[field.record].bytes + field.offset);
  const char* end = static_cast<const char*>(std::memchr(begin, 0, field.size));
  // A field filled to its last byte has no terminator and is returned whole.
  return std::string(begin, end ? end : begin + field.size);
}

void SetText(PrimitiveRecord* head, RecordText field, std::string_view cp932) {
  std::uint8_t* dest = head[field.record].bytes + field.offset;
  const std::string_view kept = platform::TruncateCp932(cp932, field.size - 1);
  // Clearing first removes the rest of a longer old string and supplies the terminator.
  std::memset(dest, 0, field.size);
  std::memcpy(dest, kept.data(), kept.size());
}

int StoreTextString(PrimitiveRecord* head, std::string_view text) {
  using namespace fields::text;
  if (head == nullptr || text.size() > kMaxTextLength) return -1;
  // A 48-byte string takes 48 / 48 + 4 = 5 records: record 3 is filled and record 4 holds just the
  // terminator.
  const int records = TextRecordCount(text.size());
  for (int i = 1; i < records; ++i) head[i].set_type(CMARK);
  std::size_t pos = 0;
  for (int i = kFirstStringRecord; i < records; ++i) {
    const std::size_t n = std::min<std::size_t>(kBytesPerRecord, text.size() - pos);
    std::memcpy(head[i].bytes + kStringOffset, text.data() + pos, n);
    pos += n;
    // The terminator follows the last byte, in the next record when full.
    if (n < static_cast<std::size_t>(kBytesPerRecord)) {
      head[i].bytes[kStringOffset + n] = 0;
      break;
    }
  }
  Set(head, nmoji, text.size());
  head->set_nrec(static_cast<std::uint16_t>(records));
  return 0;
}

std::string ReadTextString(const PrimitiveRecord* head, int available_records) {
  using namespace fields::text;
  std::string text;
  if (head == nullptr) return text;
  // The stored count may exceed what the caller can read, so the smaller one rules.
  const int records = std::min<int>(head->nrec(), available_records);
  if (records <= kFirstStringRecord) return text;
  std::size_t remaining = Get(head, nmoji);
  for (int i = kFirstStringRecord; i < records && remaining > 0; ++i) {
    const char* chunk = reinterpret_cast<const char*>(head[i].bytes + kStringOffset);
    const std::size_t n = std::min<std::size_t>(kBytesPerRecord, remaining);
    // The search covers only this piece; a zero found before nmoji bytes ends the text early.
    const char* zero = static_cast<const char*>(std::memchr(chunk, 0, n));
    if (zero != nullptr) {
      text.append(chunk, zero);
      break;
    }
    text.append(chunk, n);
    remaining -= n;
  }
  return text;
}

}  // namespace geometry
