/*
 * Owns the drawing's storage: it sets up and resets the record array and the tables, grows the
 * array and copies records in and out. InitDrawingData has to succeed before primitives can be
 * added, because it allocates the array and puts the end marker at index 0. Additions then pass
 * through MakeRoomToAdd and SetRecords, and the end marker moves behind the new records. Code that
 * may alter or move records also advances the records stamp, by which facts and views kept
 * elsewhere learn that they are out of date. Text styles live in a fixed set of slots where an
 * empty name means a free slot.
 */
#include "document/orvane_doc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/attribute_stacks.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/text_field_codes.h"
#include "geometry/attribute_word.h"
#include "platform/cp932.h"

namespace document {

using geometry::EMARK;
using geometry::kRecordSize;

// The header block comes from calloc, so it must go back through free and not delete.
void COrvaneDoc::FreeDeleter::operator()(void* p) const { std::free(p); }

// The tables are value-initialised, but no record array is allocated yet. MakeDocumentFieldCodes
// receives the document while members declared after `field_codes_`, such as the block table, are
// not yet constructed, so it must not use them during the call.
COrvaneDoc::COrvaneDoc()
    : layers_(new AttributeEntry[kAttributeTableSize]()),
      colors_(new AttributeEntry[kAttributeTableSize]()),
      ltypes_(new AttributeEntry[kAttributeTableSize]()),
      widths_(new AttributeEntry[kAttributeTableSize]()),
      reserved_(new std::uint8_t[kReservedEntries * kReservedEntrySize]()),
      text_styles_(new TextStyle[kTextStyleSlots]()),
      conversion_(new ConversionTables),
      field_codes_(MakeDocumentFieldCodes(*this)) {
  InstallBlockExtentsHook();
  dimension_maker_ = MakeDimensionPackage;
  leader_maker_ = MakeLeaderPackage;
  validation_hooks_.block_record_count = BlockRecordCountOfReference;
}

// Defined here and not in the header, where types held by unique_ptr are only declared: deleting
// them needs the complete type.
COrvaneDoc::~COrvaneDoc() = default;

std::filesystem::path COrvaneDoc::file_path() const {
  std::filesystem::path path;
  std::string comment;
  if (HeldDrawingFileFacts(*this, &path, &comment)) return path;
  return file_path_;
}

std::string COrvaneDoc::comment() const {
  std::filesystem::path path;
  std::string comment;
  if (HeldDrawingFileFacts(*this, &path, &comment)) return comment;
  return comment_;
}

void COrvaneDoc::set_comment(std::string cp932) {
  // The comment is stored in the document itself only when KeepHeldDrawingComment returns false;
  // comment() looks in the same order.
  if (!KeepHeldDrawingComment(*this, cp932)) comment_ = std::move(cp932);
}

int COrvaneDoc::InitDrawingData(int capacity) {
  // A new or freshly read drawing has no tree of the old one.
  FreeBspTree();
  set_paint_keep(nullptr);
  current_ = CurrentAttributes();
  material_by_layer_ = 0;
  // Must come before the conversion tables are reset, because those are worked out from the colour
  // table.
  InitAttributeTables();
  ResetConversionTables();
  if (capacity < 1 || !AllocPrimitiveArray(capacity)) {
    FreePrimitiveArray();
    return 0;
  }
  if (!AllocBlockTable(kInitialBlockCapacity)) return 0;
  NoteRecordsChanged();
  // The capacity of at least 1 checked above guarantees room for this marker.
  records_[0] = geometry::EndMarkerRecord();
  records_.set_count(0);
  live_count_ = 0;
  selected_count_ = 0;
  SetExtentsToPaper();
  ResetSelectionBox();
  undo_count_ = redo_count_ = 0;
  if (!AllocUndoBuffer(5000)) return 0;
  return 1;
}

int COrvaneDoc::AllocPrimitiveArray(int capacity) {
  NoteRecordsChanged();
  // The old array is freed first, so a failure leaves the document with no array rather than with
  // the old one.
  FreePrimitiveArray();
  if (capacity < 0) return 0;
  header_.reset(static_cast<std::uint8_t*>(std::calloc(kHeaderBlockSize, 1)));
  if (!header_ || !records_.Reallocate(capacity)) {
    FreePrimitiveArray();
    return 0;
  }
  return 1;
}

int COrvaneDoc::ResizePrimitiveArray(int capacity) {
  // The used records and the end marker must still fit.
  if (capacity <= used_count()) return 0;
  if (record_limit_for_testing_ > 0 && capacity > record_limit_for_testing_) return 0;
  NoteRecordsChanged();
  return records_.Reallocate(capacity) ? 1 : 0;
}

int COrvaneDoc::GrowPrimitiveArrayAhead(int capacity, int present) {
  if (capacity <= used_count()) return 0;
  if (record_limit_for_testing_ > 0 && capacity > record_limit_for_testing_) return 0;
  NoteRecordsChanged();
  present = std::min(present, capacity);
  // Only the part wanted at once is reallocated in full. With a capacity of 30000, present 40000
  // and a target of 90000, the array first grows to 40000, then GrowUntouched adds the rest.
  if (present > records_.capacity() && !records_.Reallocate(present)) return 0;
  return records_.GrowUntouched(capacity) ? 1 : 0;
}

int COrvaneDoc::FreePrimitiveArray() {
  header_.reset();
  NoteRecordsChanged();
  records_.Release();
  return 1;
}

geometry::RecordBuffer COrvaneDoc::TakeRecords() {
  NoteRecordsChanged();
  // Both counts describe records that are about to leave with the buffer.
  live_count_ = 0;
  selected_count_ = 0;
  return std::move(records_);
}

// With 28990 records used, a capacity of 30000 and 10 to add, the sum reaches 30000 and the array
// grows by max(15000, 5010) to 45000. The sums are 64-bit so that they cannot overflow before the
// comparison with the largest int.
int COrvaneDoc::MakeRoomToAdd(int count) {
  if (count < 1 || records_.capacity() == 0) return 0;
  const long long used = used_count();
  const long long capacity = records_.capacity();
  if (used + count + 1000 >= capacity) {
    const long long grown = capacity + std::max(capacity / 2, static_cast<long long>(count) + 5000);
    if (grown > 0x7FFFFFFF || !ResizePrimitiveArray(static_cast<int>(grown))) return 0;
  }
  return 1;
}

// `records` should not point into this document's own array: MakeRoomToAdd may move the array and
// leave the pointer dangling before the copy.
int COrvaneDoc::AddPrimitive(int count, const PrimitiveRecord* records) {
  if (records == nullptr || !MakeRoomToAdd(count)) return -1;
  const int head = used_count();
  // Saved first, because the new head is written over the end marker's place.
  const PrimitiveRecord end_marker = records_[head];
  NoteRecordsChanged();
  SetRecords(head, count, records);
  live_count_ += count;
  records_.set_count(head + count);
  records_[head + count] = end_marker;
  return head;
}

// The range is checked against the capacity, not the used count, so the end marker and the unused
// room behind it can be read as well.
int COrvaneDoc::GetRecords(int index, int count, PrimitiveRecord* destination) const {
  if (index < 0 || count < 0 || destination == nullptr ||
      static_cast<long long>(index) + count > records_.capacity())
    return 0;
  std::memcpy(destination, records_.data() + index, static_cast<std::size_t>(count) * kRecordSize);
  return count * kRecordSize;
}

int COrvaneDoc::SetRecords(int index, int count, const PrimitiveRecord* source) {
  if (index < 0 || count < 0 || source == nullptr ||
      static_cast<long long>(index) + count > records_.capacity())
    return 0;
  NoteRecordsChanged();
  // memmove allows the source to overlap the target, as when records shift within the array.
  std::memmove(records_.data() + index, source, static_cast<std::size_t>(count) * kRecordSize);
  return count * kRecordSize;
}

geometry::RecordBuffer COrvaneDoc::CopyRecords(int index, int count) const {
  if (index < 0 || count < 1 || static_cast<long long>(index) + count > records_.capacity())
    return geometry::RecordBuffer();
  return geometry::RecordBuffer::CopyOf(records_.data() + index, count);
}

PrimitiveRecord* COrvaneDoc::RecordAt(int index) {
  // The stamp moves on even when the result is null.
  NoteRecordsChanged();
  return index >= 0 && index < records_.capacity() ? records_.data() + index : nullptr;
}

const PrimitiveRecord* COrvaneDoc::RecordAt(int index) const {
  return index >= 0 && index < records_.capacity() ? records_.data() + index : nullptr;
}

void COrvaneDoc::GetCurrentAttributes(PrimitiveRecord* record) const {
  // The word is built from 0, so nothing of the record's old attribute word survives. The current
  // fill is not written here; makers that need one set it themselves.
  std::uint16_t attr = 0;
  geometry::SetLayerBits(current_.layer, &attr);
  geometry::SetAttributeHighBits(current_.svalue, &attr);
  record->set_attr(attr);
  record->set_color(current_.color);
  record->set_ltype(current_.ltype);
  record->set_width(current_.width);
  record->set_material(current_.material);
  record->set_group(current_.group);
}

std::uint8_t* COrvaneDoc::reserved_entry(int index) {
  if (index < 0 || index >= kReservedEntries) return nullptr;
  return reserved_.get() + static_cast<std::size_t>(index) * kReservedEntrySize;
}

void COrvaneDoc::InitAttributeTables() {
  ResetLayerTable(layers_.get());
  ResetColorTable(colors_.get(), background_color_);
  ResetLineTypeTable(ltypes_.get());
  ResetWidthTable(widths_.get());
  for (int i = 0; i < kReservedEntries; ++i) {
    std::uint8_t* entry = reserved_entry(i);
    std::memset(entry, 0, 4);
    std::memset(entry + 8, 0, 256);
    std::memset(entry + 1032, 0, 4);
  }
  // The renderer's light, material, fog and background records are reset
  // through the render file by the renderer itself.
}

void COrvaneDoc::ResetConversionTables() { conversion_->Reset(colors_.get(), background_color_); }

int COrvaneDoc::AllocBlockTable(int capacity) { return blocks_.Allocate(capacity) ? 1 : 0; }

int COrvaneDoc::ResizeBlockTable(int capacity) { return blocks_.Resize(capacity) ? 1 : 0; }

int COrvaneDoc::FreeBlockTable() {
  blocks_.Free();
  return 1;
}

int COrvaneDoc::AddTextStyle(const TextStyle& style) {
  // The search starts at slot 1, so slot 0 is never given out. A name already in use is not
  // refused, and a style stored with an empty name leaves its slot counted as free.
  const int slot = FindTextStyle("");
  if (slot < 0) return -2;
  text_styles_[slot] = style;
  SetModifiedFlag();
  return slot;
}

int COrvaneDoc::FindTextStyle(std::string_view name) const {
  for (int slot = 1; slot < kTextStyleSlots; ++slot)
    if (platform::EqualsCp932NoCase(text_styles_[slot].name(), name)) return slot;
  return -1;
}

int COrvaneDoc::GetTextStyleByName(std::string_view name, TextStyle* destination) const {
  const int slot = FindTextStyle(name);
  // With a null destination this is a plain lookup that still returns the slot.
  if (slot >= 0 && destination != nullptr) *destination = text_styles_[slot];
  return slot;
}

int COrvaneDoc::CopyTextStyle(int slot, TextStyle* destination) const {
  if (slot < 1 || slot >= kTextStyleSlots || destination == nullptr) return -1;
  *destination = text_styles_[slot];
  return slot;
}

// Hands out the slot itself: writing through it does not set the modified flag, unlike
// AddTextStyle.
TextStyle* COrvaneDoc::GetTextStyle(int slot) {
  return slot >= 1 && slot < kTextStyleSlots ? &text_styles_[slot] : nullptr;
}

}  // namespace document
