// The drawing document's store: the growing array of primitive records with
// its end marker, the current attributes, the attribute tables, the text
// styles, the block table and the conversion tables.
//
// The array holds `used_count` records in use and an end marker (EMARK) at
// index used_count; its capacity grows only by the rule of AddPrimitive, so
// the capacity users see never depends on a container's own growth. Record
// addresses stay valid until the next operation that may grow the array.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "document/attribute_tables.h"
#include "document/block_table.h"
#include "document/conversion_tables.h"
#include "document/text_style.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {

using geometry::PrimitiveRecord;

// The attributes every new primitive takes.
struct CurrentAttributes {
  std::uint16_t layer = 1;  // 0-4095; 1-255 have table entries
  std::uint8_t svalue = 0;
  std::uint8_t color = 1;
  std::uint8_t ltype = 1;
  std::uint8_t width = 1;
  std::uint16_t group = 1;
  std::uint8_t material = 0;
};

inline constexpr int kInitialRecordCapacity = 30000;
inline constexpr int kHeaderBlockSize = 8192;
inline constexpr int kInitialBlockCapacity = 100;
inline constexpr int kTextStyleSlots = 32;  // slots 1-31 are used
inline constexpr int kReservedEntries = 32;
inline constexpr int kReservedEntrySize = 1064;

class COrvaneDoc {
 public:
  COrvaneDoc();
  ~COrvaneDoc();
  COrvaneDoc(const COrvaneDoc&) = delete;
  COrvaneDoc& operator=(const COrvaneDoc&) = delete;

  // The application's background colour (the window colour), which colour
  // entry 0 takes when the tables are reset.
  void SetBackgroundColor(std::uint32_t color) { background_color_ = color; }
  std::uint32_t background_color() const { return background_color_; }

  // Resets the document's data for a new or freshly opened drawing: current
  // attributes, attribute and conversion tables, an array of `capacity`
  // records holding only the end marker, and a block table of 100 entries.
  // 1, or 0 when memory runs out or the capacity is below 1 (the capacity is
  // then 0).
  int InitDrawingData(int capacity = kInitialRecordCapacity);

  // --- The record array.
  // Frees the header block and the array, then allocates both zeroed; 1, or
  // 0 when either allocation fails (nothing stays allocated).
  int AllocPrimitiveArray(int capacity);
  // Reallocates the array to `capacity` records, new ones zeroed; 1, or 0
  // when memory runs out or the capacity would not hold the used records and
  // the end marker (the array stays as it was).
  int ResizePrimitiveArray(int capacity);
  // Frees the header block and the array; 1.
  int FreePrimitiveArray();

  // Appends one primitive of `count` records (its head first), growing the
  // array when used count + count + 1000 reaches the capacity, to capacity +
  // max(capacity / 2, count + 5000). Returns the new head's index (the old
  // used count), or -1 when the array cannot grow or the arguments are
  // unusable (nothing changes). The records' contents are not looked at.
  int AddPrimitive(int count, const PrimitiveRecord* records);
  // The same for a primitive built in a buffer (all its records).
  int AddPrimitive(const geometry::RecordBuffer& primitive) {
    return AddPrimitive(primitive.count(), primitive.data());
  }

  // Copy `count` records out of / into the array at `index`; count * 64, or
  // 0 (nothing copied) when the range does not lie within the capacity.
  int GetRecords(int index, int count, PrimitiveRecord* destination) const;
  int SetRecords(int index, int count, const PrimitiveRecord* source);

  // An owned copy of `count` records from `index`; empty when the range does
  // not lie within the capacity or memory runs out.
  geometry::RecordBuffer CopyRecords(int index, int count) const;

  // Address of record `index`, or null outside the capacity.
  PrimitiveRecord* RecordAt(int index);
  const PrimitiveRecord* RecordAt(int index) const;
  PrimitiveRecord* records() { return records_.data(); }
  const PrimitiveRecord* records() const { return records_.data(); }

  int capacity() const { return records_.capacity(); }
  // Index of the end marker; records 0 .. used_count - 1 are in use.
  int used_count() const { return records_.count(); }
  void set_used_count(int count) { records_.set_count(count); }
  // Records of live primitives (what a native file stores).
  int live_count() const { return live_count_; }
  void set_live_count(int count) { live_count_ = count; }
  int selected_count() const { return selected_count_; }
  void set_selected_count(int count) { selected_count_ = count; }

  // The native file header block (kHeaderBlockSize bytes), null while no
  // array is allocated.
  std::uint8_t* header_block() { return header_.get(); }

  // --- Current attributes.
  CurrentAttributes& current_attributes() { return current_; }
  const CurrentAttributes& current_attributes() const { return current_; }
  // Writes the current attributes into a record's header (attribute word,
  // colour, line type, width, material and group); other bytes are kept.
  void GetCurrentAttributes(PrimitiveRecord* record) const;

  // --- Attribute tables (256 entries each) and the reserved entries.
  AttributeEntry* layer_table() { return layers_.get(); }
  AttributeEntry* color_table() { return colors_.get(); }
  AttributeEntry* ltype_table() { return ltypes_.get(); }
  AttributeEntry* width_table() { return widths_.get(); }
  const AttributeEntry* layer_table() const { return layers_.get(); }
  const AttributeEntry* color_table() const { return colors_.get(); }
  const AttributeEntry* ltype_table() const { return ltypes_.get(); }
  const AttributeEntry* width_table() const { return widths_.get(); }
  // kReservedEntries entries of kReservedEntrySize bytes kept for the files.
  std::uint8_t* reserved_entry(int index);
  // Resets the four tables to their defaults and clears the reserved
  // entries' first word, their text at 8 and their word at 1,032.
  void InitAttributeTables();

  // --- Conversion tables.
  ConversionTables& conversion_tables() { return *conversion_; }
  void ResetConversionTables();

  // --- Block table.
  int AllocBlockTable(int capacity);
  int ResizeBlockTable(int capacity);
  int FreeBlockTable();
  BlockTable& block_table() { return blocks_; }

  // --- Text styles, slots 1-31.
  // Copies the style into the first slot whose name is empty and marks the
  // document modified; the slot, or -2 when all are in use.
  int AddTextStyle(const TextStyle& style);
  // First slot whose name equals `name` ignoring case; -1 when none. An
  // empty name finds the first empty slot.
  int FindTextStyle(std::string_view name) const;
  int GetTextStyleByName(std::string_view name, TextStyle* destination) const;
  // Copies slot 1-31 and returns it; -1 for any other slot.
  int CopyTextStyle(int slot, TextStyle* destination) const;
  // Slot 1-31, or null.
  TextStyle* GetTextStyle(int slot);

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

 private:
  struct FreeDeleter {
    void operator()(void* p) const;
  };

  std::uint32_t background_color_ = 0x00FFFFFF;
  std::unique_ptr<std::uint8_t, FreeDeleter> header_;
  geometry::RecordBuffer records_;  // count = used count
  int live_count_ = 0;
  int selected_count_ = 0;
  CurrentAttributes current_;
  std::unique_ptr<AttributeEntry[]> layers_, colors_, ltypes_, widths_;
  std::unique_ptr<std::uint8_t[]> reserved_;
  std::unique_ptr<TextStyle[]> text_styles_;
  std::unique_ptr<ConversionTables> conversion_;
  BlockTable blocks_;
  bool modified_ = false;
};

}  // namespace document
