#include "commands/layer/attribute_set_file.h"

#include <climits>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/numbers.h"

namespace commands::layer {
namespace {

// The name token counts up to 255 bytes; the stored name up to 31.
constexpr std::size_t kNameTokenBytes = 255;
constexpr std::size_t kNameBytes = 31;

bool InRange(long value, long low, long high) { return value >= low && value <= high; }

// A decimal integer at *pos as "%d" reads it (leading blanks skipped);
// false without digits.
bool ReadInteger(std::string_view line, std::size_t* pos, long* value) {
  std::size_t used = 0;
  const long parsed = platform::ParseLong(line.substr(*pos), &used);
  if (used == 0) return false;
  *value = parsed;
  *pos += used;
  return true;
}

std::string NameFromCp932(std::string_view cp932) {
  const std::string_view cut = platform::TruncateCp932(cp932, kNameBytes);
  std::string utf8;
  return platform::TryCp932ToUtf8(cut, &utf8) ? utf8 : std::string();
}

}  // namespace

void ValidateAttributeSet(int row, AttributeSetRecord* set) {
  if (!InRange(set->layer, 1, kMaxLayer)) set->layer = static_cast<std::int16_t>(row + 1);
  if (!InRange(set->color, 1, kMaxColor)) set->color = static_cast<std::int16_t>(row % 32 + 1);
  if (!InRange(set->line_type, 1, kMaxLineType)) set->line_type = 1;
  if (!InRange(set->width, 1, kMaxWidth)) set->width = 1;
  if (!InRange(set->group, 0, kMaxGroup)) set->group = 1;
  if (!InRange(set->material, 0, kMaxMaterial)) set->material = 0;
}

std::string FormatAttributeSetFile(const AttributeSetTable& table) {
  std::string bytes;
  for (const AttributeSetRecord& set : table) {
    bytes += platform::FormatC("%d,%d,%d,%d,%d,", set.layer, set.color, set.line_type,
                               set.width, set.group);
    bytes += platform::Utf8ToCp932(set.name);
    bytes += platform::FormatC(",%d\r\n", set.material);
  }
  return bytes;
}

void ParseAttributeSetLine(std::string_view line, int row, AttributeSetRecord* set) {
  set->name.clear();
  // Numbers that do not parse keep the row's values; the fields after a
  // failed one are not read. Values are held in a long until validated, so
  // one too large for the record's field never wraps into range.
  long numbers[5] = {set->layer, set->color, set->line_type, set->width, set->group};
  std::size_t pos = 0;
  int parsed = 0;
  while (parsed < 5) {
    if (!ReadInteger(line, &pos, &numbers[parsed])) break;
    ++parsed;
    if (pos >= line.size() || line[pos] != ',') break;
    ++pos;
  }
  const auto field = [&](int i, long low, long high, long fallback) {
    return i < parsed ? (InRange(numbers[i], low, high) ? numbers[i] : fallback) : numbers[i];
  };
  set->layer = static_cast<std::int16_t>(field(0, 1, kMaxLayer, row + 1));
  set->color = static_cast<std::int16_t>(field(1, 1, kMaxColor, row % 32 + 1));
  set->line_type = static_cast<std::int16_t>(field(2, 1, kMaxLineType, 1));
  set->width = static_cast<std::int16_t>(field(3, 1, kMaxWidth, 1));
  set->group = static_cast<std::int32_t>(field(4, 0, kMaxGroup, 1));
  if (parsed == 5 && pos <= line.size()) {
    // The rest of the line is the name (blanks included, so a name the
    // dialog wrote reads back whole), with the material after its last comma.
    std::string_view token = line.substr(pos);
    if (token.size() > kNameTokenBytes) token = token.substr(0, kNameTokenBytes);
    const std::size_t comma = token.rfind(',');
    if (comma != std::string_view::npos) {
      std::size_t material_pos = comma + 1;
      long material = 0;
      if (ReadInteger(token, &material_pos, &material)) {
        // Out of range it becomes 0 below.
        set->material = static_cast<std::int16_t>(InRange(material, 0, kMaxMaterial) ? material : -1);
      }
      token = token.substr(0, comma);
    }
    set->name = NameFromCp932(token);
  }
  ValidateAttributeSet(row, set);
}

int ParseAttributeSetFile(std::string_view bytes, AttributeSetTable* table) {
  std::size_t pos = 0;
  int row = 0;
  while (row < kAttributeSetCount && pos < bytes.size()) {
    const std::size_t end = bytes.find('\n', pos);
    std::string_view line =
        bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? bytes.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;
    ParseAttributeSetLine(line, row, &(*table)[row]);
    ++row;
  }
  return row;
}

bool WriteAttributeSetFile(const std::filesystem::path& path, const AttributeSetTable& table) {
  return platform::WriteFileAtomically(path, FormatAttributeSetFile(table));
}

bool ReadAttributeSetFile(const std::filesystem::path& path, AttributeSetTable* table) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return false;
  ParseAttributeSetFile(bytes, table);
  return true;
}

}  // namespace commands::layer
