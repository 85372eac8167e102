#include "fileio/native_layout.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "fileio/byte_order.h"

namespace fileio {
namespace {

namespace off = header_offset;

void Append(std::string* out, const void* data, std::size_t size) {
  out->append(static_cast<const char*>(data), size);
}

void AppendEndMarker(std::string* out) {
  unsigned char end[kRecordSize] = {};
  end[0] = kEndMarkType;
  Append(out, end, sizeof end);
}

}  // namespace

void BuildNativeLayout(const NativeDrawing& drawing, const MainViewValues* main_view,
                       const AppHeaderValues& app, bool compound, NativeLayoutParts* parts,
                       NativeFileHeader* header_out) {
  NativeFileHeader header;
  BuildFileHeader(drawing, main_view, app, &header);

  // The live records and the one after them, normally the end marker, come
  // straight from the drawing; a short run is completed with an end marker.
  const std::size_t record_bytes = (static_cast<std::size_t>(drawing.record_count) + 1) * kRecordSize;
  parts->padded_records.clear();
  if (drawing.RecordBytesSize() >= record_bytes) {
    parts->records = std::string_view(reinterpret_cast<const char*>(drawing.RecordBytes()), record_bytes);
  } else {
    parts->padded_records.assign(reinterpret_cast<const char*>(drawing.RecordBytes()),
                                 drawing.RecordBytesSize());
    parts->padded_records.resize(record_bytes - kRecordSize, '\0');
    AppendEndMarker(&parts->padded_records);
    parts->records = parts->padded_records;
  }

  std::string* out = &parts->tail;
  out->clear();
  const std::size_t base = kHeaderSize + record_bytes;
  auto begin_section = [&](int offset_field) {
    SetHeaderI32(header, offset_field, static_cast<std::int32_t>(base + out->size()));
  };
  SetHeaderI32(header, off::kRecords, static_cast<std::int32_t>(kHeaderSize));
  begin_section(off::kLayers);
  Append(out, drawing.layers.data() + kTableEntrySize, kFileLayers * kTableEntrySize);
  begin_section(off::kColors);
  Append(out, drawing.colors.data() + kTableEntrySize, kFileColors * kTableEntrySize);
  begin_section(off::kLineTypes);
  Append(out, drawing.line_types.data() + kTableEntrySize, kFileLineTypes * kTableEntrySize);
  begin_section(off::kWidths);
  Append(out, drawing.widths.data() + kTableEntrySize, kFileWidths * kTableEntrySize);
  begin_section(off::kViewStates);
  Append(out, drawing.view_states.data(), kViewStates * kViewStateSize);
  begin_section(off::kTextStyles);
  Append(out, drawing.text_styles.data(), kTextStyleSlots * kTextStyleSize);

  begin_section(off::kLayerStates);
  for (const NamedLayerState& state : drawing.layer_states) {
    unsigned char record[kLayerStateFileSize] = {};
    StoreI32(record, state.in_use);
    std::memcpy(record + 8, state.states.data(), 256);
    std::memcpy(record + 264, state.name.data(), 32);
    record[264 + 31] = 0;
    Append(out, record, sizeof record);
  }

  SetHeaderI32(header, off::kUnused1, 0);
  SetHeaderI32(header, off::kUnused2, 0);
  if (drawing.blocks.empty()) {
    SetHeaderI32(header, off::kBlocks, 0);
  } else {
    begin_section(off::kBlocks);
    for (const BlockDefinitionData& block : drawing.blocks) {
      const std::int32_t count = block.RecordCount();
      const bool complete =
          count >= 0 && !block.records.empty() &&
          block.records.size() >= (static_cast<std::size_t>(count) + 1) * kRecordSize;
      auto definition = block.definition;
      if (!complete) {
        // Records missing in memory: an empty definition with its end marker.
        StoreI32(definition.data() + 36, 0);
        Append(out, definition.data(), definition.size());
        AppendEndMarker(out);
      } else {
        Append(out, definition.data(), definition.size());
        Append(out, block.records.data(), (static_cast<std::size_t>(count) + 1) * kRecordSize);
      }
    }
  }
  SetHeaderI32(header, off::kNativeEnd, compound ? static_cast<std::int32_t>(base + out->size()) : 0);
  parts->head.assign(reinterpret_cast<const char*>(header.data()), header.size());
  if (header_out) *header_out = header;
}

void WriteNativeLayout(const NativeDrawing& drawing, const MainViewValues* main_view,
                       const AppHeaderValues& app, bool compound, std::string* out,
                       NativeFileHeader* header_out) {
  NativeLayoutParts parts;
  BuildNativeLayout(drawing, main_view, app, compound, &parts, header_out);
  out->reserve(out->size() + parts.size());
  out->append(parts.head);
  out->append(parts.records);
  out->append(parts.tail);
}

bool ReadNativeLayout(const unsigned char* data, std::size_t size, NativeDrawing* drawing,
                      MainViewValues* main_view, NativeReadResult* result, std::string* why,
                      const NativeReadLimits& limits) {
  auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (size < kHeaderSize) return fail("shorter than a header");
  NativeFileHeader& header = result->header;
  std::memcpy(header.data(), data, kHeaderSize);
  result->version = HeaderVersion(header);
  if (result->version == 0) {
    drawing->SetRecords(nullptr, 0);
    return true;
  }
  if (!CheckFileHeader(header, size, why)) return false;
  ApplyFileHeader(header, &drawing->settings, main_view);
  result->native_end = HeaderI32(header, off::kNativeEnd);

  auto section = [&](int offset_field, int count_field, std::int32_t* offset, std::int32_t* count) {
    *offset = HeaderI32(header, offset_field);
    *count = HeaderI32(header, count_field);
    return *offset > 0 && *count > 0;
  };
  std::int32_t offset = 0, count = 0;

  // Records: N live records and the one after them; the end marker is put at
  // N whatever the file holds there.
  const std::int32_t n = HeaderI32(header, off::kRecordCount);
  if (section(off::kRecords, off::kRecordCount, &offset, &count)) {
    if (limits.borrow_records) {
      drawing->records.clear();
      drawing->record_count = n;
      drawing->borrowed_records = data + offset;
    } else {
      drawing->SetRecords(data + offset, static_cast<std::size_t>(n));
    }
  } else {
    drawing->SetRecords(nullptr, 0);
  }

  auto read_table = [&](int offset_field, int count_field, std::vector<unsigned char>* table,
                        std::size_t first_entry, std::size_t entry_size) {
    if (section(offset_field, count_field, &offset, &count))
      std::memcpy(table->data() + first_entry * entry_size, data + offset,
                  static_cast<std::size_t>(count) * entry_size);
  };
  read_table(off::kLayers, off::kLayerCount, &drawing->layers, 1, kTableEntrySize);
  read_table(off::kColors, off::kColorCount, &drawing->colors, 1, kTableEntrySize);
  read_table(off::kLineTypes, off::kLineTypeCount, &drawing->line_types, 1, kTableEntrySize);
  read_table(off::kWidths, off::kWidthCount, &drawing->widths, 1, kTableEntrySize);
  if (section(off::kViewStates, off::kViewStateCount, &offset, &count)) {
    read_table(off::kViewStates, off::kViewStateCount, &drawing->view_states, 0, kViewStateSize);
    // The view-state bytes 152-175 hold run-time values of the view.
    for (std::int32_t i = 0; i < count; ++i)
      std::memset(drawing->view_states.data() + i * kViewStateSize + 152, 0, 24);
  }
  read_table(off::kTextStyles, off::kTextStyleCount, &drawing->text_styles, 0, kTextStyleSize);

  if (section(off::kLayerStates, off::kLayerStateCount, &offset, &count)) {
    // Before version 4 the states cover layers 0-200 only.
    const std::size_t state_bytes = result->version >= 4 ? 256 : 201;
    for (std::int32_t i = 0; i < count; ++i) {
      const unsigned char* record = data + offset + i * kLayerStateFileSize;
      if (!std::memchr(record + 264, 0, 32)) return fail("layer-state name without end");
      NamedLayerState& state = drawing->layer_states[static_cast<std::size_t>(i)];
      state.in_use = LoadI32(record);
      std::memcpy(state.states.data(), record + 8, state_bytes);
      std::memcpy(state.name.data(), record + 264, 32);
    }
  }

  drawing->blocks.clear();
  const std::int32_t blocks = HeaderI32(header, off::kBlockCount);
  const std::int32_t block_offset = HeaderI32(header, off::kBlocks);
  if (blocks > 0 && block_offset > 0) {
    std::size_t at = static_cast<std::size_t>(block_offset);
    drawing->blocks.reserve(std::min<std::size_t>(static_cast<std::size_t>(blocks), size / 240));
    for (std::int32_t i = 0; i < blocks; ++i) {
      if (size - at < kBlockDefinitionSize) return fail("block definition past the end");
      BlockDefinitionData block;
      std::memcpy(block.definition.data(), data + at, kBlockDefinitionSize);
      at += kBlockDefinitionSize;
      const std::int32_t records = block.RecordCount();
      if (records < 0) return fail("negative block record count");
      const std::size_t bytes = (static_cast<std::size_t>(records) + 1) * kRecordSize;
      if (size - at < bytes) return fail("block records past the end");
      // A block whose records get no memory keeps its definition without
      // records; the next definition is still read from its own place.
      bool stored = false;
      if (static_cast<std::size_t>(records) + 2 <= limits.block_record_limit) {
        try {
          block.records.assign((static_cast<std::size_t>(records) + 2) * kRecordSize, 0);
          std::memcpy(block.records.data(), data + at, bytes);
          block.records.resize(bytes);
          stored = true;
        } catch (const std::bad_alloc&) {
          block.records.clear();
        }
      }
      if (!stored) block.SetRecordCount(0);
      at += bytes;
      drawing->blocks.push_back(std::move(block));
    }
  }
  return true;
}

}  // namespace fileio
