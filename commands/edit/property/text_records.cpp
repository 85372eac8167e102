#include "commands/edit/property/text_records.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace commands::edit::property {

using geometry::PrimitiveRecord;
namespace tf = geometry::fields::text;

TextRewrite RewriteTextRecords(document::COrvaneDoc* doc, int head, std::string_view cp932) {
  const int used = doc->used_count();
  if (doc->records() == nullptr || head < 0 || head >= used) return TextRewrite::kDamaged;
  const PrimitiveRecord& old_head = doc->records()[head];
  if (old_head.type() != geometry::OBJ_TEXT && old_head.type() != geometry::OBJ_NUMTEXT)
    return TextRewrite::kDamaged;
  const int old_count = old_head.nrec();
  if (old_count < 4 || old_count > used - head) return TextRewrite::kDamaged;
  if (Get(&old_head, tf::nmoji) > (old_count - tf::kFirstStringRecord) * tf::kBytesPerRecord)
    return TextRewrite::kDamaged;
  if (cp932.size() > geometry::kMaxTextLength) return TextRewrite::kDamaged;
  const bool live = geometry::IsLive(old_head);

  const int new_count = geometry::TextRecordCount(cp932.size());
  const int delta = new_count - old_count;
  if (delta != 0) {
    // The end marker at `used` moves too, so it needs one record more.
    if (delta > 0 && static_cast<long long>(used) + delta + 1 > doc->capacity()) {
      const long long capacity = doc->capacity();
      const long long grown = capacity + std::max(capacity / 2, static_cast<long long>(delta) + 5000);
      if (grown > INT_MAX || !doc->ResizePrimitiveArray(static_cast<int>(grown)))
        return TextRewrite::kNoMemory;
    }
    if (!doc->MoveRecords(head + old_count, used, head + new_count)) return TextRewrite::kNoMemory;
    doc->set_used_count(used + delta);
    if (live) doc->set_live_count(doc->live_count() + delta);
  }

  PrimitiveRecord* text = doc->records() + head;
  std::uint8_t carried[4];
  std::memcpy(carried, text[tf::kFirstStringRecord].bytes + 2, sizeof carried);
  for (int i = tf::kFirstStringRecord + 1; i < new_count; ++i) {
    std::memset(text[i].bytes, 0, sizeof text[i].bytes);
    text[i].set_type(geometry::CMARK);
    std::memcpy(text[i].bytes + 2, carried, sizeof carried);
  }
  // The string's bytes of the fourth record are cleared too, so the rest of
  // the last record's 48 bytes is zero whatever the old string was.
  std::memset(text[tf::kFirstStringRecord].bytes + tf::kStringOffset, 0, tf::kBytesPerRecord);
  geometry::StoreTextString(text, cp932);
  doc->NoteRecordsChanged();
  return TextRewrite::kDone;
}

int OriginIndexOfCode(int code) { return code % 4 + (code / 4) * 3; }
int OriginCodeOfIndex(int index) { return index % 3 + (index / 3) * 4; }

}  // namespace commands::edit::property
