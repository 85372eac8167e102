/*
 * Carries text properties between primitive records and the page's data block, and resizes a text
 * when its string changes length. A text is a run of records: the fields sit in the leading ones
 * and the string fills 48 bytes of each record from the fourth on. LoadTextFields merges the
 * selected texts into one block, and StoreTextFields writes the changed fields back within the
 * existing run. The string goes separately through RewriteTextRecords, which may move the whole
 * array, so record pointers and the indices of later records must be fetched again after it.
 */
#include "commands/edit/property/text_records.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "commands/edit/property/record_fields.h"
#include "platform/cp932.h"
#include "text/text_string.h"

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
  // The run must end within the used records, because everything behind it is moved as one block
  // starting at head + old_count.
  if (old_count < 4 || old_count > used - head) return TextRewrite::kDamaged;
  // A run of 5 records has 2 string records and so holds at most 96 bytes; a larger stored count
  // means the head does not fit its run.
  if (Get(&old_head, tf::nmoji) > (old_count - tf::kFirstStringRecord) * tf::kBytesPerRecord)
    return TextRewrite::kDamaged;
  if (cp932.size() > geometry::kMaxTextLength) return TextRewrite::kDamaged;
  // Read now, because old_head refers into the array and must not be used once the array has been
  // resized or its records moved.
  const bool live = geometry::IsLive(old_head);

  // 47 bytes need 4 records and 48 need 5, so a string that fills its records exactly gets one
  // more, with no string bytes in it.
  const int new_count = geometry::TextRecordCount(cp932.size());
  const int delta = new_count - old_count;
  if (delta != 0) {
    // The end marker at `used` moves too, so it needs one record more.
    if (delta > 0 && static_cast<long long>(used) + delta + 1 > doc->capacity()) {
      // Grows by half, or by delta + 5000 if that is more: a capacity of 10,000 with delta 20
      // becomes 15,020. The sum is made in long long so that it can be checked against INT_MAX
      // before narrowing.
      const long long capacity = doc->capacity();
      const long long grown = capacity + std::max(capacity / 2, static_cast<long long>(delta) + 5000);
      if (grown > INT_MAX || !doc->ResizePrimitiveArray(static_cast<int>(grown)))
        return TextRewrite::kNoMemory;
    }
    // The tail moves before any string byte is written, since a longer string would otherwise
    // overwrite the next primitive. The counts follow only once the move has succeeded.
    if (!doc->MoveRecords(head + old_count, used, head + new_count)) return TextRewrite::kNoMemory;
    doc->set_used_count(used + delta);
    if (live) doc->set_live_count(doc->live_count() + delta);
  }

  // Fetched afresh, as growing may have put the array elsewhere.
  PrimitiveRecord* text = doc->records() + head;
  std::uint8_t carried[4];
  std::memcpy(carried, text[tf::kFirstStringRecord].bytes + 2, sizeof carried);
  // Continuation records are rebuilt even when the count is unchanged; after growth these slots
  // still hold what the moved records left behind.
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

std::string_view CutFaceName(std::string_view face) {
  face = face.substr(0, face.find('\0'));
  face = platform::TruncateCp932(face, TextPageData::kFaceNameBytes - 1);
  std::size_t whole = 0;
  // Steps by whole characters. For "A" followed by a lone lead byte, whole goes 0, 1, 3 and passes
  // the size of 2, which shows that the last byte is half a character.
  while (whole < face.size())
    whole += platform::IsCp932LeadByte(static_cast<unsigned char>(face[whole])) ? 2 : 1;
  if (whole > face.size()) face.remove_suffix(1);
  return face;
}

// Call it with first set for one text before any other, as later texts are compared with what that
// call stored. The states of face and string are only ever turned to mixed here, so the caller
// sets their starting value.
void LoadTextFields(const PrimitiveRecord* head, int count, bool first, TextPageData* block,
                    std::string* string) {
  using T = TextPageData;
  TextPageData& b = *block;
  Take(first, Get(head, tf::x), &b.x, &b.state[T::kX]);
  Take(first, Get(head, tf::y), &b.y, &b.state[T::kY]);
  Take(first, static_cast<std::int32_t>(OriginIndexOfCode(Get(head, tf::genten))), &b.origin,
       &b.state[T::kOrigin]);
  Take(first, Get(head, tf::takasa), &b.height, &b.state[T::kHeight]);
  Take(first, Get(head, tf::haba), &b.width, &b.state[T::kWidth]);
  Take(first, Get(head, tf::kankaku), &b.spacing, &b.state[T::kSpacing]);
  Take(first, Get(head, tf::pitch), &b.line_pitch, &b.state[T::kLinePitch]);
  Take(first, Get(head, tf::kaiten), &b.rotation, &b.state[T::kRotation]);
  Take(first, Get(head, tf::katamuki), &b.slant, &b.state[T::kSlant]);
  // The face name as the record holds it (cut so it fits its field), the
  // built-in font's name for the vector font.
  const std::string stored =
      Get(head, tf::fonttype) != 0 ? geometry::GetText(head, tf::facename) : kBuiltInFontName;
  const std::string_view face = CutFaceName(stored);
  if (first) {
    // Clearing the whole field leaves a zero after the name, which the comparison for later texts
    // relies on to find its end.
    std::memset(b.face_name, 0, sizeof b.face_name);
    std::memcpy(b.face_name, face.data(), face.size());
  } else if (face != std::string_view(b.face_name)) {
    b.state[T::kFaceName] = kFieldMixed;
  }
  std::string read;
  // An unreadable string counts as mixed even for the first text, and *string is then left
  // untouched.
  if (text::GetTextStringRaw(head, count, &read) < 0) {
    b.state[T::kText] = kFieldMixed;
  } else if (first) {
    *string = read;
  } else if (!platform::EqualsCp932NoCase(read, *string)) {
    b.state[T::kText] = kFieldMixed;
  }
}

void StoreTextFields(PrimitiveRecord* head, int count, const TextPageData& b) {
  using T = TextPageData;
  // Rotation alone takes the angle rule, which brings a result such as 300 + 90 = 390 back to 30.
  WriteNumbers(head, count, b.state, b.op,
               {{T::kX, b.x, tf::x},
                {T::kY, b.y, tf::y},
                {T::kHeight, b.height, tf::takasa},
                {T::kWidth, b.width, tf::haba},
                {T::kSpacing, b.spacing, tf::kankaku},
                {T::kLinePitch, b.line_pitch, tf::pitch},
                {T::kRotation, b.rotation, tf::kaiten, Rule::kAngle},
                {T::kSlant, b.slant, tf::katamuki}});
  if (Changed(b.state, T::kOrigin) && b.origin >= 0 && b.origin <= 8)
    Set(head, tf::genten, OriginCodeOfIndex(b.origin));
  if (Changed(b.state, T::kFaceName)) {
    // Never longer than the field, so the name cannot run into the next
    // record's head.
    const std::string_view face =
        CutFaceName(std::string_view(b.face_name, sizeof b.face_name));
    std::uint8_t* target = head[tf::facename.record].bytes + tf::facename.offset;
    // Clears the full 32 bytes, so a shorter name leaves no tail of the old one.
    std::memset(target, 0, T::kFaceNameBytes);
    std::memcpy(target, face.data(), face.size());
    if (platform::EqualsCp932NoCase(face, kBuiltInFontName)) {
      // The vector font needs no character set or family; the record keeps the values it had.
      Set(head, tf::fonttype, 0);
    } else {
      Set(head, tf::fonttype, 1);
      Set(head, tf::charset, b.charset);
      Set(head, tf::family, b.pitch_family);
    }
  }
}

// Code 9 is column 1 of row 2, index 1 + 2 * 3 = 7, and index 7 gives 1 + 2 * 4 = 9 again. The two
// functions undo each other for codes whose remainder by 4 is 0 to 2.
int OriginIndexOfCode(int code) { return code % 4 + (code / 4) * 3; }
int OriginCodeOfIndex(int index) { return index % 3 + (index / 3) * 4; }

}  // namespace commands::edit::property
