#include "fileio/conversion_table.h"

#include <cstring>
#include <string>

#include "fileio/byte_order.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"

namespace fileio {
namespace {

using document::kConversionNameSize;

void ReadMap(const platform::IniFile& ini, const char* section, int last,
             std::vector<std::uint32_t>* map) {
  for (int key = 1; key <= last; ++key) {
    const int value = ini.GetInt(section, std::to_string(key), key);
    if (value >= 1 && value <= last) (*map)[static_cast<std::size_t>(key)] = static_cast<std::uint32_t>(value);
  }
}

void ReadNames(const platform::IniFile& ini, const char* section, int last, std::vector<char>* names) {
  for (int key = 1; key <= last; ++key) {
    const std::string value = ini.GetString(section, std::to_string(key));
    char* field = names->data() + key * kConversionNameSize;
    std::memset(field, 0, kConversionNameSize);
    std::memcpy(field, value.data(), std::min<std::size_t>(value.size(), kConversionNameSize - 1));
  }
}

std::uint32_t Mapped(const std::vector<std::uint32_t>& map, unsigned value, unsigned last) {
  if (value >= map.size()) return value;
  const std::uint32_t to = map[value];
  return to >= 1 && to <= last ? to : value;
}

void MapRecords(const document::ConversionTables& t, unsigned char* records, std::size_t count) {
  std::size_t i = 0;
  while (i < count) {
    unsigned char* r = records + i * kRecordSize;
    const unsigned type = r[0];
    if (type == geometry::EMARK) break;
    if (type >= 1 && type < geometry::kFirstSystemType) {
      const std::uint16_t attr = LoadU16(r + 2);
      const unsigned layer = attr & geometry::kLayerMask;
      StoreU16(r + 2, static_cast<std::uint16_t>((attr & geometry::kSValueMask) |
                                                 Mapped(t.layer_map, layer, 255)));
      r[4] = static_cast<unsigned char>(Mapped(t.color_map, r[4], 252));
      r[5] = static_cast<unsigned char>(Mapped(t.ltype_map, r[5], 32));
      r[6] = static_cast<unsigned char>(Mapped(t.width_map, r[6], 16));
    }
    const unsigned step = LoadU16(r + 8);
    // Packages are entered: their members follow the head record.
    i += (type == geometry::OBJ_PACKAGE || type >= geometry::kFirstSystemType || step == 0) ? 1 : step;
  }
}

void Rename(const std::vector<char>& names, int last, std::vector<unsigned char>* table) {
  for (int key = 1; key <= last; ++key) {
    const char* name = names.data() + key * kConversionNameSize;
    const std::string_view text(name, strnlen(name, kConversionNameSize));
    if (text.empty()) continue;
    unsigned char* field = table->data() + key * kTableEntrySize + 32;
    std::memset(field, 0, 32);
    const std::string_view cut = platform::TruncateCp932(text, 31);
    std::memcpy(field, cut.data(), cut.size());
  }
}

}  // namespace

bool LoadConversionTable(const std::filesystem::path& path, document::ConversionTables* tables) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  platform::IniFile ini;
  if (!ini.Load(path)) return false;
  ReadConversionTable(ini, tables);
  return true;
}

void ReadConversionTable(const platform::IniFile& ini, document::ConversionTables* tables) {
  ReadMap(ini, "LayerTable", 255, &tables->layer_map);
  ReadMap(ini, "ColorTable", 252, &tables->color_map);
  ReadMap(ini, "LTypeTable", 32, &tables->ltype_map);
  ReadNames(ini, "LayerName", 255, &tables->layer_names);
  ReadNames(ini, "LTypeName", 32, &tables->ltype_names);
}

void ApplyConversionTable(const document::ConversionTables& tables, NativeDrawing* drawing) {
  drawing->OwnRecords();
  MapRecords(tables, drawing->records.data(), static_cast<std::size_t>(drawing->record_count));
  for (BlockDefinitionData& block : drawing->blocks)
    MapRecords(tables, block.records.data(), block.records.size() / kRecordSize);
}

void ApplyConversionNames(const document::ConversionTables& tables, NativeDrawing* drawing) {
  Rename(tables.layer_names, 255, &drawing->layers);
  Rename(tables.ltype_names, 32, &drawing->line_types);
}

}  // namespace fileio
